// One copy of the machine state per tick.
#include "app/status_snapshot.h"

#include "machine/machine_state.h"

namespace vantor {

// Copies the shared machine state into a plain struct, loading each field once, so that a tick
// works from values that no longer change. The loads follow one another, so a worker's write can
// fall between two of them. A field left out here would keep its default from StatusSnapshot, such
// as 10 for SpeedOverride.
StatusSnapshot TakeSnapshot(const MachineState& s)
{
    StatusSnapshot snap;
    // ShowCoordinates combines these six into the program position; loading them next to each
    // other keeps the gap between them short.
    snap.MachinePosX = s.MachinePosX.load();
    snap.MachinePosY = s.MachinePosY.load();
    snap.WorkOriginX = s.WorkOriginX.load();
    snap.WorkOriginY = s.WorkOriginY.load();
    snap.RepositionShiftX = s.RepositionShiftX.load();
    snap.RepositionShiftY = s.RepositionShiftY.load();
    snap.PreviewRunning = s.PreviewRunning.load();
    snap.HolesDrilled = s.HolesDrilled.load();
    snap.TotalHoles = s.TotalHoles.load();
    snap.PartsDone = s.PartsDone.load();
    snap.PartsTarget = s.PartsTarget.load();
    snap.PartLimitOn = s.PartLimitOn.load();
    snap.AxisStatusX = s.AxisStatusX.load();
    snap.AxisStatusY = s.AxisStatusY.load();
    snap.InputImage = s.InputImage.load();
    snap.OutputImage = s.OutputImage.load();
    snap.ElapsedMs = s.ElapsedMs.load();
    snap.TotalTimeMs = s.TotalTimeMs.load();
    snap.Mode = s.Mode.load();
    snap.ManualPanelMode = s.ManualPanelMode.load();
    snap.KeyRequest = s.KeyRequest.load();
    snap.SelectedAxis = s.SelectedAxis.load();
    snap.SpeedOverride = s.SpeedOverride.load();
    snap.CurrentLine = s.CurrentLine.load();
    snap.HomingRunning = s.HomingRunning.load();
    snap.DryRun = s.DryRun.load();
    snap.Interrupted = s.Interrupted.load();
    return snap;
}

} // namespace vantor
