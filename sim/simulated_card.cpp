// The simulated machine behind the Card interface.
#include "sim/simulated_card.h"

#include <algorithm>
#include <cmath>

namespace vantor {
namespace {

// Plays a two-axis drilling machine in microsecond steps and answers card calls from its state.
// Card commands lock mutex_, then bring the machine up to the caller's time through CatchUp, so a
// command acts on the state at its own moment and not on an older one. AdvanceLocked cuts a span
// into steps chosen by NextStepUs; Step moves axes, head and pneumatics and reports to the plate
// model, and TrackDevices then refreshes the input word. A line move is kept in line_ and drives
// both axes from one profile. Helpers without a lock of their own rely on the caller holding
// mutex_.
constexpr std::uint32_t kCardPorts = 0xFFFF;  // 16 general inputs and 16 outputs
constexpr std::size_t kOutputHistoryLength = 4096;

// Finds the lowest set bit and counts ports from 1: mask 0x8 gives 4, and mask 0x6 gives 2
// although it names two ports. An empty mask gives 0, meaning no port.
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
    // The input masks are looked up once here because DeviceWord needs them after each step. They
    // stay valid only while the wiring in config_ is unchanged.
    ports_.sync = PortsOf(InputFunction::SyncSignal2);
    ports_.top = PortsOf(InputFunction::DrillAtTop);
    ports_.slowPoint = PortsOf(InputFunction::DrillAtSlowPoint);
    ports_.bottom = PortsOf(InputFunction::DrillAtBottom);
    ports_.clampClosed = PortsOf(InputFunction::ClampClosed);
    ports_.clampOpen = PortsOf(InputFunction::ClampOpen);
    ports_.holdDownClosed = PortsOf(InputFunction::HoldDownClosed);
    ports_.holdDownOpen = PortsOf(InputFunction::HoldDownOpen);
    ports_.sensor = PortsOf(InputFunction::PreciseZero);
    ports_.limitXPlus = PortsOf(InputFunction::LimitXPlus);
    ports_.limitXMinus = PortsOf(InputFunction::LimitXMinus);
    ports_.limitYPlus = PortsOf(InputFunction::LimitYPlus);
    ports_.limitYMinus = PortsOf(InputFunction::LimitYMinus);
    ports_.originX = PortsOf(InputFunction::OriginX);
    ports_.originY = PortsOf(InputFunction::OriginY);
    // Gives the contacts a first word at the starting time, so later changes are measured against
    // the machine's real initial state.
    TrackDevices();
}

int SimulatedCard::Init(int* info)
{
    std::lock_guard lock(mutex_);
    // Time is caught up even when the call is going to report failure.
    CatchUp();
    if (info != nullptr) {
        *info = failInit_ ? 0 : config_.initWord;
    }
    return failInit_ ? 0 : 1;
}

void SimulatedCard::SetOutmode(int axis, int mode)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    if (ValidAxis(axis)) {
        AxisAt(axis).outMode = mode;
    }
}

void SimulatedCard::SetAxisMode(int axis, int limitsActiveHigh, int driveAlarmDisabled)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    if (ValidAxis(axis)) {
        AxisAt(axis).limitsActiveHigh = limitsActiveHigh != 0;
        AxisAt(axis).driveAlarmDisabled = driveAlarmDisabled != 0;
    }
}

// A level mask bit that differs from the machine's wiring inverts that terminal.
void SimulatedCard::SetOutput(std::uint32_t word, std::uint32_t levelMask)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    // The two level masks cancel where they agree. With word 0x0001 and equal masks port 1 is on;
    // if the masks differ in bit 0 only, the same word gives 0x0000 and port 1 is off.
    const std::uint32_t ports = (word ^ (levelMask ^ config_.wiring.outputLevelMask)) & kCardPorts;
    // A repeated word changes no valve, so it adds no history entry and keeps the cached event
    // time.
    if (ports == outputPorts_) {
        return;
    }
    // The valves below are derived from outputPorts_, so it has to be stored first. CatchUp has
    // already played the elapsed time with the old valves.
    outputPorts_ = ports;
    valves_.fastDown = OutputOnLocked(OutputFunction::FastDown);
    valves_.slowDown = OutputOnLocked(OutputFunction::SlowDown);
    valves_.fastUp = OutputOnLocked(OutputFunction::FastUp);
    valves_.slowUp = OutputOnLocked(OutputFunction::SlowUp);
    valves_.feedPause = OutputOnLocked(OutputFunction::DrillPause);
    clampValve_ = OutputOnLocked(OutputFunction::ClampClose);
    holdDownValve_ = OutputOnLocked(OutputFunction::HoldDown);
    // The cached time was computed for the old valve settings. Keeping it would let a step run
    // past an end position or switch that the new settings reach sooner.
    deviceEventAtUs_ = kEventUnknown;
    outputHistory_.push_back({nowUs_, ports});
    // The history is bounded: the 4097th entry pushes out the oldest one.
    if (outputHistory_.size() > kOutputHistoryLength) {
        outputHistory_.pop_front();
    }
}

