// The advanced settings dialog (CHData): input filtering, signal levels, machining options.
#pragma once

#include "app/dialog_texts.h"
#include "config/advanced_settings.h"

#include <span>

namespace vantor {

inline constexpr const char* kAdvancedSettingsTitle = "高级设置";
inline constexpr int kBackupButton = 1017;
inline constexpr const char* kBackupButtonText = "备份系统参数";
inline constexpr int kRestoreButton = 1115;
inline constexpr const char* kRestoreButtonText = "恢复系统参数";

// The edits in order, with their labels; the units are part of the labels.
std::span<const DialogField> AdvancedSettingsFields();
std::span<const DialogField> AdvancedSettingsChecks();
// The edits that type capitals: the two level masks and the refresh rate.
bool TypesCapitals(int control);

DialogForm LoadAdvancedSettingsForm(const AdvancedSettings& settings);
void StoreAdvancedSettingsForm(const DialogForm& form, AdvancedSettings& settings);

} // namespace vantor
