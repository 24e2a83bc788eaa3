// The machine's own workers on the HAL card in real time, against the simulated rig: homing,
// manual moves, and
// a program interrupted (pause, emergency stop, drive alarm, stop), resumed, and finished with
// every hole drilled once.
#include "hal/hal_card.h"
#include "hal_rig.h"

#include "app/program_document.h"
#include "app/run_commands.h"
#include "config/data_files.h"
#include "machine/executor.h"
#include "machine/go_zero_thread.h"
#include "machine/homing_launcher.h"
#include "machine/machine_io.h"
#include "machine/manual_operation.h"
#include "machine/machine_context.h"
#include "machine/machining_clock.h"
#include "machine/monitor.h"
#include "machine/pass_runner.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/sleeping_clock.h"
#include "sim/standard_machine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

namespace vantor {
namespace {

using testing::HalGet;
using testing::HalNumber;
using testing::HalSet;
using testing::WaitFor;

constexpr const char* kPauseButton = "vantor-card.in-09";          // port 10 of the standard machine
constexpr const char* kEmergencyStopButton = "vantor-card.in-10";  // port 11

// The standard machine's parameters and wiring (the rig's), on the HAL card.
struct HalMachine : ::testing::Test {
    HalMachine() : files{"", prompter, terminator}, machine(card, clock, prompter, counters)
    {
        const StandardMachine build = MakeStandardMachine();
        machine.Params = build.params;
        machine.Advanced = build.advanced;
        machine.State.MonitorOn = true;
        prompter.Script(MessageAnswer::Yes);
    }

    void SetUp() override
    {
        ASSERT_EQ(card.Init(nullptr), 1) << card.Fault();
        for (const char* pin : {kPauseButton, kEmergencyStopButton, "vantor-card.alarm-0"})
            HalSet(pin, "0");
        for (int axis : {1, 2}) {
            card.SetAxisMode(axis, 0, 0);
            const double physical = std::stod(HalGet("vantor-card.motor-pos-" + std::to_string(axis - 1)));
            card.SetPos(axis, static_cast<std::int32_t>(std::lround(physical)));
        }
        card.SetOutput(0, static_cast<std::uint32_t>(machine.Advanced.OutputLevelMask));
    }

    // What the run shows when a wait failed: state, messages.
    std::string Describe()
    {
        const MachineState& s = machine.State;
        std::string text = "AutoRun " + std::to_string(s.AutoRun.load()) + ", line " +
                           std::to_string(s.CurrentLine.load()) + ", interrupted " +
                           std::to_string(s.Interrupted.load()) + ", resumable " +
                           std::to_string(s.ResumeAvailable.load()) + ", inputs " +
                           std::to_string(card.GetInput(0xFFFF)) + ", outputs " + std::to_string(s.OutputImage.load());
        for (const RecordedMessage& message : prompter.Messages())
            text += "\nmessage: " + message.text;
        return text;
    }

    double Physical(int axis) { return std::stod(HalGet("vantor-card.motor-pos-" + std::to_string(axis - 1))); }

