// The homing worker (CGoZeroThread): homes the axes or searches the plate corner, one request each.
#pragma once

#include "machine/pass_sequence.h"

#include <cstdint>

namespace vantor {

struct MachineContext;

// One object serves one request. Constructing it marks the request as running (HomingRunning);
// Pass() then runs one pass of whichever polling loop is current and returns false once the
// request has ended. At the first pass PhotoZeroRequest decides between homing and the
// photoelectric zero search. A stopper ends the request from outside by clearing HomingRunning:
// the current loop stops the axes as on a pause and the end steps run. Every end, normal or
// not, gives the machine back to the status monitor (MonitorOn set, Mode 0).
class CGoZeroThread {
public:
    explicit CGoZeroThread(MachineContext& machine);
    CGoZeroThread(const CGoZeroThread&) = delete;
    CGoZeroThread& operator=(const CGoZeroThread&) = delete;

    bool Pass() { return sequence_.Resume(); }
    bool Finished() const { return sequence_.Done(); }

private:
    // How each polling loop paces itself on the machine's clock.
    enum class PassSleep { OneMs, OneMsWithCardInfo, None };
    // Which axes an aborted loop brings to a stop.
    enum class AbortStop { HomingAxes, BothAxes, XOnly };

    struct Poll {
        bool aborted = false;
        std::uint32_t inputs = 0;
    };

    PassSequence Run();
    void EndSteps();

    // Homing.
    PassSequence Home();
    PassSequence HomeTogether();
    PassSequence HomeAxis(int axis);
    std::int32_t HomeDistancePulses(int axis) const;
    bool OriginWired(int axis) const;
    bool OriginSeen(int axis, std::uint32_t status, std::uint32_t inputs) const;

    // Photoelectric zero search.
    PassSequence SearchPhotoZero();
    PassSequence ApproachAndFind(int axis, std::int32_t& found);
    PassSequence SearchEdge(int axis);
    PassSequence CheckCalibration(std::int32_t foundX, std::int32_t foundY);
    bool SensorSeesPlate();

    // One pass of a polling loop: the inputs (one unfiltered read, kept in InputImage) and
    // whether the loop must end now, for an abort input or a stopper.
    Poll PollInputs();
    void StopAfterAbort(AbortStop stop);
    void RefreshPositions();
    bool AnyMoving(bool x, bool y);
    void SleepAfterPass(PassSleep sleep);
    // Waits until the chosen axes stand still; false when aborted (the axes already stopped).
    PassSequence WaitForMove(bool x, bool y, PassSleep sleep, AbortStop stop);

    MachineContext& machine_;
    bool photoZero_ = false;
    PassSequence sequence_;
};

} // namespace vantor
