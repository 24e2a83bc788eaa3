// The operator program's start-up, close request and exit, as named steps over the platform
// interfaces; the window calls them in order and adds its own (cover, main window) between.
#pragma once

#include "config/data_files.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vantor {

class InstanceLock;
struct AdvancedSettings;
struct MachineParams;
class PromptBroker;
class Workers;
struct MachineContext;

// The name under which one copy of the program holds the machine.
inline constexpr const char* kInstanceLockName = "InstanceExist";

// The card as start-up leaves it: both axes set up from the parameters, and every output off
// (at its level) under the output lock.
void ConfigureCardAxes(MachineContext& machine);
void SwitchAllOutputsOff(MachineContext& machine);

class Application {
public:
    Application(MachineContext& machine, const DataFiles& files, InstanceLock& instance)
        : machine_(machine), files_(files), instance_(instance)
    {
    }

    // Start-up, in this order.
    void LockParameters() { ParameterLock = true; }
    void LoadConfiguration();
    // False, after its message, when another copy already drives the machine: this copy must
    // end without touching the card.
    bool TakeSingleInstance();
    // A card that cannot be initialised is reported; start-up goes on.
    void InitialiseCard();
    void RestoreCounters();
    // Asks whether the program machined last is to be reopened; the path to open, or "" when the
    // operator said No (or nothing was recorded).
    std::string AskReopenLastProgram();
    // Once the reopened program is loaded: the load forgot the repositioning shifts, which the
    // counters kept so that the interrupted plate is drilled on at its shifted places.
    void CarryRepositioningOver();
    void ConfigureAxes();
    void SwitchOutputsOff();

    // The main window's close request: true when the window may close. `stopPreview` ends a
    // running preview and waits for its thread (the window owns the preview).
    bool CloseRequest(const std::function<void()>& stopPreview);

    // Exit: closes the broker (a worker waiting on a box gets the safe answer), halts and joins
    // the workers in their order, switches every output off and stops both axes at once. Safe to
    // call without `broker` or `workers`.
    void Exit(PromptBroker* broker, Workers* workers);

    // Makes edited parameters the ones every worker reads. The workers read them on every pass,
    // so the copy is taken only at a quiet point: no run, homing or preview in progress, the
    // monitor paused for the moment of the copy. False, with nothing changed, when not quiet.
    bool PublishParameters(const MachineParams& params, const AdvancedSettings& advanced);

    bool HoldsInstance() const { return holdsInstance_; }
    const DataFiles& Files() const { return files_; }

    // While on, the parameter dialogs stay closed until the lock's password is given.
    bool ParameterLock = true;
    // Set by a successful restore of the parameter backup; the next close then asks nothing.
    bool RestartPending = false;

private:
    void StopForClose(const std::function<void()>& stopPreview);

    MachineContext& machine_;
    const DataFiles& files_;
    InstanceLock& instance_;
    bool holdsInstance_ = false;
    std::int32_t reopenShiftX_ = 0;
    std::int32_t reopenShiftY_ = 0;
};

} // namespace vantor
