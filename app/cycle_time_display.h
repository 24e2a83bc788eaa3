// What the status bar says about time: the estimated machining time of the loaded program before
// a run, and the estimated time remaining during one, updated as holes complete.
#pragma once

#include "app/cycle_time_estimate.h"
#include "app/status_snapshot.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vantor {

class CycleTimeDisplay {
public:
    // Estimates the program anew when it was (re)loaded or the parameters differ from the ones of
    // the last estimate; cheap otherwise.
    void Update(const CompiledProgram& steps, bool programLoaded, const MachineParams& params,
                const AdvancedSettings& advanced, const MachineTimings& timings, const EstimateStart& start);

    // The status bar's text for this tick: "预计加工时间 H:MM:SS" while no run is in progress,
    // "预计剩余时间 H:MM:SS" during one; empty without a program or when the run could not end.
    std::string Text(const StatusSnapshot& snap);

    const CycleTimeEstimate& Estimate() const { return estimate_; }

private:
    double RemainingMs(const StatusSnapshot& snap);

    CycleTimeEstimate estimate_;
    std::vector<double> holeDoneMs_;  // the machining time at which the n-th hole is done
    std::optional<MachineParams> params_;
    std::optional<AdvancedSettings> advanced_;
    std::size_t steps_ = 0;
    // The last hole count seen during the run, and the machining clock when it was first seen.
    std::uint32_t holesSeen_ = 0xFFFFFFFFu;
    std::int32_t elapsedAtHoleMs_ = 0;
};

// "H:MM:SS", rounded up to the second.
std::string DurationText(double ms);

} // namespace vantor
