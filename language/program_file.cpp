// Reads a part-program file into the numbered source lines of the checker.
#include "language/program_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vantor {

LineList SplitProgramLines(std::string_view bytes)
{
    LineList lines;
    lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
    std::int32_t number = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const void* found = std::memchr(bytes.data() + start, '\n', bytes.size() - start);
        const std::size_t end =
            found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data()) : bytes.size();
        std::size_t textEnd = end;
        if (found && textEnd > start && bytes[textEnd - 1] == '\r') {
            --textEnd;
        }
        lines.emplace_back(number++, std::string(bytes.substr(start, textEnd - start)));
        start = end + 1;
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
