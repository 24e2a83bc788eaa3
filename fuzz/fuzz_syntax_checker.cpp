// Fuzzes the program file splitter and the syntax checker with arbitrary program bytes.
#include "language/program_file.h"
#include "language/program_text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    vantor::CConJud checker;
    checker.SourceLines =
        vantor::SplitProgramLines(std::string_view(reinterpret_cast<const char*>(data), size));
    checker.AbsoluteMode = 1;
    if (checker.CheckProgram() != 0 && (checker.Caption.empty() || checker.Message.empty())) {
        __builtin_trap();  // a refusal always names its error
    }
    return 0;
}
