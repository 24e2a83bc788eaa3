// Whole programs played on the simulated machine: holes, parts, counters, the loading point.
#include "run_fixture.h"

#include "config/counter_values.h"

#include <fstream>
#include <ostream>
#include <sstream>

namespace vantor::testing {
namespace {

// A file that cannot be opened gives an empty list, because the first getline fails at once. The
// hole count asserted right after loading then stops the test before anything is played.
std::vector<std::string> ReadSample(const std::string& name)
{
    std::ifstream file(std::string(VANTOR_SOURCE_DIR) + "/examples/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

TEST(ExecutorRun, DrillsEverySampleHoleAndCountsThePart)
{
    RunFixture f(MachineWithLamps());
    f.Load(ReadSample("flange.cnc"));
    // The total is known from loading alone, before the first start, so a wrong sample or a failed
    // load ends the test here.
    ASSERT_EQ(f.State().TotalHoles.load(), 5u);
    ASSERT_TRUE(f.Run());
    // The T1 prompt stops the run for the tool change; the next start goes on after it.
    EXPECT_EQ(f.MessageTexts(), std::vector<std::string>{"请关闭钻床后,旋转到 T1 模具, 圆形直径 12！"});
    EXPECT_TRUE(f.State().ResumeAvailable.load());
    EXPECT_EQ(f.State().PartsDone.load(), 0u);
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.State().HolesDrilled.load(), 5u);
    EXPECT_EQ(f.State().PartsDone.load(), 1u);
    EXPECT_FALSE(f.State().ResumeAvailable.load());
    EXPECT_EQ(f.State().Mode.load(), 0);
    // Step 0 is the tool change and drills nothing, so the five holes are steps 1 to 5. The same
    // numbers appear once each although the program took two starts, so the second start repeated
    // no hole.
    EXPECT_EQ(f.rig->drawn, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
    for (std::size_t i = 1; i <= 5; ++i)
        EXPECT_EQ(f.Steps()[i].DoneMark, 2) << "step " << i;
    // Positions are in pulses at 100 to the millimetre, so the table ends at X 200 mm and Y 100
    // mm, where the last hole was drilled.
    EXPECT_EQ(f.Card().GetPos(1), 20000);
    EXPECT_EQ(f.Card().GetPos(2), 10000);
    // Only the drill-start signal (port 12) stays on: the executor never clears it.
    EXPECT_EQ(f.Card().OutputPorts(), 1u << 11);
}

struct SampleCase {
    const char* file;
    std::uint32_t holes;
    std::size_t messages;  // the tool changes the operator is asked for
};

// googletest finds this overload by the argument's type and prints the file name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SampleCase& c, std::ostream* os)
{
    *os << c.file;
}

class SampleRun : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleRun, EverySampleRunsToItsEndAfterTheToolChanges)
{
    const SampleCase& c = GetParam();
    RunFixture f;
    f.Load(ReadSample(c.file));
    ASSERT_EQ(f.State().TotalHoles.load(), c.holes);
    // Each tool change ends one run early, so a sample with one message needs this loop once and
    // then one more run to reach its end.
    for (std::size_t stop = 0; stop < c.messages; ++stop)
        ASSERT_TRUE(f.Run());
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.State().HolesDrilled.load(), c.holes);
    EXPECT_EQ(f.rig->drawn.size(), c.holes);
    EXPECT_EQ(f.State().PartsDone.load(), 1u);
    EXPECT_EQ(f.prompter.Messages().size(), c.messages);
}

INSTANTIATE_TEST_SUITE_P(ExecutorRun, SampleRun,
                         ::testing::Values(SampleCase{"flange.cnc", 5, 1}, SampleCase{"panel.cnc", 21, 1}),
                         [](const auto& info) {
                             // Parameterised test names may hold only letters, digits and
                             // underscores, so the name is cut at the dot: "flange.cnc" becomes
                             // "flange".
                             const std::string file = info.param.file;
                             return file.substr(0, file.find('.'));
                         });

} // namespace
} // namespace vantor::testing

