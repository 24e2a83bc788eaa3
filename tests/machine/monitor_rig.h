// A machine for status-monitor tests: the simulated card, virtual time and the monitor in lockstep.
#pragma once

#include "machine/homing_launcher.h"
#include "machine/machine_context.h"
#include "machine/machine_io.h"
#include "machine/machining_clock.h"
#include "machine/status_monitor.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "recording_card.h"
#include "sim/lockstep.h"
#include "sim/simulated_card.h"
#include "sim/virtual_clock.h"

#include <functional>
#include <string>
#include <vector>

namespace vantor::testing {

// The panel's ports on this machine. Port 16 carries nothing.
inline MachineParams RigParams()
{
    MachineParams params;
    auto in = [&](InputFunction f, int port) {
        params.InputMask[static_cast<std::size_t>(f)] = static_cast<std::int32_t>(InputPortMask(port));
    };
    in(InputFunction::JogXPlus, 1);
    in(InputFunction::JogXMinus, 2);
    in(InputFunction::JogYPlus, 3);
    in(InputFunction::JogYMinus, 4);
    in(InputFunction::JogSpeed1, 5);
    in(InputFunction::JogSpeed3, 6);
    in(InputFunction::StartButton, 7);
    in(InputFunction::PauseButton, 8);
    in(InputFunction::ZeroWorkButton, 9);
    in(InputFunction::PositionLock, 10);
    in(InputFunction::Material1, 11);
    in(InputFunction::EmergencyStop, 12);
    in(InputFunction::HomeButton, 13);
    in(InputFunction::ZeroSearchButton, 14);
    in(InputFunction::SpotDrill, 15);
    auto out = [&](OutputFunction f, int port) {
        params.OutputMask[static_cast<std::size_t>(f)] = 1 << (port - 1);
    };
    out(OutputFunction::MaterialAlarm, 1);
    out(OutputFunction::Drilling, 2);
    out(OutputFunction::FastDown, 3);
    out(OutputFunction::FastUp, 4);
    out(OutputFunction::SlowDown, 5);
    out(OutputFunction::SlowUp, 6);
    return params;
}

// Both axes stand at machine position 20000 (200 mm at the default 100 pulses/mm); the card's
// counters equal the machine positions; the monitor is on. The machine reaches the simulated card
// through `front`, which lets a test look at every call.
class MonitorRig {
public:
    explicit MonitorRig(const MachineParams& params = RigParams(),
                        const std::function<void(SimMachineConfig&)>& adjust = {})
        : card(Config(params, adjust)),
          clock(&card),
          machine("", front, clock, prompter, counters, terminator),
          monitor(machine, homing),
          timer(machine),
          lockstep(clock)
    {
        front.Wrap(card);
        machine.Params = params;
        machine.State.MonitorOn.store(true);
        lockstep.Add([this] { monitor.Pass(); });
    }

    void RunMs(std::int64_t ms) { lockstep.RunForMs(ms); }
    bool RunUntil(const std::function<bool()>& done, std::int64_t timeoutMs = 60000)
    {
        return lockstep.RunUntil(done, timeoutMs);
    }
    // Gives the monitor 20 ms to act on what was just pressed, plays on until the axis (1, 2, or
    // 0 for both) stands, then 5 ms more so the monitor sees it standing.
    void RunUntilStill(std::int64_t timeoutMs = 60000, int axis = 0)
    {
        RunMs(20);
        auto moving = [this](int a) { return (card.GetAxisStatus(a) & Card::kMoving) != 0; };
        RunUntil([&] { return axis == 0 ? !moving(1) && !moving(2) : !moving(axis); }, timeoutMs);
        RunMs(5);
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& m : prompter.Messages()) {
            texts.push_back(m.text);
        }
        return texts;
    }

    SimulatedCard card;
    RecordingCard front;
    VirtualClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine;
    HomingRequestRecorder homing;
    CStsThread monitor;
    CTimer timer;
    Lockstep lockstep;

private:
    static SimMachineConfig Config(const MachineParams& params, const std::function<void(SimMachineConfig&)>& adjust)
    {
        SimMachineConfig config = MachineFor(params, AdvancedSettings{});
        if (adjust) {
            adjust(config);
        }
        return config;
    }
};

} // namespace vantor::testing
