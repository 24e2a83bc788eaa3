// What a run did to the plate, as the simulated machine's trace tells it: holes, drags and slips.
#pragma once

#include "sim/simulated_card.h"

#include <cmath>
#include <string>
#include <vector>

namespace vantor::testing {

// Plate points in the program's frame, in pulses, written "x,y" so that a failed comparison
// shows them plainly.
class PlateWatch {
public:
    explicit PlateWatch(const SimulatedCard& card) : card_(card) {}

    std::vector<std::string> Holes() const { return Points(PlateEvent::Kind::Hole); }
    std::vector<std::string> Drags() const { return Points(PlateEvent::Kind::Drag); }
    std::vector<std::string> Slips() const { return Points(PlateEvent::Kind::Slip); }

private:
    std::vector<std::string> Points(PlateEvent::Kind kind) const
    {
        std::vector<std::string> points;
        for (const PlateEvent& event : card_.PlateTrace()) {
            if (event.kind == kind)
                points.push_back(std::to_string(std::lround(event.x)) + "," + std::to_string(std::lround(event.y)));
        }
        return points;
    }

    const SimulatedCard& card_;
};

} // namespace vantor::testing
