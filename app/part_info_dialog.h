// The part information dialog (CPortDlg): the part counters and the machining time.
#pragma once

#include "app/dialog_texts.h"

#include <span>

namespace vantor {

struct MachineContext;

inline constexpr const char* kPartInfoTitle = "设置加工零件信息";
inline constexpr int kPartLimitControl = 996;
inline constexpr int kClearTimeControl = 995;

std::span<const DialogField> PartInfoFields();
std::span<const DialogField> PartInfoChecks();

DialogForm LoadPartInfoForm(const MachineContext& machine);
// OK: the counters and the limit switch from the form, the machining time cleared when asked,
// every counter saved.
void ConfirmPartInfo(MachineContext& machine, const DialogForm& form);

} // namespace vantor
