// The About box's password gates.
#include "app/about_gates.h"

#include "app/input_box_purpose.h"
#include "app/password_store.h"
#include "machine/machine_state.h"

#include <cstring>

namespace vantor {

namespace {

// Asks with the box's purpose set in the mode and the monitor paused while the box is open.
std::optional<std::string> AskWithPurpose(MachineState& state, std::int32_t mode, const AskPassword& ask)
{
    // The mode and the paused monitor stay as set here when the function returns. Each gate puts
    // them back only after it has checked the text.
    state.Mode.store(mode);
    const InputBoxPurpose purpose = InputPurposeOf(mode);
    state.MonitorOn.store(false);
    return ask(purpose.Title);
}

// A cancelled box arrives as an empty optional and matches nothing. The service password is
// accepted beside the one named by `kind`.
bool EitherMatches(const PasswordStore& passwords, PasswordKind kind, std::optional<std::string>& typed)
{
    if (!typed)
        return false;
    const bool match = passwords.Matches(kind, *typed) || passwords.Matches(PasswordKind::Service, *typed);
    // Plain memset could be optimised away just before the storage is released; explicit_bzero is
    // not.
    explicit_bzero(typed->data(), typed->size());
    typed.reset();
    return match;
}

} // namespace

bool ParameterLockGate(MachineState& state, bool& parameterLock, const PasswordStore& passwords,
                       const AskPassword& ask)
{
    // Requiring 0 on entry is what lets the store of 0 at the end count as restoring the mode.
    if (state.Mode.load() != 0)
        return false;
    std::optional<std::string> typed = AskWithPurpose(state, kModeLockPassword, ask);
    if (EitherMatches(passwords, PasswordKind::Lock, typed))
        parameterLock = false;
    state.Mode.store(0);
    state.MonitorOn.store(true);
    return true;
}

bool AdvancedSettingsGate(MachineState& state, const PasswordStore& passwords, const AskPassword& ask,
                          const std::function<void()>& openAdvanced)
{
    if (state.Mode.load() != 0)
        return false;
    std::optional<std::string> typed = AskWithPurpose(state, kModeAdvancedPassword, ask);
    // The callback runs with the password mode still set and the monitor still off; both are put
    // back once it returns.
    if (EitherMatches(passwords, PasswordKind::Advanced, typed))
        openAdvanced();
    state.Mode.store(0);
    state.MonitorOn.store(true);
    return true;
}

} // namespace vantor
