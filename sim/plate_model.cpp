// The plate on the table.
#include "sim/plate_model.h"

#include <algorithm>

namespace vantor {

// Turns physics steps into the plate's place on the table and a trace of events. Step first shifts
// the plate if it does not ride with the table, then extends or closes the open drag and slip, and
// last records a hole. FixFrame must come first, as Step ignores what happens before it.
void PlateModel::FixFrame(std::array<double, 2> table)
{
    laid_ = true;
    // Taking off the earlier shift makes PointUnder give zero here: with table 500 and shift 20
    // the origin is 480, and 500 - 480 - 20 = 0.
    for (std::size_t i = 0; i < 2; ++i)
        origin_[i] = table[i] - shift_[i];
}

std::array<double, 2> PlateModel::PointUnder(std::array<double, 2> table) const
{
    return {table[0] - origin_[0] - shift_[0], table[1] - origin_[1] - shift_[1]};
}

void PlateModel::Step(const TableStep& step)
{
    if (!laid_)
        return;
    const std::array<double, 2> delta = {step.after[0] - step.before[0], step.after[1] - step.before[1]};
    const bool moved = delta[0] != 0 || delta[1] != 0;
    if (!moved && !step.holeDrilled) {
        openDrag_.reset();
        openSlip_.reset();
        return;
    }
    const bool inPlate = step.heightBefore < 0 || step.heightAfter < 0;
    const bool dragging = moved && inPlate;
    // Where a drag begins, before this step moved anything.
    const std::array<double, 2> from = PointUnder(step.before);
    const bool staysWithFrame = step.holdDownHolds || !step.clampsHold;
    const bool slipping = moved && (step.holdDownHolds ? step.clampsHold : !step.clampsHold);
    // Shifting by the table's own move cancels it, so the plate point under the tool stays the
    // same.
    if (moved && staysWithFrame) {
        shift_[0] += delta[0];
        shift_[1] += delta[1];
    }
    if (dragging) {
        PlateEvent& drag = Open(openDrag_, {PlateEvent::Kind::Drag, from[0], from[1], 0, step.atUs});
        drag.depthMm = std::max({drag.depthMm, -step.heightBefore, -step.heightAfter});
    } else {
        openDrag_.reset();
    }
    if (slipping) {
        PlateEvent& slip = Open(openSlip_, {PlateEvent::Kind::Slip, 0, 0, 0, step.atUs});
        slip.x += delta[0];
        slip.y += delta[1];
    } else {
        openSlip_.reset();
    }
    if (step.holeDrilled) {
        const std::array<double, 2> at = PointUnder(step.after);
        events_.push_back({PlateEvent::Kind::Hole, at[0], at[1], 0, step.atUs});
        ++holes_;
    }
}

// The event going on, or `fresh` appended as a new one.
PlateEvent& PlateModel::Open(std::optional<std::size_t>& open, const PlateEvent& fresh)
{
    if (!open) {
        // An index stays valid when a later push_back moves the events; a reference would not.
        open = events_.size();
        events_.push_back(fresh);
    }
    return events_[*open];
}

} // namespace vantor
