// Program text held as numbered lines, and the checker object that owns a program's lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vantor {

// A numbered line: `Number` is the zero-based index of the source line it came from.
struct CStrArray {
    CStrArray(std::int32_t number, std::string text) : Number(number), Text(std::move(text)) {}

    std::int32_t Number = 0;
    std::string Text;
};

using LineList = std::vector<CStrArray>;

// The program checker: the loaded program's lines and the result of its syntax check.
class CConJud {
public:
    LineList SourceLines;
    LineList CheckedLines;
    std::string Message;  // last syntax error's text
    std::string Caption;  // "代码错误 #" + error number
    std::int32_t AbsoluteMode = 1;

    // 0 when every line passes, 1 at the first failing line (Message and Caption set).
    int CheckProgram();
    // 0: passed, zero or more checked lines appended; 1: error.
    int CheckLine(const std::string& text, std::int32_t number);
    void AddCheckedLine(const std::string& text, std::int32_t number);
};

} // namespace vantor
