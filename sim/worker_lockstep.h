// Worker passes in virtual time, each worker on its own timeline, all on the calling thread.
#pragma once

#include "platform/clock.h"
#include "sim/machine_time_source.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace vantor {

// A small discrete-event schedule. Each worker keeps its own time: a sleep or busy wait inside
// its pass moves only its own timeline, as a thread's sleep delays only that thread. The next
// pass is always that of the worker furthest behind (the first added among equals), so the
// workers interleave as they would on threads, and the same script gives the same run every
// time. The simulated machine, following this schedule as its time source, is played up to the
// caller's time whenever it is called.
//
// Code running outside any pass (a test, the command line acting as the operator) has a timeline
// of its own that starts where the workers furthest behind stand.
//
// The one liberty: a pass runs to its end before anything else runs, so what a long sleep inside
// a pass (a dwell, the material alarm) is followed by happens before the other workers have
// lived through that sleep. Nothing of the machine's own physics depends on it.
class WorkerLockstep : public Clock, public MachineTimeSource {
public:
    // Adds a worker (never from inside a pass). A pass that sleeps less than `leastPassUs` is taken
    // to have lasted that long, so a worker that never sleeps cannot hold time still. Returns the
    // worker's number.
    int Add(std::function<void()> pass, std::int64_t leastPassUs);

    // One pass of the worker furthest behind.
    void RunPass();
    // Where the worker furthest behind stands: nothing can happen earlier any more.
    std::int64_t NowUs() const;
    // Every timeline behind `atUs` comes up to it: the workers had nothing to do meanwhile.
    void JumpTo(std::int64_t atUs);

    // When the worker's next pass begins: ahead of NowUs() while it sleeps inside a long pass.
    std::int64_t WakeUs(int worker) const { return workers_.at(static_cast<std::size_t>(worker)).wakeUs; }
    // The last pass: whose, and when it began and ended.
    int LastWorker() const { return lastWorker_; }
    std::int64_t LastPassStartUs() const { return lastStartUs_; }
    std::int64_t LastPassEndUs() const { return lastEndUs_; }

    // Clock, on the caller's timeline: the running worker's, or outside passes the driver's.
    std::int64_t Ticks() override { return CallerTimeUs(); }
    std::int64_t Frequency() override { return 1000000; }
    void SleepMs(int ms) override;
    void FilterWaitMicroseconds(std::int64_t us) override;
    void SleepMicroseconds(std::int64_t us) override { FilterWaitMicroseconds(us); }

    std::int64_t CallerTimeUs() const override;

private:
    struct Worker {
        std::function<void()> pass;
        std::int64_t leastPassUs = 0;
        std::int64_t wakeUs = 0;
    };

    void Wait(std::int64_t us);
    void FindNow();

    std::vector<Worker> workers_;
    std::int64_t nowUs_ = 0;      // the earliest wake-up
    int running_ = -1;
    std::int64_t runningUs_ = 0;  // the running worker's time
    std::int64_t driverUs_ = 0;   // time of whoever calls outside passes
    int lastWorker_ = -1;
    std::int64_t lastStartUs_ = 0;
    std::int64_t lastEndUs_ = 0;
};

} // namespace vantor
