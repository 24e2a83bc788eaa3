// The machine scenarios with the card behind a plugin: the program talks to a PluginCard, which
// reaches the simulated machine through the loader, the C table and the adapter. Played in virtual
// time, each scenario must come out exactly as with the card called directly.
#include "app/run_commands.h"
#include "machine/go_zero_thread.h"
#include "machine/machine_io.h"
#include "machine/manual_operation.h"
#include "machine/plugin/plugin_card.h"
#include "run_fixture.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>

namespace vantor::testing {
namespace {

enum class Path { Direct, Plugin };

// The program's card calls pass `recorder` (the fixture's) and then, on the plugin path, the
// PluginCard and the plugin's forwarder to `behind`, which logs them again before the machine.
class ScenarioRun : public RunFixture {
public:
    void Load(const std::vector<std::string>& source, Path path)
    {
        RunFixture::Load(source);
        if (path == Path::Direct)
            return;
        behind.Wrap(rig->card);
        char address[32];
        std::snprintf(address, sizeof address, "%p", static_cast<void*>(&behind));
        plugin = std::make_unique<PluginCard>(VANTOR_PLUGIN_VANTOR_TEST_CARD_FORWARDING, address);
        int info = 0;
        ASSERT_GT(plugin->Init(&info), 0) << plugin->Reason();
        recorder.Wrap(*plugin);
    }

