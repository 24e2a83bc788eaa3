// The contacts between the machine's signals and the card's inputs: stuck contacts and bounce.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vantor {

// Ports 1 to 32 as bits 0 to 31. A stuck port reads its stuck level whatever the device does.
// A bouncing port, for `durationUs` after each change, alternates between its new and its old
// level every `periodUs`, starting with the new one.
class InputContacts {
public:
    void Stick(int port, std::optional<bool> active);
    void SetBounce(int port, std::int64_t durationUs, std::int64_t periodUs);

    // Notes the changes of the word the devices drive at time nowUs.
    void Track(std::uint32_t deviceWord, std::int64_t nowUs);
    // The word the card reads at nowUs.
    std::uint32_t Read(std::uint32_t deviceWord, std::int64_t nowUs);
    // A contact is still bouncing after a change: its reading changes with time alone.
    bool Bouncing(std::int64_t nowUs) const;

private:
    struct Bounce {
        std::int64_t durationUs = 0;
        std::int64_t periodUs = 0;
        std::int64_t lastEdgeUs = 0;
        bool bouncing = false;
    };

    std::uint32_t ApplyStuck(std::uint32_t word) const;

    std::uint32_t stuckMask_ = 0;
    std::uint32_t stuckLevels_ = 0;
    std::array<Bounce, 32> bounce_{};
    std::uint32_t lastWord_ = 0;
    std::uint32_t bouncingPorts_ = 0;  // ports given a bounce at all
    bool tracked_ = false;
};

} // namespace vantor
