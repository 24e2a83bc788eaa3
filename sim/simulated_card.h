// The simulated machine behind the Card interface: two axes, drill head, clamps, sensors, panel.
#pragma once

#include "machine/card.h"
#include "machine/io_functions.h"
#include "sim/drill_head.h"
#include "sim/input_contacts.h"
#include "sim/machine_time_source.h"
#include "sim/motion_profile.h"
#include "sim/plate_model.h"
#include "sim/pneumatic_device.h"
#include "sim/sim_axis.h"
#include "sim/sim_config.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <deque>
#include <optional>
#include <vector>

namespace vantor {

// Every operation locks one mutex, so the program's threads, a real-time stepping thread and a
// test may all call it. Time moves only through Advance() and AdvanceTo(), or, with a time source,
// up to the caller's time at the start of every operation; the machine never asks the program
// anything. Devices find their ports through the wiring's masks, exactly as the program does.
//
// Physics steps end exactly where a drill-head switch, the plate surface or a pneumatic end
// position is met, and last at most config.stepUs while an axis moves; a machine standing still
// crosses any stretch of time in one step.
class SimulatedCard : public Card {
public:
    explicit SimulatedCard(const SimMachineConfig& config = {});
    SimulatedCard(const SimulatedCard&) = delete;
    SimulatedCard& operator=(const SimulatedCard&) = delete;

    // Card.
    int Init(int* info) override;
    void SetOutmode(int axis, int mode) override;
    void SetAxisMode(int axis, int limitsActiveHigh, int driveAlarmDisabled) override;
    void SetOutput(std::uint32_t word, std::uint32_t levelMask) override;
    std::uint32_t GetInput(std::uint32_t levelMask) override;
    std::uint32_t GetAxisStatus(int axis) override;
    std::int32_t GetPos(int axis) override;
    std::int32_t GetHPos(int axis) override;
    void SetPos(int axis, std::int32_t position) override;
    void TMove(int axis, double speed, double acceleration, std::int32_t target) override;
    void VMove(int axis, double speed, double acceleration, int direction) override;
    void HMove(int axis, double speed, double acceleration) override;
    void LineMove(int axis1, std::int32_t target1, int axis2, std::int32_t target2,
                  double startSpeed, double speed, double acceleration) override;
    void ChangeSpeed(int axis, double speed, double acceleration) override;
    void DecelStop(int axis) override;
    void SuddenStop(int axis) override;

    // Time: plays the machine forward by us microseconds, or up to a machine time (never back).
    void Advance(std::int64_t us);
    void AdvanceTo(std::int64_t atUs);
    // Plays on towards `untilUs` and stops at the end of the first step after which an input, an
    // axis status or the plate's trace differs from before; returns the machine time reached.
    std::int64_t AdvanceUntilChange(std::int64_t untilUs);
    std::int64_t NowUs() const;
    // Every operation first plays the machine up to the source's caller time (nullptr: off).
    void FollowTime(const MachineTimeSource* source);

    // The operator's buttons and selectors (and any input function a test wants to hold).
    void Press(InputFunction function);
    void Release(InputFunction function);
    // A raw input port (1 to 32) driven directly, wired to a function or not.
    void SetInputPort(int port, bool active);
    // The plate under the photoelectric sensor, in physical pulses where it was laid; it moves
    // with the plate from then on.
    void PlacePlate(std::optional<SimPlate> plate);
    // The plate's own frame: its point (0, 0) lies under the tool when the axis counters read
    // (x, y) now. Hole and drag positions of the trace are in this frame.
    void FixPlateFrame(std::int32_t x, std::int32_t y);

    // Faults on demand.
    void FailInit(bool fail);
    void SetDriveAlarm(int axis, bool on);
    // An input function's port stuck at a level (true: stuck made, false: never arrives);
    // nullopt frees it.
    void StickInput(InputFunction function, std::optional<bool> active);
    void SetBounce(InputFunction function, std::int64_t durationUs, std::int64_t periodUs);
    // A card switch of an axis (kPositiveLimit, kNegativeLimit or kOrigin) stuck at a level.
    void StickAxisSwitch(int axis, std::uint32_t bit, std::optional<bool> made);

