// The program's side of the card's pins: a userspace HAL component whose pins are linked, one
// signal each, to the pins of the realtime component vantor_card.
#pragma once

#include <cstdint>
#include <string>

namespace vantor::hal {

// Pointers into HAL's shared memory; each points at the value of one linked pin. Commands are
// written through the cmd* pins, everything else is read.
struct PinValues {
    volatile std::uint32_t* cmdSeq;
    volatile std::int32_t* cmdOp;
    volatile std::int32_t* cmdAxis;
    volatile std::int32_t* cmdAxis2;
    volatile std::int32_t* cmdTarget;
    volatile std::int32_t* cmdTarget2;
    volatile std::int32_t* cmdArg;
    volatile std::int32_t* cmdArg2;
    volatile double* cmdSpeed;
    volatile double* cmdAccel;
    volatile double* cmdStartSpeed;
    volatile std::uint32_t* cmdWord;
    volatile std::uint32_t* cmdMask;
    volatile std::uint32_t* cmdAck;
    volatile std::uint32_t* heartbeat;
    volatile std::uint32_t* inputWord;
    volatile std::int32_t* counter[2];
    volatile std::int32_t* latch[2];
    volatile std::uint32_t* status[2];
};

// Joins the running HAL as component `name` and links its pins to the card component's. Owns the
// HAL component: the destructor leaves HAL, which stops the heartbeat the card watches.
class PinLink {
public:
    PinLink() = default;
    ~PinLink();
    PinLink(const PinLink&) = delete;
    PinLink& operator=(const PinLink&) = delete;

    // False (with `why` filled) when no HAL is running, or it has no card component.
    bool Open(const std::string& name, std::string* why);
    bool IsOpen() const { return values_ != nullptr; }
    PinValues& Values() { return *values_; }

private:
    bool MakePins(std::string* why);
    bool LinkAll(std::string* why);
    void DeleteSignals();
    void Close();

    int componentId_ = -1;
    std::string name_;
    PinValues* values_ = nullptr;
};

} // namespace vantor::hal
