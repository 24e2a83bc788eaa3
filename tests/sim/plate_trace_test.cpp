// The plate on the simulated table: what holds it, where the holes land, drags and slips.
#include "sim/simulated_card.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vantor {
namespace {

constexpr std::uint32_t kOutLevels = 0xFFFF;

// The drill valves, the clamps and the hold-down on outputs 1 to 6.
SimMachineConfig PlateMachine()
{
    SimMachineConfig config;
    auto out = [&](OutputFunction f, int port) {
        config.wiring.outputMask[static_cast<std::size_t>(f)] = static_cast<std::int32_t>(1u << (port - 1));
    };
    out(OutputFunction::FastDown, 1);
    out(OutputFunction::SlowDown, 2);
    out(OutputFunction::FastUp, 3);
    out(OutputFunction::SlowUp, 4);
    out(OutputFunction::ClampClose, 5);
    out(OutputFunction::HoldDown, 6);
    return config;
}

// A machine operated by hand: valves are switched, the table is moved, time is played on. The
// axes stand at 20000 pulses; the plate is laid so that its point (10000, 10000) is under the tool.
class Bench {
public:
    Bench() { card.FixPlateFrame(10000, 10000); }

    void Hold(bool clamps, bool holdDown)
    {
        holding_ = (clamps ? 1u << 4 : 0u) | (holdDown ? 1u << 5 : 0u);
        Valves(0, 400);
    }
    // The whole cycle: fast to the slow point, feed to the bottom, back up to the top.
    void Drill()
    {
        Valves(1u << 0, 140);
        Valves(1u << 1, 600);
        Raise();
    }
    // Into the plate: 5 mm below its surface.
    void Lower()
    {
        Valves(1u << 0, 140);
        Valves(1u << 1, 350);
        Valves(0, 1);
    }
    // Slowly on down to the bottom.
    void Feed() { Valves(1u << 1, 400); }
    void Raise() { Valves((1u << 2) | (1u << 3), 300); }
    // 2 mm up, the bit still in the plate.
    void LiftALittle() { Valves(1u << 3, 100); }
    void MoveX(std::int32_t by)
    {
        card.TMove(1, 10000, 100000, card.GetPos(1) + by);
        card.Advance(2000000);
    }

    // The trace, one record a line as the command line writes it.
    std::vector<std::string> Records() const
    {
        std::vector<std::string> records;
        for (const PlateEvent& e : card.PlateTrace()) {
            char text[96];
            const long x = std::lround(e.x);
            const long y = std::lround(e.y);
            switch (e.kind) {
            case PlateEvent::Kind::Hole: std::snprintf(text, sizeof text, "HOLE %ld %ld", x, y); break;
            case PlateEvent::Kind::Drag: std::snprintf(text, sizeof text, "DRAG %ld %ld %.1f", x, y, e.depthMm); break;
            case PlateEvent::Kind::Slip: std::snprintf(text, sizeof text, "SLIP %ld %ld", x, y); break;
            }
            records.push_back(text);
        }
        return records;
    }

    SimulatedCard card{PlateMachine()};

private:
    void Valves(std::uint32_t valves, int ms)
    {
        card.SetOutput(holding_ | valves, kOutLevels);
        card.Advance(static_cast<std::int64_t>(ms) * 1000);
    }

    std::uint32_t holding_ = 0;
};

struct PlateCase {
    std::string name;
    std::function<void(Bench&)> script;
    std::vector<std::string> records;
};

TEST(PlateTrace, TheTraceTellsWhatTheMachineDidToThePlate)
{
    const PlateCase cases[] = {
        {"a hole drilled counts once, where the tool stands",
         [](Bench& b) {
             b.Hold(true, false);
             b.Drill();
         },
         {"HOLE 10000 10000"}},
        {"feeding again without the bit leaving the plate drills nothing new",
         [](Bench& b) {
             b.Hold(true, false);
             b.Lower();
             b.Feed();
             b.LiftALittle();
             b.Feed();
             b.Raise();
         },
         {"HOLE 10000 10000"}},
        {"clamped, the plate moves with the table: the next hole is beside the first",
         [](Bench& b) {
             b.Hold(true, false);
             b.Drill();
             b.MoveX(1500);
             b.Drill();
         },
         {"HOLE 10000 10000", "HOLE 11500 10000"}},
        {"a table move with the bit below the plate surface is one drag",
         [](Bench& b) {
             b.Hold(true, false);
             b.Lower();
             b.MoveX(3000);
         },
         {"DRAG 10000 10000 5.0"}},
        {"held by neither, the plate stays behind: a slip, and the tool is over the same point",
         [](Bench& b) {
             b.MoveX(1000);
             b.Drill();
         },
         {"SLIP 1000 0", "HOLE 10000 10000"}},
        {"held down, the plate stays while the table moves beneath it, then rides with the clamps",
         [](Bench& b) {
             b.Hold(false, true);
             b.MoveX(-5000);
             b.Hold(true, false);
             b.MoveX(5000);
             b.Drill();
         },
         {"HOLE 15000 10000"}},
        {"held down with the clamps closed, the plate is torn through the clamps: a slip",
         [](Bench& b) {
             b.Hold(true, true);
             b.MoveX(1000);
         },
         {"SLIP 1000 0"}},
        {"clamps still closing when the table moves: a slip",
         [](Bench& b) {
             b.card.SetOutput(1u << 4, kOutLevels);
             b.MoveX(1000);
         },
         {"SLIP 1000 0"}},
    };
    for (const PlateCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench bench;
        c.script(bench);
        EXPECT_EQ(bench.Records(), c.records);
    }
}

TEST(PlateTrace, NothingIsRecordedBeforeAPlateIsLaid)
{
    SimulatedCard card(PlateMachine());
    card.SetOutput(1u << 0, kOutLevels);
    card.Advance(1000000);
    card.TMove(1, 10000, 100000, 25000);
    card.Advance(2000000);
    EXPECT_TRUE(card.PlateTrace().empty());
    EXPECT_EQ(card.HolesInPlate(), 0u);
}

TEST(PlateTrace, ThePlateFrameFollowsTheCountersTheProgramReads)
{
    Bench bench;
    bench.card.SetPos(1, 0);  // the counters are set anew: the plate does not move
    bench.card.SetPos(2, 0);
    bench.card.FixPlateFrame(-300, 700);  // the program's work origin, as counters read it now
    bench.Hold(true, false);
    bench.Drill();
    EXPECT_EQ(bench.Records(), std::vector<std::string>{"HOLE 300 -700"});
}

} // namespace
} // namespace vantor
