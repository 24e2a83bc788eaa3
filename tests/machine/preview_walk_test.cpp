// The preview's walk in virtual time: sub-steps, jumps, marks, the queue, stops and the end steps.
#include "machine/preview_walk.h"

#include "language/compiled_program.h"
#include "machine/done_mark.h"
#include "machine/machine_context.h"
#include "platform/clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "recording_card.h"
#include "sim_machine.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vantor {
namespace {

// Where the shown position stood at each sleep of the walk, and how long the sleep was.
struct Sleep {
    int ms;
    std::int32_t x;
    std::int32_t y;
    friend bool operator==(const Sleep&, const Sleep&) = default;
};

// Lets gtest print a mismatch as text such as 30ms@(800,0) instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Sleep& s) { return out << s.ms << "ms@(" << s.x << "," << s.y << ")"; }

// Time moves only when SleepMs is called, so a walk of any length runs without waiting and gives
// the same log on every run.
class SleepLog : public Clock {
public:
    std::int64_t Ticks() override { return now_; }
    // At 1000 ticks per second one tick is one millisecond, which lets SleepMs add its argument to
    // the tick count unchanged.
    std::int64_t Frequency() override { return 1000; }
    void SleepMs(int ms) override
    {
        now_ += ms;
        // The hook runs inside the sleep, so it sees the state the walk left just before sleeping,
        // and what it changes is there when the walk wakes.
        if (onSleep)
            onSleep(ms);
    }
    void FilterWaitMicroseconds(std::int64_t) override {}

    std::function<void(int ms)> onSleep;

private:
    std::int64_t now_ = 0;
};

struct PreviewFixture {
    PreviewFixture()
    {
        // Must come before the first card call, because the recording card has nothing to forward
        // to until then.
        recording.Wrap(card);
        machine.Params = TestParams();
        // A speed of 200 gives 200 X pulses per 1 ms sub-step; the expected sub-step counts below
        // rest on this.
        machine.Params.PreviewSpeed = 200;
        // The hook holds this fixture's address, so the fixture must stay where it was built. A
        // test that sets its own hook replaces this one, and `sleeps` then stays empty.
        clock.onSleep = [this](int ms) {
            sleeps.push_back({ms, machine.State.MachinePosX.load(), machine.State.MachinePosY.load()});
        };
        machine.State.Mode = 3;
        machine.State.PreviewRunning = true;
        // Cleared so that finding it set after the walk shows that the walk asked for the redraw.
        machine.State.RedrawRequest = false;
    }
    // Without a kind the step is a hole to drill; with one it is an action step whose Drill is 0.
    void Add(std::int32_t x, std::int32_t y, std::string_view kind = {}, std::int32_t line = 0)
    {
        CPunchPoint step;
        step.X = x;
        step.Y = y;
        step.Line = line;
        step.Drill = kind.empty() ? 1 : 0;
        if (!kind.empty())
            step.Kind = StepKind(kind);
        program.Append(step);
    }
    void Walk()
    {
        CPreView walk(machine, program);
        int passes = 0;
        // The bound turns a walk that never ends into a failure. ASSERT_LT returns from Walk only,
        // so the test's own checks still run afterwards.
        while (walk.Pass())
            ASSERT_LT(++passes, 100000);
    }
    // Reading takes the entries out, oldest first, so a second call finds only what was queued
    // since.
    std::vector<std::size_t> Queued()
    {
        std::vector<std::size_t> queued;
        while (const auto index = machine.State.Drilled.TakeOldest())
            queued.push_back(*index);
        return queued;
    }

