// The errors of the syntax checker: caption, message, and the lines left written before them.
#include "language/program_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// Feeds refused lines to the syntax checker and pins what it leaves behind: a return value of 1, a
// caption, a full message, and the statements already written to CheckedLines. One parameterised
// test runs over a table of rows and builds a new checker for each row, so no state passes from
// one row to the next. The separate tests at the end cover messages that don't fit the table's
// pattern: an arc whose end point misses the circle, a line with GBK bytes, and a line with
// control bytes.
struct RefusalCase {
    const char* name;
    const char* line;
    const char* caption;
    const char* text;  // the message between "所在行号4:\t" and "\n代码内容  :\t" + line
    // Rows that leave this out also assert that CheckedLines stays empty. The G25 rows set it to
    // {"G25"}, because that statement is already written when the rest of the line is refused.
    std::vector<std::string> linesBefore = {};
};

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, NameErrorLineAndText)
{
    const RefusalCase& c = GetParam();
    CConJud checker;
    // The line number is fixed at 4 because the expected message below has it built in. ASSERT
    // ends the row if the line is accepted, since caption and message would then have no refusal
    // to describe.
    ASSERT_EQ(checker.CheckLine(c.line, 4), 1);
    EXPECT_EQ(checker.Caption, c.caption);
    // The row's line is appended byte for byte, which works for printable ASCII. A line with bytes
    // that the message decodes or escapes can't be a row here and needs its own test with the
    // quoted form spelled out.
    EXPECT_EQ(checker.Message, std::string("所在行号4:\t") + c.text + "\n代码内容  :\t" + c.line);
    std::vector<std::string> texts;
    for (const CStrArray& checked : checker.CheckedLines) {
        // Only the texts are collected, in the order written; the Number of a checked line is not
        // covered by this table.
        texts.push_back(checked.Text);
    }
    EXPECT_EQ(texts, c.linesBefore);
}

