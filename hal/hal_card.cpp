// The card on LinuxCNC's HAL.
#include "hal/hal_card.h"

#include <atomic>

namespace vantor {
namespace {

constexpr std::uint32_t kCardPorts = 0xFFFF;  // 16 general inputs and 16 outputs
constexpr auto kAckPoll = std::chrono::microseconds(50);

} // namespace

HalCard::HalCard() : HalCard(Options{}) {}

HalCard::HalCard(Options options) : options_(std::move(options)) {}

HalCard::~HalCard()
{
    StopHeartbeat();
    std::lock_guard lock(mutex_);
    ready_.store(false);
}

// The first command is a no-op: its acknowledgement proves the component's thread is running.
int HalCard::Init(int* info)
{
    std::lock_guard lock(mutex_);
    if (!Ready()) {
        fault_.clear();
        if (!link_.Open(options_.componentName, &fault_))
            return 0;
        seq_ = *link_.Values().cmdAck;
        ready_.store(true, std::memory_order_release);
        if (!Send(Command{})) {
            ready_.store(false, std::memory_order_release);
            fault_ = "the card component does not answer: is its thread started?";
            return 0;
        }
        beating_.store(true);
        heartbeat_ = std::thread([this] { Beat(); });
    }
    if (info != nullptr)
        *info = 1;  // a real machine: the homing waits sleep between their reads
    return 1;
}

std::string HalCard::Fault() const
{
    std::lock_guard lock(mutex_);
    return fault_;
}

void HalCard::Beat()
{
    volatile std::uint32_t* beat = link_.Values().heartbeat;
    while (beating_.load()) {
        *beat = *beat + 1;
        std::this_thread::sleep_for(options_.heartbeatPeriod);
    }
}

void HalCard::StopHeartbeat()
{
    beating_.store(false);
    if (heartbeat_.joinable())
        heartbeat_.join();
}

// Arguments first, the sequence number last; the fence keeps that order for the other side.
bool HalCard::Send(const Command& command)
{
    if (!Ready())
        return false;
    hal::PinValues& pins = link_.Values();
    *pins.cmdOp = static_cast<std::int32_t>(command.op);
    *pins.cmdAxis = command.axis;
    *pins.cmdAxis2 = command.axis2;
    *pins.cmdTarget = command.target;
    *pins.cmdTarget2 = command.target2;
    *pins.cmdArg = command.arg;
    *pins.cmdArg2 = command.arg2;
    *pins.cmdSpeed = command.speed;
    *pins.cmdAccel = command.accel;
    *pins.cmdStartSpeed = command.startSpeed;
    *pins.cmdWord = command.word;
    *pins.cmdMask = command.mask;
    std::atomic_thread_fence(std::memory_order_release);
    *pins.cmdSeq = ++seq_;
    return WaitAck(seq_);
}

// An answer that does not come in time is a fault the caller is told of; the card stays in use,
// for a servo thread starved for a moment answers again (a command it never saw is overtaken
// by the next one). When HAL is gone for good the component's watchdog has stopped the machine.
bool HalCard::WaitAck(std::uint32_t seq)
{
    const auto deadline = std::chrono::steady_clock::now() + options_.answerTimeout;
    while (*link_.Values().cmdAck != seq) {
        if (std::chrono::steady_clock::now() > deadline) {
            fault_ = "the card component did not answer in time";
            return false;
        }
        std::this_thread::sleep_for(kAckPoll);
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    return true;
}

void HalCard::SetOutmode(int axis, int mode)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::SetOutmode, .axis = axis, .arg = mode});
}

void HalCard::SetAxisMode(int axis, int limitsActiveHigh, int driveAlarmDisabled)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::SetAxisMode, .axis = axis, .arg = limitsActiveHigh, .arg2 = driveAlarmDisabled});
}

void HalCard::SetOutput(std::uint32_t word, std::uint32_t levelMask)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::SetOutput, .word = word & kCardPorts, .mask = levelMask & kCardPorts});
}

// A level mask bit set makes its input active at the high level (the default mask has every bit
// set); a clear bit, at the low level.
std::uint32_t HalCard::GetInput(std::uint32_t levelMask)
{
    if (!Ready())
        return 0;
    return ~(*link_.Values().inputWord ^ levelMask) & kCardPorts;
}

std::uint32_t HalCard::GetAxisStatus(int axis)
{
    if (!Ready() || !ValidAxis(axis))
        return 0;
    return *link_.Values().status[axis - 1];
}

std::int32_t HalCard::GetPos(int axis)
{
    if (!Ready() || !ValidAxis(axis))
        return 0;
    return *link_.Values().counter[axis - 1];
}

std::int32_t HalCard::GetHPos(int axis)
{
    if (!Ready() || !ValidAxis(axis))
        return 0;
    return *link_.Values().latch[axis - 1];
}

void HalCard::SetPos(int axis, std::int32_t position)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::SetPos, .axis = axis, .target = position});
}

void HalCard::TMove(int axis, double speed, double acceleration, std::int32_t target)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::TMove, .axis = axis, .target = target, .speed = speed, .accel = acceleration});
}

void HalCard::VMove(int axis, double speed, double acceleration, int direction)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::VMove, .axis = axis, .arg = direction, .speed = speed, .accel = acceleration});
}

void HalCard::HMove(int axis, double speed, double acceleration)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::HMove, .axis = axis, .speed = speed, .accel = acceleration});
}

void HalCard::LineMove(int axis1, std::int32_t target1, int axis2, std::int32_t target2, double startSpeed,
                       double speed, double acceleration)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::LineMove, .axis = axis1, .axis2 = axis2, .target = target1, .target2 = target2,
          .speed = speed, .accel = acceleration, .startSpeed = startSpeed});
}

void HalCard::ChangeSpeed(int axis, double speed, double acceleration)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::ChangeSpeed, .axis = axis, .speed = speed, .accel = acceleration});
}

void HalCard::DecelStop(int axis)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::DecelStop, .axis = axis});
}

void HalCard::SuddenStop(int axis)
{
    std::lock_guard lock(mutex_);
    Send({.op = hal::Op::SuddenStop, .axis = axis});
}

} // namespace vantor
