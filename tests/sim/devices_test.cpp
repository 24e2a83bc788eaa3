// The simulated machine's devices and signals: wiring, levels, drill head, pneumatics, sensor, faults.
#include "sim/simulated_card.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

// Checks the simulated machine's inputs and outputs through the card's own words, as a control
// program would read and write them. WiredMachine assigns functions to ports; a test switches
// valves with SetOutput, plays time with Advance and reads switches back with InputOn. Ports count
// from 1 and map to bit port - 1, and input and output ports are numbered separately. SetOutput
// replaces the whole output word, so a valve left out of the next call closes. Many tests stop 1
// ms before an expected signal and again on it, to pin its time.
constexpr std::uint32_t kLevels = 0xFFFFFF;  // the machine's own input levels (the default)
constexpr std::uint32_t kOutLevels = 0xFFFF;

std::int32_t Port(int port)
{
    // The shift is done unsigned and then cast, because the wiring masks are signed 32-bit words.
    // Port must be 1 to 32, as port 0 would shift by -1.
    return static_cast<std::int32_t>(1u << (port - 1));
}

// A machine with the drill head, clamp and hold-down, sensor and a few buttons on known ports.
SimMachineConfig WiredMachine()
{
    SimMachineConfig config;
    // Inputs take one port number, outputs a ready mask, since an output function may drive
    // several ports. Functions not listed here keep the configuration's default, which the unwired
    // test relies on for JogXPlus.
    auto in = [&](InputFunction f, int port) { config.wiring.inputMask[static_cast<std::size_t>(f)] = Port(port); };
    auto out = [&](OutputFunction f, std::int32_t ports) { config.wiring.outputMask[static_cast<std::size_t>(f)] = ports; };
    in(InputFunction::DrillAtTop, 1);
    in(InputFunction::DrillAtSlowPoint, 2);
    in(InputFunction::DrillAtBottom, 3);
    in(InputFunction::SyncSignal2, 4);
    in(InputFunction::ClampClosed, 5);
    in(InputFunction::ClampOpen, 6);
    in(InputFunction::HoldDownClosed, 7);
    in(InputFunction::HoldDownOpen, 8);
    in(InputFunction::PreciseZero, 9);
    in(InputFunction::StartButton, 10);
    in(InputFunction::PauseButton, 11);
    in(InputFunction::LimitXPlus, 12);
    in(InputFunction::OriginY, 13);
    out(OutputFunction::FastDown, Port(1));
    out(OutputFunction::SlowDown, Port(2));
    out(OutputFunction::FastUp, Port(3));
    out(OutputFunction::SlowUp, Port(4));
    out(OutputFunction::DrillPause, Port(5));
    out(OutputFunction::ClampClose, Port(6) | Port(7));  // two valves share the meaning
    out(OutputFunction::HoldDown, Port(8));
    return config;
}

// Builds a word from port numbers. Despite its name it also serves for expected input words; an
// empty list gives 0.
std::uint32_t Outputs(std::initializer_list<int> ports)
{
    std::uint32_t word = 0;
    for (int port : ports) {
        word |= 1u << (port - 1);
    }
    return word;
}

bool InputOn(SimulatedCard& card, int port)
{
    // Read with the machine's own levels, a set bit means the switch is made.
    return (card.GetInput(kLevels) >> (port - 1)) & 1u;
}

TEST(SimSignals, InputsAreReportedOnTheirWiredPortsAndLevelsInvertAsOnTheCard)
{
    SimulatedCard card(WiredMachine());
    // The head stands at the top and the clamp and hold-down are open at power-on.
    EXPECT_EQ(card.GetInput(kLevels), Outputs({1, 6, 8}));
    card.Press(InputFunction::StartButton);
    EXPECT_EQ(card.GetInput(kLevels), Outputs({1, 6, 8, 10}));
    // A level mask other than the machine's inverts those bits; only 16 inputs exist.
    EXPECT_EQ(card.GetInput(kLevels ^ 0x3u), Outputs({2, 6, 8, 10}));
    card.Release(InputFunction::StartButton);
    card.SetInputPort(16, true);  // a port no function uses
    EXPECT_EQ(card.GetInput(kLevels), Outputs({1, 6, 8, 16}));
    card.SetInputPort(20, true);
    EXPECT_EQ(card.GetInput(kLevels), Outputs({1, 6, 8, 16}));
}

