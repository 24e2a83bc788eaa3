// Square holes: a rectangular opening punched around its outline with the rectangular tool.
#include "language/compiler.h"

#include <cmath>
#include <limits>

namespace vantor {
namespace {

// Punches needed along one side: rounded up once the fraction is more than a trace, at least one.
// A side too long to count saturates far past any step limit, with room for the extra punch a
// narrow opening adds, so that the step limit refuses it instead of a wrapped count.
std::int32_t PunchCount(double quotient)
{
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max() / 2;
    if (!(quotient < kMost))
        return kMost;
    std::int32_t count = TruncToInt32(quotient);
    if (quotient - count > 0.001)
        count += 1;
    return count < 1 ? 1 : count;
}

double SignOf(double value) { return value >= 0 ? 1.0 : -1.0; }

} // namespace

void ProgramCompiler::PunchSquareHole(const Motion& m)
{
    const double x = m.x;
    const double y = m.y;
    const double U = m.u;
    const double V = m.v;
    const double overlap = m.a;
    const double shortening = m.b;
    const ToolTable& tools = context_.tools;
    const auto toolIndex = static_cast<std::size_t>(context_.values.CurrentTool);
    const CTArray tool = toolIndex < tools.size() ? tools[toolIndex] : CTArray{};
    const double hu = tool.HalfU;
    const double hv = tool.HalfV;
    const double width = std::fabs(U);
    const double height = std::fabs(V);

    // An opening exactly one tool wide is a row of punches: a drilling line at the step in force.
    if ((2 * hu == width && 2 * hv < height) || (2 * hu < width && 2 * hv == height)) {
        const double su = U > 0 ? 1.0 : -1.0;
        const double sv = V > 0 ? 1.0 : -1.0;
        DrillLine(m.line, x + su * hu, y + sv * hv, x + U - su * hu, y + V - sv * hv, false, 0);
        return;
    }
    if (2 * hu - overlap <= 0 || 2 * hv - overlap <= 0) {
        context_.prompter.Show("M12钻方孔时,设定重叠尺寸错误,重叠尺寸A必须小于模具尺寸!", kDefaultCaption, MessageIcon::Error);
        return;
    }
    if (2 * hu > width || 2 * hv > height) {
        context_.prompter.Show("M12钻方孔时,模具比孔大,不能加工!", kDefaultCaption, MessageIcon::Error);
        return;
    }

    const double sU = SignOf(U);
    const double sV = SignOf(V);
    const double runX = width - 4 * hu - shortening;
    const double runY = height - 4 * hv - shortening;
    std::int32_t nx = PunchCount(runX / (2 * hu - overlap));
    std::int32_t ny = PunchCount(runY / (2 * hv - overlap));
    double px = sU * runX / nx;
    double py = sV * runY / ny;
    bool xSides = true;
    bool ySides = true;
    if (runX <= 0 || runY <= 0) {
        // Too small for a gap between the sides: spread the punches over the whole span instead,
        // and punch only the pair of sides that needs more than its two corner punches.
        nx += 1;
        ny += 1;
        px = sU * (width - 2 * hu) / nx;
        py = sV * (height - 2 * hv) / ny;
        if (nx == 2)
            xSides = false;
        else
            ySides = false;
    }
    if (!Expect(2 * (static_cast<std::int64_t>(nx) + 1) + 2 * (static_cast<std::int64_t>(ny) + 1), m.line))
        return;

    const double x0 = x + sU * hu;
    const double y0 = y + sV * hv;
    const double u = U - sU * 2 * hu;
    const double v = V - sV * 2 * hv;
    if (xSides)
        PunchSide(m.line, x0, y0, px, 0, nx);
    if (ySides)
        PunchSide(m.line, x0 + u, y0, 0, py, ny);
    if (xSides)
        PunchSide(m.line, x0 + u, y0 + v, -px, 0, nx);
    if (ySides)
        PunchSide(m.line, x0, y0 + v, 0, -py, ny);
}

void ProgramCompiler::PunchSide(std::int32_t line, double x0, double y0, double stepX, double stepY,
                                std::int32_t count)
{
    for (std::int32_t i = 0; i <= count && !overflowed_; ++i)
        MakeHole(line, ToPulses(x0 + i * stepX, y0 + i * stepY));
}

} // namespace vantor
