// A program document on a machine without a card or data files, with recording services: what
// the document's load and compile tests need and nothing more.
#pragma once

#include "app/program_document.h"
#include "config/data_files.h"
#include "machine/machine_context.h"
#include "machine/offline_card.h"
#include "platform/testing/manual_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"

namespace vantor {

// The machine and data files alone, for those that make their own documents.
struct OfflineMachine {
    OfflineCard card;
    ManualClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine{card, clock, prompter, counters};
    DataFiles files{"/nonexistent", prompter, terminator};
};

struct OfflineDocument : OfflineMachine {
    CMardekDoc doc{machine, files};
};

} // namespace vantor
