// Program text held as numbered lines, and the checker object that owns a program's lines.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
// `Message` and `Caption` are UTF-8; a message quotes the offending line as its bytes were read.
class CConJud {
public:
    LineList SourceLines;
    LineList CheckedLines;
    std::string Message;  // last syntax error's text; kept when a later check passes
    std::string Caption;  // "代码错误 #" + error number
    std::int32_t AbsoluteMode = 1;  // 1 under G90, 0 under G91; the caller sets 1 before a check

    // Clears CheckedLines and checks every source line in order.
    // 0 when every line passes, 1 at the first failing line (Message and Caption set).
    int CheckProgram();
    // The same check of lines held elsewhere (the document's file lines), without copying them.
    int CheckProgram(std::span<const CStrArray> lines);
    // 0: passed, zero or more checked lines appended; 1: error, Message and Caption set.
    int CheckLine(std::string_view text, std::int32_t number);
    void AddCheckedLine(std::string_view text, std::int32_t number);
};

} // namespace vantor