std::uint32_t SimulatedCard::GetInput(std::uint32_t levelMask)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    // Devices give the ideal word, and contacts_ turns it into what the terminals show at this
    // moment. Level inversion comes last, so it also applies to what the contacts altered.
    const std::uint32_t word = contacts_.Read(DeviceWord(), nowUs_);
    return (word ^ (levelMask ^ config_.wiring.inputLevelMask)) & kCardPorts;
}

// An invalid axis number reads as 0 here and in the position getters, which a caller cannot tell
// from a genuine 0.
std::uint32_t SimulatedCard::GetAxisStatus(int axis)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    return ValidAxis(axis) ? AxisAt(axis).Status() : 0;
}

std::int32_t SimulatedCard::GetPos(int axis)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    return ValidAxis(axis) ? AxisAt(axis).Pos() : 0;
}

std::int32_t SimulatedCard::GetHPos(int axis)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    return ValidAxis(axis) ? AxisAt(axis).HPos() : 0;
}

void SimulatedCard::SetPos(int axis, std::int32_t position)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    if (ValidAxis(axis)) {
        AxisAt(axis).SetPos(position);
    }
}

// A move of one axis ends a line move that axis takes part in.
SimAxis* SimulatedCard::AxisForOwnMove(int axis)
{
    // Returning null lets TMove, VMove and HMove ignore a bad axis number without disturbing a
    // running line.
    if (!ValidAxis(axis)) {
        return nullptr;
    }
    // Both axes are stopped, not just the one asked for, since a line cannot go on with one of its
    // axes taken away. The new move then starts from rest.
    if (InLine(axis)) {
        EndLine(true);
    }
    return &AxisAt(axis);
}

void SimulatedCard::TMove(int axis, double speed, double acceleration, std::int32_t target)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    if (SimAxis* own = AxisForOwnMove(axis)) {
        own->TMove(speed, acceleration, target);
    }
}

void SimulatedCard::VMove(int axis, double speed, double acceleration, int direction)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    if (SimAxis* own = AxisForOwnMove(axis)) {
        own->VMove(speed, acceleration, direction);
    }
}

void SimulatedCard::HMove(int axis, double speed, double acceleration)
{
    std::lock_guard lock(mutex_);
    CatchUp();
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
    CatchUp();
    // Naming the same axis twice is refused along with invalid numbers. The check comes before the
    // running line is ended, so a refused call leaves that line going.
    if (!ValidAxis(axis1) || !ValidAxis(axis2) || axis1 == axis2) {
        return;
    }
    if (line_) {
        EndLine(true);
    }
    // Targets are stored by axis number and not by argument order, so a call naming axis 2 first
    // describes the same path.
    std::array<double, 2> target{};
    target[static_cast<std::size_t>(axis1 - 1)] = target1;
    target[static_cast<std::size_t>(axis2 - 1)] = target2;
    LinePath path;
    for (std::size_t i = 0; i < 2; ++i) {
        // Ends a move the axis was making by itself before its counter is taken as the start of
        // the path.
        axes_[i].SuddenStop();
        path.start[i] = axes_[i].Counter();
        path.delta[i] = target[i] - path.start[i];
    }
    // The profile runs along this straight distance. From (0, 0) to (3000, 4000) it is 5000, and
    // the axes get shares of 0.6 and 0.8 of both position and speed.
    path.length = std::hypot(path.delta[0], path.delta[1]);
    // A line to the present position ends here, because StepLine divides by the length. Earlier
    // moves have been stopped all the same.
    if (path.length == 0) {
        return;
    }
    path.profile.StartTarget(path.length, speed, acceleration, startSpeed);
    line_ = path;
    // A step of no duration applies the alarm and limit checks at once and hands the axes their
    // first share of the profile, before machine time goes on.
    StepLine(0);
}

