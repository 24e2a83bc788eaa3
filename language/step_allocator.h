// The allocator of the step list: a large list on transparent huge pages.
#pragma once

#include <cstddef>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace vantor {

// A million steps fill 48 MB of fresh memory, and faulting it in 4 KiB at a time costs more than
// making the steps: a list of at least kLarge bytes is put on 2 MiB pages where the system offers
// them (an advice; without it the list is allocated as usual). Smaller lists stay on small pages,
// where rounding up to whole huge pages would waste a good part of them.
template <typename T>
class StepAllocator {
public:
    using value_type = T;

    StepAllocator() = default;
    template <typename U>
    StepAllocator(const StepAllocator<U>&) noexcept
    {
    }

    // Fails as std::allocator does; the vector never asks for more than its max_size().
    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLarge)
            return static_cast<T*>(::operator new(bytes));
        // Whole huge pages, aligned to one, so that the advice covers all of the list.
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* memory = ::operator new(rounded, std::align_val_t{kHugePage});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        ::madvise(memory, rounded, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(memory);
    }

    void deallocate(T* memory, std::size_t n) noexcept
    {
        if (n * sizeof(T) < kLarge)
            ::operator delete(memory);
        else
            ::operator delete(memory, std::align_val_t{kHugePage});
    }

    friend bool operator==(const StepAllocator&, const StepAllocator&) { return true; }

private:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    static constexpr std::size_t kLarge = 4 * kHugePage;
};

} // namespace vantor