    HalCard card;
    SleepingClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    DataFiles files;
    MachineContext machine;
};

// A card origin latches where the switch is met (physical 0); zero lies 500 pulses beyond it.
TEST_F(HalMachine, HomingMakesThePointBeyondTheOriginZeroOnBothAxes)
{
    card.TMove(1, 100000, 1000000, 20000);
    card.TMove(2, 100000, 1000000, 8000);
    ASSERT_TRUE(WaitFor([&] { return (card.GetAxisStatus(1) | card.GetAxisStatus(2)) == 0; }));
    machine.State.MonitorOn.store(false);
    machine.State.Mode.store(101);
    machine.Params.XHomeSpeed = machine.Params.YHomeSpeed = 20000;
    machine.Params.XHomeAccel = machine.Params.YHomeAccel = 500000;
    CGoZeroThread worker(machine);
    ASSERT_TRUE(WaitFor([&] {
        worker.Pass();
        return worker.Finished();
    }, std::chrono::seconds(60)));
    EXPECT_TRUE(machine.State.HomedX.load());
    EXPECT_TRUE(machine.State.HomedY.load());
    EXPECT_EQ(card.GetPos(1), 0);
    EXPECT_EQ(card.GetPos(2), 0);
    EXPECT_NEAR(Physical(1), 500, 25);
    EXPECT_NEAR(Physical(2), 500, 25);
}

// Manual moves with the monitor watching, as on the operator's panel: an increment ends on its
// exact pulse; a continuous move into the negative limit is stopped by the switch and the monitor
// says so.
TEST_F(HalMachine, ManualMovesEndOnTheirPulseAndStopAtTheLimit)
{
    HomingRequestRecorder homing;
    CStsThread monitor(machine, homing);
    PassRunner monitorRunner([&] { monitor.Pass(); });
    monitorRunner.Start();
    const auto still = [&] { return (card.GetAxisStatus(1) & Card::kMoving) == 0 && !machine.State.Jogging.load(); };

    const std::int32_t startX = card.GetPos(1);
    ASSERT_EQ(IncrementMove(machine, "X10"), IncrementResult::Moved);
    ASSERT_TRUE(WaitFor([&] { return card.GetPos(1) != startX && still(); }, std::chrono::seconds(30))) << Describe();
    EXPECT_EQ(card.GetPos(1), startX + machine.Params.Axis(kAxisX).MmToPulses(10));
    ASSERT_EQ(IncrementMove(machine, "x-10"), IncrementResult::Moved);
    ASSERT_TRUE(WaitFor([&] { return card.GetPos(1) == startX && still(); }, std::chrono::seconds(30))) << Describe();

    ASSERT_TRUE(StartContinuousMove(machine, kAxisX, -1));
    ASSERT_TRUE(WaitFor([&] { return (card.GetAxisStatus(1) & Card::kMoving) == 0; }, std::chrono::seconds(60)));
    // The switch is met at -5000; one servo period's travel at most lies beyond it.
    EXPECT_LE(Physical(1), -5000);
    EXPECT_GT(Physical(1), -5000 - machine.Params.XManualSpeed / 100);
    EXPECT_TRUE(WaitFor([&] {
        for (const RecordedMessage& message : prompter.Messages())
            if (message.text == "X轴碰到负极限")
                return true;
        return false;
    })) << Describe();
    StopManualMove(machine);
    monitorRunner.Stop();
    // Off the switch again for the scenarios after this one.
    card.TMove(1, 20000, 500000, card.GetPos(1) + 6000);
    EXPECT_TRUE(WaitFor([&] { return card.GetAxisStatus(1) == 0; }, std::chrono::seconds(30)));
}

bool RunEnded(MachineContext& machine, const CAutoThread& executor)
{
    const MachineState& s = machine.State;
    return !s.AutoRun.load() && !s.ExecutorBusy.load() && executor.State() == RunState::StartOfRun;
}

// How the run is interrupted part-way, and how the interruption is taken back before the
// operator starts again: a button on an input port, the drive alarm on its card pin, or the stop
// command.
struct Interruption {
    const char* name;
    const char* pin;  // nullptr: the stop command
};

void PrintTo(const Interruption& interruption, std::ostream* os) { *os << interruption.name; }

struct HalMachineInterrupted : HalMachine, ::testing::WithParamInterface<Interruption> {
    void Interrupt()
    {
        if (GetParam().pin == nullptr) {
            StopMachining(machine);
        } else {
            ASSERT_TRUE(HalSet(GetParam().pin, "1"));
        }
    }
    void TakeBack()
    {
        if (GetParam().pin != nullptr) {
            ASSERT_TRUE(HalSet(GetParam().pin, "0"));
        }
    }
    void TearDown() override { TakeBack(); }
};

// Stopped part-way and started again once the cause is gone, the run goes on where it stopped,
// and the rig's drill head has drilled every hole exactly once at the end.
TEST_P(HalMachineInterrupted, RunResumesAndDrillsEveryHoleOnce)
{
    CMardekDoc doc(machine, files);
    ASSERT_TRUE(doc.LoadFile(VANTOR_SOURCE_DIR "/tests/hal/programs/short_rows.cnc"));
    prompter.Clear();
    CompiledProgram steps = std::move(doc.Program);
    ProgramValues values = doc.Values;
    HomingRequestRecorder homing;
    CAutoThread executor(machine, ExecutorProgram{steps, values});
    CStsThread monitor(machine, homing);
    CTimer timer(machine);
    PassRunner executorRunner([&] { executor.Pass(); });
    PassRunner monitorRunner([&] { monitor.Pass(); });
    PassRunner timerRunner([&] { timer.Pass(); });
    // The view's part: takes the drawn steps and answers the redraw request, 100 times a second.
    PassRunner viewRunner([&] {
        while (machine.State.Drilled.TakeOldest()) {
        }
        machine.State.RedrawRequest = false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    viewRunner.Start();
    timerRunner.Start();
    executorRunner.Start();
    monitorRunner.Start();
    machine.State.HomedX = machine.State.HomedY = true;
    // The clamp button, pressed before the run as the operator does.
    SetOutputBits(machine, OutputFunctionMask(machine.Params, OutputFunction::ClampClose));
    ASSERT_TRUE(WaitFor([&] { return (card.GetInput(0xFFFF) & 0x10) != 0; }));  // clamp closed, port 5
    const long holesBefore = HalNumber("vantor-rig.holes");
    // Starts, and starts again at every stop the program asks for (its tool changes), as the
    // operator does, until `done` holds or the run stops for another reason.
    const auto playUntil = [&](const std::function<bool()>& done) {
        for (int leg = 0; leg < 10 && !done(); ++leg) {
            // Pressed again while refused: under load the monitor may not yet have seen a
            // button released, or the executor may still be finishing its pass.
            if (!WaitFor([&] { return StartAutomaticMachining(machine); }, std::chrono::seconds(10)))
                return;
            WaitFor([&] { return done() || RunEnded(machine, executor); }, std::chrono::seconds(30));
            if (done() || machine.State.Interrupted.load() || !machine.State.ResumeAvailable.load())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    };

    playUntil([&] { return machine.State.HolesDrilled.load() >= 2; });
    ASSERT_GE(machine.State.HolesDrilled.load(), 2u) << Describe();
    Interrupt();
    ASSERT_TRUE(WaitFor([&] { return RunEnded(machine, executor); }, std::chrono::seconds(30))) << Describe();
    EXPECT_LT(machine.State.HolesDrilled.load(), 6u);
    EXPECT_EQ(machine.State.PartsDone.load(), 0u);
    TakeBack();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // A fault may have let the clamps go; the operator closes them again before starting.
    SetOutputBits(machine, OutputFunctionMask(machine.Params, OutputFunction::ClampClose));
    WaitFor([&] { return (card.GetInput(0xFFFF) & 0x10) != 0; });
    playUntil([&] { return machine.State.PartsDone.load() == 1; });
    WaitFor([&] { return RunEnded(machine, executor); }, std::chrono::seconds(30));

    executorRunner.Stop();
    monitorRunner.Stop();
    timerRunner.Stop();
    viewRunner.Stop();
    EXPECT_EQ(machine.State.PartsDone.load(), 1u) << Describe();
    EXPECT_EQ(machine.State.HolesDrilled.load(), 6u) << Describe();
    EXPECT_EQ(HalNumber("vantor-rig.holes") - holesBefore, 6);
}

INSTANTIATE_TEST_SUITE_P(Interruptions, HalMachineInterrupted,
                         ::testing::Values(Interruption{"PauseButton", kPauseButton},
                                           Interruption{"EmergencyStopButton", kEmergencyStopButton},
                                           Interruption{"DriveAlarmX", "vantor-card.alarm-0"},
                                           Interruption{"StopCommand", nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vantor