// For an axis in a line, the new speed applies to the path as a whole, so both axes change
// together and stay on it. The path only runs forwards, hence the absolute value.
void SimulatedCard::ChangeSpeed(int axis, double speed, double acceleration)
{
    std::lock_guard lock(mutex_);
    CatchUp();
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
    CatchUp();
    if (!ValidAxis(axis)) {
        return;
    }
    if (InLine(axis)) {
        // Slowing the shared profile keeps both axes on the straight path until they stand;
        // StepLine then closes the line.
        line_->profile.DecelStop();
        return;
    }
    AxisAt(axis).DecelStop();
}

void SimulatedCard::SuddenStop(int axis)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    if (!ValidAxis(axis)) {
        return;
    }
    if (InLine(axis)) {
        EndLine(true);
        return;
    }
    AxisAt(axis).SuddenStop();
}

// Releases both axes from the line and forgets the path. A sudden end also stops each axis, while
// a normal end finds the profile already at rest. References into line_ are dead after this call.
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
    // Here s is the distance travelled along the path, and each axis position is its start plus
    // its share of s.
    double s = path.profile.Position();
    bool stopped = axes_[0].AlarmStops() || axes_[1].AlarmStops();
    for (std::size_t i = 0; i < 2 && !stopped; ++i) {
        const double share = path.delta[i] / path.length;
        if (const auto stop = axes_[i].LimitStopOnWayTo(path.start[i] + share * s)) {
            // Turns the axis position of the switch back into path distance. With start 0, share
            // 0.6 and a stop at 1200, s becomes 2000, so an axis with share 0.8 is held at 1600.
            s = std::min(s, (*stop - path.start[i]) / share);
            stopped = true;
        }
    }
    // Only a profile that has stopped at the full length counts as arrived; a decelerated stop
    // halfway does not.
    const bool arrived = !path.profile.Moving() && s == path.length;
    for (std::size_t i = 0; i < 2 && !(stopped && axes_[i].AlarmStops()); ++i) {
        const double share = path.delta[i] / path.length;
        // On arrival start plus delta is used directly, so rounding in the share cannot leave an
        // axis slightly off its target.
        const double position = arrived ? path.start[i] + path.delta[i] : path.start[i] + share * s;
        axes_[i].Follow(position, share * path.profile.Velocity());
    }
    // Ending the line must be the last act, because path refers into line_, which EndLine clears.
    if (stopped) {
        EndLine(true);
    } else if (!path.profile.Moving()) {
        EndLine(false);
    }
}

void SimulatedCard::Advance(std::int64_t us)
{
    std::lock_guard lock(mutex_);
    AdvanceLocked(us);
}

void SimulatedCard::AdvanceTo(std::int64_t atUs)
{
    std::lock_guard lock(mutex_);
    // A time already passed gives a negative span, which AdvanceLocked ignores, so the machine
    // never runs backwards.
    AdvanceLocked(atUs - nowUs_);
}

// Goes on one step at a time and returns the time reached: the end of the first step that changed
// an observed value, or untilUs if none did. A limit at or before the present returns at once.
std::int64_t SimulatedCard::AdvanceUntilChange(std::int64_t untilUs)
{
    std::lock_guard lock(mutex_);
    // Observe reads the stored device word, so that word is refreshed before the first comparison.
    TrackDevices();
    const Observation before = Observe();
    while (nowUs_ < untilUs) {
        AdvanceLocked(NextStepUs(untilUs - nowUs_));
        if (!(Observe() == before))
            break;
    }
    return nowUs_;
}

void SimulatedCard::FollowTime(const MachineTimeSource* source)
{
    std::lock_guard lock(mutex_);
    timeSource_ = source;
}

// Plays the machine up to the calling worker's own time. Without a time source it does nothing,
// and time then passes only through the Advance methods.
void SimulatedCard::CatchUp()
{
    if (timeSource_ != nullptr)
        AdvanceLocked(timeSource_->CallerTimeUs() - nowUs_);
}

void SimulatedCard::AdvanceLocked(std::int64_t us)
{
    while (us > 0) {
        const std::int64_t h = NextStepUs(us);
        Step(h);
        nowUs_ += h;
        us -= h;
        // Tracking after each step, not once for the whole span, gives contacts_ each signal
        // change with the time at which it happened.
        TrackDevices();
    }
}