// Rows with two faults fix which one is reported. "X1 X2 C3" repeats X before the unknown C, yet
// expects #2, so the scan reaches the end of the line before repeats are judged. "G01 W" expects
// #1, so a missing value is reported ahead of an unknown letter. The single-column rows guard a
// division: column spacing is U / (L - 1), so U100 with L1 would be 100 / 0. The triangle row with
// K1 does the same for V / (K - 1).
const RefusalCase kCases[] = {
    // Reading the words.
    {"LetterWithoutValueAtEnd", "G01 X", "代码错误 #1", "标示符'X'后面无数字"},
    {"LetterWithoutValueBeforeNext", "G01 XY5", "代码错误 #1", "标示符'X'后面无数字"},
    {"LetterNamedAsWritten", "g01 x", "代码错误 #1", "标示符'x'后面无数字"},
    {"PercentIsNoValue", "G01 X%", "代码错误 #1", "标示符'X'后面无数字"},
    {"UnknownLetter", "G01 C5", "代码错误 #2", "代码中有不识别标示符'C'"},
    {"UnknownLetterAsWritten", "g01 z5", "代码错误 #2", "代码中有不识别标示符'z'"},
    {"ValueBeforeAnyLetter", "5G01", "代码错误 #2", "代码中有不识别标示符'5'"},
    {"StrayMinusBeforeAnyLetter", "-", "代码错误 #2", "代码中有不识别标示符'-'"},
    {"UnknownLetterWithoutValue", "G01 W", "代码错误 #1", "标示符'W'后面无数字"},
    {"RepeatedLetter", "G01 X1 X2", "代码错误 #3", "代码中有标示符重复"},
    {"FAndHAreOneLetter", "G01 X10 F5 H5", "代码错误 #3", "代码中有标示符重复"},
    {"ScanErrorBeforeRepeat", "X1 X2 C3", "代码错误 #2", "代码中有不识别标示符'C'"},

    // Choosing the statement.
    {"UnknownG", "G30", "代码错误 #12", "代码中G30为不明确意义的代码"},
    {"UnknownGWithLeadingZero", "G030", "代码错误 #12", "代码中G030为不明确意义的代码"},
    {"NegativeG", "G-1 X5", "代码错误 #12", "代码中G-1为不明确意义的代码"},
    {"UnknownM", "M03", "代码错误 #12", "代码中M03为不明确意义的代码"},
    {"TrailingZeroMakesG10", "G010", "代码错误 #10", "G10格式为G10U_V_L_"},

    // Extra words.
    {"NBelongsToNoStatement", "N10 G01 X5", "代码错误 #4", "代码中有多余标示符"},
    {"MarkOnlyOnRapid", "G01 X5 M80", "代码错误 #4", "代码中有多余标示符"},
    {"RapidOtherMCode", "G00 X5 M10", "代码错误 #4", "代码中有多余标示符"},
    {"RapidHWithIncremental", "G00 H2 U5", "代码错误 #4", "代码中有多余标示符"},
    {"LineMixesXAndU", "G01 X5 U5", "代码错误 #4", "代码中有多余标示符"},
    {"ArcXWithV", "G02 X5 V5 I3", "代码错误 #4", "代码中有多余标示符"},
    {"ArcDWithEndPoint", "G02 X5 I3 D10", "代码错误 #4", "代码中有多余标示符"},
    {"PauseExtraWord", "G04 P5 X1", "代码错误 #4", "代码中有多余标示符"},
    {"LoopEndExtraWord", "G79 L2 X1", "代码错误 #4", "代码中有多余标示符"},
    {"RoundToolExtraWord", "T3 D10 X1", "代码错误 #4", "代码中有多余标示符"},
    {"SquareToolExtraWord", "T3 U1 V2 X1", "代码错误 #4", "代码中有多余标示符"},
    {"SetCoordinatesExtraWord", "G92 X1 U2", "代码错误 #4", "代码中有多余标示符"},

    // Exclusive words.
    {"LineStepAndCount", "G01 X10 Y5 S2 L3", "代码错误 #5", "直线钻孔代码中不能及指定步距又指定钻孔次数"},
    {"ArcEndPointAndAngle", "G02 X5 A90 I3", "代码错误 #5", "圆弧钻孔代码中不能及指定终点坐标又指定钻孔角度"},
    {"ArcIncrementalEndAndAngle", "G03 U5 A90 I3", "代码错误 #5", "圆弧钻孔代码中不能及指定终点坐标又指定钻孔角度"},
    {"PauseBothTimes", "G04 P5 H1", "代码错误 #5", "暂停代码中H和P均指暂停时间不能重复;H的单位秒,P的单位毫秒"},
    {"PauseWithoutTime", "G04", "代码错误 #5", "暂停代码中必须指定暂停时间;H的单位秒,P的单位毫秒"},
    {"RepositionBothAxes", "G05 U1 V2", "代码错误 #", "二次定位不能XY方向都二次定位"},
    {"RapidMixesXAndV", "G00 X5 V5", "代码错误 #11", "一条指令中不能X,V或U,Y混合编程"},
    {"ArcXAndU", "G02 X5 U5 I1", "代码错误 #7", "圆弧钻孔代码中X/Y和U/V都是指定圆弧终点的坐标,不能重复"},

    // Statements that stand alone.
    {"LoopStartNotAlone", "G78 X1", "代码错误 #6", "G78必须独占一行"},
    {"AbsoluteNotAlone", "G90 X1", "代码错误 #6", "G90必须独占一行"},
    {"IncrementalNotAlone", "G91 X1", "代码错误 #6", "G91必须独占一行"},
    {"PauseNotAlone", "M0 X1", "代码错误 #6", "M00必须独占一行"},
    {"ClampNotAlone", "M10 X1", "代码错误 #6", "M10必须独占一行"},
    {"ReleaseNotAlone", "M11 X1", "代码错误 #6", "M11必须独占一行"},
    {"ModeM20NotAlone", "M20 X1", "代码错误 #6", "M20必须独占一行"},
    {"ModeM21NotAlone", "M21 X1", "代码错误 #6", "M21必须独占一行"},
    {"SubprogramEndNotAlone", "M99 X1", "代码错误 #6", "M99必须独占一行"},
    {"ProgramEndNamesMTextAsWritten", "M02 X1", "代码错误 #6", "02必须独占一行"},
    {"ProgramEndM30", "M30 X1", "代码错误 #6", "30必须独占一行"},
    {"SubprogramStartNotAlone", "O12 X1", "代码错误 #6", "O指令必须独占一行"},
    {"StepNotAlone", "S5 X3", "代码错误 #9", "S指令必须独占一行或在G01/G02/G03之后"},
    {"PercentAlone", "%", "代码错误 #9", "%代码格式为% X_Y_;"},
    {"PercentWithOnlyX", "% X10", "代码错误 #9", "%代码格式为% X_Y_;"},
    {"MarkNotAlone", "M80 X1", "代码错误 #9", "M80必须独占一行或跟在G00之后"},
    {"MarkAloneWithPercent", "M80 %", "代码错误 #9", "%代码格式为% X_Y_;"},

    // Words that G25 leaves are checked as on a line of their own, after "G25" is written.
    {"ReturnToStartWithStep", "G25 S5", "代码错误 #9", "S指令必须独占一行或在G01/G02/G03之后", {"G25"}},
    {"ReturnToStartWithSubprogram", "G25 O5", "代码错误 #6", "O指令必须独占一行", {"G25"}},
    {"ReturnToStartWithPercent", "G25 % X1 Y2", "代码错误 #9", "%代码格式为% X_Y_;", {"G25"}},
    {"ReturnToStartWithTool", "G25 T1 D5", "代码错误 #4", "代码中有多余标示符", {"G25"}},

    // Formats.
    {"HoleRowUVMissingL", "G10 U5 V0", "代码错误 #10", "G10格式为G10U_V_L_"},
    {"HoleRowUVExtraWord", "G10 U5 V0 L4 S1", "代码错误 #10", "G10格式为G10U_V_L_"},
    {"HoleRowIJMissingJ", "G11 I5 L4 X1", "代码错误 #10", "G11格式为G11I_J_L_"},
    {"SquareHoleMissingV", "G12 U5", "代码错误 #10", "M12格式为M12U_V_A_B_"},
    {"SquareHoleExtraWord", "M12 U5 V5 S1", "代码错误 #10", "M12格式为M12U_V_A_B_"},
    {"MatrixMissingK", "G61 U100 V50 L5", "代码错误 #10", "61格式为61U_V_A_B_R_I_J"},
    {"MatrixNamesGTextAsWritten", "G061 U10 V10 L3", "代码错误 #10", "061格式为061U_V_A_B_R_I_J"},
    {"MatrixExtraWord", "G60 U100 V50 L5 K3 S2", "代码错误 #10", "60格式为60U_V_A_B_R_I_J"},
    {"MatrixMCodeNamesNoCode", "M61 U100 V50 L5", "代码错误 #10", "格式为U_V_A_B_R_I_J"},
    {"MatrixSingleColumnWouldDivideByZero", "G61 U100 V50 L1 K3", "代码错误 #10", "61格式为61U_V_A_B_R_I_J"},
    {"MatrixSingleColumnG65", "G65 U100 V50 L1 K2 A0 B90", "代码错误 #10", "65格式为65U_V_A_B_R_I_J"},
    {"TriangleSingleRowWouldDivideByZero", "G63 U100 V50 L4 K1", "代码错误 #10", "63格式为63U_V_A_B_R_I_J"},
    {"HoleCirclesMissingQ", "G66 I10 J0 R5 P2 L6", "代码错误 #10", "G66/67格式为G66/67I_J_R_P_Q_L_"},
    {"HoleCirclesMCode", "M67 I10 J0 R5 P2 L6", "代码错误 #10", "M66/67格式为M66/67I_J_R_P_Q_L_"},
    {"HoleArcsMissingD", "G68 I10 J0 R5 P2 Q1 L6", "代码错误 #10", "G68/69格式为G68/69I_J_R_D_P_Q_L_"},
    {"HoleArcsMCodeSameText", "M69 I10 J0 R5 P2 Q1 L6 X1", "代码错误 #10", "G68/69格式为G68/69I_J_R_D_P_Q_L_"},
    {"CallMissingL", "M98 P12", "代码错误 #10", "M98格式为M98P_L_"},
    {"CallExtraWord", "M98 P12 L2 X1", "代码错误 #10", "M98格式为M98P_L_"},

    // Loop end, tools, outputs and inputs.
    {"LoopEndWithoutCount", "G79 X1", "代码错误 #12", "G79后面必须带上L参数"},
    {"SquareToolOnlyU", "T3 U10", "代码错误 #13", "模具指令指定方形模具指令时必须指定U_和V_"},
    {"SquareToolOnlyV", "T3 V10 A5", "代码错误 #13", "模具指令指定方形模具指令时必须指定U_和V_"},
    {"ToolWithoutSize", "T3", "代码错误 #14", "模具指令指定方形模具指令时U_或V_不能为0或缺省"},
    {"SquareToolZeroSide", "T3 U0 V5", "代码错误 #14", "模具指令指定方形模具指令时U_或V_不能为0或缺省"},
    {"OutputBelowRange", "G06 P8", "代码错误 #*1", "可改变的输出口的值只能为9~16"},
    {"OutputAboveRange", "G07 P17", "代码错误 #*1", "可改变的输出口的值只能为9~16"},
    {"OutputMissing", "G06", "代码错误 #*2", "没有指定输出口的值"},
    {"InputMissing", "G09 X1", "代码错误 #*2", "没有指定输入口的值"},
};

