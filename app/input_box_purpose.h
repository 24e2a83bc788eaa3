// The single-value input box (CAddDlg): what it is for follows the mode the caller set before
// opening it.
#pragma once

#include <cstdint>
#include <string>

namespace vantor {

inline constexpr std::int32_t kModeAdvancedPassword = 98;
inline constexpr std::int32_t kModeLockPassword = 100;
inline constexpr std::int32_t kModeSetX = 101;
inline constexpr std::int32_t kModeSetY = 102;
inline constexpr std::int32_t kModeBreakpoint = 103;

inline constexpr const char* kInputBoxResourceTitle = "增量";
inline constexpr const char* kInputBoxPrompt = "请输入:";
inline constexpr const char* kInputBoxConfirm = "确认";
inline constexpr const char* kInputBoxCancel = "取消";

struct InputBoxPurpose {
    std::string Title;
    bool Masked = false;        // every character shown as '*'
    bool PausesMonitor = false;  // the status monitor stops while the box is open
};

InputBoxPurpose InputPurposeOf(std::int32_t mode);

} // namespace vantor
