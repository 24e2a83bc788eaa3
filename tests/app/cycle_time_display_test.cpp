// The status bar's time: the estimate before a run, the time remaining during one.
#include "app/cycle_time_display.h"

#include "sim/standard_machine.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(DurationText, HoursMinutesSecondsRoundedUp)
{
    const struct {
        double ms;
        const char* text;
    } cases[] = {{0, "0:00:00"}, {1, "0:00:01"}, {999.5, "0:00:01"}, {61000, "0:01:01"}, {3723000, "1:02:03"},
                 {-5, "0:00:00"}};
    for (const auto& c : cases)
        EXPECT_EQ(DurationText(c.ms), c.text) << c.ms;
}

struct Display {
    CompiledProgram program;
    StandardMachine build = MakeStandardMachine();
    CycleTimeDisplay display;

    explicit Display(int holes)
    {
        for (int i = 0; i < holes; ++i) {
            CPunchPoint hole;
            hole.X = 10000 + 3000 * i;
            hole.Y = 10000;
            hole.Drill = 1;
            program.Append(hole);
        }
    }
    void Update(bool loaded)
    {
        display.Update(program, loaded, build.params, build.advanced, TimingsOf(build.sim), EstimateStart{});
    }
};

StatusSnapshot Snap(std::int32_t mode, std::uint32_t holes, std::int32_t elapsedMs)
{
    StatusSnapshot snap;
    snap.Mode = mode;
    snap.HolesDrilled = holes;
    snap.ElapsedMs = elapsedMs;
    return snap;
}

TEST(CycleTimeDisplay, ShowsTheEstimateBeforeARunAndNothingWithoutAProgram)
{
    Display none(0);
    none.Update(true);
    EXPECT_EQ(none.display.Text(Snap(0, 0, 0)), "");

    Display d(10);
    d.Update(true);
    const double total = d.display.Estimate().totalMs;
    EXPECT_GT(total, 10 * 700.0);  // ten drill cycles of the workshop's head at least
    EXPECT_EQ(d.display.Text(Snap(0, 0, 0)), "预计加工时间 " + DurationText(total));
}

TEST(CycleTimeDisplay, CountsDownAsHolesCompleteDuringARun)
{
    Display d(10);
    d.Update(true);
    const double total = d.display.Estimate().totalMs;
    EXPECT_EQ(d.display.Text(Snap(3, 0, 0)), "预计剩余时间 " + DurationText(total));
    EXPECT_EQ(d.display.Text(Snap(3, 0, 1000)), "预计剩余时间 " + DurationText(total - 1000));
    const double fifthDone = d.display.Estimate().stepDoneMs[4];
    // The fifth hole done: the estimate from there, whatever the clock said.
    EXPECT_EQ(d.display.Text(Snap(3, 5, 9000)), "预计剩余时间 " + DurationText(total - fifthDone));
    EXPECT_EQ(d.display.Text(Snap(3, 5, 9500)), "预计剩余时间 " + DurationText(total - fifthDone - 500));
    // After the last hole only the drill's last rise is left, and the count stops at zero.
    const double lastDone = d.display.Estimate().stepDoneMs[9];
    EXPECT_EQ(d.display.Text(Snap(3, 10, 20000)), "预计剩余时间 " + DurationText(total - lastDone));
    EXPECT_EQ(d.display.Text(Snap(3, 10, 25000)), "预计剩余时间 0:00:00");
    // The run over: the estimate of the whole program again.
    EXPECT_EQ(d.display.Text(Snap(0, 10, 20000)), "预计加工时间 " + DurationText(total));
}

TEST(CycleTimeDisplay, EstimatesAnewForANewProgramOrNewParameters)
{
    Display d(10);
    d.Update(true);
    const double before = d.display.Estimate().totalMs;
    d.build.params.MachiningSpeed /= 4;
    d.Update(false);
    const double slower = d.display.Estimate().totalMs;
    EXPECT_GT(slower, before);
    CPunchPoint hole = d.program[0];
    hole.X = 90000;
    d.program.Append(hole);
    d.Update(true);
    EXPECT_GT(d.display.Estimate().totalMs, slower);
}

} // namespace
} // namespace vantor
