// Rules of the moves and drilling statements: G00 to G05, G10, G11 and G92.
#include "language/checker_pattern_rewrites.h"
#include "language/number_text.h"
#include "language/checker_statement_rules.h"

namespace vantor {
namespace {

// Appends the word M80 when the line marks its move; any other M word stays unconsumed.
void PutMark(StatementCheck& check)
{
    if (check.Text('M') == "80") {
        check.MutableOut() += "M80";
        check.Consume('M');
    }
}

// "%g" turns a million milliseconds or more into exponent form, which the parser would cut at
// the 'e'; such pauses are written as whole milliseconds instead.
void AppendMilliseconds(std::string& out, double milliseconds)
{
    // The output already holds the text before the number, so remembering the start confines both
    // the search and the cut to the number. A pause of 1000 seconds is 1000000 ms: "%g" gives
    // 1e+06, which is cut off and written again in whole form.
    const std::size_t start = out.size();
    AppendG(out, milliseconds);
    if (out.find('e', start) != std::string::npos) {
        out.resize(start);
        AppendWhole(out, milliseconds);
    }
}

} // namespace

// Absolute moves and H keep their letters. Moves in U and V become relative X and Y between G91
// and G90, and a bare G00 with M80 takes that second path too.
LineVerdict CheckRapidMove(StatementCheck& check)
{
    const bool absolute = check.Has('X') || check.Has('Y');
    const bool incremental = check.Has('U') || check.Has('V');
    if (absolute && incremental) {
        return check.Refuse("11", "一条指令中不能X,V或U,Y混合编程");
    }
    // U or V beside H also lands here. Neither is consumed, so Finish refuses the line for surplus
    // words.
    if (absolute || check.Has('H')) {
        check.Begin("G0");
        check.Put('X');
        check.Put('Y');
        check.Put('H');
        PutMark(check);
        return check.Finish();
    }
    // Without coordinates, H or M80 there is nothing to move or mark, so the line passes without a
    // checked line.
    if (!incremental && check.Text('M') != "80") {
        return LineVerdict::Done;
    }
    // While absolute mode is on, U5 V3 gives three checked lines: G91, G0X5Y3 and G90.
    check.Begin("G0");
    check.PutAs('X', 'U');
    check.PutAs('Y', 'V');
    PutMark(check);
    return check.FinishWrapped();
}

LineVerdict CheckDrillLine(StatementCheck& check)
{
    if (check.Has('S') && check.Has('L')) {
        return check.Refuse("5", "直线钻孔代码中不能及指定步距又指定钻孔次数");
    }
    // A line mixing X or Y with U or V takes this branch, and the unconsumed U or V makes Finish
    // refuse it.
    if (check.Has('X') || check.Has('Y')) {
        check.Begin("G1");
        check.Put('X');
        check.Put('Y');
        check.Put('S');
        check.Put('L');
        return check.Finish();
    }
    if (!check.Has('U') && !check.Has('V') && !check.Has('S') && !check.Has('L')) {
        return LineVerdict::Done;
    }
    check.Begin("G1");
    check.PutAs('X', 'U');
    check.PutAs('Y', 'V');
    check.Put('S');
    check.Put('L');
    return check.FinishWrapped();
}

// The end point may come as X and Y, as U and V, or as the angle A. U and V are turned into an
// angle, so they never reach the checked line.
LineVerdict CheckDrillArc(StatementCheck& check, bool clockwise)
{
    const bool incremental = check.Has('U') || check.Has('V');
    const bool endPoint = check.Has('X') || check.Has('Y') || incremental;
    if (endPoint && check.Has('A')) {
        return check.Refuse("5", "圆弧钻孔代码中不能及指定终点坐标又指定钻孔角度");
    }
    if ((check.Has('X') && check.Has('U')) || (check.Has('Y') && check.Has('V'))) {
        return check.Refuse("7", "圆弧钻孔代码中X/Y和U/V都是指定圆弧终点的坐标,不能重复");
    }
    if ((check.Has('X') && check.Has('V')) || (check.Has('Y') && check.Has('U'))) {
        return check.Refuse("4", "代码中有多余标示符");
    }
    double sweep = 0;
    // An absent U or V reads as 0 here, so an end point straight above the start needs V alone.
    // The sweep is computed before Begin, and an end point off the circle is refused with nothing
    // written.
    if (incremental) {
        const auto onArc = ArcSweepDegrees(clockwise, check.Decimal('I'), check.Decimal('J'),
                                           check.Decimal('U'), check.Decimal('V'));
        if (!onArc) {
            return check.RefuseEndPointOffArc();
        }
        sweep = *onArc;
    }
    check.Begin(clockwise ? "G2" : "G3");
    check.Put('X');
    check.Put('Y');
    check.Put('A');
    if (incremental) {
        // This cannot produce a second A: an end point together with A was refused above. U and V
        // are consumed because their values now live in the sweep.
        check.MutableOut() += 'A';
        AppendFixed16(check.MutableOut(), sweep);
        check.Consume('U');
        check.Consume('V');
    }
    check.Put('I');
    check.Put('J');
    check.Put('S');
    // L alone does not count as written, since it may belong to the D form below. D is never
    // consumed on this path, so D beside I, J or an end point is refused as surplus.
    const bool written = endPoint || check.Has('A') || check.Has('I') || check.Has('J') || check.Has('S');
    if (written) {
        check.Put('L');
        return check.Finish();
    }
    if (!check.Has('D') || !check.Has('L')) {
        return LineVerdict::Done;
    }
    // D with L alone: L holes D degrees apart make the sweep.
    check.MutableOut() += 'A';
    // L6 D15 gives A90. Both words are consumed because the angle replaces them.
    AppendG(check.MutableOut(), check.Whole('L') * check.Decimal('D'));
    check.Consume('D');
    check.Consume('L');
    return check.Finish();
}

LineVerdict CheckPause(StatementCheck& check)
{
    if (check.Has('P') && check.Has('H')) {
        return check.Refuse("5", "暂停代码中H和P均指暂停时间不能重复;H的单位秒,P的单位毫秒");
    }
    if (!check.Has('P') && !check.Has('H')) {
        return check.Refuse("5", "暂停代码中必须指定暂停时间;H的单位秒,P的单位毫秒");
    }
    check.Begin("G4");
    if (check.Has('P')) {
        check.Put('P');
        return check.Finish();
    }
    // H is in seconds and the checked line in milliseconds, so H1.5 becomes P1500. P above is
    // copied as written.
    check.MutableOut() += 'P';
    AppendMilliseconds(check.MutableOut(), check.Decimal('H') * 1000);
    check.Consume('H');
    return check.Finish();
}

LineVerdict CheckReposition(StatementCheck& check)
{
    if (check.Has('U') && check.Has('V')) {
        return check.Refuse("", "二次定位不能XY方向都二次定位");
    }
    check.Begin("G5");
    check.Put('U');
    check.Put('V');
    return check.Finish();
}

// Rewrites a row given by the step between holes as one G1 line given by its total length. The
// four letters required are the code, both steps and L.
LineVerdict CheckHoleRow(StatementCheck& check, bool bySpacingIJ)
{
    const char dx = bySpacingIJ ? 'I' : 'U';
    const char dy = bySpacingIJ ? 'J' : 'V';
    if (!check.Has(dx) || !check.Has(dy) || !check.Has('L') || check.LetterCount() != 4) {
        return check.Refuse("10", bySpacingIJ ? "G11格式为G11I_J_L_" : "G10格式为G10U_V_L_");
    }
    const std::int32_t holes = check.Whole('L');
    // L holes have L - 1 gaps: U10 V5 L5 gives X 40 and Y 20. Converting before subtracting keeps
    // the smallest integer from overflowing, and L1 gives a length of zero.
    const double spans = static_cast<double>(holes) - 1;
    std::string line("G1X");
    AppendLf(line, check.Decimal(dx) * spans);
    line += 'Y';
    AppendLf(line, check.Decimal(dy) * spans);
    line += 'L';
    AppendInt(line, holes);
    // The computed X and Y are offsets from the current point, so they must stand between G91 and
    // G90 in absolute mode.
    check.OpenWrap();
    check.Emit(line);
    check.CloseWrap();
    return LineVerdict::Done;
}

LineVerdict CheckSetCoordinates(StatementCheck& check)
{
    check.Begin("G92");
    if (check.Has('X')) {
        check.Put('X');
    } else {
        // The default is added straight to the output line. No word is consumed for it, because
        // none was counted.
        check.MutableOut() += "X0";
    }
    if (check.Has('Y')) {
        check.Put('Y');
    } else {
        check.MutableOut() += "Y0";
    }
    return check.Finish();
}

} // namespace vantor