TEST(SimSignals, AnUnwiredFunctionReachesNoPort)
{
    SimulatedCard card(WiredMachine());
    card.Press(InputFunction::JogXPlus);
    EXPECT_EQ(card.GetInput(kLevels), Outputs({1, 6, 8}));
}

TEST(SimSignals, OutputsDriveEveryPortOfTheirMeaningThroughTheLevelMask)
{
    SimulatedCard card(WiredMachine());
    EXPECT_EQ(card.OutputPorts(), 0u) << "all off at power-on";
    // Port 6 is only one of the clamp's two valves, and it alone is enough for the function to
    // count as on.
    card.SetOutput(Outputs({6}), kOutLevels);
    EXPECT_TRUE(card.OutputOn(OutputFunction::ClampClose));
    // A port is on when its bit equals its level bit. The word is 0, so the one port whose level
    // bit is cleared, port 8, goes on and the rest stay off.
    card.SetOutput(0, kOutLevels ^ Outputs({8}));
    EXPECT_EQ(card.OutputPorts(), Outputs({8}));
    EXPECT_TRUE(card.OutputOn(OutputFunction::HoldDown));
    EXPECT_FALSE(card.OutputOn(OutputFunction::ClampClose));
}

// The head's switches and end-of-cycle signal reach their wired ports; the motion itself is
// the drill head's own test.
TEST(SimDrillHead, ValvesDriveTheHeadPastItsSwitchesAndRaiseTheEndOfCycleSignal)
{
    SimulatedCard card(WiredMachine());
    card.SetOutput(Outputs({1}), kOutLevels);  // fast down: 200 mm/s from 30 mm above the plate
    card.Advance(10000);
    EXPECT_FALSE(InputOn(card, 1)) << "left the top";
    // 27 mm from the top to the slow point at 200 mm/s is 135 ms. With the 10 ms already played
    // this stops at 134, one short.
    card.Advance(124000);
    EXPECT_FALSE(InputOn(card, 2));
    card.Advance(1000);
    EXPECT_TRUE(InputOn(card, 2)) << "slow point 3 mm above the plate after 135 ms";
    card.SetOutput(Outputs({2}), kOutLevels);  // slow down: 20 mm/s, 11 mm to the bottom
    // 11 mm at 20 mm/s is 550 ms, approached again as 549 + 1.
    card.Advance(549000);
    EXPECT_FALSE(InputOn(card, 3));
    card.Advance(1000);
    EXPECT_TRUE(InputOn(card, 3)) << "bottom 8 mm in the plate";
    EXPECT_FALSE(InputOn(card, 4)) << "the cycle ends only when the bit is out of the plate";
    card.SetOutput(Outputs({3, 4}), kOutLevels);  // fast and slow up
    // The same 11 mm upwards at 200 mm/s takes 55 ms, hence 54 + 1.
    card.Advance(54000);
    EXPECT_FALSE(InputOn(card, 4));
    card.Advance(1000);
    EXPECT_TRUE(InputOn(card, 4)) << "end of cycle back at the slow point";
    card.Advance(200000);
    EXPECT_TRUE(InputOn(card, 1));
    EXPECT_TRUE(InputOn(card, 4)) << "the end-of-cycle signal holds until the next descent";
    // Continuous drilling lowers against the up valves still open: down wins.
    card.SetOutput(Outputs({1, 3, 4}), kOutLevels);
    // 5 ms at 200 mm/s lowers the head 1 mm from 30, and this new descent drops the end-of-cycle
    // signal.
    card.Advance(5000);
    EXPECT_FALSE(InputOn(card, 4));
    EXPECT_NEAR(card.DrillHeight(), 29.0, 1e-9);
}

