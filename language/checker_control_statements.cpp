// Rules of the I/O, loop, mode and program-flow statements.
#include "language/number_text.h"
#include "language/checker_statement_rules.h"

#include <string>

namespace vantor {
namespace {

// Only outputs 9 to 16 are free for programs; 1 to 8 drive the machine itself.
constexpr std::int32_t kFirstProgramOutput = 9;
constexpr std::int32_t kLastProgramOutput = 16;

} // namespace

// P is tested for presence first because an absent word reads as 0 and would otherwise get the
// range message. P8 is refused, P9 and P16 pass.
LineVerdict CheckOutputSwitch(StatementCheck& check, std::string_view code)
{
    if (!check.Has('P')) {
        return check.Refuse("*2", "没有指定输出口的值");
    }
    const std::int32_t output = check.Whole('P');
    if (output < kFirstProgramOutput || output > kLastProgramOutput) {
        return check.Refuse("*1", "可改变的输出口的值只能为9~16");
    }
    // Begin and Put each take one word off the remaining count, so a line with anything besides
    // the code and P is refused in Finish.
    check.Begin(code);
    check.Put('P');
    return check.Finish();
}

LineVerdict CheckInputWait(StatementCheck& check, std::string_view code)
{
    if (!check.Has('P')) {
        return check.Refuse("*2", "没有指定输入口的值");
    }
    check.Begin(code);
    check.Put('P');
    return check.Finish();
}

// The count of 1 is the code word itself. The output is `code` as passed in, not the text of the
// line.
LineVerdict CheckAlone(StatementCheck& check, std::string_view code)
{
    if (check.LetterCount() != 1) {
        return check.Refuse("6", std::string(code) + "必须独占一行");
    }
    check.Emit(code);
    return LineVerdict::Done;
}

LineVerdict CheckLoopEnd(StatementCheck& check)
{
    if (!check.Has('L')) {
        return check.Refuse("12", "G79后面必须带上L参数");
    }
    if (check.LetterCount() != 2) {
        return check.Refuse("4", "代码中有多余标示符");
    }
    // Overwriting the output line also drops any leading '%', so CheckPlainLine on the same state
    // does not take this line for a '%' statement.
    std::string& out = check.MutableOut();
    out.assign("G79L");
    // The count is rewritten as an integer, so L007 becomes L7.
    AppendInt(out, check.Whole('L'));
    check.Emit(out);
    return LineVerdict::ThenPlainLine;
}

LineVerdict CheckProgramEnd(StatementCheck& check)
{
    if (check.LetterCount() != 1) {
        return check.Refuse("6", std::string(check.Text('M')) + "必须独占一行");
    }
    check.Emit("M02");
    return LineVerdict::Done;
}

// Writes no checked line of its own.
LineVerdict CheckMarkAlone(StatementCheck& check)
{
    if (check.LetterCount() != 1) {
        return check.Refuse("9", "M80必须独占一行或跟在G00之后");
    }
    return LineVerdict::ThenPlainLine;
}

LineVerdict CheckCall(StatementCheck& check)
{
    // The three letters are M, P and L. Both values are copied as written, so P5 L2 gives "M98 P 5
    // L 2".
    if (check.LetterCount() != 3 || !check.Has('P') || !check.Has('L')) {
        return check.Refuse("10", "M98格式为M98P_L_");
    }
    std::string line("M98 P ");
    line.append(check.Text('P')).append(" L ").append(check.Text('L'));
    check.Emit(line);
    return LineVerdict::Done;
}

} // namespace vantor
