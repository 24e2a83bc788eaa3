// What every vantor-cli command does with its arguments before it looks at them: help, options it
// does not know, options without their value, `--`, and operands missing or left over.
#pragma once

#include "cli/commands.h"

#include <string>
#include <string_view>
#include <vector>

namespace vantor::cli {

// The options a command takes and how many operands (its files) it wants.
struct CommandSyntax {
    std::vector<std::string_view> flags;        // options standing alone
    std::vector<std::string_view> valued;       // options followed by a value
    std::size_t operands = 1;
    std::string_view operandName = "FILE";      // for "missing FILE"
};

struct CheckedArgs {
    enum class Verdict { Proceed, Help, Wrong };
    Verdict verdict = Verdict::Proceed;
    std::string error;                  // names the argument, when Wrong
    std::vector<std::string> args;      // the arguments as the command reads them
};

// Checks the arguments against the command's syntax. `--help` or `-h` before `--` asks for help.
// After `--` every argument is an operand; one that begins with '-' is passed on as "./NAME", which
// names the same file but can no longer be taken for an option.
CheckedArgs CheckArgs(Args args, const CommandSyntax& syntax);

// Arguments for a command that takes Args.
class ArgVector {
public:
    explicit ArgVector(const std::vector<std::string>& args);
    Args View() const { return {pointers_.data(), pointers_.size()}; }

private:
    std::vector<std::string> storage_;
    std::vector<char*> pointers_;
};

} // namespace vantor::cli