TEST(SimDrillHead, TheFeedInterruptHoldsTheDescent)
{
    SimulatedCard card(WiredMachine());
    card.SetOutput(Outputs({2}), kOutLevels);
    card.Advance(100000);
    EXPECT_NEAR(card.DrillHeight(), 28.0, 1e-9);
    // The feed valve stays open while port 5 adds the interrupt, so it is the interrupt and not a
    // closed valve that holds the head at 28 mm.
    card.SetOutput(Outputs({2, 5}), kOutLevels);
    card.Advance(100000);
    EXPECT_NEAR(card.DrillHeight(), 28.0, 1e-9);
}

// The hold-down's valve and its open switch both have the number 8, but one is an output port and
// the other an input port.
struct PneumaticCase {
    std::string name;
    OutputFunction valve;
    int valvePort;
    int closedPort;
    int openPort;
};

TEST(SimPneumatics, FeedbackFollowsTheValveAfterTheTravelTime)
{
    const PneumaticCase cases[] = {
        {"clamp", OutputFunction::ClampClose, 7, 5, 6},
        {"hold-down", OutputFunction::HoldDown, 8, 7, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCard card(WiredMachine());
        card.SetOutput(Outputs({c.valvePort}), kOutLevels);
        card.Advance(1000);
        // Between the ends neither switch is made, so a reader must not take "not open" for
        // "closed".
        EXPECT_FALSE(InputOn(card, c.openPort)) << "left the open end";
        EXPECT_FALSE(InputOn(card, c.closedPort));
        // 1 + 298 ms leaves the cylinder 1 ms short of its 300 ms travel.
        card.Advance(298000);
        EXPECT_FALSE(InputOn(card, c.closedPort));
        card.Advance(1000);
        EXPECT_TRUE(InputOn(card, c.closedPort)) << "closed after 300 ms";
        // Closing the valve is enough to send the cylinder back, and the return takes the same 300
        // ms.
        card.SetOutput(0, kOutLevels);
        card.Advance(300000);
        EXPECT_TRUE(InputOn(card, c.openPort));
        EXPECT_FALSE(InputOn(card, c.closedPort));
    }
}

TEST(SimSensors, ThePhotoSensorSeesThePlateUnderTheTool)
{
    SimMachineConfig config = WiredMachine();
    // X runs from 25000 to 60000 and Y from 10000 to 40000. The table's Y of 20000 is already
    // within the plate, so X alone decides.
    config.plate = SimPlate{25000, 60000, 10000, 40000};
    SimulatedCard card(config);
    EXPECT_FALSE(InputOn(card, 9)) << "X 20000 is short of the plate edge at 25000";
    // The move ends exactly on the edge, which counts as plate. It takes 0.6 s of the 1 s played.
    card.TMove(1, 10000, 100000, 25000);
    card.Advance(1000000);
    EXPECT_TRUE(InputOn(card, 9));
    card.PlacePlate(std::nullopt);
    // Read without an Advance in between: taking the plate away shows at once.
    EXPECT_FALSE(InputOn(card, 9));
}

TEST(SimSensors, LimitAndOriginSwitchesAlsoReachTheirGeneralInputs)
{
    SimulatedCard card(WiredMachine());
    EXPECT_FALSE(InputOn(card, 12));
    card.VMove(1, 50000, 500000, +1);
    // The 100 000 pulses to the limit need about 2.05 s at this speed.
    card.Advance(3000000);
    EXPECT_TRUE(InputOn(card, 12));
    card.HMove(2, 10000, 100000);
    // Homing meets the origin after about 2.05 s and ramps down 500 pulses past it; at rest the
    // switch is still made.
    card.Advance(2500000);
    EXPECT_TRUE(InputOn(card, 13));
}

struct StuckCase {
    std::string name;
    bool stuckLevel;
    bool expectedAtTop;
};

TEST(SimFaults, AStuckSwitchIgnoresTheDevice)
{
    const StuckCase cases[] = {
        {"stuck made", true, true},
        {"never arrives", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedCard card(WiredMachine());
        card.StickInput(InputFunction::DrillAtTop, c.stuckLevel);
        card.SetOutput(Outputs({1}), kOutLevels);
        card.Advance(100000);
        // 100 ms down leaves the head at 10 mm, and 300 ms up is more than enough to bring it back
        // to the top. Once the switch is freed it must therefore read as made.
        card.SetOutput(Outputs({3}), kOutLevels);
        card.Advance(300000);
        EXPECT_EQ(InputOn(card, 1), c.expectedAtTop);
        card.StickInput(InputFunction::DrillAtTop, std::nullopt);
        EXPECT_TRUE(InputOn(card, 1)) << "freed, it shows the head again";
    }
}

TEST(SimFaults, ABouncingContactFlickersAfterEachChangeThenSettles)
{
    SimulatedCard card(WiredMachine());
    card.SetBounce(InputFunction::PauseButton, 2000, 300);  // 2 ms of bounce, 300 µs a flicker
    card.Press(InputFunction::PauseButton);
    // Slots of 300 µs starting within the 2000 µs of bounce: 0 to 1800, seven in all. Even slots
    // show the new level, odd ones the old, so the first reading already shows the press.
    const bool slots[] = {true, false, true, false, true, false, true};
    for (bool expected : slots) {
        EXPECT_EQ(InputOn(card, 11), expected);
        card.Advance(300);
    }
    card.Advance(1000);
    EXPECT_TRUE(InputOn(card, 11));
    card.Release(InputFunction::PauseButton);
    EXPECT_FALSE(InputOn(card, 11));
    card.Advance(300);
    EXPECT_TRUE(InputOn(card, 11)) << "the release bounces too";
}

} // namespace
} // namespace vantor

