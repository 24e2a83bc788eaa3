// The syntax checker: reads a line's words, chooses its statement and lets the statement's rules
// write the checked lines.
#include "language/checker.h"

#include "language/number_text.h"
#include "language/checker_statement_rules.h"
#include "language/checker_word_reader.h"
#include "platform/text_codec.h"

#include <string>

namespace vantor {
namespace {

// Checks one source line by splitting it into words, then letting its G code, or failing that its
// M code, select a rule. The rules get a shared StatementCheck, through which refusals and checked
// lines are issued. Their verdict tells whether the line is finished, refused, or still needs the
// plain-line rule. Absolute or relative mode is set through the same object.
LineVerdict RefuseWords(StatementCheck& check, WordReadResult result)
{
    switch (result.error) {
    case WordError::MissingValue:
        return check.Refuse("1", "标示符'" + QuoteProgramText(std::string(1, result.culprit)) + "'后面无数字");
    case WordError::UnknownLetter:
        return check.Refuse("2", "代码中有不识别标示符'" + QuoteProgramText(std::string(1, result.culprit)) + "'");
    case WordError::RepeatedLetter:
        return check.Refuse("3", "代码中有标示符重复");
    case WordError::None:
        break;
    }
    return LineVerdict::Done;
}

// Quotes the code as the line gave it, letter first: a G word with text 13 is reported as G13.
LineVerdict RefuseUnknownCode(StatementCheck& check, char letter)
{
    std::string text("代码中");
    text.append(1, letter).append(check.Text(letter)).append("为不明确意义的代码");
    return check.Refuse("12", text);
}

LineVerdict CheckGStatement(StatementCheck& check, std::int32_t code)
{
    switch (code) {
    case 0: return CheckRapidMove(check);
    case 1: return CheckDrillLine(check);
    case 2: return CheckDrillArc(check, true);
    case 3: return CheckDrillArc(check, false);
    case 4: return CheckPause(check);
    case 5: return CheckReposition(check);
    case 6: return CheckOutputSwitch(check, "G6");
    case 7: return CheckOutputSwitch(check, "G7");
    case 8: return CheckInputWait(check, "G8");
    case 9: return CheckInputWait(check, "G9");
    case 10: return CheckHoleRow(check, false);
    case 11: return CheckHoleRow(check, true);
    case 12: return CheckSquareHole(check);
    case 25:
        // G25 ignores its other words; only S, O, T and '%' are looked at, as on a line of their own.
        check.Emit("G25");
        return LineVerdict::ThenPlainLine;
    case 60: case 61: case 62: case 63: case 64: case 65: return CheckMatrix(check, code);
    case 66: return CheckHoleCircles(check, true);
    case 67: return CheckHoleCircles(check, false);
    case 68: return CheckHoleArcs(check, true);
    case 69: return CheckHoleArcs(check, false);
    case 78: return CheckAlone(check, "G78");
    case 79: return CheckLoopEnd(check);
    case 90:
    case 91: {
        // The mode changes only after the line has passed, so a refused G90 or G91 leaves the
        // previous mode in force for the lines that follow.
        const LineVerdict verdict = CheckAlone(check, code == 90 ? "G90" : "G91");
        if (verdict != LineVerdict::Error) {
            check.SetAbsoluteMode(code == 90);
        }
        return verdict;
    }
    case 92: return CheckSetCoordinates(check);
    default: return RefuseUnknownCode(check, 'G');
    }
}

// Codes 12 and 60 to 69 call the same rules with the same arguments as their G counterparts, so a
// change to one of those rules affects both spellings.
LineVerdict CheckMStatement(StatementCheck& check, std::int32_t code)
{
    switch (code) {
    case 0: return CheckAlone(check, "M00");
    case 2:
    case 30: return CheckProgramEnd(check);
    case 10: return CheckAlone(check, "M10");
    case 11: return CheckAlone(check, "M11");
    case 12: return CheckSquareHole(check);
    case 20: return CheckAlone(check, "M20");
    case 21: return CheckAlone(check, "M21");
    case 60: case 61: case 62: case 63: case 64: case 65: return CheckMatrix(check, code);
    case 66: return CheckHoleCircles(check, true);
    case 67: return CheckHoleCircles(check, false);
    case 68: return CheckHoleArcs(check, true);
    case 69: return CheckHoleArcs(check, false);
    case 80: return CheckMarkAlone(check);
    case 98: return CheckCall(check);
    case 99: return CheckAlone(check, "M99");
    default: return RefuseUnknownCode(check, 'M');
    }
}

// An empty text means the line has no such word. G is tested first, so on a line with both G and M
// the G code picks the rule and the M code is not dispatched here. A line with neither is left to
// the plain-line rule.
LineVerdict CheckStatement(StatementCheck& check)
{
    if (!check.Text('G').empty()) {
        return CheckGStatement(check, TextToInt(check.Text('G')));
    }
    if (!check.Text('M').empty()) {
        return CheckMStatement(check, TextToInt(check.Text('M')));
    }
    return LineVerdict::ThenPlainLine;
}

} // namespace

// Returns 1 for a refused line and 0 for an accepted one.
int CheckSourceLine(CConJud& jud, std::string_view text, std::int32_t number)
{
    LineWords words;
    const WordReadResult read = words.Read(text);
    // Built before the read result is tested, because a word error is also refused through this
    // object.
    StatementCheck check(jud, words, text, number);
    if (read.error != WordError::None) {
        // The returned verdict can be dropped: unreadable words refuse the line whatever it says,
        // and no statement rule may run on a partly read line.
        RefuseWords(check, read);
        return 1;
    }
    LineVerdict verdict = CheckStatement(check);
    // Reached by lines without a G or M word, by G25, and by any rule that hands the line on. The
    // second verdict replaces the first, so an error in the plain part still refuses the line.
    if (verdict == LineVerdict::ThenPlainLine) {
        verdict = CheckPlainLine(check);
    }
    return verdict == LineVerdict::Error ? 1 : 0;
}

} // namespace vantor