namespace vantor::testing {
namespace {

// The last hole at X30 Y20 is 3000,2000 in pulses. The load point cases expect exactly that
// position when the table stays where it drilled last.
const std::vector<std::string> kThreeHoles = {"G0X10Y10M80", "G0X20Y10M80", "G0X30Y20M80"};

struct LoadPointCase {
    const char* name;
    int positioningMode;
    bool homed;
    std::int32_t endX;  // where the table stands when the part is counted
    std::int32_t endY;
};

void PrintTo(const LoadPointCase& c, std::ostream* os)
{
    *os << c.name;
}

class LoadPointTest : public ::testing::TestWithParam<LoadPointCase> {};

TEST_P(LoadPointTest, OnlyAHomedAutomaticallyPositionedMachineEndsAtTheLoadingPoint)
{
    const LoadPointCase& c = GetParam();
    StandardMachine build = MakeStandardMachine();
    // The parameters are changed before the fixture is built from them. The loading point at
    // 50000,40000 lies far from the last hole, so the two possible end positions cannot be
    // confused.
    build.params.LoadPointOn = 1;
    build.params.LoadPointX = 50000;
    build.params.LoadPointY = 40000;
    build.params.PositioningMode = c.positioningMode;
    build.params.CentreDistX = 0;  // the start point then puts the work origin at machine 0
    build.params.CentreDistY = 0;
    RunFixture f(build);
    std::vector<std::string> program = {"%X0Y0"};
    program.insert(program.end(), kThreeHoles.begin(), kThreeHoles.end());
    f.Load(program);
    // Both axes get the same flag, after loading and before the run. The three cases show that
    // homing and automatic positioning are both needed: dropping either one leaves the table at
    // 3000,2000.
    f.State().HomedX = c.homed;
    f.State().HomedY = c.homed;
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.State().PartsDone.load(), 1u);
    EXPECT_EQ(f.State().HolesDrilled.load(), 3u);
    EXPECT_EQ(f.Card().GetPos(1), c.endX);
    EXPECT_EQ(f.Card().GetPos(2), c.endY);
}

INSTANTIATE_TEST_SUITE_P(
    ExecutorRun, LoadPointTest,
    ::testing::Values(LoadPointCase{"HomedAutomatic", 1, true, 50000, 40000},
                      LoadPointCase{"NotHomedAutomatic", 1, false, 3000, 2000},
                      LoadPointCase{"HomedManual", 0, true, 3000, 2000}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExecutorRun, CounterStoreHoldsTheProgressAfterEveryHole)
{
    RunFixture f;
    f.Load(kThreeHoles);
    ASSERT_TRUE(f.Start());
    std::vector<std::string> saved;
    for (std::uint32_t hole = 1; hole <= 3; ++hole) {
        // Play stops as soon as the count changes, so the store is read while the table still
        // stands at that hole. Had the counters been saved later, the position would belong to the
        // next move.
        ASSERT_TRUE(f.PlayUntil([&] { return f.State().HolesDrilled.load() == hole; }));
        const auto values = f.counters.Values();
        // The axis positions are cast back to signed numbers before printing. An entry reads as
        // count, then X and Y: "2@2000,1000" is two holes done with the table at X20 Y10.
        saved.push_back(std::to_string(values.at("已钻孔数")) + "@" + std::to_string(static_cast<std::int32_t>(values.at("axisActposX"))) +
                        "," + std::to_string(static_cast<std::int32_t>(values.at("axisActposY"))));
    }
    EXPECT_EQ(saved, (std::vector<std::string>{"1@1000,1000", "2@2000,1000", "3@3000,2000"}));
    // The part is not finished with its third hole, so the run has to be played to its stop before
    // the part counter is read.
    ASSERT_TRUE(f.PlayUntilStopped());
    EXPECT_EQ(f.counters.Values().at("已加工零件数"), 1u);
}

TEST(ExecutorRun, DryRunMarksAndCountsEveryPointWithoutDrilling)
{
    RunFixture f;
    // The clamp statement stands between the holes as step 1. That separates the two lists below:
    // it is marked done like the holes, but it is not sent to the view.
    f.Load({"G0X10Y10M80", "M10", "G0X20Y10M80"});
    f.State().DryRun = true;
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.State().HolesDrilled.load(), 2u);
    EXPECT_EQ(f.State().PartsDone.load(), 0u) << "a dry run drills nothing, so it makes no part";
    EXPECT_EQ(f.DoneSteps(), (std::vector<std::size_t>{0, 1, 2})) << "the clamp step is marked done too";
    EXPECT_EQ(f.rig->drawn, (std::vector<std::size_t>{0, 2})) << "only plain steps go to the view";
    EXPECT_EQ(f.Card().DrillHeight(), 30.0) << "the bit never left the top of its stroke";
    EXPECT_EQ(f.Card().HolesInPlate(), 0u);
    EXPECT_FALSE(f.Card().ClampClosedNow());
    EXPECT_EQ(f.Card().OutputPorts(), 0u) << "no drill output was ever switched on";
}

// A dry run visits every place the run would drill, also beyond a repositioning, but leaves the
// clamps and the hold-down alone: it skipped the clamp statements too.
TEST(ExecutorRun, DryRunVisitsShiftedPlacesWithoutMovingClampsOrHoldDown)
{
    RunFixture f;
    // The second hole is programmed at X250, past a repositioning of 100 mm, so it can be reached
    // only at a shifted table position.
    f.Load({"M10", "G0X200Y100M80", "G5U100", "G0X250Y100M80", "M11"});
    f.State().DryRun = true;
    ASSERT_TRUE(f.Run());
    // X250 is 25000 pulses, and taking off the 10000 of the repositioning gives the target 15000.
    // Y100 is 10000 pulses, and 100 less gives 9900. The full list is compared, so an added clamp
    // move would fail the test.
    EXPECT_EQ(f.recorder.Calls(), (std::vector<std::string>{"LineMove(1,20000,2,10000,0,30000,120000)",
                                                            "TMove(1,30000,120000,15000)", "TMove(2,30000,120000,9900)"}))
        << "the hole after the repositioning lies 100 mm back in X and 1 mm back in Y";
    // The mask uses the value of each output function as its bit number, which relies on the
    // standard machine having these outputs on the ports of the same order.
    const std::uint32_t plateOutputs = (1u << static_cast<int>(OutputFunction::ClampClose)) |
                                       (1u << static_cast<int>(OutputFunction::HoldDown));
    // The whole history is searched rather than the final state, since a clamp that closed and
    // opened again would leave no trace at the end.
    for (const auto& change : f.Card().OutputHistory())
        EXPECT_EQ(change.ports & plateOutputs, 0u) << "at " << change.atUs << " us";
    EXPECT_EQ(f.State().PartsDone.load(), 0u);
    EXPECT_EQ(f.State().RepositionShiftX.load(), 0) << "the end of the program forgets the shifts";
}

TEST(ExecutorRun, PartLimitReachedRefusesTheRun)
{
    RunFixture f;
    f.Load(kThreeHoles);
    f.State().PartLimitOn = true;
    f.State().PartsTarget = 4;
    // The count equals the target, which is the lowest value that must refuse: with 4 of 4 parts
    // done no fifth is begun.
    f.State().PartsDone = 4;
    // Run reports true although nothing is machined, so the refusal has to be read from the
    // message, the counters and the position.
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.MessageTexts(), std::vector<std::string>{"需要加工的零件数已完成,重设零件数!"});
    EXPECT_EQ(f.State().HolesDrilled.load(), 0u);
    EXPECT_EQ(f.Card().GetPos(1), 0) << "nothing moved";
    EXPECT_EQ(f.State().Mode.load(), 0);
}

