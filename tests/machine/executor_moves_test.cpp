// The moves between steps: one straight move or two axis moves, and the small-step slow-down.
#include "run_fixture.h"

#include <ostream>

namespace vantor::testing {
namespace {

// The moves are the complete list of recorded calls in order, so an extra call fails the case as
// surely as a missing one. Positions in them are hundredths of a millimetre.
struct MoveCase {
    const char* name;
    std::vector<std::string> program;
    int slowSmallSteps;
    int separateMoves;
    std::vector<std::string> moves;
};

// GoogleTest finds this by argument lookup; without it a failing case would be printed as raw
// bytes.
void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExecutorMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ExecutorMoves, MoveCallsMatchTheDistances)
{
    const MoveCase& c = GetParam();
    StandardMachine build = MakeStandardMachine();
    build.params.SlowSmallSteps = c.slowSmallSteps;
    build.params.MaxChainStep = 10;
    build.advanced.SeparateXYMoves = c.separateMoves;
    RunFixture f(build);
    f.Load(c.program);
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.recorder.Calls(), c.moves);
    EXPECT_EQ(f.State().PartsDone.load(), 1u);
}

// Targets are absolute: the step from X100 to X104.5 gives 10450, and Y, which stays at 50, gets
// no call. That 4.5 mm step halves both 30000 and 120000, and the 0.5 mm step after it brings them
// to a tenth, 3000 and 12000. With H50 a 0.5 mm step stays at 15000, since its own factor replaces
// the slow-down.
INSTANTIATE_TEST_SUITE_P(
    Executor, ExecutorMoves,
    ::testing::Values(
        MoveCase{"LongDiagonalIsOneLineMove", {"G0X100Y50M80"}, 0, 0,
                 {"LineMove(1,10000,2,5000,0,30000,120000)"}},
        MoveCase{"ShortAxisGivesTwoAxisMoves", {"G0X9.9Y50M80"}, 0, 0,
                 {"TMove(1,30000,120000,990)", "TMove(2,30000,120000,5000)"}},
        MoveCase{"SeparateMovesSettingSplitsLongDiagonals", {"G0X100Y50M80"}, 0, 1,
                 {"TMove(1,30000,120000,10000)", "TMove(2,30000,120000,5000)"}},
        MoveCase{"SmallStepsSlowInProportionDownToATenth",
                 {"G0X100Y50M80", "G0X104.5Y50M80", "G0X105Y50M80"}, 1, 0,
                 {"LineMove(1,10000,2,5000,0,30000,120000)", "TMove(1,15000,60000,10450)",
                  "TMove(1,3000,12000,10500)"}},
        MoveCase{"OwnSpeedFactorIsNeverSlowedFurther", {"G0X100Y50M80", "G0X100.5Y50H50M80"}, 1, 0,
                 {"LineMove(1,10000,2,5000,0,30000,120000)", "TMove(1,15000,60000,10050)"}},
        MoveCase{"SmallStepsRunAtFullSpeedWhenTheSettingIsOff", {"G0X100Y50M80", "G0X104.5Y50M80"}, 0, 0,
                 {"LineMove(1,10000,2,5000,0,30000,120000)", "TMove(1,30000,120000,10450)"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor::testing
