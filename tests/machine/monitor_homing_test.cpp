// The status monitor's homing and zero-search buttons driving the real homing worker.
#include "machine/go_zero_runner.h"
#include "machine/go_zero_thread.h"
#include "machine/homing_launcher.h"
#include "machine/pass_runner.h"
#include "machine/monitor.h"
#include "platform/posix/steady_clock.h"
#include "sim/real_time_driver.h"
#include "sim_machine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace vantor {
namespace {

// Serves the monitor's requests with a worker whose passes run in lockstep with the monitor's.
class LockstepHoming : public HomingLauncher {
public:
    void StartHoming(MachineContext& machine) override { worker.emplace(machine); }
    void Pass()
    {
        if (worker) {
            worker->Pass();
        }
    }
    std::optional<CGoZeroThread> worker;
};

TEST(MonitorHoming, TheButtonsHomeTheMachineOrFindThePlateCorner)
{
    struct Row {
        std::string name;
        InputFunction button;
        bool homed;
        std::int32_t workOriginX;  // the search sets it from the edge at 10000; homing leaves it
    };
    const Row rows[] = {
        {"HomeButtonHomesBothAxes", InputFunction::HomeButton, true, 0},
        {"ZeroSearchButtonFindsTheCorner", InputFunction::ZeroSearchButton, false, 10004},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MachineParams params = TestParams();
        params.InputMask[static_cast<std::size_t>(InputFunction::HomeButton)] = InputPortMask(6);
        params.InputMask[static_cast<std::size_t>(InputFunction::ZeroSearchButton)] = InputPortMask(7);
        params.ZeroMachineX = 150;
        params.ZeroMachineY = 120;
        params.ZeroSearchMaxX = 80;
        params.ZeroSearchMaxY = 60;
        SimMachine m(params, {}, SimPlate{10000, 60000, 8000, 50000});
        LockstepHoming homing;
        CStsThread monitor(m.machine, homing);
        m.lockstep.Add([&] { monitor.Pass(); });
        m.lockstep.Add([&] { homing.Pass(); });

        m.card.Press(row.button);
        m.lockstep.RunForMs(20);
        m.card.Release(row.button);
        ASSERT_TRUE(m.lockstep.RunUntil([&] { return homing.worker && homing.worker->Finished(); }, 60000));
        m.lockstep.RunForMs(20);

        const MachineState& s = m.machine.State;
        EXPECT_EQ(s.HomedX.load(), row.homed);
        EXPECT_EQ(s.HomedY.load(), row.homed);
        // The idle monitor sleeps 10 ms a round, so the search polls the sensor that often.
        EXPECT_NEAR(s.WorkOriginX.load(), row.workOriginX, 25);
        EXPECT_TRUE(s.MonitorOn.load()) << "the monitor has the machine again";
        EXPECT_FALSE(s.HomingRunning.load());
    }
}

// The real arrangement: the monitor on its runner, homing on its own thread, the machine moving
// in real time. Homing is fast here (100000 pulses/s) so that it takes a fraction of a second.
TEST(MonitorHomingThreaded, TheHomeButtonHomesTheMachineOnTheHomingThread)
{
    MachineParams params = TestParams();
    params.InputMask[static_cast<std::size_t>(InputFunction::HomeButton)] = InputPortMask(6);
    params.XHomeSpeed = 100000;
    params.YHomeSpeed = 100000;
    params.XHomeAccel = 2000000;
    params.YHomeAccel = 2000000;
    SimulatedCard card(SimConfigFor(params, {}, std::nullopt));
    SteadyClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine(card, clock, prompter, counters);
    machine.Params = params;
    machine.State.MonitorOn.store(true);
    machine.State.CardInitWord.store(1);
    GoZeroRunner homing(machine);
    CStsThread monitor(machine, homing);
    RealTimeDriver driver(card);
    PassRunner monitorRunner([&] { monitor.Pass(); });
    driver.Start();
    monitorRunner.Start();

    card.Press(InputFunction::HomeButton);
    const auto homed = [&] { return machine.State.HomedX.load() && machine.State.HomedY.load(); };
    for (int ms = 0; ms < 5000 && !(homed() && !machine.State.HomingRunning.load()); ++ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    card.Release(InputFunction::HomeButton);
    monitorRunner.Stop();
    homing.Stop();
    driver.Stop();

    EXPECT_TRUE(homed());
    EXPECT_FALSE(machine.State.HomingRunning.load());
    EXPECT_TRUE(machine.State.MonitorOn.load());
    EXPECT_EQ(card.GetPos(1), 0);
    EXPECT_EQ(card.GetPos(2), 0);
    ASSERT_EQ(prompter.Messages().size(), 1u);
    EXPECT_EQ(prompter.Messages()[0].text, "多轴回零,您准备好了吗?");
}

} // namespace
} // namespace vantor