    SimulatedCard card{SimConfigFor(TestParams(), {}, std::nullopt)};
    testing::RecordingCard recording;
    SleepLog clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    // Declared after the card, clock, prompter and counters it is built from, since members are
    // constructed in declaration order.
    MachineContext machine{recording, clock, prompter, counters};
    CompiledProgram program;
    std::vector<Sleep> sleeps;
};

TEST(PreviewWalk, AThousandPulseMoveTakesFiveSubStepsAndTheNextStartsAtTheTarget)
{
    PreviewFixture f;
    f.Add(1000, 0);
    f.Add(2000, 0);
    f.Walk();
    // Each sleep is logged with the position shown before that sub-step's advance: 1000 / 200
    // gives five sleeps, from 0 to 800. The 30 ms pause at the hole still shows 800, yet the
    // second move begins at 1000, so the last partial stretch is neither lost nor added to the
    // next move.
    const std::vector<Sleep> expected{
        {1, 0, 0},    {1, 200, 0},  {1, 400, 0},  {1, 600, 0},  {1, 800, 0},  {30, 800, 0},
        {1, 1000, 0}, {1, 1200, 0}, {1, 1400, 0}, {1, 1600, 0}, {1, 1800, 0}, {30, 1800, 0},
    };
    EXPECT_EQ(f.sleeps, expected);
}

TEST(PreviewWalk, JumpsForShortMovesAndAZeroSpeed)
{
    struct Case {
        const char* name;
        double speed;
        std::int32_t x, y;
    };
    // In the second case the distance is about 180 pulses (150 and 100 at right angles), less than
    // the 200 of one sub-step.
    const std::vector<Case> cases{
        {"within 10 pulses on both axes", 200, 10, -10},
        {"shorter than one sub-step", 200, 150, 100},
        {"zero speed", 0, 5000, 0},
        {"negative speed", -5, 0, 5000},
    };
    for (const Case& c : cases) {
        PreviewFixture f;
        f.machine.Params.PreviewSpeed = c.speed;
        f.machine.State.WorkOriginX = 300;
        f.machine.State.WorkOriginY = -20;
        f.machine.State.MachinePosX = 300;  // at the work origin
        f.machine.State.MachinePosY = -20;
        f.Add(c.x, c.y);
        f.Walk();
        // A jump has no 1 ms sleeps, only the pause, and the target is already shown by then. For
        // the first case that is 300 + 10 and -20 - 10.
        EXPECT_EQ(f.sleeps, (std::vector<Sleep>{{30, 300 + c.x, -20 + c.y}})) << c.name;
    }
}

TEST(PreviewWalk, AYMoveIsMeasuredInXPulses)
{
    PreviewFixture f;
    f.machine.Params.YPulsesPerRev = 1000;  // half the X resolution: 1000 Y pulses are 2000 X pulses
    f.Add(0, 1000);
    f.Walk();
    // 2000 X pulses at 200 each make ten sub-steps, and the pause is the eleventh sleep. The size
    // is asserted first because the loop indexes into the log.
    ASSERT_EQ(f.sleeps.size(), 11u);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(f.sleeps[static_cast<std::size_t>(k)], (Sleep{1, 0, 100 * k}));
}

TEST(PreviewWalk, StartsFromTheProgramPositionAndWritesMachinePositions)
{
    PreviewFixture f;
    f.machine.State.MachinePosX = 5000;
    f.machine.State.WorkOriginX = 4000;
    // 5000 - 4000 + 500 = 1500. The shift counts in the starting position but not in what is
    // shown, so the first sleep has 1500 + 4000 = 5500, not 5000.
    f.machine.State.RepositionShiftX = 500;  // program position 1500
    f.Add(1900, 0);
    f.Walk();
    // 400 pulses: two sub-steps from 1500, shown as machine positions over the work origin.
    EXPECT_EQ(f.sleeps, (std::vector<Sleep>{{1, 5500, 0}, {1, 5700, 0}, {30, 5700, 0}}));
}

TEST(PreviewWalk, MarksQueuesAndSkipsActionSteps)
{
    PreviewFixture f;
    f.Add(0, 0, {}, 3);
    f.Add(0, 0, kKindClampClose, 4);
    // Only 5 pulses away on each axis, so the walk jumps and each hole gives exactly one sleep,
    // hence one entry in `lines`.
    f.Add(5, 5, {}, 5);
    f.Add(5, 5, kKindOutputOn, 6);
    std::vector<std::int32_t> lines;
    f.clock.onSleep = [&](int) { lines.push_back(f.machine.State.CurrentLine.load()); };
    f.Walk();
    EXPECT_EQ(DoneMarkOf(f.program[0]), 3);
    EXPECT_EQ(DoneMarkOf(f.program[1]), 0);
    EXPECT_EQ(DoneMarkOf(f.program[2]), 3);
    EXPECT_EQ(DoneMarkOf(f.program[3]), 0);
    EXPECT_EQ(f.Queued(), (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(lines, (std::vector<std::int32_t>{3, 5}));
    EXPECT_TRUE(f.machine.State.RedrawRequest.load());
}

TEST(PreviewWalk, EndStepsGiveTheMachineBackWithTheCardPositions)
{
    PreviewFixture f;
    // Values far from the programmed target, so the final position can only have been read back
    // from the card.
    f.card.SetPos(1, 1234);
    f.card.SetPos(2, -567);
    f.machine.State.MonitorOn = false;
    f.Add(3000, 4000);
    f.Walk();
    const MachineState& s = f.machine.State;
    EXPECT_EQ(s.MachinePosX.load(), 1234);
    EXPECT_EQ(s.MachinePosY.load(), -567);
    EXPECT_FALSE(s.PreviewRunning.load());
    EXPECT_EQ(s.Mode.load(), 0);
    EXPECT_EQ(s.CurrentLine.load(), 0);
    EXPECT_TRUE(s.MonitorOn.load());
    // The log holds only moves and stops, so reading the positions back at the end does not count
    // as a command.
    EXPECT_TRUE(f.recording.Calls().empty()) << "the card was commanded";
}

TEST(PreviewWalk, AStopIsNoticedWithinOneSubStep)
{
    PreviewFixture f;
    f.Add(1000, 0);
    f.Add(2000, 0);
    int subSteps = 0;
    f.clock.onSleep = [&](int ms) {
        // Only sub-step sleeps are counted, not the pause at a hole. The first move needs five, so
        // clearing the flag in the third stops it midway, and a fourth would show in the count.
        if (ms == CPreView::kSubStepMs && ++subSteps == 3)
            f.machine.State.PreviewRunning = false;
    };
    f.Walk();
    EXPECT_EQ(subSteps, 3);
    EXPECT_EQ(DoneMarkOf(f.program[0]), 0);
    EXPECT_TRUE(f.Queued().empty());
    EXPECT_EQ(f.machine.State.Mode.load(), 0);
    // A stopped walk goes through the end steps too, so the card's position replaces the one shown
    // midway.
    EXPECT_EQ(f.machine.State.MachinePosX.load(), f.card.GetPos(1));
}

TEST(PreviewWalk, AnEmptyProgramEndsAtOnce)
{
    PreviewFixture f;
    f.Walk();
    // There is no step to pause at, but the end steps still run.
    EXPECT_TRUE(f.sleeps.empty());
    EXPECT_EQ(f.machine.State.Mode.load(), 0);
    EXPECT_TRUE(f.machine.State.MonitorOn.load());
}

} // namespace
} // namespace vantor
