// The statement parser's pass over checked lines, one line at a time, into the statement table.
#include "language/checked_line_parser.h"

#include "language/load_pipeline_texts.h"

namespace vantor {

// Turns each checked line into a table entry, or ends the pass with a verdict and a stored
// message. That message doubles as the end marker, so both failure paths must set it. Tell shows
// it later and changes nothing.
bool CheckedLineParser::Parse(const CStrArray& line)
{
    if (Ended()) {
        return false;
    }
    const std::size_t j = index_++;
    CCovert::NormaliseLine(line.Text, normal_);
    std::string verdict = CCovert::ParseStatement(normal_, statement_, upper_);
    if (verdict == "SPACELINE") {
        return true;
    }
    if (verdict != "OK") {
        box_ = verdict + "\n所在行号: 第" + std::to_string(j + 1) + "行!" + kEditAdvice;
        // The message above is built first because this move empties the verdict text.
        result_.rejection = ParseRejection{j, std::move(verdict)};
        result_.verdict = FrontEndVerdict::ParseRejected;
        return false;
    }
    if (!result_.statements.Append(statement_, line.Number)) {
        box_ = "程序语句超过100000条!";
        result_.verdict = FrontEndVerdict::TooManyStatements;
        return false;
    }
    return true;
}

void CheckedLineParser::Tell(Prompter& prompter) const
{
    if (box_) {
        prompter.Show(*box_, kDefaultCaption, MessageIcon::Error);
    }
}

} // namespace vantor
