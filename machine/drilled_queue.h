// The steps completed since the program view last drew them.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>

namespace vantor {

// Entries are indices of steps in the compiled program: the queue refers to steps it does not
// own, and an index cannot dangle the way a pointer would if the program were emptied first.
// The executor and the preview append, the view takes one per tick; every access takes the lock.
class DrilledQueue {
public:
    void Append(std::size_t stepIndex);
    std::optional<std::size_t> TakeOldest();
    void Clear();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::size_t> steps_;
};

} // namespace vantor
