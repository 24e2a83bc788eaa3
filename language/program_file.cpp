// Reads a part-program file into the numbered source lines of the checker.
#include "language/program_file.h"

#include "language/program_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vantor {

LineList SplitProgramLines(std::string_view bytes)
{
    const LineOffsets starts = LineStarts(bytes);
    LineList lines;
    lines.reserve(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t next = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
        lines.emplace_back(static_cast<std::int32_t>(i), std::string(LineText(bytes, starts[i], next)));
    }
    return lines;
}

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes)
{
    bytes.clear();
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        bytes.append(chunk, got);
    }
    // A directory opens on Linux but fails to read; that is an unreadable file too.
    if (std::ferror(file.get())) {
        bytes.clear();
        return false;
    }
    return true;
}

bool ReadProgramFile(const std::string& path, LineList& lines)
{
    lines.clear();
    std::string bytes;
    if (!ReadFileBytes(path, bytes)) {
        return false;
    }
    lines = SplitProgramLines(bytes);
    return true;
}

} // namespace vantor
