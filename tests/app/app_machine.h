// The simulated workshop machine with recording services, on a fresh data root, for the tests
// of the application layer. Nothing runs on threads unless a test starts it.
#pragma once

#include "app/application.h"
#include "language/program_document.h"
#include "machine/io_functions.h"
#include "machine/machine_context.h"
#include "platform/posix/steady_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/memory_instance_lock.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/simulated_card.h"
#include "sim/standard_machine.h"
#include "tests/config/temp_data_root.h"

#include <set>
#include <string>
#include <vector>

namespace vantor {

struct AppMachine {
    AppMachine()
    {
        machine.Params = standard.params;
        machine.Advanced = standard.advanced;
    }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const RecordedMessage& m : prompter.Messages())
            texts.push_back(m.text);
        return texts;
    }
    // Holds an input on the machine and in the monitor's stable image.
    void Hold(InputFunction function)
    {
        card.Press(function);
        machine.State.InputImage = card.GetInput(static_cast<std::uint32_t>(machine.Advanced.InputLevelMask));
    }

    TempDataRoot root;
    StandardMachine standard = MakeStandardMachine();
    SimulatedCard card{standard.sim};
    SteadyClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine{root.Root(), card, clock, prompter, counters, terminator};
    std::set<std::string> heldLocks;
    MemoryInstanceLock lock{heldLocks};
    Application app{machine, lock};
};

} // namespace vantor