// The longest step that meets every event exactly: axes move in steps of config.stepUs, the
// head and the pneumatics run linearly up to their next switch or end position.
std::int64_t SimulatedCard::NextStepUs(std::int64_t limitUs)
{
    std::int64_t h = limitUs;
    // A step length of zero or less in the configuration falls back to 1000 us.
    const std::int64_t stepUs = config_.stepUs > 0 ? config_.stepUs : 1000;
    // Short steps are needed only while an axis moves or a contact bounces. Otherwise the whole
    // span up to the next device event is taken at once, which makes long waits cheap.
    if (line_ || axes_[0].Moving() || axes_[1].Moving() || contacts_.Bouncing(nowUs_))
        h = std::min(h, stepUs);
    // The head and the pneumatics move linearly between their events, so the next one keeps its
    // time until the valves change or it is reached.
    if (deviceEventAtUs_ == kEventUnknown || (deviceEventAtUs_ >= 0 && nowUs_ >= deviceEventAtUs_)) {
        // The cached value is an absolute time, or -1 when no device has an event ahead. That -1
        // stays until SetOutput changes the valves.
        std::int64_t next = -1;
        for (const std::int64_t event : {head_.UsToNextEvent(valves_), clamp_.UsToEnd(clampValve_),
                                         holdDown_.UsToEnd(holdDownValve_)}) {
            // Values of zero or below mean nothing lies ahead of that device, so they must not win
            // the search for the smallest.
            if (event > 0 && (next < 0 || event < next))
                next = event;
        }
        deviceEventAtUs_ = next < 0 ? -1 : nowUs_ + next;
    }
    // With a limit of 5000 us, a moving axis and a clamp arriving in 300 us, h goes from 5000 to
    // 1000 and then to 300.
    if (deviceEventAtUs_ >= 0)
        h = std::min(h, deviceEventAtUs_ - nowUs_);
    // A step of at least 1 us guarantees that the loops in AdvanceLocked and AdvanceUntilChange
    // make progress.
    return std::max<std::int64_t>(1, h);
}

// Plays one step whose length NextStepUs has chosen; a longer one could pass over a switch or end
// position.
void SimulatedCard::Step(std::int64_t us)
{
    const double dt = static_cast<double>(us) / 1e6;
    TableStep table;
    // The plate model compares both ends of the step, so positions, clamping state and drill
    // height are recorded before anything moves.
    table.before = TablePosition();
    table.clampsHold = clamp_.Closed();
    table.holdDownHolds = holdDown_.Closed();
    table.heightBefore = head_.Height();
    table.atUs = nowUs_;
    for (SimAxis& axis : axes_) {
        axis.Step(dt);
    }
    // The line goes after the axes' own step, so Follow has the last word on where an interpolated
    // axis stands.
    if (line_) {
        StepLine(dt);
    }
    table.holeDrilled = head_.Step(dt, valves_);
    clamp_.Step(us, clampValve_);
    holdDown_.Step(us, holdDownValve_);
    table.after = TablePosition();
    table.heightAfter = head_.Height();
    // The plate comes last because it needs the finished record, including the table position and
    // the drill height after the step.
    plate_.Step(table);
}

std::array<double, 2> SimulatedCard::TablePosition() const
{
    return {axes_[0].PhysicalPosition(), axes_[1].PhysicalPosition()};
}

// Called right after a step, whose tracking left the device word fresh.
SimulatedCard::Observation SimulatedCard::Observe()
{
    // Position is not compared as such: a moving axis counts as a change only when its status, an
    // input or the number of plate events differs.
    return {contacts_.Read(deviceWord_, nowUs_), axes_[0].Status(), axes_[1].Status(), plate_.Events().size()};
}

// Does not catch up, and neither do the other const readers below: they show the machine as the
// last advance or command left it.
std::int64_t SimulatedCard::NowUs() const
{
    std::lock_guard lock(mutex_);
    return nowUs_;
}

// A function that is not wired has mask 0. It then adds nothing to the input word, so callers need
// no special case.
std::uint32_t SimulatedCard::PortsOf(InputFunction function) const
{
    return static_cast<std::uint32_t>(config_.wiring.inputMask[static_cast<std::size_t>(function)]);
}

std::uint32_t SimulatedCard::OutputMaskOf(OutputFunction function) const
{
    return static_cast<std::uint32_t>(config_.wiring.outputMask[static_cast<std::size_t>(function)]);
}

bool SimulatedCard::OutputOnLocked(OutputFunction function) const
{
    // One active port out of several in the mask is enough, and a function with mask 0 is never
    // on.
    return (outputPorts_ & OutputMaskOf(function)) != 0;
}

