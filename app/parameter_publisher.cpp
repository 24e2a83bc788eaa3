// Publishing edited records.
#include "app/parameter_publisher.h"

#include "app/application.h"
#include "machine/machine_context.h"

namespace vantor {

// Holds one edited pair of records until the application accepts it, while dialogs read that
// waiting pair ahead of the machine's own, so successive edits build on each other.
const DataFiles& ParameterPublisher::Files() const { return app_.Files(); }

MachineParams ParameterPublisher::Params() const { return waiting_ ? waiting_->Params : machine_.Params; }

AdvancedSettings ParameterPublisher::Advanced() const
{
    return waiting_ ? waiting_->Advanced : machine_.Advanced;
}

bool ParameterPublisher::Publish(const MachineParams& params, const AdvancedSettings& advanced)
{
    // Overwrites an edit still waiting, so only the newest is published.
    waiting_ = Edit{params, advanced};
    return Retry();
}

bool ParameterPublisher::Retry()
{
    if (!waiting_ || !app_.PublishParameters(waiting_->Params, waiting_->Advanced))
        return false;
    waiting_.reset();
    return true;
}

} // namespace vantor
