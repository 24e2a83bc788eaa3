// Whether a run did to the plate what the program says.
#include "cli/run_verdict.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace vantor::cli {
namespace {

// At most this many positions are listed for each kind of fault; the count says the rest.
constexpr std::size_t kListed = 5;

// The full count leads and the list stops after kListed entries: two points give "2 missing at
// (10,20) (30,40)", while seven list five and end in " ...". Exactly five are listed without the
// dots.
std::string Positions(const char* what, const std::vector<PlatePoint>& points)
{
    std::string text = std::to_string(points.size()) + " " + what;
    for (std::size_t i = 0; i < points.size() && i < kListed; ++i)
        text += (i == 0 ? " at " : " ") + std::string("(") + std::to_string(points[i].x) + "," +
                std::to_string(points[i].y) + ")";
    if (points.size() > kListed)
        text += " ...";
    return text;
}

} // namespace

// Keeps program order and repeats: a position drilled by two steps appears twice, and JudgePlate
// then expects two holes there.
std::vector<PlatePoint> ProgrammedHoles(const CompiledProgram& steps)
{
    std::vector<PlatePoint> holes;
    for (std::size_t i = 0; i < steps.Size(); ++i)
        if (steps[i].Drill == 1)
            holes.push_back({steps[i].X, steps[i].Y});
    return holes;
}

// Counts the programmed holes per position, then lets each drilled hole use up one. Drags and
// slips are only counted and never matched to a position.
PlateVerdict JudgePlate(const std::vector<PlatePoint>& programmed, const std::vector<PlateEvent>& trace)
{
    PlateVerdict verdict;
    verdict.programmed = programmed.size();
    std::map<PlatePoint, std::size_t> open;  // programmed holes not drilled yet
    for (const PlatePoint& point : programmed)
        ++open[point];
    for (const PlateEvent& event : trace) {
        if (event.kind == PlateEvent::Kind::Drag) {
            ++verdict.drags;
            continue;
        }
        if (event.kind == PlateEvent::Kind::Slip) {
            ++verdict.slips;
            continue;
        }
        ++verdict.drilled;
        // Matching is exact after rounding to whole pulses: with a hole programmed at x 100, a
        // trace x of 99.6 matches, while 99.4 becomes 99, is misplaced and leaves 100 missing.
        const PlatePoint at{std::llround(event.x), std::llround(event.y)};
        // A used-up position stays in the map with count 0. That is what tells a doubled hole from
        // a misplaced one, so entries must not be erased.
        const auto it = open.find(at);
        if (it == open.end())
            verdict.misplaced.push_back(at);
        else if (it->second == 0)
            verdict.doubled.push_back(at);
        else
            --it->second;
    }
    // Whatever count is left was never drilled. The map is sorted, so missing holes come out by x,
    // then y, while doubled and misplaced ones keep the trace's order.
    for (const auto& [point, count] : open)
        for (std::size_t i = 0; i < count; ++i)
            verdict.missing.push_back(point);
    return verdict;
}

const std::vector<OutputFunction>& OutputsOffAtTheEnd()
{
    static const std::vector<OutputFunction> outputs = {
        OutputFunction::FastDown,  OutputFunction::SlowDown,      OutputFunction::FastUp,
        OutputFunction::SlowUp,    OutputFunction::DrillPause,    OutputFunction::Drilling,
        OutputFunction::HoldDown,  OutputFunction::MachiningLamp, OutputFunction::PauseLamp,
        OutputFunction::MaterialAlarm,
    };
    return outputs;
}

// The named cases are the outputs of OutputsOffAtTheEnd; one added there without a case here is
// reported with its OutputFunctionText.
std::string_view OutputName(OutputFunction function)
{
    switch (function) {
    case OutputFunction::FastDown: return "FastDown";
    case OutputFunction::SlowDown: return "SlowDown";
    case OutputFunction::FastUp: return "FastUp";
    case OutputFunction::SlowUp: return "SlowUp";
    case OutputFunction::DrillPause: return "DrillPause";
    case OutputFunction::Drilling: return "Drilling";
    case OutputFunction::HoldDown: return "HoldDown";
    case OutputFunction::MachiningLamp: return "MachiningLamp";
    case OutputFunction::PauseLamp: return "PauseLamp";
    case OutputFunction::MaterialAlarm: return "MaterialAlarm";
    default: return OutputFunctionText(function);
    }
}

// Equal totals do not make a plate good: holes programmed at (0,0) and (5,0) but both drilled at
// (0,0) give "2 holes drilled of 2; 1 missing at (5,0); 1 doubled at (0,0)".
std::string DescribePlate(const PlateVerdict& verdict)
{
    if (verdict.Good() && verdict.drilled == 0)
        return "no holes, none programmed";
    if (verdict.Good() && verdict.drilled == 1)
        return "1 hole, at its place";
    if (verdict.Good())
        return std::to_string(verdict.drilled) + " holes, each once at its place";
    std::string text = std::to_string(verdict.drilled) + " holes drilled of " + std::to_string(verdict.programmed);
    if (!verdict.missing.empty())
        text += "; " + Positions("missing", verdict.missing);
    if (!verdict.doubled.empty())
        text += "; " + Positions("doubled", verdict.doubled);
    if (!verdict.misplaced.empty())
        text += "; " + Positions("misplaced", verdict.misplaced);
    if (verdict.drags != 0)
        text += "; " + std::to_string(verdict.drags) + (verdict.drags == 1 ? " drag" : " drags");
    if (verdict.slips != 0)
        text += "; " + std::to_string(verdict.slips) + (verdict.slips == 1 ? " slip" : " slips");
    return text;
}

std::string DescribeEndState(const EndState& state)
{
    char height[64];
    // The sign becomes a word, so -1.25 reads "bit 1.250 mm in the plate". A height of exactly 0
    // also reads "in", in step with EndState::Good, which wants it above 0.
    std::snprintf(height, sizeof height, "bit %.3f mm %s the plate", std::fabs(state.bitHeightMm),
                  state.bitHeightMm > 0 ? "above" : "in");
    if (state.leftOn.empty())
        return std::string("outputs off as documented, ") + height;
    std::string text = "left on:";
    for (const OutputFunction function : state.leftOn)
        text += " " + std::string(OutputName(function));
    return text + ", " + height;
}

} // namespace vantor::cli
