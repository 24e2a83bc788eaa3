// The two password gates of the About box (CAboutDlg): one opens the parameter dialogs for the
// rest of the session, the other opens the advanced settings once.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vantor {

class PasswordStore;
struct MachineState;

inline constexpr const char* kAboutTitle = "关于 Vantor";
inline constexpr const char* kAboutVersion = "Vantor V2010.01";
inline constexpr const char* kAboutSubtitle = "数控系统-钻孔";
inline constexpr const char* kLockGateButton = "修改";
inline constexpr int kLockGateControl = 1027;
inline constexpr const char* kAdvancedGateButton = "高级设置";
inline constexpr int kAdvancedGateControl = 984;

// Shows the masked input box with this title; the confirmed text, or nothing when cancelled.
using AskPassword = std::function<std::optional<std::string>(const std::string& title)>;

// The parameter-lock gate. Does nothing (false) unless the mode is 0. Otherwise asks for the
// password with the monitor paused and clears `parameterLock` when the lock or service password
// was typed; a wrong or cancelled one changes nothing and says nothing. True when the About box
// is to close.
bool ParameterLockGate(MachineState& state, bool& parameterLock, const PasswordStore& passwords,
                       const AskPassword& ask);

// The advanced-settings gate. Does nothing (false) unless the mode is 0. Otherwise asks for the
// password with the monitor paused and runs `openAdvanced` when the advanced or service password
// was typed. The typed text serves this one check and is forgotten. True when the gate ran.
bool AdvancedSettingsGate(MachineState& state, const PasswordStore& passwords, const AskPassword& ask,
                          const std::function<void()>& openAdvanced);

} // namespace vantor
