// Drilling lines: holes along a straight segment, by count, divided by the step, or at the pitch.
#include "language/compiler.h"

#include <cmath>

namespace vantor {

// Turns a straight segment into holes in one of three ways: a given count, the length divided into
// equal gaps, or a fixed pitch running on across segments. The pitch way hands the distance since
// the last hole to the next segment through the shared Carry; the divided way clears it, and the
// count way leaves it alone.
void ProgramCompiler::DrillLine(std::int32_t line, double x, double y, double a, double b, bool countForm,
                                std::int32_t count)
{
    const double dx = a - x;
    const double dy = b - y;
    if (countForm) {
        DrillLineByCount(line, x, y, dx, dy, count);
        return;
    }
    const double len = std::hypot(std::fabs(dx), std::fabs(dy));
    if (context_.values.DividedMode != 0)
        DrillLineDivided(line, x, y, dx, dy, len);
    else
        DrillLinePitch(line, x, y, dx, dy, len);
}

void ProgramCompiler::DrillLineByCount(std::int32_t line, double x, double y, double dx, double dy,
                                       std::int32_t count)
{
    if (count < 1 || !Expect(count, line))
        return;
    if (count == 1) {
        // A one-hole line drills at its start point even when the last step is elsewhere.
        HoleOrMark(line, ToPulses(x, y));
        return;
    }
    // Both ends are drilled, so 4 holes over 30 mm stand 10 mm apart.
    const double sx = dx / (count - 1);
    const double sy = dy / (count - 1);
    for (std::int32_t j = 0; j < count && !overflowed_; ++j) {
        const Point at = ToPulses(x + j * sx, y + j * sy);
        if (LastIsOrdinaryPointAt(at) && context_.program.Last()->Param != -1)
            MarkLast();
        else
            MakeHole(line, at);
    }
}

void ProgramCompiler::DrillLineDivided(std::int32_t line, double x, double y, double dx, double dy, double len)
{
    CompilerState& state = context_.state;
    const double intervals = (len + state.Carry) / state.Step;
    std::int64_t n = TruncToInt32(intervals);
    // Done before the early return below, so a line of no length still drills the point where the
    // last step stands.
    if (state.Carry == 0 && LastIsAt(ToPulses(x, y)))
        HoleOrMark(line, ToPulses(x, y));
    // Rounding up keeps the gaps no wider than the step: 25 mm at step 10 with no Carry gives 2.5,
    // so 3 gaps of 8.33 mm. The tolerance stops rounding noise from adding a gap.
    if (intervals - static_cast<double>(n) > 0.00001)
        n += 1;
    state.Carry = 0;
    if (n <= 0 || !Expect(n + 1, line))
        return;
    const auto divisor = static_cast<double>(n);
    for (std::int64_t j = 0; j <= n && !overflowed_; ++j) {
        const auto jd = static_cast<double>(j);
        HoleOrMark(line, ToPulses(x + jd * dx / divisor, y + jd * dy / divisor));
    }
}

void ProgramCompiler::DrillLinePitch(std::int32_t line, double x, double y, double dx, double dy, double len)
{
    CompilerState& state = context_.state;
    const std::int32_t n = TruncToInt32((len + state.Carry) / state.Step);
    if (n == 0) {
        // Shorter than the pitch still to go. A program's first segment counts as following a
        // step that did not drill, so it starts with a hole.
        const CPunchPoint* last = context_.program.Last();
        if (state.Carry == 0 && (last == nullptr || last->Drill == 0))
            MakeHole(line, ToPulses(x, y));
        state.Carry = std::fmod(len + state.Carry, state.Step);
        return;
    }
    // A step of zero makes the quotient infinite or NaN, which TruncToInt32 turns into INT32_MIN,
    // so it ends here with Carry unchanged.
    if (n < 0 || !Expect(static_cast<std::int64_t>(n) + 1, line))
        return;
    const double sx = state.Step * dx / len;
    const double sy = state.Step * dy / len;
    if (state.Carry < 0.0000001 && !context_.program.Empty())
        HoleOrMark(line, ToPulses(x, y));
    // Shifts the holes back by the distance already run. With step 10, Carry 4 and length 25, n is
    // 2, the holes stand at 6 and 16 mm, and Carry becomes 9.
    const double backX = state.Carry * dx / len;
    const double backY = state.Carry * dy / len;
    for (std::int32_t j = 1; j <= n && !overflowed_; ++j) {
        const Point at = ToPulses(x + j * sx - backX, y + j * sy - backY);
        // A Carry just under the step puts the first hole almost on the start point, where the
        // last step may already stand.
        if (j == 1)
            HoleOrMark(line, at);
        else
            MakeHole(line, at);
    }
    state.Carry = std::fmod(len + state.Carry, state.Step);
}

} // namespace vantor
