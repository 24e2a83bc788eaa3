// The working state of one line while the syntax checker writes its checked lines.
#include "language/checker_statement_check.h"

#include "language/number_text.h"
#include "platform/text_codec.h"

namespace vantor {

// `words` is held by reference and `line` as a view, so both must outlive this object.
// `remaining_` starts at the full letter count and falls as words are consumed, which is how
// surplus words are found.
StatementCheck::StatementCheck(CConJud& jud, const LineWords& words, std::string_view line,
                               std::int32_t number)
    : jud_(jud), words_(words), line_(line), number_(number),
      out_(static_cast<std::size_t>(words.PercentCount()), '%'), remaining_(words.LetterCount())
{
}

double StatementCheck::Decimal(char letter) const { return Has(letter) ? TextToDouble(Text(letter)) : 0.0; }

std::int32_t StatementCheck::Whole(char letter) const { return Has(letter) ? TextToInt(Text(letter)) : 0; }

void StatementCheck::Begin(std::string_view code)
{
    out_.assign(code);
    --remaining_;
}

void StatementCheck::PutAs(char written, char letter)
{
    // An absent word changes neither the output nor the count, so callers can list optional words
    // without testing each one.
    if (!Has(letter)) {
        return;
    }
    out_ += written;
    out_ += Text(letter);
    --remaining_;
}

// For words whose value was written in another form. Nothing records which letters are spent, so
// consuming one twice would take two off the count and spoil the test in Finish.
void StatementCheck::Consume(char letter)
{
    if (Has(letter)) {
        --remaining_;
    }
}

LineVerdict StatementCheck::Finish()
{
    // G00 X5 Y3 F2 starts at 4; the code, X and Y take it to 1, so the line is refused before
    // anything is written.
    if (remaining_ != 0) {
        return Refuse("4", "代码中有多余标示符");
    }
    EmitOut();
    return LineVerdict::Done;
}

LineVerdict StatementCheck::FinishWrapped()
{
    if (remaining_ != 0) {
        return Refuse("4", "代码中有多余标示符");
    }
    // Opening only after the test keeps a refused line from leaving a lone G91 in the checked
    // lines.
    OpenWrap();
    EmitOut();
    CloseWrap();
    return LineVerdict::Done;
}

void StatementCheck::Emit(std::string_view text) { jud_.AddCheckedLine(text, number_); }

// The output line is finished once written, so it moves into the list instead of being copied.
void StatementCheck::EmitOut() { jud_.CheckedLines.emplace_back(number_, std::move(out_)); }

// Writing G91 does not change the stored mode, so CloseWrap makes the same decision and the pair
// stays matched. The mode must not be changed between the two calls.
void StatementCheck::OpenWrap()
{
    if (AbsoluteMode()) {
        Emit("G91");
    }
}

void StatementCheck::CloseWrap()
{
    if (AbsoluteMode()) {
        Emit("G90");
    }
}

// Replaces any earlier caption and message, and returns Error so that a rule can refuse and leave
// in one statement.
LineVerdict StatementCheck::Refuse(std::string_view errorNumber, std::string_view text)
{
    jud_.Caption.assign("代码错误 #").append(errorNumber);
    std::string& message = jud_.Message;
    message.assign("所在行号");
    AppendInt(message, number_);
    message.append(":\t").append(text).append("\n代码内容  :\t").append(QuoteProgramText(line_));
    return LineVerdict::Error;
}

LineVerdict StatementCheck::RefuseEndPointOffArc()
{
    jud_.Caption.assign("代码错误 #7");
    std::string& message = jud_.Message;
    message.assign("所在行号");
    AppendInt(message, number_);
    message.append(":\t圆弧钻孔代码中终点坐标不在圆弧上  :\t").append(QuoteProgramText(line_));
    return LineVerdict::Error;
}

} // namespace vantor