    // What an observer of the machine sees.
    bool OutputOn(OutputFunction function) const;
    std::uint32_t OutputPorts() const;  // outputs switched on at the terminals, bit i = port i+1
    // The latest changes of the output terminals, oldest first: when (µs) and the new ports.
    struct OutputChange {
        std::int64_t atUs;
        std::uint32_t ports;
    };
    std::vector<OutputChange> OutputHistory() const;
    double Velocity(int axis) const;     // pulses/s, signed
    double PhysicalPosition(int axis) const;
    double DrillHeight() const;          // mm of the bit's tip above the plate surface
    bool DrillAtBottom() const;
    bool DrillRising() const;            // the head moves up under its valves
    bool ClampsTravelling() const;       // neither open nor closed
    // Nothing moves: axes, head, clamps and hold-down all stand.
    bool Still() const;
    // The plate's trace: holes drilled, drags and slips, oldest first.
    std::vector<PlateEvent> PlateTrace() const;
    std::size_t PlateEventCount() const;
    std::size_t HolesInPlate() const;    // holes physically drilled so far
    bool ClampClosedNow() const;
    bool HoldDownClosedNow() const;
    int OutMode(int axis) const;
    bool LimitsActiveHigh(int axis) const;
    bool DriveAlarmDisabled(int axis) const;

private:
    struct LinePath {
        MotionProfile profile;
        double length = 0;
        std::array<double, 2> start{};
        std::array<double, 2> delta{};
    };

    static bool ValidAxis(int axis) { return axis == 1 || axis == 2; }
    SimAxis& AxisAt(int axis) { return axes_[static_cast<std::size_t>(axis - 1)]; }
    const SimAxis& AxisAt(int axis) const { return axes_[static_cast<std::size_t>(axis - 1)]; }
    SimAxis* AxisForOwnMove(int axis);
    // The ports each device signal reaches, from the wiring; fixed for the machine's life.
    struct DevicePorts {
        std::uint32_t sync = 0, top = 0, slowPoint = 0, bottom = 0;
        std::uint32_t clampClosed = 0, clampOpen = 0, holdDownClosed = 0, holdDownOpen = 0;
        std::uint32_t sensor = 0, limitXPlus = 0, limitXMinus = 0, limitYPlus = 0, limitYMinus = 0;
        std::uint32_t originX = 0, originY = 0;
    };
    // What the machine sees of a moment: inputs as read, axis statuses and the plate's trace.
    struct Observation {
        std::uint32_t inputs = 0;
        std::uint32_t statusX = 0;
        std::uint32_t statusY = 0;
        std::size_t plateEvents = 0;
        bool operator==(const Observation&) const = default;
    };

    std::uint32_t PortsOf(InputFunction function) const;
    std::uint32_t OutputMaskOf(OutputFunction function) const;
    bool OutputOnLocked(OutputFunction function) const;
    std::uint32_t DeviceWord() const;
    void TrackDevices();
    bool PlateUnderTool() const;
    std::array<double, 2> TablePosition() const;
    void CatchUp();
    void AdvanceLocked(std::int64_t us);
    std::int64_t NextStepUs(std::int64_t limitUs);
    Observation Observe();
    void Step(std::int64_t us);
    void StepLine(double dt);
    void EndLine(bool sudden);
    bool InLine(int axis) const { return line_.has_value() && ValidAxis(axis); }

    mutable std::mutex mutex_;
    SimMachineConfig config_;
    std::array<SimAxis, 2> axes_;
    std::optional<LinePath> line_;
    DrillHead head_;
    PneumaticDevice clamp_;
    PneumaticDevice holdDown_;
    PlateModel plate_;
    InputContacts contacts_;
    DevicePorts ports_;
    std::uint32_t heldPorts_ = 0;  // what the operator holds, at its ports
    std::uint32_t deviceWord_ = 0; // the device word as last tracked
    std::array<bool, kInputMaskEntries> held_{};
    std::uint32_t rawPorts_ = 0;
    std::uint32_t outputPorts_ = 0;
    // The valves as the output ports set them, refreshed at every output change.
    DrillValves valves_;
    bool clampValve_ = false;
    bool holdDownValve_ = false;
    const MachineTimeSource* timeSource_ = nullptr;
    // When the head or a pneumatic device next meets a switch or an end (-1: none coming).
    static constexpr std::int64_t kEventUnknown = -2;
    std::int64_t deviceEventAtUs_ = kEventUnknown;
    std::deque<OutputChange> outputHistory_;
    std::int64_t nowUs_ = 0;
    bool failInit_ = false;
};

} // namespace vantor
