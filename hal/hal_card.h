// The card on a real machine: LinuxCNC's HAL, through the realtime component vantor_card.
#pragma once

#include "hal/card_protocol.h"
#include "hal/hal_pins.h"
#include "machine/card.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace vantor {

// Every motion or setting call writes the command pins, then a new sequence number, and waits
// until the component acknowledges it; the component publishes the acknowledgement after the
// status, so a move started is a move seen. Reads take the pins as they stand. A heartbeat thread
// keeps the component's watchdog fed while this object lives; when the program dies or hangs,
// the component stops the axes and switches the outputs off by itself.
//
// Before Init succeeds reads give 0 and commands go nowhere. A command not acknowledged within
// answerTimeout is reported through Fault() and the call returns; the card stays in use.
class HalCard : public Card {
public:
    struct Options {
        std::string componentName = "vantor";
        // A realtime servo thread answers within a period; a starved one on a loaded computer
        // (HAL without a realtime kernel) may take far longer.
        std::chrono::milliseconds answerTimeout{2000};
        std::chrono::milliseconds heartbeatPeriod{50};
    };

    HalCard();
    explicit HalCard(Options options);
    ~HalCard() override;
    HalCard(const HalCard&) = delete;
    HalCard& operator=(const HalCard&) = delete;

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
    void LineMove(int axis1, std::int32_t target1, int axis2, std::int32_t target2, double startSpeed,
                  double speed, double acceleration) override;
    void ChangeSpeed(int axis, double speed, double acceleration) override;
    void DecelStop(int axis) override;
    void SuddenStop(int axis) override;

    // Why the last Init failed, or the last command that went unanswered; empty while all is well.
    std::string Fault() const;

private:
    struct Command {
        hal::Op op = hal::Op::Nop;
        std::int32_t axis = 0, axis2 = 0, target = 0, target2 = 0, arg = 0, arg2 = 0;
        double speed = 0, accel = 0, startSpeed = 0;
        std::uint32_t word = 0, mask = 0;
    };

    bool Send(const Command& command);
    bool WaitAck(std::uint32_t seq);
    bool Ready() const { return ready_.load(std::memory_order_acquire); }
    static bool ValidAxis(int axis) { return axis == 1 || axis == 2; }
    void Beat();
    void StopHeartbeat();

    Options options_;
    mutable std::mutex mutex_;  // one command at a time; guards fault_ and link_'s opening
    hal::PinLink link_;
    std::atomic<bool> ready_{false};
    std::uint32_t seq_ = 0;
    std::string fault_;
    std::atomic<bool> beating_{false};
    std::thread heartbeat_;
};

} // namespace vantor