TEST(ExecutorRun, StopStepStopsQuietlyAndTheNextStartGoesOnAfterIt)
{
    RunFixture f;
    f.Load({"G0X10Y10M80", "M00", "G0X20Y10M80"});
    ASSERT_TRUE(f.Run());
    EXPECT_TRUE(f.MessageTexts().empty());
    EXPECT_EQ(f.State().HolesDrilled.load(), 1u);
    EXPECT_TRUE(f.State().ResumeAvailable.load());
    // The breakpoint keeps the number of holes finished before the stop, and the second start
    // counts on from it to 2 instead of beginning again at 0.
    EXPECT_EQ(f.State().BreakpointHoles.load(), 1u);
    EXPECT_EQ(f.State().PartsDone.load(), 0u);
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.State().HolesDrilled.load(), 2u);
    EXPECT_EQ(f.State().PartsDone.load(), 1u);
    EXPECT_EQ(f.rig->drawn, (std::vector<std::size_t>{0, 2})) << "the first hole is not drilled again";
}

TEST(ExecutorRun, OutputAndInputStepsUseRawPointNumbers)
{
    RunFixture f;
    f.Load({"G0X10Y10M80", "G6P16", "G8P16", "G7P16", "G0X20Y10M80"});
    ASSERT_TRUE(f.Start());
    // Point 16 is bit 15 of the port word, which is 0x8000. G6 switches it on and G7 switches it
    // off again after the wait.
    ASSERT_TRUE(f.PlayUntil([&] { return (f.Card().OutputPorts() & 0x8000u) != 0; }));
    // With the input still off, half a second of play must not bring the second hole. Without this
    // stretch the test could not tell a wait from a step that is passed over.
    f.rig->PlayForMs(500);
    EXPECT_EQ(f.State().HolesDrilled.load(), 1u) << "waits for input point 16";
    f.Card().SetInputPort(16, true);
    ASSERT_TRUE(f.PlayUntilStopped());
    EXPECT_EQ(f.State().HolesDrilled.load(), 2u);
    EXPECT_EQ(f.Card().OutputPorts() & 0x8000u, 0u);
}

} // namespace
} // namespace vantor::testing

