// What every vantor-cli command does with its arguments before it looks at them.
#include "cli/command_line.h"

#include <algorithm>

namespace vantor::cli {
namespace {

// Walks an argument list once, left to right, against a command's syntax and ends with a verdict:
// proceed with a rewritten list, help, or wrong with an error text. The first help request or
// error met ends the walk, so whatever follows it goes unread. ArgVector turns such strings back
// into the char* span that commands take.
bool Contains(const std::vector<std::string_view>& names, std::string_view arg)
{
    return std::find(names.begin(), names.end(), arg) != names.end();
}

bool LooksLikeOption(std::string_view arg)
{
    // A lone "-" is too short to be an option and counts as an operand.
    return arg.size() > 1 && arg[0] == '-';
}

CheckedArgs Wrong(std::string error)
{
    CheckedArgs checked;
    checked.verdict = CheckedArgs::Verdict::Wrong;
    checked.error = std::move(error);
    return checked;
}

} // namespace

CheckedArgs CheckArgs(Args args, const CommandSyntax& syntax)
{
    CheckedArgs checked;
    std::size_t operands = 0;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (!optionsEnded && arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && (arg == "--help" || arg == "-h")) {
            checked.verdict = CheckedArgs::Verdict::Help;
            return checked;
        }
        if (!optionsEnded && LooksLikeOption(arg)) {
            if (Contains(syntax.flags, arg)) {
                checked.args.emplace_back(arg);
                continue;
            }
            if (!Contains(syntax.valued, arg))
                return Wrong("unknown option '" + std::string(arg) + "'");
            if (i + 1 == args.size())
                return Wrong("option '" + std::string(arg) + "' needs a value");
            checked.args.emplace_back(arg);
            // The value is taken unseen, even when it is "--" or "--help", and the index skips it.
            checked.args.emplace_back(args[++i]);
            continue;
        }
        if (++operands > syntax.operands)
            return Wrong("unexpected argument '" + std::string(arg) + "'");
        checked.args.push_back(LooksLikeOption(arg) || arg.starts_with("--") ? "./" + std::string(arg)
                                                                              : std::string(arg));
    }
    // Tested only after the walk, so "--help" without a file still gets help.
    if (operands < syntax.operands)
        return Wrong("missing " + std::string(syntax.operandName));
    return checked;
}

ArgVector::ArgVector(const std::vector<std::string>& args) : storage_(args)
{
    // Iterates by reference: the pointers must aim into storage_, and a View() lasts only as long
    // as that storage.
    for (std::string& arg : storage_)
        pointers_.push_back(arg.data());
}

} // namespace vantor::cli