// GoogleTest builds the test name from the row's name, so a new row needs a name that is unique in
// the table and made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Statements, Refusals, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// This message puts the quoted line straight after the text with "  :\t" and has no second line,
// so the pattern assembled in NameErrorLineAndText can't express it.
TEST(ArcEndPointOffTheArc, HasItsOwnMessageForm)
{
    CConJud checker;
    // The arc starts at (0,0) with its centre at (10,0), so its radius is 10. U5 puts the end
    // point at (5,0), only 5 from the centre, and no sweep can reach it.
    ASSERT_EQ(checker.CheckLine("G02 I10 U5", 9), 1);
    EXPECT_EQ(checker.Caption, "代码错误 #7");
    EXPECT_EQ(checker.Message, "所在行号9:\t圆弧钻孔代码中终点坐标不在圆弧上  :\tG02 I10 U5");
    // The end point is judged before anything is written, so a refused arc leaves no partial
    // output.
    EXPECT_TRUE(checker.CheckedLines.empty());
}

TEST(ArcEndPointOffTheArc, JustOutsideTheTolerance)
{
    CConJud checker;
    // U20 would be the point opposite the start, exactly on the circle. U20.00002 lies 10.00002
    // from the centre, a difference of 0.00002, and must already be refused; loosening the
    // tolerance beyond that breaks this test.
    EXPECT_EQ(checker.CheckLine("G02 I10 U20.00002", 0), 1);
    EXPECT_EQ(checker.Caption, "代码错误 #7");
}