// The sensor looks down at the table point under the tool; the plate has moved on the table by
// the plate model's shift since it was laid.
bool SimulatedCard::PlateUnderTool() const
{
    // Without a plate the sensor sees nothing.
    if (!config_.plate) {
        return false;
    }
    const SimPlate& plate = *config_.plate;
    const std::array<double, 2> shift = plate_.Shift();
    // Subtracting the shift brings the tool's position back into the coordinates in which the
    // plate was laid. With a plate from 0 to 1000, a shift of 50 and the axis at 1030, x is 980
    // and still on the plate. The edges count as plate.
    const double x = axes_[0].PhysicalPosition() - shift[0];
    const double y = axes_[1].PhysicalPosition() - shift[1];
    return x >= plate.xFrom && x <= plate.xTo && y >= plate.yFrom && y <= plate.yTo;
}

// The signals the machine's devices and the operator put on the input terminals.
std::uint32_t SimulatedCard::DeviceWord() const
{
    const DevicePorts& p = ports_;
    auto on = [](bool made, std::uint32_t ports) { return made ? ports : 0u; };
    // Sources are joined with OR: a port is active as long as a raw setting, a held button or a
    // device makes it so. Clearing one source cannot silence another on the same port.
    std::uint32_t word = rawPorts_ | heldPorts_;
    word |= on(head_.CycleDone(), p.sync) | on(head_.AtTop(), p.top) | on(head_.AtSlowPoint(), p.slowPoint) |
            on(head_.AtBottom(), p.bottom);
    word |= on(clamp_.Closed(), p.clampClosed) | on(clamp_.Open(), p.clampOpen) |
            on(holdDown_.Closed(), p.holdDownClosed) | on(holdDown_.Open(), p.holdDownOpen);
    // Axis switches are evaluated only if at least one of them is wired to a general input.
    // GetAxisStatus reports on the axis independently of this wiring.
    if ((p.limitXPlus | p.limitXMinus | p.originX) != 0) {
        word |= on(axes_[0].PositiveLimitMade(), p.limitXPlus) | on(axes_[0].NegativeLimitMade(), p.limitXMinus) |
                on(axes_[0].OriginMade(), p.originX);
    }
    if ((p.limitYPlus | p.limitYMinus | p.originY) != 0) {
        word |= on(axes_[1].PositiveLimitMade(), p.limitYPlus) | on(axes_[1].NegativeLimitMade(), p.limitYMinus) |
                on(axes_[1].OriginMade(), p.originY);
    }
    if (p.sensor != 0) {
        word |= on(PlateUnderTool(), p.sensor);
    }
    return word;
}

// Has to follow whatever changes an input source or the time; otherwise Observe would compare an
// old word and the contacts would learn of the change late.
void SimulatedCard::TrackDevices()
{
    deviceWord_ = DeviceWord();
    contacts_.Track(deviceWord_, nowUs_);
}

void SimulatedCard::Press(InputFunction function)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    held_[static_cast<std::size_t>(function)] = true;
    // Adding bits is enough for a press, but Release has to rebuild the word.
    heldPorts_ |= PortsOf(function);
    TrackDevices();
}

void SimulatedCard::Release(InputFunction function)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    held_[static_cast<std::size_t>(function)] = false;
    // Two functions may share a port, so the bits of the released one cannot simply be cleared. If
    // both use 0x4 and one is released, the loop sets 0x4 again for the other.
    heldPorts_ = 0;
    for (std::size_t f = 0; f < held_.size(); ++f) {
        if (held_[f]) {
            heldPorts_ |= static_cast<std::uint32_t>(config_.wiring.inputMask[f]);
        }
    }
    TrackDevices();
}

void SimulatedCard::SetInputPort(int port, bool active)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    // Ports outside 1 to 32 are ignored, which also keeps the shift below within the width of the
    // word. Port 5 becomes bit 0x10. GetInput passes on only the first 16 ports.
    if (port < 1 || port > 32) {
        return;
    }
    const std::uint32_t bit = 1u << (port - 1);
    rawPorts_ = active ? rawPorts_ | bit : rawPorts_ & ~bit;
    TrackDevices();
}

void SimulatedCard::PlacePlate(std::optional<SimPlate> plate)
{
    std::lock_guard lock(mutex_);
    config_.plate = plate;
    // The sensor's input follows the new plate at once, without waiting for the next step.
    TrackDevices();
}

void SimulatedCard::FailInit(bool fail)
{
    std::lock_guard lock(mutex_);
    // Affects what later Init calls report; the rest of the machine keeps working.
    failInit_ = fail;
}

