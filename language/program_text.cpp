// Program text held as numbered lines, and the checker object that owns a program's lines.
#include "language/program_text.h"

#include "language/checker.h"

namespace vantor {

int CConJud::CheckProgram() { return CheckProgram(SourceLines); }

int CConJud::CheckProgram(std::span<const CStrArray> lines)
{
    CheckedLines.clear();
    // Most lines give one checked line; a few patterns give more and grow the list past this.
    CheckedLines.reserve(lines.size() + lines.size() / 4);
    for (const CStrArray& line : lines) {
        if (CheckSourceLine(*this, line.Text, line.Number) != 0) {
            return 1;
        }
    }
    return 0;
}

int CConJud::CheckLine(std::string_view text, std::int32_t number)
{
    return CheckSourceLine(*this, text, number);
}

void CConJud::AddCheckedLine(std::string_view text, std::int32_t number)
{
    CheckedLines.emplace_back(number, std::string(text));
}

} // namespace vantor
