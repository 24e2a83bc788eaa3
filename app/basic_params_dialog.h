// The basic parameter dialog (CSetDataDlg): speeds, delays and drilling times of the record,
// with the speeds in millimetres per second of the X axis.
#pragma once

#include "app/dialog_texts.h"
#include "config/machine_params.h"

#include <span>

namespace vantor {

inline constexpr const char* kBasicParamsTitle = "参数设置";
inline constexpr int kSlowSmallStepsControl = 996;
inline constexpr const char* kSlowSmallStepsLabel = "加工小步距时自动减小速度";
// The minimum drill time's edit and labels exist but are hidden.
inline constexpr int kMinDrillTimeControl = 1019;

// The edits in the dialog's order, each with its label and unit label.
std::span<const DialogField> BasicParamsFields();

DialogForm LoadBasicParamsForm(const MachineParams& params);
// Stores every field as typed; speeds go through the X axis's pulses per millimetre.
void StoreBasicParamsForm(const DialogForm& form, MachineParams& params);

} // namespace vantor
