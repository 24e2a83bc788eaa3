// The preview's walk over the compiled program.
#include "machine/preview_walk.h"

#include "language/compiled_program.h"
#include "machine/card.h"
#include "machine/done_mark.h"
#include "machine/machine_context.h"
#include "machine/program_position.h"
#include "platform/clock.h"

#include <cmath>
#include <cstdlib>

namespace vantor {

namespace {

// Plays the compiled program on the displayed position. Run is a coroutine that each Pass resumes
// up to the next co_yield. It resets the done marks, then glides to distant points and jumps to
// near ones, and it reaches EndSteps both at the program's end and after a stop, because
// PreviewRunning only breaks its loops.
constexpr std::int8_t kPassedByPreview = 3;

// origin + offset with the card counters' wrapping.
std::int32_t Shifted(std::int32_t origin, std::int64_t offset)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(origin) + static_cast<std::uint32_t>(offset));
}

// The path length in X pulses divided by one sub-step's length; a speed of 0 or below makes the
// point one jump.
std::int64_t SubSteps(std::int64_t dx, std::int64_t dy, double yFactor, double speed)
{
    if (!(speed > 0))
        return 0;
    // With yFactor 0.5 and speed 10, dx = 30 and dy = 80 give hypot(30, 40) = 50 and so 5
    // sub-steps. A path shorter than the speed truncates to 0, which also means one jump.
    return static_cast<std::int64_t>(std::hypot(std::abs(static_cast<double>(dx)),
                                                std::abs(static_cast<double>(dy)) * yFactor) /
                                     speed);
}

} // namespace

// sequence_ is declared last, so both references are set before Run is called. The coroutine keeps
// using this object, which must therefore stay in place while the walk lasts.
CPreView::CPreView(MachineContext& machine, CompiledProgram& program)
    : machine_(machine), program_(program), sequence_(Run())
{
}

PassSequence CPreView::Run()
{
    MachineState& s = machine_.State;
    const MachineParams& p = machine_.Params;
    // Turns Y pulses into X pulses.
    const double yFactor = (p.YScrewLead / p.YPulsesPerRev) / (p.XScrewLead / p.XPulsesPerRev);
    const ProgramPosition start = ProgramPositionOf(s);
    std::int64_t curX = start.X;
    std::int64_t curY = start.Y;

    for (std::size_t i = 0; i < program_.Size() && s.PreviewRunning.load(); ++i)
        SetDoneMark(program_[i], kStepPending);
    s.RedrawRequest.store(true);

    for (std::size_t i = 0; i < program_.Size() && s.PreviewRunning.load(); ++i) {
        CPunchPoint& step = program_[i];
        s.CurrentLine.store(step.Line);
        // Steps with a non-empty Kind only update CurrentLine; they take no pass of their own.
        if (!step.Kind.Empty())
            continue;
        const std::int64_t dx = step.X - curX;
        const std::int64_t dy = step.Y - curY;
        std::int64_t n = 0;
        if (std::abs(dx) > kJumpPulses || std::abs(dy) > kJumpPulses) {
            n = SubSteps(dx, dy, yFactor, p.PreviewSpeed);
            for (std::int64_t k = 0; k < n; ++k) {
                if (!s.PreviewRunning.load())
                    break;
                // Each offset is computed afresh from k, so rounding does not build up: dx = 100
                // and n = 3 give 0, 33 and 66.
                s.MachinePosX.store(Shifted(s.WorkOriginX.load(), curX + k * dx / n));
                s.MachinePosY.store(Shifted(s.WorkOriginY.load(), curY + k * dy / n));
                machine_.Timing.SleepMs(kSubStepMs);
                co_yield EndOfPass{};
            }
            // The break above leaves only the sub-step loop; this one ends the walk before the
            // unreached point is marked.
            if (!s.PreviewRunning.load())
                break;
        }
        if (n == 0) {
            s.MachinePosX.store(Shifted(s.WorkOriginX.load(), step.X));
            s.MachinePosY.store(Shifted(s.WorkOriginY.load(), step.Y));
        }
        curX = step.X;
        curY = step.Y;
        SetDoneMark(step, kPassedByPreview);
        s.Drilled.Append(i);
        machine_.Timing.SleepMs(kPointMs);
        co_yield EndOfPass{};
    }
    EndSteps();
    co_return true;
}

// Clears PreviewRunning itself for a walk that was not stopped from outside. MonitorOn comes last,
// once the shown position is the card's again.
void CPreView::EndSteps()
{
    MachineState& s = machine_.State;
    s.PreviewRunning.store(false);
    s.CurrentLine.store(0);
    s.Mode.store(0);
    // The card never moved: the shown position returns to the real one.
    s.MachinePosX.store(machine_.MotionCard.GetPos(kAxisX));
    s.MachinePosY.store(machine_.MotionCard.GetPos(kAxisY));
    s.MonitorOn.store(true);
}

} // namespace vantor