namespace vantor::testing {
namespace {

// A line of holes that starts where an output was switched gets its own first hole: the output
// step is never the one that drills.
TEST(ExecutorRun, HoleStartingOnAnOutputStepIsDrilled)
{
    RunFixture f;
    // The move to X10 has no M80 and drills nothing, so the line must drill its own start. Three
    // holes from X10 to X30 lie 20 / (3 - 1) = 10 mm apart: 1000, 2000 and 3000 pulses.
    f.Load({"M10", "G0X10Y10", "G6P16", "G1X30Y10L3", "G7P16"});
    // The plate is watched from before the run, so the holes can be compared by place and order
    // and not just by number.
    f.WatchThePlate();
    ASSERT_EQ(f.State().TotalHoles.load(), 3u);
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.watch->Holes(), (std::vector<std::string>{"1000,1000", "2000,1000", "3000,1000"}));
    EXPECT_EQ(f.State().HolesDrilled.load(), 3u);
}

// The table leaves a clamp statement only once the clamps hold the plate.
TEST(ExecutorRun, ClampStatementWaitsForTheClampsBeforeTheTableMoves)
{
    const struct {
        const char* name;
        bool feedbackWired;
        bool skipCheck;
        // The first move must fall in a window of 20 ms. The lower bound catches a table that
        // leaves too early, the upper one a wait that lasts too long.
        std::int64_t firstMoveFromMs;
        std::int64_t firstMoveToMs;
    } cases[] = {
        {"by the clamp feedback", true, false, 300, 320},
        {"after the delay when the feedback is not checked", true, true, 800, 820},
        {"at once when there is no feedback to wait for", false, false, 0, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandardMachine build = MakeStandardMachine();
        if (!c.feedbackWired) {
            // A zero mask means that no input is wired to the function. Both clamp inputs are
            // cleared, so there is no feedback at all.
            build.params.InputMask[static_cast<std::size_t>(InputFunction::ClampClosed)] = 0;
            build.params.InputMask[static_cast<std::size_t>(InputFunction::ClampOpen)] = 0;
        }
        build.advanced.SkipClampReleaseCheck = c.skipCheck ? 1 : 0;
        // The delay is 800 ms in all three cases but counts in only one: with feedback checked the
        // move starts near 300 ms, and without feedback at once.
        build.advanced.RepositionDelayMs = 800;
        // A new fixture for each case starts the clock and the hole count afresh, so the times
        // below are measured from this start.
        RunFixture f(build);
        f.Load({"M10", "G0X50Y50M80"});
        ASSERT_TRUE(f.Start());
        ASSERT_TRUE(f.PlayUntil([&] { return f.Card().Velocity(1) != 0.0; }, 5000));
        EXPECT_GE(f.NowMs(), c.firstMoveFromMs);
        EXPECT_LE(f.NowMs(), c.firstMoveToMs);
        ASSERT_TRUE(f.PlayUntilStopped());
        EXPECT_EQ(f.State().HolesDrilled.load(), 1u);
    }
}

} // namespace
} // namespace vantor::testing
