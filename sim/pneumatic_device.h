// A clamp or hold-down: a valve output moves it; its closed and open feedback follow after a delay.
#pragma once

#include <cstdint>

namespace vantor {

// Starts open. Between the end positions neither feedback is made, as with real reed switches.
class PneumaticDevice {
public:
    explicit PneumaticDevice(std::int64_t travelUs) : travelUs_(travelUs > 0 ? travelUs : 1) {}

    void Step(std::int64_t us, bool valveOn);

    // Microseconds until it reaches the end the valve drives it to; -1 when it stands there.
    std::int64_t UsToEnd(bool valveOn) const;

    bool Closed() const { return progressUs_ >= travelUs_; }
    bool Open() const { return progressUs_ <= 0; }

private:
    std::int64_t travelUs_;
    std::int64_t progressUs_ = 0;  // 0 fully open, travelUs_ fully closed
};

} // namespace vantor
