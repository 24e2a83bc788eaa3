// Rules of the hole-pattern statements: square holes, matrices, hole circles and hole arcs.
#include "language/checker_pattern_rewrites.h"
#include "language/number_text.h"
#include "language/checker_statement_rules.h"

#include <string>

namespace vantor {
namespace {

// Value text of a word with a default: an absent word reads as its default and counts as a letter.
struct Defaulted {
    std::string_view text;
    bool absent;
};

Defaulted WithDefault(const StatementCheck& check, char letter, std::string_view fallback)
{
    if (check.Has(letter)) {
        return {check.Text(letter), false};
    }
    return {fallback, true};
}

// On matrix and square-hole lines the line's '%' characters stand in for the statement code.
std::string CodeText(const StatementCheck& check, std::string_view code)
{
    return check.Out().empty() ? std::string(code) : check.Out();
}

// The optional words of a matrix, each with its default.
struct MatrixWords {
    Defaulted a, b, r, i, j;
};

using NumberFormat = void (*)(std::string&, double);

void AppendWord(std::string& line, char letter, NumberFormat format, double value)
{
    line += letter;
    format(line, value);
}

std::string MatrixLine(const StatementCheck& check, int code, const MatrixWords& words)
{
    std::string line = code == 60 ? std::string("M60") : CodeText(check, "M6" + std::to_string(code % 10));
    AppendWord(line, 'U', AppendLf, check.Decimal('U'));
    AppendWord(line, 'V', AppendLf, check.Decimal('V'));
    line += 'L';
    AppendInt(line, check.Whole('L'));
    line += 'K';
    AppendInt(line, check.Whole('K'));
    AppendWord(line, 'A', AppendLf, TextToDouble(words.a.text));
    AppendWord(line, 'B', AppendFixed16, TextToDouble(words.b.text));
    AppendWord(line, 'R', AppendLf, TextToDouble(words.r.text));
    AppendWord(line, 'I', AppendWhole, TextToDouble(words.i.text));
    AppendWord(line, 'J', AppendWhole, TextToDouble(words.j.text));
    return line;
}

ConcentricHoles ReadConcentric(const StatementCheck& check, bool clockwiseFirst)
{
    ConcentricHoles holes;
    holes.clockwiseFirst = clockwiseFirst;
    holes.i = check.Decimal('I');
    holes.j = check.Decimal('J');
    holes.r = check.Decimal('R');
    holes.d = check.Decimal('D');
    holes.p = check.Whole('P');
    holes.q = check.Whole('Q');
    holes.l = check.Whole('L');
    return holes;
}

bool HasAll(const StatementCheck& check, std::string_view letters)
{
    for (const char letter : letters) {
        if (!check.Has(letter)) {
            return false;
        }
    }
    return true;
}

} // namespace

LineVerdict CheckSquareHole(StatementCheck& check)
{
    const Defaulted a = WithDefault(check, 'A', "0");
    const Defaulted b = WithDefault(check, 'B', "90");
    const int letters = check.LetterCount() + (a.absent ? 1 : 0) + (b.absent ? 1 : 0);
    if (letters != 5 || !check.Has('U') || !check.Has('V')) {
        return check.Refuse("10", "M12格式为M12U_V_A_B_");
    }
    std::string line = CodeText(check, "M12");
    AppendWord(line, 'U', AppendLf, check.Decimal('U'));
    AppendWord(line, 'V', AppendLf, check.Decimal('V'));
    line += "L1K1";
    AppendWord(line, 'A', AppendLf, TextToDouble(a.text));
    AppendWord(line, 'B', AppendFixed16, TextToDouble(b.text));
    check.MutableOut() = std::move(line);
    check.Emit(check.Out());
    return LineVerdict::ThenPlainLine;
}

LineVerdict CheckMatrix(StatementCheck& check, int code)
{
    const MatrixWords words{WithDefault(check, 'A', "0"), WithDefault(check, 'B', "90"),
                            WithDefault(check, 'R', "0"), WithDefault(check, 'I', "0"),
                            WithDefault(check, 'J', "0")};
    int letters = check.LetterCount();
    for (const Defaulted& word : {words.a, words.b, words.r, words.i, words.j}) {
        letters += word.absent ? 1 : 0;
    }
    // The message names the code by its G text as written; M codes leave it empty.
    const std::string gText(check.Text('G'));
    const std::string format = gText + "格式为" + gText + "U_V_A_B_R_I_J";
    if (letters != 10 || !HasAll(check, "UVLK")) {
        return check.Refuse("10", format);
    }
    const std::int32_t holesPerRow = check.Whole('L');
    const std::int32_t rows = check.Whole('K');
    // Only G matrices move on to their last hole, and only when rows and columns are square.
    const bool orthogonal = check.Has('G') && words.a.text == "0" && words.b.text == "90";
    // The move to the last hole divides by L - 1 (and G63 by K - 1 too).
    if (orthogonal && code != 60 && (holesPerRow == 1 || (code == 63 && rows == 1))) {
        return check.Refuse("10", format);
    }
    check.MutableOut() = MatrixLine(check, code, words);
    check.Emit(check.Out());
    if (orthogonal) {
        check.OpenWrap();
        check.Emit(MatrixEndMove(code, check.Decimal('U'), check.Decimal('V'), holesPerRow, rows));
        check.CloseWrap();
    }
    return LineVerdict::ThenPlainLine;
}

LineVerdict CheckHoleCircles(StatementCheck& check, bool clockwise)
{
    if (!HasAll(check, "IJRPQL") || check.LetterCount() != 7) {
        return check.Refuse("10", check.Has('G') ? "G66/67格式为G66/67I_J_R_P_Q_L_"
                                                 : "M66/67格式为M66/67I_J_R_P_Q_L_");
    }
    check.OpenWrap();
    AppendHoleCircles(ReadConcentric(check, clockwise), check.Number(), check.MutableLines());
    check.CloseWrap();
    return LineVerdict::Done;
}

LineVerdict CheckHoleArcs(StatementCheck& check, bool clockwiseFirst)
{
    if (!HasAll(check, "IJRDPQL") || check.LetterCount() != 8) {
        return check.Refuse("10", "G68/69格式为G68/69I_J_R_D_P_Q_L_");
    }
    check.OpenWrap();
    AppendHoleArcs(ReadConcentric(check, clockwiseFirst), check.Number(), check.MutableLines());
    check.CloseWrap();
    return LineVerdict::Done;
}

} // namespace vantor
