// The status monitor's filtered reads, carried from one pass to the next.
#pragma once

#include "machine/machine_io.h"

#include <cstdint>

namespace vantor {

struct MachineContext;

// The filter asks for two reads of a signal, at least the filter time apart, that agree. A pass
// of the monitor reads each signal once and pairs that read with the one the pass before made:
// the pass's own sleep lies between them, so an idle machine costs one wake-up a pass instead of
// one for every filter wait. A read that differs from the one carried (or comes too soon after
// it, or has none before it) is paired as ReadInputs and ReadAxisStatus pair theirs: the filter
// time, then a second read. So a change is acted on one filter time after the pass first saw it,
// as before, and a glitch seen by one read alone is still ignored.
class MonitorReads {
public:
    explicit MonitorReads(MachineContext& machine) : machine_(machine) {}

    // The general inputs, as ReadInputs gives them.
    InputRead Inputs();
    // An axis status (kAxisX or kAxisY), stored and returned as ReadAxisStatus does.
    std::uint32_t AxisStatus(int axis);
    // The monitor let the card go: what it read before says nothing about what it reads next.
    void Forget();

private:
    struct Carried {
        bool Valid = false;
        std::uint32_t Word = 0;
        std::int64_t AtTicks = 0;  // taken once the read had returned
    };
    struct Pair {
        std::uint32_t First = 0;
        std::uint32_t Second = 0;
    };

    // The read `read` makes now, paired with the carried one when that was made at least
    // `filterUs` earlier and `agree` says they agree; otherwise with a fresh read after the
    // filter time. The later read of the pair is carried to the next pass.
    template <typename Read, typename Agree>
    Pair ReadPair(Carried& carried, std::int64_t filterUs, Read read, Agree agree);

    MachineContext& machine_;
    Carried inputs_;
    Carried statusX_;
    Carried statusY_;
};

} // namespace vantor
