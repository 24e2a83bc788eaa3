// Stuck and bouncing input contacts.
#include "sim/input_contacts.h"

namespace vantor {
namespace {

// Turns the word the devices drive into the word the card reads, with forced levels and bounce
// applied per port. Read passes the word through Track, which forces the stuck bits, compares the
// result with the previous word and stamps the bouncing ports that changed. Read then flips the
// ports whose bounce is in an odd period. Both calls share the last word and the stamps, so they
// need times from one clock.
std::uint32_t PortBit(int port)
{
    return port >= 1 && port <= 32 ? 1u << (port - 1) : 0u;
}

} // namespace

void InputContacts::Stick(int port, std::optional<bool> active)
{
    const std::uint32_t bit = PortBit(port);
    stuckMask_ = active ? stuckMask_ | bit : stuckMask_ & ~bit;
    // An empty value clears the level along with the mask, so no level bit stands outside the mask
    // and ApplyStuck can simply OR the levels in.
    stuckLevels_ = active && *active ? stuckLevels_ | bit : stuckLevels_ & ~bit;
}

void InputContacts::SetBounce(int port, std::int64_t durationUs, std::int64_t periodUs)
{
    if (PortBit(port) == 0) {
        return;
    }
    Bounce& bounce = bounce_[static_cast<std::size_t>(port - 1)];
    bounce.durationUs = durationUs;
    // Read divides by the period, so it must be at least 1.
    bounce.periodUs = periodUs > 0 ? periodUs : 1;
    bounce.bouncing = false;
    const std::uint32_t bit = PortBit(port);
    bouncingPorts_ = durationUs > 0 ? bouncingPorts_ | bit : bouncingPorts_ & ~bit;
}

bool InputContacts::Bouncing(std::int64_t nowUs) const
{
    if (bouncingPorts_ == 0)
        return false;
    for (const Bounce& bounce : bounce_)
        if (bounce.bouncing && nowUs - bounce.lastEdgeUs < bounce.durationUs)
            return true;
    return false;
}

std::uint32_t InputContacts::ApplyStuck(std::uint32_t word) const
{
    return (word & ~stuckMask_) | stuckLevels_;
}

void InputContacts::Track(std::uint32_t deviceWord, std::int64_t nowUs)
{
    const std::uint32_t word = ApplyStuck(deviceWord);
    // The first word has nothing to be compared with and starts no bounce.
    const std::uint32_t changed = tracked_ ? word ^ lastWord_ : 0;
    tracked_ = true;
    lastWord_ = word;
    if ((changed & bouncingPorts_) == 0)
        return;
    for (std::size_t i = 0; i < bounce_.size(); ++i) {
        if ((changed >> i) & 1u && bounce_[i].durationUs > 0) {
            bounce_[i].lastEdgeUs = nowUs;
            bounce_[i].bouncing = true;
        }
    }
}

std::uint32_t InputContacts::Read(std::uint32_t deviceWord, std::int64_t nowUs)
{
    Track(deviceWord, nowUs);
    std::uint32_t word = lastWord_;
    if (bouncingPorts_ == 0)
        return word;
    for (std::size_t i = 0; i < bounce_.size(); ++i) {
        const Bounce& bounce = bounce_[i];
        const std::int64_t since = nowUs - bounce.lastEdgeUs;
        if (!bounce.bouncing || since >= bounce.durationUs) {
            continue;
        }
        // With a period of 200 us, 300 us after the edge gives 300 / 200 = 1, odd, the old level;
        // 450 us gives 2, the new level.
        if ((since / bounce.periodUs) % 2 == 1) {
            word ^= 1u << i;  // the contact is open again for a moment: the old level shows
        }
    }
    return word;
}

} // namespace vantor
