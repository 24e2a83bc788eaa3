// The executor and the commands that stop it: busy flag, run flag, monitor flag, run numbers.
#include "run_fixture.h"

#include "machine/card.h"
#include "machine/machine_io.h"

#include <cstring>

namespace vantor::testing {
namespace {

const std::vector<std::string> kPlate = {
    "M10", "G0X200Y100M80", "G0X210Y100M80", "G5U100", "G0X250Y100M80", "G0X350Y100M80", "M11",
};

bool IsMotion(const char* call)
{
    for (const char* motion : {"TMove", "VMove", "LineMove", "HMove"})
        if (std::strcmp(call, motion) == 0)
            return true;
    return false;
}

// Nothing reaches the card from the executor but inside a pass with ExecutorBusy raised: a
// command that saw the flag down may take the machine.
TEST(ExecutorHandshake, EveryCardCallOfTheExecutorIsMadeWithItsBusyFlagUp)
{
    RunFixture f;
    f.Load(kPlate);
    // Only the passes are watched: the start command between them writes the lamps itself.
    bool playing = false;
    std::vector<std::string> unguarded;
    // The rig plays the status monitor too; its calls are made under its own busy flag.
    f.recorder.beforeCall = [&](const char* call) {
        if (playing && !f.State().ExecutorBusy.load() && !f.State().MonitorBusy.load())
            unguarded.emplace_back(call);
    };
    auto play = [&](const std::function<bool()>& done) {
        playing = true;
        const bool ended = f.PlayUntil(done);
        playing = false;
        return ended;
    };
    auto stopped = [&] { return !f.State().AutoRun.load() && !f.State().ExecutorBusy.load(); };
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(play([&] { return f.rig->executor.State() == RunState::MoveClamps; }));
    f.Card().Press(InputFunction::PauseButton);
    ASSERT_TRUE(play(stopped));
    f.Card().Release(InputFunction::PauseButton);
    const std::int64_t raisedBy = f.NowMs() + 2000;  // the idle passes finish raising the drill
    ASSERT_TRUE(play([&] { return f.NowMs() >= raisedBy; }));
    f.State().InputImage = 0;
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(play([&] { return f.State().PartsDone.load() == 1 && stopped(); }));
    EXPECT_EQ(f.State().HolesDrilled.load(), 4u);
    EXPECT_EQ(unguarded, std::vector<std::string>{});
}

// A command on another thread clears AutoRun (and holds the monitor off) while the executor is in
// the middle of a pass. From that moment the pass commands no motion, sleeps no more, and leaves
// the monitor to the command.
TEST(ExecutorHandshake, RunFlagFallingMidPassStopsEverythingAfterIt)
{
    const struct {
        const char* name;
        RunState state;           // the pass the command falls into
        const char* call;         // at this card call of it
        std::uint32_t afterHoles;  // once this many holes are drilled
        bool clampsOpen;          // and only once the clamps report open
    } cases[] = {
        {"a move about to be commanded", RunState::StartMove, "GetPos", 1, false},
        {"the clamp move about to be commanded", RunState::MoveClamps, "GetPos", 2, true},
        {"the sleep after stopping the drill", RunState::StopDrill, "SetOutput", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandardMachine build = MakeStandardMachine();
        build.params.PauseAfterDrillStopMs = 500;
        RunFixture f(build);
        f.Load(kPlate);
        bool fired = false;
        std::int64_t firedAtUs = 0;
        std::vector<std::string> motionAfter;
        f.recorder.beforeCall = [&](const char* call) {
            if (fired) {
                if (IsMotion(call))
                    motionAfter.emplace_back(call);
                return;
            }
            const std::uint32_t word =
                f.Card().GetInput(static_cast<std::uint32_t>(f.rig->machine.Advanced.InputLevelMask));
            const bool open = !c.clampsOpen || (InputActive(f.rig->machine.Params, InputFunction::ClampOpen, word) &&
                                                !InputActive(f.rig->machine.Params, InputFunction::ClampClosed, word));
            if (f.rig->executor.State() == c.state && std::strcmp(call, c.call) == 0 && open &&
                f.State().HolesDrilled.load() >= c.afterHoles) {
                fired = true;
                firedAtUs = f.rig->NowUs();
                f.State().AutoRun = false;
                f.State().MonitorOn = false;
            }
        };
        ASSERT_TRUE(f.Start());
        ASSERT_TRUE(f.PlayUntil([&] { return fired; }));
        EXPECT_LT(f.rig->NowUs() - firedAtUs, 5000) << "the rest of the pass did not sleep";
        ASSERT_TRUE(f.PlayUntilStopped());
        f.PlayForMs(100);
        EXPECT_EQ(motionAfter, std::vector<std::string>{});
        EXPECT_FALSE(f.State().MonitorOn.load()) << "the command holds the monitor";
        EXPECT_FALSE(f.State().ExecutorBusy.load());
    }
}

// A pause command stops the table before it returns: the clamp move that the repositioning was
// about to make (after its delay) is never made.
TEST(ExecutorHandshake, PauseDuringTheRepositioningDelayLeavesTheTableStill)
{
    StandardMachine build = MakeStandardMachine();
    build.advanced.SkipClampReleaseCheck = 1;
    build.advanced.RepositionDelayMs = 2000;
    RunFixture f(build);
    f.Load(kPlate);
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.PlayUntil([&] { return f.rig->executor.State() == RunState::MoveClamps; }));
    f.PlayForMs(500);
    f.recorder.ClearCalls();
    PauseMachining(f.rig->machine);
    const std::vector<std::string> atReturn = f.recorder.Calls();
    EXPECT_EQ(atReturn, (std::vector<std::string>{"DecelStop(1)", "DecelStop(2)"}));
    const std::int32_t x = f.Card().GetPos(kAxisX);
    f.PlayForMs(3000);
    EXPECT_EQ(f.recorder.Calls(), atReturn) << "nothing moved after the command";
    EXPECT_EQ(f.Card().GetPos(kAxisX), x);
    EXPECT_TRUE(f.Card().HoldDownClosedNow()) << "the hold-down keeps the plate while the clamps are open";
    EXPECT_EQ(f.rig->executor.InterruptedIn(), RunState::MoveClamps);
}

// A start that follows a pause before the executor has run another pass still resumes the run:
// the executor tells the new run by its number and settles the old one first.
TEST(ExecutorHandshake, StartRightAfterAPauseCommandResumesExactly)
{
    RunFixture f;
    f.Load(kPlate);
    f.WatchThePlate();
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.PlayUntil([&] {
        return f.State().HolesDrilled.load() == 3 && f.rig->executor.State() == RunState::WaitForMove;
    }));
    PauseMachining(f.rig->machine);
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.PlayUntilStopped());
    EXPECT_EQ(f.watch->Holes(), (std::vector<std::string>{"20000,10000", "21000,10000", "25000,10000", "35000,10000"}));
    EXPECT_EQ(f.watch->Drags(), std::vector<std::string>{});
    EXPECT_EQ(f.State().PartsDone.load(), 1u);
}

} // namespace
} // namespace vantor::testing