TEST(ErrorMessage, QuotesTheLineDecodedToUtf8)
{
    // Chinese comment bytes in GBK are skipped by the reader and shown decoded in the message.
    const std::string line = "\xd7\xea G01 X5 Y5 S1 L2 \t(\xbf\xd7)";
    // S1 together with L2 is what gets this line refused. Had the GBK bytes been taken for
    // letters, the scan would have stopped earlier with another error.
    CConJud checker;
    ASSERT_EQ(checker.CheckLine(line, 12), 1);
    // The quote keeps the tab and the brackets although the reader skips them when collecting
    // words: it is made from the line as passed in, not from the words read out of it.
    EXPECT_EQ(checker.Message, "所在行号12:\t直线钻孔代码中不能及指定步距又指定钻孔次数\n代码内容  :\t钻 G01 X5 Y5 S1 L2 \t(孔)");
}

TEST(ErrorMessage, ControlBytesInTheLineAreShownNotObeyed)
{
    // A terminal would clear the screen on ESC [2J; the box shows the bytes instead.
    CConJud checker;
    // The final J has no digits after it, which gives the refusal needed to see the quoted line.
    // In the literal, the bracket ends the hex escape, so ESC is a single byte.
    ASSERT_EQ(checker.CheckLine("G00X1\x1B[2J", 3), 1);
    // The doubled backslash makes the expected text four printable characters, \x1B, in place of
    // the one ESC byte.
    EXPECT_EQ(checker.Message, "所在行号3:\t标示符'J'后面无数字\n代码内容  :\tG00X1\\x1B[2J");
}

} // namespace
} // namespace vantor
