// The program's side of the card's pins.
#include "hal/hal_pins.h"

#include "hal/card_protocol.h"

#include <hal.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace vantor::hal {
namespace {

// One pin of ours: its name (the same as the card pin it links to), type, and the slot that
// receives the pointer to its value. Our command pins drive the card; the card's outputs drive ours.
struct PinLayout {
    const char* name;
    hal_type_t type;
    hal_pin_dir_t dir;
    void** slot;
};

template <typename T>
void** Slot(T*& member)
{
    return reinterpret_cast<void**>(const_cast<std::remove_volatile_t<T>**>(&member));
}

std::array<PinLayout, 22> Layouts(PinValues& v)
{
    return {{
        {"cmd-op", HAL_S32, HAL_OUT, Slot(v.cmdOp)},
        {"cmd-axis", HAL_S32, HAL_OUT, Slot(v.cmdAxis)},
        {"cmd-axis2", HAL_S32, HAL_OUT, Slot(v.cmdAxis2)},
        {"cmd-target", HAL_S32, HAL_OUT, Slot(v.cmdTarget)},
        {"cmd-target2", HAL_S32, HAL_OUT, Slot(v.cmdTarget2)},
        {"cmd-arg", HAL_S32, HAL_OUT, Slot(v.cmdArg)},
        {"cmd-arg2", HAL_S32, HAL_OUT, Slot(v.cmdArg2)},
        {"cmd-speed", HAL_FLOAT, HAL_OUT, Slot(v.cmdSpeed)},
        {"cmd-accel", HAL_FLOAT, HAL_OUT, Slot(v.cmdAccel)},
        {"cmd-start-speed", HAL_FLOAT, HAL_OUT, Slot(v.cmdStartSpeed)},
        {"cmd-word", HAL_U32, HAL_OUT, Slot(v.cmdWord)},
        {"cmd-mask", HAL_U32, HAL_OUT, Slot(v.cmdMask)},
        // The sequence number last: linking it can start a command, which must find the rest.
        {"cmd-seq", HAL_U32, HAL_OUT, Slot(v.cmdSeq)},
        {"cmd-ack", HAL_U32, HAL_IN, Slot(v.cmdAck)},
        {"heartbeat", HAL_U32, HAL_OUT, Slot(v.heartbeat)},
        {"input-word", HAL_U32, HAL_IN, Slot(v.inputWord)},
        {"counter-0", HAL_S32, HAL_IN, Slot(v.counter[0])},
        {"counter-1", HAL_S32, HAL_IN, Slot(v.counter[1])},
        {"latch-0", HAL_S32, HAL_IN, Slot(v.latch[0])},
        {"latch-1", HAL_S32, HAL_IN, Slot(v.latch[1])},
        {"status-0", HAL_U32, HAL_IN, Slot(v.status[0])},
        {"status-1", HAL_U32, HAL_IN, Slot(v.status[1])},
    }};
}

// Deletes a signal that may not exist, without HAL's complaint when it does not.
void DeleteQuietly(const std::string& signal)
{
    const int level = rtapi_get_msg_level();
    rtapi_set_msg_level(RTAPI_MSG_NONE);
    hal_signal_delete(signal.c_str());
    rtapi_set_msg_level(level);
}

std::string Failed(const std::string& what, int code)
{
    return what + " (" + std::strerror(code < 0 ? -code : code) + ")";
}

} // namespace

PinLink::~PinLink() { Close(); }

bool PinLink::Open(const std::string& name, std::string* why)
{
    Close();
    name_ = name;
    componentId_ = hal_init(name.c_str());
    if (componentId_ < 0) {
        *why = Failed("HAL is not running", componentId_);
        return false;
    }
    if (!MakePins(why) || !LinkAll(why)) {
        DeleteSignals();
        Close();
        return false;
    }
    hal_ready(componentId_);
    return true;
}

bool PinLink::MakePins(std::string* why)
{
    auto* values = static_cast<PinValues*>(hal_malloc(static_cast<long>(sizeof(PinValues))));
    if (values == nullptr) {
        *why = "HAL has no memory left";
        return false;
    }
    for (const PinLayout& layout : Layouts(*values)) {
        const std::string pin = name_ + "." + layout.name;
        if (const int rc = hal_pin_new(pin.c_str(), layout.type, layout.dir, layout.slot, componentId_); rc != 0) {
            *why = Failed("cannot make pin " + pin, rc);
            return false;
        }
    }
    values_ = values;
    return true;
}

// A signal left by an earlier run of the program is replaced: its old value must not reach the
// card as a command.
bool PinLink::LinkAll(std::string* why)
{
    for (const PinLayout& layout : Layouts(*values_)) {
        const std::string signal = name_ + "-" + layout.name;
        const std::string ours = name_ + "." + layout.name;
        const std::string card = std::string(kCardComponent) + "." + layout.name;
        DeleteQuietly(signal);
        if (const int rc = hal_signal_new(signal.c_str(), layout.type); rc != 0) {
            *why = Failed("cannot make signal " + signal, rc);
            return false;
        }
        if (hal_link(ours.c_str(), signal.c_str()) != 0 || hal_link(card.c_str(), signal.c_str()) != 0) {
            *why = "the card component " + std::string(kCardComponent) + " is not loaded (no pin " + card + ")";
            return false;
        }
    }
    return true;
}

void PinLink::DeleteSignals()
{
    PinValues unused{};
    for (const PinLayout& layout : Layouts(unused))
        DeleteQuietly(name_ + "-" + layout.name);
}

void PinLink::Close()
{
    if (componentId_ >= 0)
        hal_exit(componentId_);
    componentId_ = -1;
    values_ = nullptr;
}

} // namespace vantor::hal
