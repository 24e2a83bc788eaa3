// What a run did to the plate, watched from outside the program: holes, drags and slips.
#pragma once

#include "recording_card.h"
#include "sim/simulated_card.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantor::testing {

// The end-of-hole signal as a real drilling unit gives it: raised once the bit is back above the
// plate after reaching the bottom, dropped when the next descent enters the plate. (This build's
// simulated head raises it at the bottom.) Off until Emulate() is called.
class RisingEndOfHoleCard : public RecordingCard {
public:
    // `port` carries SyncSignal2; the plate surface lies `surfaceMm` below the top of the stroke.
    void Emulate(const SimulatedCard& head, std::uint32_t port, double surfaceMm, double bottomMm)
    {
        head_ = &head;
        port_ = port;
        surfaceMm_ = surfaceMm;
        bottomMm_ = bottomMm;
    }

    std::uint32_t GetInput(std::uint32_t levels) override
    {
        const std::uint32_t word = RecordingCard::GetInput(levels);
        if (head_ == nullptr)
            return word;
        const double depth = head_->DrillHeight();
        if (depth >= bottomMm_)
            reachedBottom_ = true;
        if (reachedBottom_ && depth < surfaceMm_)
            risen_ = true;
        if (risen_ && depth >= surfaceMm_)
            reachedBottom_ = risen_ = false;
        return (word & ~port_) | (risen_ ? port_ : 0u);
    }

private:
    const SimulatedCard* head_ = nullptr;
    std::uint32_t port_ = 0;
    double surfaceMm_ = 0;
    double bottomMm_ = 0;
    bool reachedBottom_ = false;
    bool risen_ = false;
};

// Looks at the machine between lockstep rounds. The plate moves with the table while the clamps
// hold it; while only the hold-down holds it, it stays and the table slides under it; held by
// neither, a table move is a slip. A hole is the bit reaching the bottom after it was above the
// plate, at the plate point under the drill (work coordinates of the program, pulses); a drag
// is a table move with the bit in the plate.
class PlateWatch {
public:
    PlateWatch(SimulatedCard& card, double surfaceMm, double bottomMm)
        : card_(card), surfaceMm_(surfaceMm), bottomMm_(bottomMm)
    {
        lastX_ = card.GetPos(1);
        lastY_ = card.GetPos(2);
        above_ = card.DrillHeight() < surfaceMm;
    }

    void Observe()
    {
        const std::int32_t x = card_.GetPos(1);
        const std::int32_t y = card_.GetPos(2);
        const double depth = card_.DrillHeight();
        if (x != lastX_ || y != lastY_) {
            if (depth >= surfaceMm_)
                drags.push_back(Point(x, y));
            if (!card_.ClampClosedNow()) {
                if (card_.HoldDownClosedNow()) {
                    offsetX_ -= x - lastX_;
                    offsetY_ -= y - lastY_;
                } else {
                    slips.push_back(Point(x, y));
                }
            }
            lastX_ = x;
            lastY_ = y;
        }
        if (depth < surfaceMm_)
            above_ = true;
        // The bit turns at the bottom within the pass that sees the switch, so between two
        // looks it may already have left it: the last millimetre of the stroke counts.
        if (above_ && depth >= bottomMm_ - 1) {
            holes.push_back(Point(x + offsetX_, y + offsetY_));
            above_ = false;
        }
    }

    static std::string Point(std::int32_t x, std::int32_t y) { return std::to_string(x) + "," + std::to_string(y); }

    std::vector<std::string> holes;
    std::vector<std::string> drags;
    std::vector<std::string> slips;

private:
    SimulatedCard& card_;
    double surfaceMm_;
    double bottomMm_;
    std::int32_t lastX_ = 0;
    std::int32_t lastY_ = 0;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    bool above_ = true;
};

} // namespace vantor::testing
