// The preview (CPreView): walks the compiled program without moving the machine, moving the shown
// position from point to point in small sub-steps and marking each point as passed.
#pragma once

#include "machine/pass_sequence.h"

namespace vantor {

class CompiledProgram;
struct MachineContext;

// One object serves one preview. Pass() runs one sub-step or one point, each with its sleep on the
// machine's clock, and returns false once the end steps have run. The first pass marks every step
// pending and asks the view for a redraw. A stopper clears PreviewRunning: the walk notices it
// before the next step or sub-step and runs its end steps (Mode 0, positions from the card,
// MonitorOn set). The card is never commanded; it is read only at the end.
class CPreView {
public:
    CPreView(MachineContext& machine, CompiledProgram& program);
    CPreView(const CPreView&) = delete;
    CPreView& operator=(const CPreView&) = delete;

    bool Pass() { return sequence_.Resume(); }
    bool Finished() const { return sequence_.Done(); }

    static constexpr int kSubStepMs = 1;
    static constexpr int kPointMs = 30;
    // Points at most this many pulses away on both axes are reached in one jump.
    static constexpr int kJumpPulses = 10;

private:
    PassSequence Run();
    void EndSteps();

    MachineContext& machine_;
    CompiledProgram& program_;
    PassSequence sequence_;
};

} // namespace vantor
