// The completed-steps queue between the workers and the program view.
#include "machine/drilled_queue.h"

namespace vantor {

// Hands completed step indices from the threads that finish steps to the one that draws them,
// oldest first; each method holds the lock for its whole body, and a take from an empty queue
// returns nullopt at once.
void DrilledQueue::Append(std::size_t stepIndex)
{
    std::lock_guard lock(mutex_);
    steps_.push_back(stepIndex);
}

std::optional<std::size_t> DrilledQueue::TakeOldest()
{
    std::lock_guard lock(mutex_);
    if (steps_.empty())
        return std::nullopt;
    const std::size_t step = steps_.front();
    steps_.pop_front();
    return step;
}

void DrilledQueue::Clear()
{
    std::lock_guard lock(mutex_);
    steps_.clear();
}

bool DrilledQueue::Empty() const
{
    std::lock_guard lock(mutex_);
    return steps_.empty();
}

} // namespace vantor
