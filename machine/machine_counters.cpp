// Counters between the machine state and the counter store.
#include "machine/machine_counters.h"

#include "machine/card.h"
#include "machine/machine_context.h"

namespace vantor {

namespace {

// Moves the counters, positions and origins between the live machine state and a plain
// CounterValues record, the form the store functions work with. A save takes a snapshot and writes
// one group of it. A load overlays the stored values on a snapshot, adjusts the axes without
// homing, and puts the result into the state, the store and the card. The fields are read one by
// one, so a snapshot taken while another thread changes them can mix older and newer values.
CounterValues Snapshot(const MachineState& s)
{
    CounterValues v;
    v.HolesDrilled = s.HolesDrilled.load();
    v.TotalHoles = s.TotalHoles.load();
    v.PartsDone = s.PartsDone.load();
    v.PartsTarget = s.PartsTarget.load();
    v.PartLimitOn = s.PartLimitOn.load() ? 1 : 0;
    v.TotalTimeMs = s.TotalTimeMs.load();
    v.MachinePosX = s.MachinePosX.load();
    v.MachinePosY = s.MachinePosY.load();
    v.WorkOriginX = s.WorkOriginX.load();
    v.WorkOriginY = s.WorkOriginY.load();
    v.G25PosX = s.G25PosX.load();
    v.G25PosY = s.G25PosY.load();
    v.G25OriginX = s.G25OriginX.load();
    v.G25OriginY = s.G25OriginY.load();
    v.RepositionShiftX = s.RepositionShiftX.load();
    v.RepositionShiftY = s.RepositionShiftY.load();
    return v;
}

void Restore(MachineState& s, const CounterValues& v)
{
    s.HolesDrilled = v.HolesDrilled;
    s.TotalHoles = v.TotalHoles;
    s.PartsDone = v.PartsDone;
    s.PartsTarget = v.PartsTarget;
    s.PartLimitOn = v.PartLimitOn != 0;
    s.TotalTimeMs = v.TotalTimeMs;
    s.MachinePosX = v.MachinePosX;
    s.MachinePosY = v.MachinePosY;
    s.WorkOriginX = v.WorkOriginX;
    s.WorkOriginY = v.WorkOriginY;
    s.G25PosX = v.G25PosX;
    s.G25PosY = v.G25PosY;
    s.G25OriginX = v.G25OriginX;
    s.G25OriginY = v.G25OriginY;
    s.RepositionShiftX = v.RepositionShiftX;
    s.RepositionShiftY = v.RepositionShiftY;
    // Repositioned is not stored; a shift on either axis is enough to bring it back.
    s.Repositioned = v.RepositionShiftX != 0 || v.RepositionShiftY != 0;
}

// An axis without homing has no reference to come back to, so it restarts at 0 and its G25
// position moves with it. Computed modulo 2^32, as the 32-bit words themselves would.
void ZeroUnhomedAxis(std::int32_t& machinePos, std::int32_t& g25Pos)
{
    // This must come before machinePos is cleared. With machinePos 1000 and g25Pos 1500 the
    // results are 0 and 500, still 500 apart.
    g25Pos = static_cast<std::int32_t>(static_cast<std::uint32_t>(g25Pos) -
                                       static_cast<std::uint32_t>(machinePos));
    machinePos = 0;
}

} // namespace

void SaveCounters(MachineContext& machine, int group)
{
    WriteCounterValues(machine.Counters, Snapshot(machine.State), group);
}

void LoadCounters(MachineContext& machine)
{
    // Starting from the current state gives a value missing from the store something to fall back
    // on.
    CounterValues values = Snapshot(machine.State);
    ReadCounterValues(machine.Counters, values);
    if (machine.Params.XHomeEnabled == 0)
        ZeroUnhomedAxis(values.MachinePosX, values.G25PosX);
    if (machine.Params.YHomeEnabled == 0)
        ZeroUnhomedAxis(values.MachinePosY, values.G25PosY);
    Restore(machine.State, values);
    // SaveCounters takes its own snapshot of the state, so the adjusted values must be restored
    // there first.
    SaveCounters(machine, CountersAll);
    machine.MotionCard.SetPos(kAxisX, values.MachinePosX);
    machine.MotionCard.SetPos(kAxisY, values.MachinePosY);
}

} // namespace vantor
