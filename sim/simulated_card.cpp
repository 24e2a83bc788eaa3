// The simulated machine behind the Card interface.
#include "sim/simulated_card.h"

#include <algorithm>
#include <cmath>

namespace vantor {
namespace {

constexpr std::uint32_t kCardPorts = 0xFFFF;  // 16 general inputs and 16 outputs
constexpr std::size_t kOutputHistoryLength = 4096;

int PortNumber(std::uint32_t mask)
{
    for (int port = 1; port <= 32; ++port) {
        if (mask & (1u << (port - 1))) {
            return port;
        }
    }
    return 0;
}

} // namespace

SimulatedCard::SimulatedCard(const SimMachineConfig& config)
    : config_(config),
      axes_{SimAxis(config.axes[0]), SimAxis(config.axes[1])},
      head_(config.head),
      clamp_(config.clampDelayUs),
      holdDown_(config.holdDownDelayUs)
{
    contacts_.Track(DeviceWord(), nowUs_);
}

int SimulatedCard::Init(int* info)
{
    std::lock_guard lock(mutex_);
    if (info != nullptr) {
        *info = failInit_ ? 0 : config_.initWord;
    }
    return failInit_ ? 0 : 1;
}

void SimulatedCard::SetOutmode(int axis, int mode)
{
    std::lock_guard lock(mutex_);
    if (ValidAxis(axis)) {
        AxisAt(axis).outMode = mode;
    }
}

void SimulatedCard::SetAxisMode(int axis, int limitsActiveHigh, int driveAlarmDisabled)
{
    std::lock_guard lock(mutex_);
    if (ValidAxis(axis)) {
        AxisAt(axis).limitsActiveHigh = limitsActiveHigh != 0;
        AxisAt(axis).driveAlarmDisabled = driveAlarmDisabled != 0;
    }
}

// A level mask bit that differs from the machine's wiring inverts that terminal.
void SimulatedCard::SetOutput(std::uint32_t word, std::uint32_t levelMask)
{
    std::lock_guard lock(mutex_);
    const std::uint32_t ports = (word ^ (levelMask ^ config_.wiring.outputLevelMask)) & kCardPorts;
    if (ports == outputPorts_) {
        return;
    }
    outputPorts_ = ports;
    outputHistory_.push_back({nowUs_, ports});
    if (outputHistory_.size() > kOutputHistoryLength) {
        outputHistory_.pop_front();
    }
}

std::uint32_t SimulatedCard::GetInput(std::uint32_t levelMask)
{
    std::lock_guard lock(mutex_);
    const std::uint32_t word = contacts_.Read(DeviceWord(), nowUs_);
    return (word ^ (levelMask ^ config_.wiring.inputLevelMask)) & kCardPorts;
}

std::uint32_t SimulatedCard::GetAxisStatus(int axis)
{
    std::lock_guard lock(mutex_);
    return ValidAxis(axis) ? AxisAt(axis).Status() : 0;
}

std::int32_t SimulatedCard::GetPos(int axis)
{
    std::lock_guard lock(mutex_);
    return ValidAxis(axis) ? AxisAt(axis).Pos() : 0;
}

std::int32_t SimulatedCard::GetHPos(int axis)
{
    std::lock_guard lock(mutex_);
    return ValidAxis(axis) ? AxisAt(axis).HPos() : 0;
}

void SimulatedCard::SetPos(int axis, std::int32_t position)
{
    std::lock_guard lock(mutex_);
    if (ValidAxis(axis)) {
        AxisAt(axis).SetPos(position);
    }
}

// A move of one axis ends a line move that axis takes part in.
SimAxis* SimulatedCard::AxisForOwnMove(int axis)
{
    if (!ValidAxis(axis)) {
        return nullptr;
    }
    if (InLine(axis)) {
        EndLine(true);
    }
    return &AxisAt(axis);
}

void SimulatedCard::TMove(int axis, double speed, double acceleration, std::int32_t target)
{
    std::lock_guard lock(mutex_);
    if (SimAxis* own = AxisForOwnMove(axis)) {
        own->TMove(speed, acceleration, target);
    }
}

void SimulatedCard::VMove(int axis, double speed, double acceleration, int direction)
{
    std::lock_guard lock(mutex_);
    if (SimAxis* own = AxisForOwnMove(axis)) {
        own->VMove(speed, acceleration, direction);
    }
}

void SimulatedCard::HMove(int axis, double speed, double acceleration)
{
    std::lock_guard lock(mutex_);
    if (SimAxis* own = AxisForOwnMove(axis)) {
        own->HMove(speed, acceleration);
    }
}

// The card interpolates: one ramp along the straight path, each axis at its share of it, so
// both axes arrive at the same moment.
void SimulatedCard::LineMove(int axis1, std::int32_t target1, int axis2, std::int32_t target2,
                             double startSpeed, double speed, double acceleration)
{
    std::lock_guard lock(mutex_);
    if (!ValidAxis(axis1) || !ValidAxis(axis2) || axis1 == axis2) {
        return;
    }
    if (line_) {
        EndLine(true);
    }
    std::array<double, 2> target{};
    target[static_cast<std::size_t>(axis1 - 1)] = target1;
    target[static_cast<std::size_t>(axis2 - 1)] = target2;
    LinePath path;
    for (std::size_t i = 0; i < 2; ++i) {
        axes_[i].SuddenStop();
        path.start[i] = axes_[i].Counter();
        path.delta[i] = target[i] - path.start[i];
    }
    path.length = std::hypot(path.delta[0], path.delta[1]);
    if (path.length == 0) {
        return;
    }
    path.profile.StartTarget(path.length, speed, acceleration, startSpeed);
    line_ = path;
    StepLine(0);
}

void SimulatedCard::ChangeSpeed(int axis, double speed, double acceleration)
{
    std::lock_guard lock(mutex_);
    if (!ValidAxis(axis)) {
        return;
    }
    if (InLine(axis)) {
        line_->profile.ChangeSpeed(std::abs(speed), acceleration);
        return;
    }
    AxisAt(axis).ChangeSpeed(speed, acceleration);
}

void SimulatedCard::DecelStop(int axis)
{
    std::lock_guard lock(mutex_);
    if (!ValidAxis(axis)) {
        return;
    }
    if (InLine(axis)) {
        line_->profile.DecelStop();
        return;
    }
    AxisAt(axis).DecelStop();
}

void SimulatedCard::SuddenStop(int axis)
{
    std::lock_guard lock(mutex_);
    if (!ValidAxis(axis)) {
        return;
    }
    if (InLine(axis)) {
        EndLine(true);
        return;
    }
    AxisAt(axis).SuddenStop();
}

void SimulatedCard::EndLine(bool sudden)
{
    for (SimAxis& axis : axes_) {
        if (sudden) {
            axis.SuddenStop();
        }
        axis.EndFollow();
    }
    line_.reset();
}

// A limit met by either axis, or a drive alarm, stops the interpolation at once; the path stops
// where the first axis met its switch, so the other keeps its share.
void SimulatedCard::StepLine(double dt)
{
    LinePath& path = *line_;
    path.profile.Step(dt);
    double s = path.profile.Position();
    bool stopped = axes_[0].AlarmStops() || axes_[1].AlarmStops();
    for (std::size_t i = 0; i < 2 && !stopped; ++i) {
        const double share = path.delta[i] / path.length;
        if (const auto stop = axes_[i].LimitStopOnWayTo(path.start[i] + share * s)) {
            s = std::min(s, (*stop - path.start[i]) / share);
            stopped = true;
        }
    }
    const bool arrived = !path.profile.Moving() && s == path.length;
    for (std::size_t i = 0; i < 2 && !(stopped && axes_[i].AlarmStops()); ++i) {
        const double share = path.delta[i] / path.length;
        const double position = arrived ? path.start[i] + path.delta[i] : path.start[i] + share * s;
        axes_[i].Follow(position, share * path.profile.Velocity());
    }
    if (stopped) {
        EndLine(true);
    } else if (!path.profile.Moving()) {
        EndLine(false);
    }
}

void SimulatedCard::Advance(std::int64_t us)
{
    std::lock_guard lock(mutex_);
    const std::int64_t step = config_.stepUs > 0 ? config_.stepUs : 1000;
    while (us > 0) {
        const std::int64_t h = us < step ? us : step;
        Step(h);
        nowUs_ += h;
        us -= h;
        contacts_.Track(DeviceWord(), nowUs_);
    }
}

void SimulatedCard::Step(std::int64_t us)
{
    const double dt = static_cast<double>(us) / 1e6;
    for (SimAxis& axis : axes_) {
        axis.Step(dt);
    }
    if (line_) {
        StepLine(dt);
    }
    DrillValves valves;
    valves.fastDown = OutputOnLocked(OutputFunction::FastDown);
    valves.slowDown = OutputOnLocked(OutputFunction::SlowDown);
    valves.fastUp = OutputOnLocked(OutputFunction::FastUp);
    valves.slowUp = OutputOnLocked(OutputFunction::SlowUp);
    valves.feedPause = OutputOnLocked(OutputFunction::DrillPause);
    head_.Step(dt, valves);
    clamp_.Step(us, OutputOnLocked(OutputFunction::ClampClose));
    holdDown_.Step(us, OutputOnLocked(OutputFunction::HoldDown));
}

std::int64_t SimulatedCard::NowUs() const
{
    std::lock_guard lock(mutex_);
    return nowUs_;
}

std::uint32_t SimulatedCard::PortsOf(InputFunction function) const
{
    return static_cast<std::uint32_t>(config_.wiring.inputMask[static_cast<std::size_t>(function)]);
}

bool SimulatedCard::OutputOnLocked(OutputFunction function) const
{
    const auto mask = static_cast<std::uint32_t>(config_.wiring.outputMask[static_cast<std::size_t>(function)]);
    return (outputPorts_ & mask) != 0;
}

bool SimulatedCard::PlateUnderTool() const
{
    if (!config_.plate) {
        return false;
    }
    const SimPlate& plate = *config_.plate;
    const double x = axes_[0].PhysicalPosition();
    const double y = axes_[1].PhysicalPosition();
    return x >= plate.xFrom && x <= plate.xTo && y >= plate.yFrom && y <= plate.yTo;
}

// The signal a machine device puts on the function's input, whatever the operator holds.
bool SimulatedCard::DeviceDrives(InputFunction function) const
{
    switch (function) {
    case InputFunction::SyncSignal2:
        return head_.HoleDone();
    case InputFunction::LimitXPlus:
        return axes_[0].PositiveLimitMade();
    case InputFunction::LimitXMinus:
        return axes_[0].NegativeLimitMade();
    case InputFunction::LimitYPlus:
        return axes_[1].PositiveLimitMade();
    case InputFunction::LimitYMinus:
        return axes_[1].NegativeLimitMade();
    case InputFunction::OriginX:
        return axes_[0].OriginMade();
    case InputFunction::OriginY:
        return axes_[1].OriginMade();
    case InputFunction::PreciseZero:
        return PlateUnderTool();
    case InputFunction::HoldDownClosed:
        return holdDown_.Closed();
    case InputFunction::HoldDownOpen:
        return holdDown_.Open();
    case InputFunction::ClampClosed:
        return clamp_.Closed();
    case InputFunction::ClampOpen:
        return clamp_.Open();
    case InputFunction::DrillAtTop:
        return head_.AtTop();
    case InputFunction::DrillAtSlowPoint:
        return head_.AtSlowPoint();
    case InputFunction::DrillAtBottom:
        return head_.AtBottom();
    default:
        return false;
    }
}

std::uint32_t SimulatedCard::DeviceWord() const
{
    std::uint32_t word = rawPorts_;
    for (int f = 0; f < kInputFunctionCount; ++f) {
        const auto function = static_cast<InputFunction>(f);
        if (held_[static_cast<std::size_t>(f)] || DeviceDrives(function)) {
            word |= PortsOf(function);
        }
    }
    return word;
}

void SimulatedCard::Press(InputFunction function)
{
    std::lock_guard lock(mutex_);
    held_[static_cast<std::size_t>(function)] = true;
    contacts_.Track(DeviceWord(), nowUs_);
}

void SimulatedCard::Release(InputFunction function)
{
    std::lock_guard lock(mutex_);
    held_[static_cast<std::size_t>(function)] = false;
    contacts_.Track(DeviceWord(), nowUs_);
}

void SimulatedCard::SetInputPort(int port, bool active)
{
    std::lock_guard lock(mutex_);
    if (port < 1 || port > 32) {
        return;
    }
    const std::uint32_t bit = 1u << (port - 1);
    rawPorts_ = active ? rawPorts_ | bit : rawPorts_ & ~bit;
    contacts_.Track(DeviceWord(), nowUs_);
}

void SimulatedCard::PlacePlate(std::optional<SimPlate> plate)
{
    std::lock_guard lock(mutex_);
    config_.plate = plate;
    contacts_.Track(DeviceWord(), nowUs_);
}

void SimulatedCard::FailInit(bool fail)
{
    std::lock_guard lock(mutex_);
    failInit_ = fail;
}

void SimulatedCard::SetDriveAlarm(int axis, bool on)
{
    std::lock_guard lock(mutex_);
    if (!ValidAxis(axis)) {
        return;
    }
    if (on && InLine(axis)) {
        EndLine(true);
    }
    AxisAt(axis).SetDriveAlarm(on);
}

void SimulatedCard::StickInput(InputFunction function, std::optional<bool> active)
{
    std::lock_guard lock(mutex_);
    contacts_.Stick(PortNumber(PortsOf(function)), active);
    contacts_.Track(DeviceWord(), nowUs_);
}

void SimulatedCard::SetBounce(InputFunction function, std::int64_t durationUs, std::int64_t periodUs)
{
    std::lock_guard lock(mutex_);
    contacts_.SetBounce(PortNumber(PortsOf(function)), durationUs, periodUs);
}

void SimulatedCard::StickAxisSwitch(int axis, std::uint32_t bit, std::optional<bool> made)
{
    std::lock_guard lock(mutex_);
    if (!ValidAxis(axis)) {
        return;
    }
    SimAxis& a = AxisAt(axis);
    if (bit == kPositiveLimit) {
        a.stuckPositiveLimit = made;
    } else if (bit == kNegativeLimit) {
        a.stuckNegativeLimit = made;
    } else if (bit == kOrigin) {
        a.stuckOrigin = made;
    }
    contacts_.Track(DeviceWord(), nowUs_);
}

bool SimulatedCard::OutputOn(OutputFunction function) const
{
    std::lock_guard lock(mutex_);
    return OutputOnLocked(function);
}

std::uint32_t SimulatedCard::OutputPorts() const
{
    std::lock_guard lock(mutex_);
    return outputPorts_;
}

std::vector<SimulatedCard::OutputChange> SimulatedCard::OutputHistory() const
{
    std::lock_guard lock(mutex_);
    return {outputHistory_.begin(), outputHistory_.end()};
}

double SimulatedCard::Velocity(int axis) const
{
    std::lock_guard lock(mutex_);
    return ValidAxis(axis) ? AxisAt(axis).Velocity() : 0;
}

double SimulatedCard::PhysicalPosition(int axis) const
{
    std::lock_guard lock(mutex_);
    return ValidAxis(axis) ? AxisAt(axis).PhysicalPosition() : 0;
}

double SimulatedCard::DrillHeight() const
{
    std::lock_guard lock(mutex_);
    return head_.Height();
}

bool SimulatedCard::ClampClosedNow() const
{
    std::lock_guard lock(mutex_);
    return clamp_.Closed();
}

bool SimulatedCard::HoldDownClosedNow() const
{
    std::lock_guard lock(mutex_);
    return holdDown_.Closed();
}

int SimulatedCard::OutMode(int axis) const
{
    std::lock_guard lock(mutex_);
    return ValidAxis(axis) ? AxisAt(axis).outMode : 0;
}

bool SimulatedCard::LimitsActiveHigh(int axis) const
{
    std::lock_guard lock(mutex_);
    return ValidAxis(axis) && AxisAt(axis).limitsActiveHigh;
}

bool SimulatedCard::DriveAlarmDisabled(int axis) const
{
    std::lock_guard lock(mutex_);
    return ValidAxis(axis) && AxisAt(axis).driveAlarmDisabled;
}

} // namespace vantor
