// Pausing a run: the safe stop, resuming where it stopped, and breakpoint machining.
#include "run_fixture.h"

namespace vantor::testing {
namespace {

// Holes 10 mm apart, close enough to drill continuously.
const std::vector<std::string> kRow = {"G0X10Y10M80", "G0X20Y10M80", "G0X30Y10M80", "G0X40Y10M80", "G0X50Y10M80"};

// With the drill turning, the run goes on for the safe stop time before it ends, here 300 ms and
// at most 20 ms more for the passes.
TEST(ExecutorPause, PauseWhileDrillingStopsAfterTheSafeStopTime)
{
    RunFixture f(MachineWithLamps());
    f.Load(kRow);
    ASSERT_TRUE(f.Start());
    // A height below 25 mm means that the bit has left the top of its stroke, so the pause falls
    // into a hole in progress.
    ASSERT_TRUE(f.PlayUntil([&] { return f.Card().OutputOn(OutputFunction::Drilling) && f.Card().DrillHeight() < 25; }));
    f.Card().Press(InputFunction::PauseButton);
    const std::int64_t pressedMs = f.NowMs();
    ASSERT_TRUE(f.PlayUntil([&] { return !f.State().AutoRun.load(); }, 5000));
    const std::int64_t stoppedAfter = f.NowMs() - pressedMs;
    EXPECT_GE(stoppedAfter, 300);
    EXPECT_LE(stoppedAfter, 320);
    EXPECT_TRUE(f.State().Interrupted.load());
    EXPECT_TRUE(f.State().ResumeAvailable.load());
    EXPECT_TRUE(f.Card().OutputOn(OutputFunction::PauseLamp));
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::MachiningLamp));
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::SlowDown));
    // The hole count is kept as the breakpoint, which is where breakpoint machining could take up
    // the work.
    EXPECT_EQ(f.State().BreakpointHoles.load(), f.State().HolesDrilled.load());
}

// Holes 100 mm apart: the drill stops after each, so it is off while the table moves.
const std::vector<std::string> kFarApart = {"G0X10Y10M80", "G0X110Y10M80", "G0X210Y10M80"};

TEST(ExecutorPause, PauseWhileTheDrillIsOffStopsAtTheNextPass)
{
    RunFixture f;
    f.Load(kFarApart);
    ASSERT_TRUE(f.Start());
    // One hole done and X moving puts the pause in the travel between holes, where the drill is
    // off.
    ASSERT_TRUE(f.PlayUntil([&] { return f.State().HolesDrilled.load() == 1 && f.Card().Velocity(1) > 1000; }));
    ASSERT_FALSE(f.Card().OutputOn(OutputFunction::Drilling));
    // Drops the moves made so far, so that the list below holds only what the pause itself causes:
    // one stop for each axis.
    f.recorder.ClearCalls();
    f.Card().Press(InputFunction::PauseButton);
    const std::int64_t pressedMs = f.NowMs();
    ASSERT_TRUE(f.PlayUntil([&] { return !f.State().AutoRun.load(); }, 5000));
    // No safe stop time is waited for with the drill off; 5 ms leaves room for a few passes.
    EXPECT_LE(f.NowMs() - pressedMs, 5);
    EXPECT_EQ(f.recorder.Calls(), (std::vector<std::string>{"DecelStop(1)", "DecelStop(2)"}));
    EXPECT_TRUE(f.State().Interrupted.load());
}

TEST(ExecutorPause, ResumeDrillsTheInterruptedHoleAgain)
{
    RunFixture f;
    f.Load(kFarApart);
    ASSERT_TRUE(f.Start());
    // Step 1 is the second hole, and a height below 1 mm has the bit almost at the plate or
    // already in it.
    ASSERT_TRUE(f.PlayUntil([&] { return f.rig->executor.CurrentStep() == 1u && f.Card().DrillHeight() < 1; }));
    f.Card().Press(InputFunction::PauseButton);
    ASSERT_TRUE(f.PlayUntilStopped());
    EXPECT_EQ(f.State().HolesDrilled.load(), 1u);
    EXPECT_EQ(f.Steps()[1].DoneMark, 0) << "the hole was left unfinished";
    f.Card().Release(InputFunction::PauseButton);
    f.rig->PlayForMs(20);
    // The image would otherwise still show the button as it was when pressed.
    f.State().InputImage = 0;  // the monitor would have seen the release
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.State().HolesDrilled.load(), 3u);
    EXPECT_EQ(f.State().PartsDone.load(), 1u);
    // Step 1 appears once although it was begun twice: a hole is drawn when it is finished, not
    // when it is started.
    EXPECT_EQ(f.rig->drawn, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_FALSE(f.State().Interrupted.load());
}

TEST(ExecutorPause, BreakpointMachiningStartsAfterTheGivenHoles)
{
    RunFixture f;
    f.Load({"G0X10Y10M80", "M10", "G0X20Y10M80", "G0X30Y10M80", "G0X40Y10M80", "G0X50Y10M80"});
    // The count is of holes, not steps. Steps 0, 2 and 3 are the first three holes, as step 1 is
    // the M10, so drilling begins at step 4.
    ASSERT_TRUE(StartBreakpointMachining(f.rig->machine, 3));
    ASSERT_TRUE(f.PlayUntilStopped());
    // The three skipped holes count as drilled: 3 + 2 = 5.
    EXPECT_EQ(f.State().HolesDrilled.load(), 5u);
    EXPECT_EQ(f.rig->drawn, (std::vector<std::size_t>{4, 5})) << "only the holes after the third are drilled";
    // The table goes straight to X40 Y10, the fourth hole, without calling at the skipped ones.
    EXPECT_EQ(f.recorder.Calls().front(), "LineMove(1,4000,2,1000,0,30000,120000)");
    EXPECT_FALSE(f.Card().ClampClosedNow()) << "the clamp step before the breakpoint is not executed";
}

