// Faults injected into a run: when each fires, what it does, and how the operator clears it.
#pragma once

#include "cli/run_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor {
class SimRig;
}

namespace vantor::cli {

// The phases of a run, as far as they can be told from outside the executor: from its State()
// and the simulated machine in virtual time, where nothing else runs while the command line
// looks; from the outputs and the machine alone in real time, where the executor's state belongs
// to its thread.
//   descent     the executor lowers the drill (fast or slow) and the bit is not at the bottom
//   bottom      the bit is at the bottom of its stroke
//   rise        the head moves up
//   move        the table moves to the next point
//   reposition  a repositioning is under way (states 15 to 20; in real time: the hold-down on)
//   wait        an input wait or a dwell (in real time: a run standing still for 200 ms)
//   clamp       the clamps are travelling
class FaultInjector {
public:
    // `executorVisible`: the executor's state may be read (virtual time).
    FaultInjector(const std::vector<Injection>& injections, SimRig& rig, bool executorVisible);

    // Fires every fault whose moment has come; call between passes, or every millisecond.
    void Poll(std::int64_t nowUs);
    // Faults fired since the last StartLeg.
    bool FiredInLeg() const { return firedInLeg_; }
    void StartLeg() { firedInLeg_ = false; }
    // What the operator does before starting again: releases the buttons, has the drive reset,
    // moves the table off the limit switch.
    void ClearFired();
    // One line per fault fired: kind, hole count and phase.
    std::vector<std::string> FiredText() const;

private:
    struct Armed {
        Injection injection;
        bool fired = false;
        bool cleared = false;
        std::uint32_t firedAtHole = 0;
    };

    bool InPhase(RunPhase phase, std::int64_t nowUs);
    bool Standing(std::int64_t nowUs);
    bool InDwellOrInputWait() const;
    void Fire(FaultKind kind);
    void Clear(FaultKind kind);

    std::vector<Armed> armed_;
    SimRig& rig_;
    bool executorVisible_;
    bool firedInLeg_ = false;
    std::optional<std::int64_t> standingSinceUs_;
};

} // namespace vantor::cli
