// One copy of the machine state that the window's 5 ms tick shows, taken in one go.
#pragma once

#include <cstdint>

namespace vantor {

struct MachineState;

// Each field is read once per tick, so every control shown in a tick agrees with the others
// within that tick even while the workers go on writing.
struct StatusSnapshot {
    std::int32_t MachinePosX = 0;
    std::int32_t MachinePosY = 0;
    std::int32_t WorkOriginX = 0;
    std::int32_t WorkOriginY = 0;
    std::int32_t RepositionShiftX = 0;
    std::int32_t RepositionShiftY = 0;
    bool PreviewRunning = false;

    std::uint32_t HolesDrilled = 0;
    std::uint32_t TotalHoles = 0;
    std::uint32_t PartsDone = 0;
    std::uint32_t PartsTarget = 0;
    bool PartLimitOn = false;

    std::int32_t AxisStatusX = 0;
    std::int32_t AxisStatusY = 0;
    std::uint32_t InputImage = 0;
    std::uint32_t OutputImage = 0;

    std::int32_t ElapsedMs = 0;
    std::uint32_t TotalTimeMs = 0;

    std::int32_t Mode = 0;
    std::int32_t ManualPanelMode = 0;
    std::int32_t KeyRequest = 0;
    std::int32_t SelectedAxis = 0;
    std::int32_t SpeedOverride = 10;
    std::int32_t CurrentLine = 0;
    bool HomingRunning = false;
    bool DryRun = false;
    bool Interrupted = false;
};

StatusSnapshot TakeSnapshot(const MachineState& state);

} // namespace vantor