// The program has three holes, so a count of 3 would leave nothing to drill. The highest accepted
// count is 2, which leaves the last hole, step 2; the refusal before it does not stand in the way
// of that start.
TEST(ExecutorPause, BreakpointCountNotBelowTheHoleCountIsRefused)
{
    RunFixture f;
    f.Load(kFarApart);
    EXPECT_FALSE(StartBreakpointMachining(f.rig->machine, 3));
    EXPECT_EQ(f.MessageTexts(), std::vector<std::string>{"输入的已加工孔数不正确!"});
    EXPECT_FALSE(f.State().AutoRun.load());
    ASSERT_TRUE(StartBreakpointMachining(f.rig->machine, 2));
    ASSERT_TRUE(f.PlayUntilStopped());
    EXPECT_EQ(f.rig->drawn, (std::vector<std::size_t>{2}));
}

// After a finished part there is nothing to resume: a pause then start drills a new part rather
// than counting one that was never drilled.
TEST(ExecutorPause, PauseAfterAFinishedPartThenStartDrillsTheWholeProgram)
{
    RunFixture f;
    f.Load(kFarApart);
    ASSERT_TRUE(f.Run());
    PauseMachining(f.rig->machine);
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.State().PartsDone.load(), 2u);
    // The hole count starts again with each part, while the drawn list runs on over both: 2 x 3 =
    // 6.
    EXPECT_EQ(f.State().HolesDrilled.load(), 3u);
    EXPECT_EQ(f.rig->drawn.size(), 6u);
}

TEST(ExecutorPause, StopThenStartResumesExactlyWithTheShiftsKept)
{
    RunFixture f(MachineWithLamps());
    f.Load(kFarApart);
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.PlayUntil([&] { return f.State().HolesDrilled.load() == 1; }));
    // Set by hand, since this program has no repositioning: 500 is 5 mm along X. The stop must not
    // clear it, or the remaining holes would be drilled out of place.
    f.State().RepositionShiftX = 500;
    f.State().Repositioned = true;
    // The checks that follow are made before any further pass is played, so the flags and lamps
    // must be set by the command itself. Unlike a pause, it leaves Interrupted down, yet the run
    // can still be resumed.
    StopMachining(f.rig->machine);
    EXPECT_EQ(f.State().RepositionShiftX.load(), 500) << "the plate still sits shifted in the clamps";
    EXPECT_TRUE(f.State().Repositioned.load());
    EXPECT_FALSE(f.State().Interrupted.load()) << "the go-to commands are allowed after a stop";
    EXPECT_TRUE(f.State().ResumeAvailable.load());
    EXPECT_TRUE(f.Card().OutputOn(OutputFunction::PauseLamp));
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::MachiningLamp));
    ASSERT_TRUE(f.PlayUntilStopped());
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.State().HolesDrilled.load(), 3u);
    EXPECT_EQ(f.rig->drawn, (std::vector<std::size_t>{0, 1, 2}));
}

} // namespace
} // namespace vantor::testing

namespace vantor::testing {
namespace {

TEST(ExecutorPause, MaterialSensorSoundsTheAlarmForTenSecondsThenStops)
{
    RunFixture f(MachineWithLamps());
    f.Load(kFarApart);
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.PlayUntil([&] { return f.State().HolesDrilled.load() == 1; }));
    f.Card().Press(InputFunction::Material1);
    ASSERT_TRUE(f.PlayUntilStopped());
    // The alarm output (port 11) is on for the 10 s the executor waits, then off again.
    std::vector<std::int64_t> edgesUs;
    // An entry holds the state of all outputs, so only a change of the alarm's own bit counts as
    // an edge; other outputs switching in between are passed over.
    bool on = false;
    for (const auto& change : f.Card().OutputHistory()) {
        const bool nowOn = (change.ports & (1u << 10)) != 0;
        if (nowOn != on)
            edgesUs.push_back(change.atUs);
        on = nowOn;
    }
    // Must hold before the two entries are read; more than two would mean that the alarm sounded
    // again.
    ASSERT_EQ(edgesUs.size(), 2u);
    // The match can be exact because the times are those of the simulated machine.
    EXPECT_EQ(edgesUs[1] - edgesUs[0], 10'000'000);
    EXPECT_TRUE(f.State().Interrupted.load());
    EXPECT_EQ(f.State().HolesDrilled.load(), 1u);
}

TEST(ExecutorPause, FirstHoleWaitsForTheStartButtonWhenSoSet)
{
    StandardMachine build = MakeStandardMachine();
    build.advanced.WaitStartAtFirstPoint = 1;
    RunFixture f(build);
    f.Load(kFarApart);
    ASSERT_TRUE(f.Start());
    // Three seconds is ample for the table to reach the first hole, so a run that did not wait
    // would already be drilling.
    f.rig->PlayForMs(3000);
    EXPECT_EQ(f.rig->executor.State(), RunState::AtPoint);
    EXPECT_FALSE(f.Card().OutputOn(OutputFunction::Drilling));
    f.Card().Press(InputFunction::StartButton);
    ASSERT_TRUE(f.PlayUntil([&] { return f.State().HolesDrilled.load() == 1; }, 5000));
    // The button is let go before the other two holes, so they show that only the first point
    // waits for it.
    f.Card().Release(InputFunction::StartButton);
    ASSERT_TRUE(f.PlayUntilStopped());
    EXPECT_EQ(f.State().HolesDrilled.load(), 3u);
}

} // namespace
} // namespace vantor::testing
