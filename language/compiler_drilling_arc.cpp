// Drilling arcs: holes along a circular arc, by count, divided by the step, or at the pitch.
#include "language/compiler.h"

#include <cmath>
#include <cstdlib>

namespace vantor {
namespace {

// Turns one arc into evenly spaced holes. DrillArc settles a hole count, first angle and signed
// span for the mode in force, then one loop appends the holes. Pitch mode also reads and updates
// the Carry that drilling lines use, so chained segments must be compiled in program order.
constexpr double kTwoPi = 2 * 3.141592653589793;

} // namespace

void ProgramCompiler::DrillArc(const Motion& m)
{
    // Centre, start angle, signed sweep (positive clockwise) and radius, as the expansion wrote them.
    const double cx = m.x;
    const double cy = m.y;
    const double radius = m.r;
    std::int64_t count = 0;
    double first = m.a;
    double span = m.b;
    if (m.countForm) {
        count = m.l;
    } else if (context_.values.DividedMode != 0) {
        const double length = std::fabs(radius * m.b);
        count = TruncToInt32(length / m.s);
        if (std::fmod(length, m.s) > 0.1)
            count += 1;
    } else {
        CompilerState& state = context_.state;
        // Carry is the distance run since the last hole, so the first hole comes s - Carry along
        // the arc. With radius 10, s 5, Carry 2 and b 3 rad, lead is 0.3, n is 5 and Carry becomes
        // 27 - 25 = 2.
        const double lead = (m.s - state.Carry) / radius;
        double sweep = 0;
        if (m.b > 0) {
            first = m.a - lead;
            sweep = m.b - lead;
        } else {
            first = m.a + lead;
            sweep = m.b + lead;
        }
        const std::int32_t n = TruncToInt32(std::fabs(radius * sweep / m.s));
        state.Carry = radius * std::fabs(sweep) - m.s * n;
        count = static_cast<std::int64_t>(n) + 1;
        span = (sweep < 0 ? -1.0 : 1.0) * m.s * n / radius;
    }

    const auto holeAt = [&](double angle) {
        return ToPulses(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
    };
    // Taking a single hole here also keeps count - 1 below from being zero.
    if (count <= 1) {
        const Point at = holeAt(first);
        if (!(LastIsAt(at) && context_.program.Last()->Drill == 1))
            MakeHole(m.line, at);
        return;
    }
    if (!Expect(count, m.line))
        return;
    // A full circle does not drill its first hole twice.
    const bool fullCircle = std::fabs(std::fabs(span) - kTwoPi) < 0.00001;
    // Angles grow counter-clockwise, hence the minus. Four holes make four gaps on a closed circle
    // but three on an open arc.
    const double increment = fullCircle ? -span / static_cast<double>(count) : -span / static_cast<double>(count - 1);
    for (std::int64_t j = 0; j < count && !overflowed_; ++j) {
        const Point at = holeAt(first + static_cast<double>(j) * increment);
        if (j == 0) {
            const CPunchPoint* last = context_.program.Last();
            // One pulse of tolerance absorbs rounding where the arc starts on a hole already
            // drilled; widening to 64 bits keeps the subtraction from overflowing.
            const bool merges = last != nullptr && std::llabs(static_cast<std::int64_t>(last->X) - at.x) <= 1
                && std::llabs(static_cast<std::int64_t>(last->Y) - at.y) <= 1 && last->Drill == 1 && last->Kind.Empty();
            if (merges)
                continue;
        }
        MakeHole(m.line, at);
    }
}

} // namespace vantor
