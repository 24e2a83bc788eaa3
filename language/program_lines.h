// A program's lines as views into its bytes, which are held once.
#pragma once

#include "language/huge_page_allocator.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// A program's bytes, held on huge pages when large.
using ProgramBytes = std::basic_string<char, std::char_traits<char>, HugePageAllocator<char>>;

// Where each line starts in its program's bytes.
using LineOffsets = std::vector<std::size_t, HugePageAllocator<std::size_t>>;

// A numbered line seen where it lies: `Number` is the zero-based index of its source line.
struct LineView {
    std::int32_t Number = 0;
    std::string_view Text;
};

// The lines of program bytes, split as SplitProgramLines splits them: a line ends at LF, a CR
// right before the LF belongs to the line end, a last line without LF is still a line. A large
// program costs its bytes and one offset a line, rather than a string a line.
class ProgramLines {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = LineView;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = LineView;

        Iterator() = default;
        Iterator(const ProgramLines* lines, std::size_t index) : lines_(lines), index_(index) {}
        LineView operator*() const { return (*lines_)[index_]; }
        Iterator& operator++()
        {
            ++index_;
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++index_;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

    private:
        const ProgramLines* lines_ = nullptr;
        std::size_t index_ = 0;
    };

    ProgramLines() = default;
    explicit ProgramLines(ProgramBytes bytes);
    explicit ProgramLines(std::string_view bytes) : ProgramLines(ProgramBytes(bytes)) {}

    std::size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    void clear();
    LineView operator[](std::size_t index) const;
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size()); }

private:
    ProgramBytes bytes_;
    LineOffsets starts_;
};

// Where each line of `bytes` starts.
LineOffsets LineStarts(std::string_view bytes);
// The text of the line that starts at `start`, whose next line (or the end of the bytes) is at `next`.
std::string_view LineText(std::string_view bytes, std::size_t start, std::size_t next);

} // namespace vantor
