// The homing worker's thread.
#include "machine/go_zero_runner.h"

#include "machine/machine_context.h"

namespace vantor {

// Runs each homing request on a new thread that calls Pass until it returns false. Start joins the
// finished thread before replacing the worker it used, and Stop clears HomingRunning before
// joining, since that is what makes the loop end.
bool GoZeroRunner::Start()
{
    std::lock_guard lock(mutex_);
    if (machine_.State.HomingRunning.load()) {
        return false;
    }
    Join();
    worker_ = std::make_unique<CGoZeroThread>(machine_);
    thread_ = std::thread([worker = worker_.get()] {
        while (worker->Pass()) {
        }
    });
    return true;
}

void GoZeroRunner::Stop()
{
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) {
        return;
    }
    machine_.State.HomingRunning.store(false);
    Join();
}

void GoZeroRunner::Join()
{
    if (thread_.joinable()) {
        thread_.join();
    }
    worker_.reset();
}

} // namespace vantor
