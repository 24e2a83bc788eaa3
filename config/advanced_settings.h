// The advanced settings: input filtering, signal levels, machining options, drawing refresh.
#pragma once

#include <cstdint>

namespace vantor {

// Fields in the order of the advanced settings file.
struct AdvancedSettings {
    // Record 1.
    std::int32_t GeneralFilterUs = 200;    // wait between the two reads of the general inputs
    std::int32_t DedicatedFilterUs = 200;  // the same for an axis status
    std::int32_t InputLevelMask = 16777215;  // 0xFFFFFF, passed with every input read
    std::int32_t OutputLevelMask = 65535;    // 0xFFFF, passed with every output write
    std::int32_t SeparateXYMoves = 0;
    std::int32_t HomeXYTogether = 0;
    std::int32_t WaitStartAtFirstPoint = 0;

    // Record 2.
    double ShowRangeOnAutoPos = 0.0;  // a check box kept as 0.0 or 1.0
    double RangeX = 0.0;
    double RangeY = 0.0;
    std::int32_t SkipClampReleaseCheck = 0;
    std::int32_t RepositionDelayMs = 2000;
    std::int32_t SafeStopMs = 300;

    // Record 3.
    std::int32_t DrawRefreshHz = 100;

    friend bool operator==(const AdvancedSettings&, const AdvancedSettings&) = default;
};

} // namespace vantor
