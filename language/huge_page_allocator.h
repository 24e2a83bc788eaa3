// The allocator of the load's large buffers: a large buffer on transparent huge pages.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace vantor {

// Faulting fresh memory in 4 KiB at a time costs more than filling it: a large program's lines,
// its statement table and its steps (a million steps fill 48 MB) are most of a load's time in page
// faults on small pages. A buffer of at least kLarge bytes is mapped on its own, rounded up to whole
// 2 MiB pages and aligned to one, with the advice to put it on huge pages (where the system does
// not follow it, small pages serve as before). Mapped on its own, it goes back to the system when
// it is freed, so that loading one program after another does not leave huge pages behind in the
// heap. Smaller buffers stay on small pages, where the rounding would waste most of a page.
template <typename T>
class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U>
    HugePageAllocator(const HugePageAllocator<U>&) noexcept
    {
    }

    // Fails as std::allocator does; a container never asks for more than its max_size().
    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLarge)
            return static_cast<T*>(::operator new(bytes));
        return static_cast<T*>(MapAligned(Rounded(bytes)));
    }

    void deallocate(T* memory, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kLarge)
            ::operator delete(memory);
        else
            ::munmap(memory, Rounded(bytes));
    }

    friend bool operator==(const HugePageAllocator&, const HugePageAllocator&) { return true; }

private:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    static constexpr std::size_t kLarge = std::size_t{1} << 20;

    static std::size_t Rounded(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

    // `size` bytes at a huge-page boundary: a huge page more is mapped and the ends cut off.
    static void* MapAligned(std::size_t size)
    {
        void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        auto* const first = static_cast<char*>(mapped);
        const auto address = reinterpret_cast<std::uintptr_t>(first);
        char* const aligned = first + ((kHugePage - address % kHugePage) % kHugePage);
        if (aligned != first)
            ::munmap(first, static_cast<std::size_t>(aligned - first));
        if (const std::size_t tail = static_cast<std::size_t>(first + size + kHugePage - (aligned + size)); tail > 0)
            ::munmap(aligned + size, tail);
        ::madvise(aligned, size, MADV_HUGEPAGE);
        return aligned;
    }
};

} // namespace vantor
