// A worker pass run in a loop on its own thread.
#include "machine/pass_runner.h"

namespace vantor {

void PassRunner::Start()
{
    if (running_.exchange(true)) {
        return;
    }
    thread_ = std::thread([this] {
        while (running_.load()) {
            pass_();
        }
    });
}

void PassRunner::Stop()
{
    running_.store(false);
    if (thread_.joinable()) {
        thread_.join();
    }
}

} // namespace vantor