    RecordingCard behind;
    std::unique_ptr<PluginCard> plugin;
};

// Everything a scenario left behind that the two paths must agree on.
struct Outcome {
    std::vector<std::string> motionCalls;
    std::vector<std::string> holes;
    std::vector<std::string> drags;
    std::vector<std::string> messages;
    std::vector<std::uint32_t> outputWords;
    std::int32_t posX = 0;
    std::int32_t posY = 0;
    std::uint32_t holesDrilled = 0;
    std::uint32_t partsDone = 0;
    bool homedX = false;
    bool homedY = false;
    bool operator==(const Outcome&) const = default;
};

// Two segments of close holes with a repositioning between them.
const std::vector<std::string> kRepositionedPlate = {
    "M10",
    "G0X200Y100M80", "G0X210Y100M80", "G0X220Y100M80",
    "G5U100",
    "G0X250Y100M80", "G0X260Y100M80", "G0X270Y100M80",
    "M11",
};
const std::vector<std::string> kAllHoles = {"20000,10000", "21000,10000", "22000,10000",
                                            "25000,10000", "26000,10000", "27000,10000"};

void PlayWholeProgram(ScenarioRun& f)
{
    ASSERT_TRUE(f.Run());
}

enum class Fault { PauseButton, StopCommand, DriveAlarm, Limit };

// A fault strikes while the bit descends into the fourth hole; the operator clears it and starts
// again, and the run goes on where it stopped.
void PlayInterruptedAndResumed(ScenarioRun& f, Fault fault)
{
    SimulatedCard& card = f.Card();
    ASSERT_TRUE(f.Start());
    ASSERT_TRUE(f.PlayUntil([&] {
        return f.State().HolesDrilled.load() == 3 && f.rig->executor.State() == RunState::SlowDescent;
    }));
    switch (fault) {
    case Fault::PauseButton: card.Press(InputFunction::PauseButton); break;
    case Fault::StopCommand: StopMachining(f.rig->machine); break;
    case Fault::DriveAlarm: card.SetDriveAlarm(kAxisX, true); break;
    case Fault::Limit: card.StickAxisSwitch(kAxisX, Card::kPositiveLimit, true); break;
    }
    ASSERT_TRUE(f.PlayUntilStopped(10'000));
    ASSERT_LT(f.State().HolesDrilled.load(), 6u) << "the fault stopped the run part-way";
    card.Release(InputFunction::PauseButton);
    card.SetDriveAlarm(kAxisX, false);
    card.StickAxisSwitch(kAxisX, Card::kPositiveLimit, std::nullopt);
    f.PlayForMs(20);
    f.State().InputImage = ReadInputs(f.rig->machine).Word;
    ASSERT_TRUE(f.Run());
}

// Both axes home from where the run left them; the origin latched on the card becomes zero.
void PlayHoming(ScenarioRun& f)
{
    ASSERT_TRUE(f.Run());
    MachineState& s = f.State();
    s.HomedX = false;
    s.HomedY = false;
    s.MonitorOn = false;
    s.Mode = 101;
    CGoZeroThread homing(f.rig->machine);
    f.rig->lockstep.Add([&] { homing.Pass(); }, 100);
    ASSERT_TRUE(f.PlayUntil([&] { return homing.Finished(); }, 60'000));
}

// A step move, then a continuous move towards X minus that runs into the negative limit switch.
void PlayManualMovesIntoTheLimit(ScenarioRun& f)
{
    MachineContext& machine = f.rig->machine;
    ASSERT_TRUE(StartStepMove(machine, kAxisY, +1));
    f.PlayForMs(1000);
    ASSERT_TRUE(StartContinuousMove(machine, kAxisX, -1));
    ASSERT_TRUE(f.PlayUntil([&] { return f.State().JogDirX.load() == 0 && f.Card().Still(); }, 30'000));
}

struct Scenario {
    const char* name;
    std::vector<std::string> program;
    std::function<void(ScenarioRun&)> play;
    std::function<void(const Outcome&)> expect;
};

void PrintTo(const Scenario& scenario, std::ostream* os)
{
    *os << scenario.name;
}

void ExpectEveryHoleOnce(const Outcome& o)
{
    EXPECT_EQ(o.holes, kAllHoles);
    EXPECT_EQ(o.drags, std::vector<std::string>{});
    EXPECT_EQ(o.holesDrilled, 6u);
    EXPECT_EQ(o.partsDone, 1u);
}

Scenario Interrupted(const char* name, Fault fault)
{
    return {name, kRepositionedPlate, [fault](ScenarioRun& f) { PlayInterruptedAndResumed(f, fault); },
            ExpectEveryHoleOnce};
}

const Scenario kScenarios[] = {
    {"WholeProgram", kRepositionedPlate, PlayWholeProgram, ExpectEveryHoleOnce},
    Interrupted("PauseButtonThenResume", Fault::PauseButton),
    Interrupted("StopThenResume", Fault::StopCommand),
    Interrupted("DriveAlarmThenResume", Fault::DriveAlarm),
    Interrupted("LimitThenResume", Fault::Limit),
    {"Homing", {"G0X100Y50M80"}, PlayHoming,
     [](const Outcome& o) {
         EXPECT_TRUE(o.homedX);
         EXPECT_TRUE(o.homedY);
         EXPECT_EQ(o.posX, 0);
         EXPECT_EQ(o.posY, 0);
     }},
    {"ManualMovesIntoTheLimit", {"G0X100Y50M80"}, PlayManualMovesIntoTheLimit,
     [](const Outcome& o) {
         EXPECT_THAT(o.messages, ::testing::Contains("X轴碰到负极限"));
         EXPECT_LT(o.posX, 0) << "X ran back into its negative limit";
     }},
};

Outcome Play(const Scenario& scenario, Path path)
{
    ScenarioRun f;
    f.Load(scenario.program, path);
    f.WatchThePlate();
    scenario.play(f);
    Outcome o;
    o.motionCalls = f.recorder.Calls();
    if (path == Path::Plugin) {
        EXPECT_EQ(f.behind.Calls(), o.motionCalls) << "every motion call went through the plugin, in order";
    }
    o.holes = f.watch->Holes();
    o.drags = f.watch->Drags();
    o.messages = f.MessageTexts();
    for (const SimulatedCard::OutputChange& change : f.Card().OutputHistory())
        o.outputWords.push_back(change.ports);
    o.posX = f.Card().GetPos(kAxisX);
    o.posY = f.Card().GetPos(kAxisY);
    o.holesDrilled = f.State().HolesDrilled.load();
    o.partsDone = f.State().PartsDone.load();
    o.homedX = f.State().HomedX.load();
    o.homedY = f.State().HomedY.load();
    return o;
}

class ThroughAPlugin : public ::testing::TestWithParam<Scenario> {};

TEST_P(ThroughAPlugin, TheScenarioComesOutAsWithTheCardCalledDirectly)
{
    const Scenario& scenario = GetParam();
    const Outcome direct = Play(scenario, Path::Direct);
    const Outcome plugged = Play(scenario, Path::Plugin);
    scenario.expect(plugged);
    EXPECT_FALSE(plugged.motionCalls.empty());
    EXPECT_EQ(plugged.motionCalls, direct.motionCalls);
    EXPECT_EQ(plugged.outputWords, direct.outputWords);
    EXPECT_TRUE(plugged == direct);
}

INSTANTIATE_TEST_SUITE_P(MachineScenarios, ThroughAPlugin, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor::testing
