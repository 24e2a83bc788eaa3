// The working state of one line while the syntax checker writes its checked lines.
#pragma once

#include "language/program_text.h"
#include "language/checker_word_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vantor {

// How a statement left its line: refused, finished, or to be examined as a plain line too
// (the S, O, '%' and T words that some statements leave for later).
enum class LineVerdict { Error, Done, ThenPlainLine };

class StatementCheck {
public:
    StatementCheck(CConJud& jud, const LineWords& words, std::string_view line, std::int32_t number);

    bool Has(char letter) const { return words_.Has(letter); }
    std::string_view Text(char letter) const { return words_.Text(letter); }
    // The value converted as atof / atoi would; 0 for an absent word.
    double Decimal(char letter) const;
    std::int32_t Whole(char letter) const;
    int LetterCount() const { return words_.LetterCount(); }
    bool AbsoluteMode() const { return jud_.AbsoluteMode == 1; }
    void SetAbsoluteMode(bool absolute) { jud_.AbsoluteMode = absolute ? 1 : 0; }

    // The output line starts as the line's '%' characters; Begin overwrites it with a statement
    // code and consumes the code word.
    const std::string& Out() const { return out_; }
    std::string& MutableOut() { return out_; }
    void Begin(std::string_view code);
    // Appends the letter and its value text as written, if given, and consumes the word.
    void Put(char letter) { PutAs(letter, letter); }
    void PutAs(char written, char letter);
    void Consume(char letter);

    // The remaining-count test, then the output line as one checked line (wrapped: between
    // "G91" and "G90" while absolute coordinates are in force).
    LineVerdict Finish();
    LineVerdict FinishWrapped();

    void Emit(std::string_view text);
    // Writes the output line as a checked line; the output line is spent afterwards.
    void EmitOut();
    void OpenWrap();
    void CloseWrap();
    std::int32_t Number() const { return number_; }
    // The checked lines, for generators that append many lines at once.
    LineList& MutableLines() { return jud_.CheckedLines; }

    // Sets Caption "代码错误 #<errorNumber>" and the message naming this line.
    LineVerdict Refuse(std::string_view errorNumber, std::string_view text);
    // The one message without the "代码内容" label: the arc end point is off the arc.
    LineVerdict RefuseEndPointOffArc();

private:
    CConJud& jud_;
    const LineWords& words_;
    std::string_view line_;
    std::int32_t number_;
    std::string out_;
    int remaining_;
};

} // namespace vantor
