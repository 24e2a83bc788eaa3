// How long the table takes for a move as the executor commands it.
#include "app/move_time.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vantor {
namespace {

// The card's reading of a zero or negative acceleration: as fast as the drive allows.
constexpr double kInstantAcceleration = 1e12;

double AxisSeconds(std::int32_t from, std::int32_t to, double speed, double acceleration)
{
    if (from == to)
        return 0;
    return RampSeconds(std::abs(static_cast<double>(to) - from), speed, acceleration);
}

} // namespace

double RampSeconds(double distance, double speed, double acceleration, double startSpeed)
{
    if (distance <= 0)
        return 0;
    const double top = std::abs(speed);
    if (!(top > 0))
        return std::numeric_limits<double>::infinity();
    const double a = acceleration > 0 ? acceleration : kInstantAcceleration;
    const double v0 = std::min(std::abs(startSpeed), top);
    // Ramp up and the braking curve down are the same length; a short move never reaches `top`.
    const double rampDistance = (top * top - v0 * v0) / (2 * a);
    if (2 * rampDistance >= distance) {
        const double peak = std::sqrt(v0 * v0 + a * distance);
        return 2 * (peak - v0) / a;
    }
    return 2 * (top - v0) / a + (distance - 2 * rampDistance) / top;
}

double ExecutorMoveSeconds(const TableMove& move, const MachineParams& p, const AdvancedSettings& advanced)
{
    if (move.toX == move.fromX && move.toY == move.fromY)
        return 0;
    const double dx = std::abs(static_cast<double>(move.toX) - move.fromX) * p.XScrewLead / p.XPulsesPerRev;
    const double dy = std::abs(static_cast<double>(move.toY) - move.fromY) * p.YScrewLead / p.YPulsesPerRev;
    double f = move.speedFactor;
    const double d = std::hypot(dx, dy);
    const double smallStep = 0.9 * p.MaxChainStep;
    if (p.SlowSmallSteps != 0 && d < smallStep && f == 1.0)
        f = std::max(d / smallStep, 0.1);
    const bool separate = advanced.SeparateXYMoves != 0 || std::abs(dx) < 10 || std::abs(dy) < 10 ||
                          std::abs(dx / dy) < 0.0001 || std::abs(dy / dx) < 0.0001;
    if (separate) {
        return std::max(AxisSeconds(move.fromX, move.toX, f * p.MachiningSpeed, f * p.MachiningAccel),
                        AxisSeconds(move.fromY, move.toY, f * p.MachiningSpeed, f * p.MachiningAccel));
    }
    // The card interpolates along the path in pulses of both axes; the speed is the executor's
    // X rate with the Y share converted to Y pulses.
    const double h = std::hypot(dx, dy);
    const double vx = p.MachiningSpeed * dx / h;
    const double vy = p.MachiningSpeed * (dy / h) * p.XScrewLead / p.XPulsesPerRev * p.YPulsesPerRev / p.YScrewLead;
    const double path = std::hypot(static_cast<double>(move.toX) - move.fromX, static_cast<double>(move.toY) - move.fromY);
    return RampSeconds(path, f * std::hypot(vx, vy), f * p.MachiningAccel, p.StartSpeed);
}

double ClampTravelSeconds(const TableMove& move, const MachineParams& p)
{
    return std::max(AxisSeconds(move.fromX, move.toX, p.MachiningSpeed, p.MachiningAccel),
                    AxisSeconds(move.fromY, move.toY, p.MachiningSpeed, p.MachiningAccel));
}

} // namespace vantor
