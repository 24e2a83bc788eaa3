// A program's lines as views into its bytes, which are held once.
#include "language/program_lines.h"

#include <algorithm>

namespace vantor {

ProgramLines::ProgramLines(ProgramBytes bytes) : bytes_(std::move(bytes)), starts_(LineStarts(bytes_)) {}

void ProgramLines::clear()
{
    bytes_.clear();
    starts_.clear();
}

LineView ProgramLines::operator[](std::size_t index) const
{
    const std::size_t next = index + 1 < starts_.size() ? starts_[index + 1] : bytes_.size();
    return LineView{static_cast<std::int32_t>(index), LineText(bytes_, starts_[index], next)};
}

LineOffsets LineStarts(std::string_view bytes)
{
    LineOffsets starts;
    starts.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    // One pass over the bytes: lines are short, so a search call per line costs more than it finds.
    if (!bytes.empty())
        starts.push_back(0);
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (bytes[i] == '\n')
            starts.push_back(i + 1);
    }
    return starts;
}

std::string_view LineText(std::string_view bytes, std::size_t start, std::size_t next)
{
    std::size_t end = next;
    if (end > start && bytes[end - 1] == '\n') {
        --end;
        if (end > start && bytes[end - 1] == '\r')
            --end;
    }
    return bytes.substr(start, end - start);
}

} // namespace vantor