void SimulatedCard::SetDriveAlarm(int axis, bool on)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    if (!ValidAxis(axis)) {
        return;
    }
    // An alarm on one axis ends the line for both, and does so before the alarm is set. Clearing
    // an alarm does not bring the line back.
    if (on && InLine(axis)) {
        EndLine(true);
    }
    AxisAt(axis).SetDriveAlarm(on);
}

void SimulatedCard::StickInput(InputFunction function, std::optional<bool> active)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    // Only the lowest port of the function's mask is affected, as PortNumber returns a single
    // port.
    contacts_.Stick(PortNumber(PortsOf(function)), active);
    TrackDevices();
}

void SimulatedCard::SetBounce(InputFunction function, std::int64_t durationUs, std::int64_t periodUs)
{
    std::lock_guard lock(mutex_);
    contacts_.SetBounce(PortNumber(PortsOf(function)), durationUs, periodUs);
}

void SimulatedCard::StickAxisSwitch(int axis, std::uint32_t bit, std::optional<bool> made)
{
    std::lock_guard lock(mutex_);
    CatchUp();
    if (!ValidAxis(axis)) {
        return;
    }
    SimAxis& a = AxisAt(axis);
    // The value is compared whole, so each call handles one switch; a combination of flags or an
    // unknown bit changes none of them.
    if (bit == kPositiveLimit) {
        a.stuckPositiveLimit = made;
    } else if (bit == kNegativeLimit) {
        a.stuckNegativeLimit = made;
    } else if (bit == kOrigin) {
        a.stuckOrigin = made;
    }
    // A stuck switch may also be wired to a general input, so the device word is refreshed as
    // well.
    TrackDevices();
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
    // Returns a copy, which stays valid while other threads go on switching outputs. It holds the
    // latest 4096 changes at most.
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

bool SimulatedCard::DrillAtBottom() const
{
    std::lock_guard lock(mutex_);
    return head_.AtBottom();
}

bool SimulatedCard::DrillRising() const
{
    std::lock_guard lock(mutex_);
    // Heights grow upwards, so a positive velocity means the head is retracting under the present
    // valves.
    return head_.Velocity(valves_) > 0;
}

bool SimulatedCard::ClampsTravelling() const
{
    std::lock_guard lock(mutex_);
    // Neither end position is reached, so the clamps are on their way or were left between the
    // two.
    return !clamp_.Open() && !clamp_.Closed();
}

bool SimulatedCard::Still() const
{
    std::lock_guard lock(mutex_);
    // Nothing moves and nothing is about to under the present valves: a negative time to the end
    // means no pneumatic travel is left. Bouncing contacts are not considered.
    return !line_ && !axes_[0].Moving() && !axes_[1].Moving() && head_.Velocity(valves_) == 0 &&
           clamp_.UsToEnd(clampValve_) < 0 && holdDown_.UsToEnd(holdDownValve_) < 0;
}

std::vector<PlateEvent> SimulatedCard::PlateTrace() const
{
    std::lock_guard lock(mutex_);
    // Copies the whole list under the lock; PlateEventCount avoids that when only the number
    // matters.
    return plate_.Events();
}

std::size_t SimulatedCard::PlateEventCount() const
{
    std::lock_guard lock(mutex_);
    return plate_.Events().size();
}

std::size_t SimulatedCard::HolesInPlate() const
{
    std::lock_guard lock(mutex_);
    return plate_.Holes();
}

void SimulatedCard::FixPlateFrame(std::int32_t x, std::int32_t y)
{
    std::lock_guard lock(mutex_);
    // The offset has to be read from the machine at the caller's time, hence the catching up
    // first.
    CatchUp();
    // A counter reads the physical position plus the offset SetPos gave it.
    const double physicalX = x - (axes_[0].Counter() - axes_[0].PhysicalPosition());
    // Removing the counter's offset turns a work origin in counter pulses into a physical
    // position. If the counter shows 5000 at physical 20000, the offset is -15000 and an origin of
    // 0 lies at physical 15000.
    const double physicalY = y - (axes_[1].Counter() - axes_[1].PhysicalPosition());
    plate_.FixFrame({physicalX, physicalY});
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
    // An invalid axis reads as false, just like an axis set to active-low.
    return ValidAxis(axis) && AxisAt(axis).limitsActiveHigh;
}

bool SimulatedCard::DriveAlarmDisabled(int axis) const
{
    std::lock_guard lock(mutex_);
    return ValidAxis(axis) && AxisAt(axis).driveAlarmDisabled;
}

} // namespace vantor
