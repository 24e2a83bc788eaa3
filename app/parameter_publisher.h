// Hands the records edited in a dialog to the machine: the workers read the records on every
// pass, so an edit is made on a copy and published only at a quiet point.
#pragma once

#include "config/advanced_settings.h"
#include "config/machine_params.h"

#include <optional>

namespace vantor {

class Application;
struct DataFiles;
struct MachineContext;

class ParameterPublisher {
public:
    ParameterPublisher(MachineContext& machine, Application& app) : machine_(machine), app_(app) {}

    // The records a dialog opens on: the last edit not yet in force, or the records in force.
    MachineParams Params() const;
    AdvancedSettings Advanced() const;

    // Puts the edited records in force: at once when the machine is quiet (true); otherwise they
    // wait for the first quiet moment a later Retry finds (false).
    bool Publish(const MachineParams& params, const AdvancedSettings& advanced);
    // Called regularly from the window's thread; true when a waiting edit was put in force.
    bool Retry();
    bool Waiting() const { return waiting_.has_value(); }
    // Where the edited records are written.
    const DataFiles& Files() const;

private:
    struct Edit {
        MachineParams Params;
        AdvancedSettings Advanced;
    };

    MachineContext& machine_;
    Application& app_;
    std::optional<Edit> waiting_;
};

} // namespace vantor
