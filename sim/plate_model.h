// The plate on the table: what holds it, where it lies, and what the machine did to it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vantor {

// One entry of the plate's event trace.
struct PlateEvent {
    enum class Kind { Hole, Drag, Slip };
    Kind kind = Kind::Hole;
    // Hole and Drag: the plate point under the tool (where the drag began), in pulses of the plate
    // frame. Slip: how far the plate moved on the table, in pulses.
    double x = 0;
    double y = 0;
    double depthMm = 0;  // Drag: the deepest the bit was below the plate surface meanwhile
    std::int64_t atUs = 0;  // machine time when it began
};

// What happened in one physics step, as the plate sees it. Positions are the table's physical
// positions in pulses (the table point under the tool); heights are the bit's, in mm above the
// plate surface.
struct TableStep {
    std::array<double, 2> before{};
    std::array<double, 2> after{};
    bool clampsHold = false;    // closed clamps: they ride on the table
    bool holdDownHolds = false; // a closed hold-down presses the plate against the frame
    double heightBefore = 0;
    double heightAfter = 0;
    bool holeDrilled = false;   // the bit reached the bottom of a new hole at the end of the step
    std::int64_t atUs = 0;
};

// The plate moves with what holds it. The hold-down, fixed to the frame, wins: while it presses,
// the plate stays under the tool and the table slides beneath it (a repositioning); if the clamps
// were closed too, the plate is torn through them, which is a slip. Clamps alone carry the plate
// with the table. Held by neither, the plate lies loose and stays behind when the table moves: a
// slip. A table move with the bit below the plate surface is a drag, whatever holds the plate.
// Consecutive steps of one motion make one drag or slip event.
//
// The plate is laid for machining when its frame is fixed; before that there is nothing to drill
// or drag, and whatever lies on the table (the sensor's plate of a zero search) rides with it.
class PlateModel {
public:
    // Lays the plate, or fixes its frame anew: plate point (0, 0) lies under the tool when the
    // table stands at `table` (physical pulses).
    void FixFrame(std::array<double, 2> table);
    bool Laid() const { return laid_; }
    void Step(const TableStep& step);
    // The plate point under the tool with the table at `table`.
    std::array<double, 2> PointUnder(std::array<double, 2> table) const;
    // How far the plate has moved on the table since it was placed (pulses).
    std::array<double, 2> Shift() const { return shift_; }

    const std::vector<PlateEvent>& Events() const { return events_; }
    std::size_t Holes() const { return holes_; }

private:
    PlateEvent& Open(std::optional<std::size_t>& open, const PlateEvent& fresh);

    bool laid_ = false;
    std::array<double, 2> origin_{};
    std::array<double, 2> shift_{};
    std::vector<PlateEvent> events_;
    std::optional<std::size_t> openDrag_;  // index of the drag still going on
    std::optional<std::size_t> openSlip_;
    std::size_t holes_ = 0;
};

} // namespace vantor
