// What the status bar says about time.
#include "app/cycle_time_display.h"

#include "platform/c_numbers.h"

#include <algorithm>
#include <cmath>

namespace vantor {
namespace {

// Caches a cycle time estimate and turns it into status text. Update must run before Text, since
// it fills the totals and hole times that Text reads. Text also changes state: during a run it
// remembers the last hole count and its clock reading.
constexpr std::int32_t kRunMode = 3;

} // namespace

std::string DurationText(double ms)
{
    // Rounding up keeps 1 ms visible as 0:00:01; 3600500 ms gives 3601 seconds, shown as 1:00:01.
    const auto seconds = static_cast<long long>(std::ceil(std::max(0.0, ms) / 1000.0));
    return Format("%lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void CycleTimeDisplay::Update(const CompiledProgram& steps, bool programLoaded, const MachineParams& params,
                              const AdvancedSettings& advanced, const MachineTimings& timings,
                              const EstimateStart& start)
{
    // Only the step count is compared for the program, so a reload must pass programLoaded, or
    // another program of equal length would keep the old estimate.
    const bool same = !programLoaded && steps.Size() == steps_ && params_ && *params_ == params && advanced_ &&
                      *advanced_ == advanced;
    if (same)
        return;
    params_ = params;
    advanced_ = advanced;
    steps_ = steps.Size();
    estimate_ = EstimateCycleTime(steps, params, advanced, timings, start, true);
    holeDoneMs_.clear();
    // Hole n lands at index n - 1; the times exist because the estimate was asked for per step.
    for (std::size_t i = 0; i < steps.Size(); ++i)
        if (steps[i].Drill == 1)
            holeDoneMs_.push_back(estimate_.stepDoneMs[i]);
    holesSeen_ = 0xFFFFFFFFu;
}

std::string CycleTimeDisplay::Text(const StatusSnapshot& snap)
{
    if (steps_ == 0 || estimate_.endless)
        return {};
    if (snap.Mode != kRunMode) {
        // Forgetting the count makes the next run take a fresh clock reading even if it starts at
        // the same count.
        holesSeen_ = 0xFFFFFFFFu;
        return "预计加工时间 " + DurationText(estimate_.totalMs);
    }
    return "预计剩余时间 " + DurationText(RemainingMs(snap));
}

// From the estimate at the last completed hole, counting down with the machining clock since that
// hole was seen; never below zero.
double CycleTimeDisplay::RemainingMs(const StatusSnapshot& snap)
{
    if (snap.HolesDrilled != holesSeen_) {
        holesSeen_ = snap.HolesDrilled;
        elapsedAtHoleMs_ = snap.ElapsedMs;
    }
    // A count beyond the listed holes uses the last one's time.
    const std::size_t done = std::min<std::size_t>(holesSeen_, holeDoneMs_.size());
    const double doneAt = done == 0 ? 0.0 : holeDoneMs_[done - 1];
    // With a total of 60000, hole 1 estimated at 20000 but seen at 21000, a clock of 24000 leaves
    // 60000 - 20000 - 3000 = 37000 ms.
    const double sinceHole = snap.HolesDrilled == 0 ? snap.ElapsedMs : snap.ElapsedMs - elapsedAtHoleMs_;
    return std::max(0.0, estimate_.totalMs - doneAt - std::max(0.0, sinceHole));
}

} // namespace vantor
