// Worker passes in virtual time, each on its own timeline.
#include "sim/worker_lockstep.h"

#include <algorithm>

namespace vantor {

// Runs one pass at a time, choosing the earliest wakeUs and then moving it to where that pass
// ended. During a pass waits add to runningUs_, outside one they move driverUs_, and running_
// tells the two apart.
int WorkerLockstep::Add(std::function<void()> pass, std::int64_t leastPassUs)
{
    // NowUs() is read before the push, so the first worker starts at the driver's time and a later
    // one level with the worker furthest behind.
    workers_.push_back({std::move(pass), std::max<std::int64_t>(1, leastPassUs), NowUs()});
    FindNow();
    return static_cast<int>(workers_.size()) - 1;
}

void WorkerLockstep::RunPass()
{
    if (workers_.empty()) {
        driverUs_ += 1000;
        return;
    }
    const auto next = std::min_element(workers_.begin(), workers_.end(),
                                       [](const Worker& a, const Worker& b) { return a.wakeUs < b.wakeUs; });
    running_ = static_cast<int>(next - workers_.begin());
    const std::int64_t start = next->wakeUs;
    runningUs_ = start;
    next->pass();
    // With a start of 5000 and leastPassUs of 1000, a pass that waits 300 ends at 6000 and one
    // that waits 2500 ends at 7500.
    const std::int64_t end = std::max(runningUs_, start + next->leastPassUs);
    next->wakeUs = end;
    FindNow();
    lastWorker_ = running_;
    lastStartUs_ = start;
    lastEndUs_ = end;
    running_ = -1;
}

std::int64_t WorkerLockstep::NowUs() const
{
    return workers_.empty() ? driverUs_ : nowUs_;
}

void WorkerLockstep::JumpTo(std::int64_t atUs)
{
    for (Worker& worker : workers_)
        worker.wakeUs = std::max(worker.wakeUs, atUs);
    FindNow();
}

void WorkerLockstep::FindNow()
{
    std::int64_t now = workers_.front().wakeUs;
    for (const Worker& worker : workers_)
        now = std::min(now, worker.wakeUs);
    nowUs_ = now;
}

std::int64_t WorkerLockstep::CallerTimeUs() const
{
    if (running_ >= 0)
        return runningUs_;
    return std::max(driverUs_, NowUs());
}

void WorkerLockstep::SleepMs(int ms)
{
    if (ms > 0)
        Wait(static_cast<std::int64_t>(ms) * 1000);
}

void WorkerLockstep::BusyWaitMicroseconds(std::int64_t us)
{
    if (us > 0)
        Wait(us);
}

void WorkerLockstep::Wait(std::int64_t us)
{
    if (running_ >= 0) {
        runningUs_ += us;
        return;
    }
    // A driver left behind starts from the workers' time: driverUs_ 2000, NowUs() 5000 and a wait
    // of 100 give 5100.
    driverUs_ = CallerTimeUs() + us;
}

} // namespace vantor
