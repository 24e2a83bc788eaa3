// How the status monitor reads the card: the two-read filter on inputs and axis status, what a
// pass costs while nothing happens, and how soon a stop button acts. Simulated machine, virtual time.
#include "monitor_rig.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

using testing::MonitorRig;

// The calls the monitor made to the card while `play` ran, by name.
struct CallCounts {
    int inputs = 0;
    int statuses = 0;
};

CallCounts CountCalls(MonitorRig& rig, const std::function<void()>& play)
{
    CallCounts counts;
    rig.front.beforeCall = [&](const char* call) {
        const std::string name = call;
        counts.inputs += name == "GetInput";
        counts.statuses += name == "GetAxisStatus";
    };
    play();
    rig.front.beforeCall = nullptr;
    return counts;
}

// Nothing moves and nothing is pressed: a pass is its pause and one read of each signal, the read
// of the pass before standing in for the filter's second read.
TEST(StatusMonitorReads, AnIdlePassReadsTheInputsAndEachAxisStatusOnce)
{
    MonitorRig rig;
    const std::int64_t pauseUs = CStsThread::PassPauseUs(rig.machine.Advanced);
    EXPECT_EQ(pauseUs, 1400) << "1 ms and the three filter times but the longest";
    rig.RunMs(20);
    const std::int64_t start = rig.clock.Ticks();
    const CallCounts counts = CountCalls(rig, [&] { rig.RunMs(100); });
    const std::int64_t passes = (rig.clock.Ticks() - start) / pauseUs;
    EXPECT_NEAR(counts.inputs, passes, 1) << "one input read a pass";
    EXPECT_NEAR(counts.statuses, 2 * passes, 2) << "one read of X and one of Y a pass";
    EXPECT_EQ(rig.machine.State.InputImage.load(), 0u);
}

// The worst moment for a button to change is just after the pass read the inputs: the next pass
// sees it, confirms it one filter time later and acts. That is no later than a pass that reads
// every signal twice acts: within its 1 ms and its three filter times.
TEST(StatusMonitorReads, AStopButtonActsWithinOneTwoReadPass)
{
    for (InputFunction button : {InputFunction::EmergencyStop, InputFunction::PauseButton}) {
        SCOPED_TRACE(static_cast<int>(button));
        MonitorRig rig;
        rig.card.VMove(1, 10000, 100000, +1);
        rig.RunMs(50);
        std::int64_t pressedAt = -1;
        std::int64_t stoppedAt = -1;
        bool afterInputRead = false;
        rig.front.beforeCall = [&](const char* call) {
            const std::string name = call;
            if (pressedAt < 0 && afterInputRead) {
                rig.card.Press(button);
                pressedAt = rig.clock.Ticks();
            }
            afterInputRead = name == "GetInput";
            if (name == "DecelStop" && stoppedAt < 0)
                stoppedAt = rig.clock.Ticks();
        };
        rig.RunMs(20);
        rig.front.beforeCall = nullptr;
        ASSERT_GE(pressedAt, 0);
        ASSERT_GE(stoppedAt, 0) << "the button stopped the axes";
        const AdvancedSettings& a = rig.machine.Advanced;
        EXPECT_LE(stoppedAt - pressedAt, 1000 + a.GeneralFilterUs + 2 * a.DedicatedFilterUs);
    }
}

// A contact that shows in one read only is a glitch: the filter's second read does not agree.
TEST(StatusMonitorReads, AnInputSeenByOneReadAloneIsIgnored)
{
    MonitorRig rig;
    MachineState& state = rig.machine.State;
    rig.card.VMove(1, 10000, 100000, +1);
    rig.RunMs(50);
    int glitches = 0;
    bool pressed = false;
    rig.front.beforeCall = [&](const char* call) {
        const std::string name = call;
        if (pressed) {
            rig.card.Release(InputFunction::EmergencyStop);
            pressed = false;
        }
        // Every fifth input read, so the passes in between see the button released.
        if (name == "GetInput" && ++glitches % 5 == 0) {
            rig.card.Press(InputFunction::EmergencyStop);
            pressed = true;
        }
    };
    rig.RunMs(100);
    rig.front.beforeCall = nullptr;
    EXPECT_GE(glitches, 50);
    EXPECT_EQ(state.InputImage.load(), 0u);
    for (const std::string& call : rig.front.Calls())
        EXPECT_EQ(call.find("Stop"), std::string::npos) << call;
    EXPECT_TRUE(rig.card.GetAxisStatus(1) & Card::kMoving);
}

struct FilterCase {
    const char* name;
    int filterUs;
    int pressUs;
    bool seen;
};

// The reads the monitor pairs are never closer than the filter time, even when the filter is
// longer than a pass's pause. The first pass has no read before it and pairs two of its own; the
// button goes down just before the second, so the first read of the next pass, 1.8 ms later, is
// the next to see it.
TEST(StatusMonitorReads, PairedReadsAreAtLeastTheFilterTimeApart)
{
    const FilterCase cases[] = {
        {"0.2 ms filter, 2.5 ms press", 200, 2500, true},
        {"3 ms filter, 2.5 ms press", 3000, 2500, false},
        {"3 ms filter, 10 ms press", 3000, 10000, true},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        MonitorRig rig;
        MachineState& state = rig.machine.State;
        rig.machine.Advanced.GeneralFilterUs = c.filterUs;
        int inputReads = 0;
        std::int64_t pressedAt = -1;
        rig.front.beforeCall = [&](const char* call) {
            const std::int64_t now = rig.clock.Ticks();
            if (std::string(call) == "GetInput" && ++inputReads == 2) {
                rig.card.Press(InputFunction::ZeroWorkButton);
                pressedAt = now;
            } else if (pressedAt >= 0 && now - pressedAt >= c.pressUs) {
                rig.card.Release(InputFunction::ZeroWorkButton);
            }
        };
        rig.RunMs(40);
        rig.front.beforeCall = nullptr;
        ASSERT_GE(pressedAt, 0);
        EXPECT_EQ(state.WorkOriginX.load(), c.seen ? 20000 : 0);
    }
}

} // namespace
} // namespace vantor
