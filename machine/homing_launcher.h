// How the status monitor starts the homing thread for the homing and zero-search buttons.
#pragma once

namespace vantor {

struct MachineContext;

// Starts one homing thread (CGoZeroThread); PhotoZeroRequest, already set by the caller when
// wanted, tells it to search the photoelectric zero instead of homing. The caller has cleared
// AutoRun and MonitorOn; the thread sets MonitorOn again when it ends.
class HomingLauncher {
public:
    virtual ~HomingLauncher() = default;
    virtual void StartHoming(MachineContext& machine) = 0;
};

// Stands in until homing exists: records each request and ends it at once the way the homing
// thread ends an aborted request, so the monitor comes back.
class HomingRequestRecorder : public HomingLauncher {
public:
    void StartHoming(MachineContext& machine) override;

    int requests = 0;
    int photoZeroRequests = 0;
};

} // namespace vantor