namespace vantor {
namespace {

// The same level settings go to the machine and to the reads, so whatever their value the program
// must see the same devices.
struct ParamsWiringCase {
    std::string name;
    std::uint32_t inputLevelMask;
    int xLimitActiveHigh;
};

// A program reading with its own parameters sees the simulated machine the parameters describe.
TEST(SimWiringFromParameters, TheProgramsMasksAndLevelsReadTheSimulatedDevices)
{
    const ParamsWiringCase cases[] = {
        {"default levels", 0xFFFFFF, 0},
        {"inverted input levels, limits active high", 0xFFFFF0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineParams params;
        // Bit 2 is port 3 and lies among the four bits that the second case inverts, so that case
        // really exercises the level mask.
        params.InputMask[static_cast<std::size_t>(InputFunction::DrillAtTop)] = 1 << 2;
        params.OutputMask[static_cast<std::size_t>(OutputFunction::ClampClose)] = 1 << 4;
        params.XLimitActiveHigh = c.xLimitActiveHigh;
        AdvancedSettings advanced;
        advanced.InputLevelMask = static_cast<std::int32_t>(c.inputLevelMask);
        SimulatedCard card(MachineFor(params, advanced));
        // The axis mode takes its limit level from the parameters that built the machine. If the
        // two disagreed, both limits would show and the status below would not be 0.
        card.SetAxisMode(1, params.XLimitActiveHigh, 0);
        // A machine that kept the default levels would give 0xB instead of 0x4 when read with
        // 0xFFFFF0.
        EXPECT_EQ(card.GetInput(c.inputLevelMask), 1u << 2) << "only the head's top switch";
        card.SetOutput(1u << 4, static_cast<std::uint32_t>(advanced.OutputLevelMask));
        EXPECT_TRUE(card.OutputOn(OutputFunction::ClampClose));
        EXPECT_EQ(card.GetAxisStatus(1), 0u) << "no limit seen away from the switches";
    }
}

} // namespace
} // namespace vantor
