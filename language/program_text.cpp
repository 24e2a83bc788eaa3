// Program text held as numbered lines, and the checker object that owns a program's lines.
#include "language/program_text.h"

namespace vantor {

void CConJud::AddCheckedLine(const std::string& text, std::int32_t number)
{
    CheckedLines.emplace_back(number, text);
}

} // namespace vantor
