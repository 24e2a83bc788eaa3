// Rules of the words that stand without G and M: the step S, the subprogram start O, the
// start-point statement '%' and the tool change T.
#include "language/number_text.h"
#include "language/checker_statement_rules.h"

#include <string>

namespace vantor {
namespace {

LineVerdict CheckRoundTool(StatementCheck& check)
{
    // The two letters are T and D.
    if (check.LetterCount() - 2 != 0) {
        return check.Refuse("4", "代码中有多余标示符");
    }
    std::string line("T");
    AppendInt(line, check.Whole('T'));
    line += 'D';
    AppendFixed16(line, check.Decimal('D'));
    check.Emit(line);
    return LineVerdict::Done;
}

LineVerdict CheckSquareTool(StatementCheck& check)
{
    // Catches only one of the two being given. When both are missing, they read as 0 and the next
    // test refuses the line.
    if (check.Has('U') != check.Has('V')) {
        return check.Refuse("13", "模具指令指定方形模具指令时必须指定U_和V_");
    }
    if (check.Decimal('U') == 0 || check.Decimal('V') == 0) {
        return check.Refuse("14", "模具指令指定方形模具指令时U_或V_不能为0或缺省");
    }
    // T, U and V make three letters, and A is the one optional extra.
    if (check.LetterCount() - 3 - (check.Has('A') ? 1 : 0) != 0) {
        return check.Refuse("4", "代码中有多余标示符");
    }
    std::string line("T");
    AppendInt(line, check.Whole('T'));
    line += 'U';
    AppendLf(line, check.Decimal('U'));
    line += 'V';
    AppendFixed16(line, check.Decimal('V'));
    line += 'A';
    // A is copied as written, and an absent A is written out as 0, so the checked line carries an
    // angle either way.
    line += check.Has('A') ? check.Text('A') : std::string_view("0");
    check.Emit(line);
    return LineVerdict::Done;
}

// Writes the letter and its value text unchanged, provided it is the only word on the line.
LineVerdict CheckAloneWord(StatementCheck& check, char letter, std::string_view errorNumber,
                           std::string_view text)
{
    if (check.LetterCount() != 1) {
        return check.Refuse(errorNumber, text);
    }
    std::string line(1, letter);
    line += check.Text(letter);
    check.Emit(line);
    return LineVerdict::Done;
}

} // namespace

// The order of the tests decides which message a mixed line gets: S with O is refused by the S
// rule, and a '%' line holding T by the '%' rule.
LineVerdict CheckPlainLine(StatementCheck& check)
{
    if (check.Has('S')) {
        return CheckAloneWord(check, 'S', "9", "S指令必须独占一行或在G01/G02/G03之后");
    }
    if (check.Has('O')) {
        return CheckAloneWord(check, 'O', "6", "O指令必须独占一行");
    }
    // The output line equals "%" only if the line had exactly one '%' and no statement has
    // overwritten the output since. The '%' is not a letter, so X and Y make a count of 2.
    if (check.Out() == "%") {
        if (check.LetterCount() != 2 || !check.Has('X') || !check.Has('Y')) {
            return check.Refuse("9", "%代码格式为% X_Y_;");
        }
        std::string line("%X");
        line.append(check.Text('X')).append("Y").append(check.Text('Y'));
        check.Emit(line);
        return LineVerdict::Done;
    }
    if (check.Has('T')) {
        // D selects the round tool; without it the line must describe a square one.
        return check.Has('D') ? CheckRoundTool(check) : CheckSquareTool(check);
    }
    // A line with none of these words passes and adds nothing here.
    return LineVerdict::Done;
}

} // namespace vantor
