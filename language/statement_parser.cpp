// The second reading of a checked line: normalisation, then one ParsedStatement or a rejection.
#include "language/covert.h"
#include "language/letter_mask.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <optional>

namespace vantor {
namespace {

// The range tests in these three helpers are false for bytes of 0x80 and up, whether char is
// signed or not, so multi-byte text is never taken for a letter or digit, and Upper leaves it
// unchanged for quoting.
bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The letters whose words belong to some statement; words of the others vanish with their values.
// (A bit a letter: this runs for every character of every line.)
bool IsKeptLetter(char upper)
{
    constexpr std::uint32_t kept = LetterMask("ABDGHIJKLMOPRSTUVXY");
    // The range test must come first: it keeps the shift within 0 to 25, and it makes the initial
    // "no letter yet" value 0 in NormaliseLine count as not kept. 'D' tests bit 3.
    return upper >= 'A' && upper <= 'Z' && ((kept >> (upper - 'A')) & 1u) != 0;
}

// How a value may begin. Signed takes one minus and then needs a digit, so "-.5" has no value;
// Plain needs a digit at once; Tolerant lets the minus open the value run itself, so "-.5" is
// accepted.
enum class Form { Signed, Plain, Tolerant };

// The two ways a value can fail: nothing that can start a value follows the letter, or the
// characters collected there do not form a number.
struct Messages {
    const char* noValue;
    const char* badValue;
};

// A rejection: the message, and whether the statement text follows it.
struct Rejection {
    // Not owned: ParseStatement reads it after the parameter readers have returned, so it must
    // point at storage that outlives them, such as a string literal.
    const char* message;
    bool quoteStatement = true;
};
using Outcome = std::optional<Rejection>;

// An Outcome with a value means failure and nullopt means the parameter was accepted. That is why
// the readers below write `if (auto e = ...) return e;` to stop at the first rejection.
Outcome Reject(const char* message) { return Rejection{message}; }

// Reads parameters at a position that moves forward through the upper-cased statement.
class Reader {
public:
    // Only a view is kept, so the text must outlive the reader and stay unmodified. It must be
    // upper-cased already, since At compares with capital letters.
    Reader(std::string_view text, std::size_t pos) : text_(text), pos_(pos) {}

    bool AtEnd() const { return pos_ >= text_.size(); }
    bool At(char letter) const { return !AtEnd() && text_[pos_] == letter; }
    // The end test guards substr, which throws when the position lies beyond the size. For an
    // empty statement the reader is created at position 1 of 0 characters.
    std::string_view Rest() const { return AtEnd() ? std::string_view() : text_.substr(pos_); }

    // Reads the parameter whose letter stands at the position into `value`.
    Outcome Read(Form form, bool integer, Messages messages, std::string& value)
    {
        // Steps over one character without looking at it, so a caller must first have confirmed
        // the letter with At.
        ++pos_;  // the letter
        return ReadValue(form, integer, messages, value);
    }

    // Reads a value that starts at the position (O, S and T carry theirs right behind the code).
    Outcome ReadValue(Form form, bool integer, Messages messages, std::string& value)
    {
        value.clear();
        // The minus is stored before the digit test, so "--5" fails as having no value: the first
        // minus is consumed and the second is not a digit.
        if (form == Form::Signed && At('-')) {
            value.push_back('-');
            ++pos_;
        }
        if (!ValueStarts(form)) {
            return Reject(messages.noValue);
        }
        const std::size_t start = pos_;
        // Dots and minus signs are collected wherever they stand, so that "1.2.3" or "5-3" is
        // judged as one malformed value instead of leaving a tail for the next parameter. The run
        // stops at the next letter, which is where the following At looks.
        while (!AtEnd() && (IsDigit(text_[pos_]) || text_[pos_] == '.' || text_[pos_] == '-')) {
            ++pos_;
        }
        value.append(text_.substr(start, pos_ - start));
        if (!WellFormed(value, integer)) {
            return Reject(messages.badValue);
        }
        return std::nullopt;
    }

private:
    bool ValueStarts(Form form) const
    {
        if (AtEnd()) {
            return false;
        }
        const char c = text_[pos_];
        if (form == Form::Tolerant) {
            return IsDigit(c) || c == '-' || c == '+';
        }
        return IsDigit(c);
    }

    static bool WellFormed(std::string_view value, bool integer)
    {
        const auto points = std::count(value.begin(), value.end(), '.');
        // "5." passes as a decimal but not as a whole number, because an integer may not contain a
        // point at all.
        if (points > 1 || (integer && points > 0)) {
            return false;
        }
        // The search starts at index 1 so that a leading minus is allowed and a later one is not:
        // "-5" passes, "5-3" and "-5-3" fail.
        const auto minus = value.find('-', 1);
        return minus == std::string_view::npos;
    }

    std::string_view text_;
    std::size_t pos_;
};

// Each word is optional but the order X, Y, H, M80 is fixed. In "G00Y2X1" the X is still unread
// after Y, so the remainder "X1" is not "M80" and the statement is rejected.
Outcome ReadPoint(Reader& in, ParsedStatement& s)
{
    if (in.At('X')) {
        if (auto e = in.Read(Form::Signed, false, {"X无坐标\t", "X坐标错误\t"}, s.X)) return e;
    }
    if (in.At('Y')) {
        if (auto e = in.Read(Form::Signed, false, {"Y无坐标\t", "Y坐标错误\t"}, s.Y)) return e;
    }
    if (in.At('H')) {
        if (auto e = in.Read(Form::Plain, false, {"H无标示\t", "H无标示\t"}, s.H)) return e;
    }
    if (in.AtEnd()) {
        return std::nullopt;
    }
    if (in.Rest() != "M80") {
        return Reject("G代码错误12\t");
    }
    s.M80.assign("M80", 3);
    return std::nullopt;
}

// The count or the step that may close a drilling line or arc.
Outcome ReadCountOrStep(Reader& in, ParsedStatement& s, const char* otherLetter, const char* trailing)
{
    if (in.AtEnd()) {
        return std::nullopt;
    }
    // At most one of the two is accepted: L is a whole number, S may have a fraction. "L5S2" stops
    // at the S with the trailing message, while the other message is for a letter that is neither
    // L nor S.
    if (in.At('L')) {
        if (auto e = in.Read(Form::Plain, true, {"L无参数", "L参数错误"}, s.L)) return e;
    } else if (in.At('S')) {
        if (auto e = in.Read(Form::Plain, false, {"S无参数", "S参数错误"}, s.S)) return e;
    } else {
        return Reject(otherLetter);
    }
    return in.AtEnd() ? std::nullopt : Reject(trailing);
}

// X and Y may each be absent, in which case their fields stay empty; a statement with neither,
// even a bare "G01", is accepted here.
Outcome ReadLine(Reader& in, ParsedStatement& s)
{
    if (in.At('X')) {
        if (auto e = in.Read(Form::Signed, false, {"X无坐标\t", "X坐标错误"}, s.X)) return e;
    }
    if (in.At('Y')) {
        if (auto e = in.Read(Form::Signed, false, {"Y无坐标\t", "Y坐标错误\t"}, s.Y)) return e;
    }
    return ReadCountOrStep(in, s, "G代码错误4", "G代码错误5\t");
}

Outcome ReadArcCentre(Reader& in, ParsedStatement& s)
{
    if (!in.At('I') && !in.At('J')) {
        return Reject("无圆心坐标\t");
    }
    if (in.At('I')) {
        if (auto e = in.Read(Form::Signed, false, {"I无参数", "I参数错误"}, s.I)) return e;
    } else {
        s.I.assign(1, '0');
    }
    if (in.At('J')) {
        if (auto e = in.Read(Form::Signed, false, {"J无参数", "J参数错误"}, s.J)) return e;
    } else if (in.At('L') || in.At('S')) {
        s.J.assign(1, '0');
    }
    return std::nullopt;
}

// A replaces the X and Y end point rather than adding to it: after A the centre must come next, so
// "G03A90X5I1" is rejected for having no centre.
Outcome ReadArc(Reader& in, ParsedStatement& s)
{
    if (in.At('A')) {
        if (auto e = in.Read(Form::Plain, false, {"A无参数\t", "A坐标错误\t"}, s.A)) return e;
    } else {
        if (in.At('X')) {
            if (auto e = in.Read(Form::Signed, false, {"X无坐标\t", "X坐标错误"}, s.X)) return e;
        }
        if (in.At('Y')) {
            if (auto e = in.Read(Form::Signed, false, {"Y无坐标\t", "Y坐标错误\t"}, s.Y)) return e;
        }
    }
    if (auto e = ReadArcCentre(in, s)) return e;
    return ReadCountOrStep(in, s, "G代码错误6\t", "G代码错误6\t");
}

// Dwell, output and input statements and the loop end: one whole number, read if its letter is there.
Outcome ReadSingle(Reader& in, char letter, const char* empty, Messages messages, std::string& value)
{
    if (in.AtEnd()) {
        return Reject(empty);
    }
    // A different letter is not an error here: the value stays empty and the rest of the text is
    // not examined. Only a statement with nothing after its code gets the `empty` message.
    if (!in.At(letter)) {
        return std::nullopt;
    }
    return in.Read(Form::Plain, true, messages, value);
}

// Reads at most one distance. U is tried first and returns at once, so V is read only when it
// stands directly behind the code.
Outcome ReadRepositioning(Reader& in, ParsedStatement& s)
{
    if (in.AtEnd()) {
        return Reject("G代码错误7");
    }
    if (in.At('U')) {
        return in.Read(Form::Signed, true, {"U无参数", "U参数错误"}, s.U);
    }
    if (in.At('V')) {
        return in.Read(Form::Signed, true, {"V无参数", "V参数错误"}, s.V);
    }
    return std::nullopt;
}

Outcome ReadSetCoordinates(Reader& in, ParsedStatement& s)
{
    if (in.At('X')) {
        if (auto e = in.Read(Form::Signed, false, {"X无坐标\t", "X坐标错误\t"}, s.X)) return e;
    }
    if (in.At('Y')) {
        if (auto e = in.Read(Form::Signed, false, {"Y无坐标\t", "Y坐标错误\t"}, s.Y)) return e;
    }
    return std::nullopt;
}

// A bare "M98" is accepted with P and L empty. Once anything follows, both are required in that
// order, as in "M98P100L2".
Outcome ReadCall(Reader& in, ParsedStatement& s)
{
    if (in.AtEnd()) {
        return std::nullopt;
    }
    if (!in.At('P')) {
        return Reject("M98缺少参数P");
    }
    if (auto e = in.Read(Form::Plain, true, {"P无参数", "P参数错误"}, s.P)) return e;
    if (!in.At('L')) {
        return Reject("M98缺少参数L");
    }
    return in.Read(Form::Plain, true, {"L无参数", "L参数错误"}, s.L);
}

// Both coordinates are required, X before Y, with nothing after them: "%X10Y20". Running out of
// text and finding the wrong letter give different messages.
Outcome ReadStartPoint(Reader& in, ParsedStatement& s)
{
    if (in.AtEnd()) {
        return Reject("G代码错误16\n");
    }
    if (!in.At('X')) {
        return Reject("缺少X参数\n");
    }
    if (auto e = in.Read(Form::Tolerant, false, {"X无坐标\n", "X坐标错误\n"}, s.X)) return e;
    if (in.AtEnd()) {
        return Reject("G代码错误18\n");
    }
    if (!in.At('Y')) {
        return Reject("缺少Y参数\n");
    }
    if (auto e = in.Read(Form::Tolerant, false, {"Y无坐标\n", "Y坐标错误\n"}, s.Y)) return e;
    return in.AtEnd() ? std::nullopt : Reject("G代码错误17\n");
}

// O, T and S carry their value directly behind the code letter.
Outcome ReadNumberAfterCode(Reader& in, const char* empty, Messages messages, bool integer,
                            std::string& value)
{
    // The position is already behind the code letter, because ParseStatement starts the reader at
    // 1 for these codes. Hence ReadValue and not Read, which would skip the first digit.
    if (in.AtEnd()) {
        return Reject(empty);
    }
    return in.ReadValue(Form::Plain, integer, messages, value);
}

// Two layouts: D alone, or a closing A preceded by U and V where present, in that order. "D5" and
// "U8V4A30" are complete; text after D's value or after A's is rejected.
Outcome ReadToolShape(Reader& in, ParsedStatement& s)
{
    if (in.At('D')) {
        if (auto e = in.Read(Form::Plain, false, {"D无参数\n", "D参数错误\n"}, s.D)) return e;
        return in.AtEnd() ? std::nullopt : Reject("G代码错误15\n");
    }
    if (in.At('U')) {
        if (auto e = in.Read(Form::Plain, false, {"U无参数\n", "U参数错误\n"}, s.U)) return e;
        if (in.AtEnd()) return Reject("缺少V参数\n");
    }
    if (in.At('V')) {
        if (auto e = in.Read(Form::Plain, false, {"V无参数\n", "V参数错误\n"}, s.V)) return e;
        if (in.AtEnd()) return Reject("缺少A参数\n");
    }
    if (!in.At('A')) {
        return Reject("G代码错误15\n");
    }
    if (auto e = in.Read(Form::Plain, false, {"A无参数\n", "A参数错误\n"}, s.A)) return e;
    return in.AtEnd() ? std::nullopt : Reject("G代码错误15\n");
}

// One row of the parameter table. The member pointer `field` names the ParsedStatement string that
// receives the value, so one loop can fill different fields.
struct MatrixParameter {
    char letter;
    Form form;
    bool integer;
    Messages messages;
    const char* missing;
    std::string ParsedStatement::*field;
};

// The row order is the order the words must have in the statement, and ReadMatrix takes a prefix
// of it. Moving a row changes the accepted syntax, and also which parameters a count of 6 covers:
// U, V, L, K, A, B.
constexpr MatrixParameter kMatrixParameters[] = {
    {'U', Form::Tolerant, false, {"U无坐标\n", "U坐标错误\n"}, "缺少U参数\n", &ParsedStatement::U},
    {'V', Form::Tolerant, false, {"V无坐标\n", "V坐标错误\n"}, "缺少V参数\n", &ParsedStatement::V},
    {'L', Form::Plain, true, {"L无坐标\n", "L坐标错误\n"}, "缺少L参数\n", &ParsedStatement::L},
    {'K', Form::Plain, true, {"K无坐标\n", "K坐标错误\n"}, "缺少K参数\n", &ParsedStatement::K},
    {'A', Form::Tolerant, false, {"A无坐标\n", "A坐标错误\n"}, "缺少A参数\n", &ParsedStatement::A},
    {'B', Form::Tolerant, false, {"B无坐标\n", "B坐标错误\n"}, "缺少B参数\n", &ParsedStatement::B},
    {'R', Form::Tolerant, false, {"R无数值\n", "R数值值错误\n"}, "缺少R参数\n", &ParsedStatement::R},
    {'I', Form::Tolerant, false, {"I无数值\n", "I数值值错误\n"}, "缺少I参数\n", &ParsedStatement::I},
    {'J', Form::Tolerant, false, {"J无数值\n", "J数值值错误\n"}, "缺少J参数\n", &ParsedStatement::J},
};

// Matrices read all nine parameters; the square hole stops after B (its first six).
Outcome ReadMatrix(Reader& in, ParsedStatement& s, std::size_t count)
{
    for (std::size_t k = 0; k < count; ++k) {
        const MatrixParameter& p = kMatrixParameters[k];
        // At k = 0 the end of the text falls through to the letter test, so a bare "M60" reports U
        // as missing. From the second parameter on, a text that ends early gets the general
        // message.
        if (k > 0 && in.AtEnd()) {
            return Reject("矩阵指令缺少参数\n");
        }
        if (!in.At(p.letter)) {
            return Reject(p.missing);
        }
        if (auto e = in.Read(p.form, p.integer, p.messages, s.*p.field)) return e;
    }
    return in.AtEnd() ? std::nullopt : Reject("G代码错误12\n");
}

// Takes the known codes for which ReadParameters has no branch, such as G90 or M30, and allows
// nothing behind them. M80 is refused here because ReadPoint is the one place that accepts it, at
// the end of a G00 statement.
Outcome ReadPlain(Reader& in, const ParsedStatement& s)
{
    if (s.Code == "M80") {
        return Rejection{"M80只能和G00在同一行", false};
    }
    return in.AtEnd() ? std::nullopt : Reject("G代码错误11");
}

// The code as the later stages compare it: one-digit G codes and M0/M2 get their leading zero.
std::string NormalisedCode(std::string_view code)
{
    // "G1" becomes "G01" and "M2" becomes "M02". Other short M codes such as "M6" stay as they are
    // and then fail IsKnownCode.
    if (code.size() == 2 && (code[0] == 'G' || code == "M0" || code == "M2")) {
        return std::string{code[0], '0', code[1]};
    }
    return std::string(code);
}

bool IsOneOf(std::string_view code, std::initializer_list<std::string_view> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// This list is the gate to ReadParameters, so the two must change together. A code with a branch
// there but no entry here is never reached; one listed here without a branch is treated as taking
// no parameters.
bool IsKnownCode(std::string_view code)
{
    static constexpr std::string_view known[] = {
        "G00", "G01", "G02", "G03", "G04", "G05", "G06", "G07", "G08", "G09", "G79", "G92", "G90", "G91",
        "G78", "G25", "M98", "M02", "M00", "M30", "M80", "M99", "M20", "M21", "M10", "M11", "M12", "M60",
        "M61", "M62", "M63", "M64", "M65", "O",   "T",   "S",   "%"};
    return std::find(std::begin(known), std::end(known), code) != std::end(known);
}

// The tool number must be followed by a shape: "T1" alone is rejected, "T1D5" gives T = "1" and D
// = "5".
Outcome ReadTool(Reader& in, ParsedStatement& s)
{
    if (auto e = ReadNumberAfterCode(in, "G代码错误13\n", {"T无参数\n", "T参数错误\n"}, true, s.T)) return e;
    if (in.AtEnd()) return Reject("G代码错误14\n");
    return ReadToolShape(in, s);
}

// Reads the parameters of the statement whose normalised code is `code`.
Outcome ReadParameters(std::string_view code, Reader& in, ParsedStatement& s)
{
    if (code == "G00") return ReadPoint(in, s);
    if (code == "G01") return ReadLine(in, s);
    if (code == "G02" || code == "G03") return ReadArc(in, s);
    if (code == "G05") return ReadRepositioning(in, s);
    if (IsOneOf(code, {"G04", "G06", "G07", "G08", "G09"})) {
        return ReadSingle(in, 'P', "G代码错误7", {"P无参数", "P参数错误"}, s.P);
    }
    if (code == "G79") return ReadSingle(in, 'L', "G代码错误8", {"L无参数", "L参数错误"}, s.L);
    if (code == "G92") return ReadSetCoordinates(in, s);
    if (code == "M98") return ReadCall(in, s);
    if (code == "%") return ReadStartPoint(in, s);
    if (code == "O") return ReadNumberAfterCode(in, "G代码错误9", {"O无参数", "O参数错误"}, true, s.O);
    if (code == "T") return ReadTool(in, s);
    if (code == "S") return ReadNumberAfterCode(in, "G代码错误10", {"S无参数", "S参数错误"}, false, s.S);
    if (code == "M12") return ReadMatrix(in, s, 6);
    // This test matches any M6x code; it is IsKnownCode that limits what arrives here to M60 to
    // M65.
    if (code.size() == 3 && code[0] == 'M' && code[1] == '6') return ReadMatrix(in, s, 9);
    return ReadPlain(in, s);
}

// Chooses the statement kind by its code and reads its parameters; nullopt when none matches.
std::optional<Outcome> ReadKnownStatement(std::string_view code, Reader& in, ParsedStatement& s)
{
    const std::string normal = NormalisedCode(code);
    if (!IsKnownCode(normal)) {
        return std::nullopt;
    }
    // Set before the parameters are read because ReadPlain looks at it. A statement rejected later
    // therefore still carries its code.
    s.Code = normal;
    // The Outcome is wrapped in the outer optional, so an accepted statement comes back as a
    // present but empty Outcome, distinct from the nullopt of an unknown code.
    return ReadParameters(normal, in, s);
}

bool BlanksOnly(std::string_view text)
{
    // Also true for an empty text, so a line with nothing left in it is reported as "SPACELINE"
    // and not as an unknown code.
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

} // namespace

std::string CCovert::NormaliseLine(std::string_view line)
{
    std::string out;
    NormaliseLine(line, out);
    return out;
}

// Keeps words with their original letter case and drops the rest: "N10 g01 X5.0 F200" becomes
// "g01X5.0". A digit, point or minus shares the fate of the last letter before it, so digits ahead
// of the first letter vanish.
void CCovert::NormaliseLine(std::string_view line, std::string& out)
{
    // Written through a pointer into room for the whole line, then cut to what was kept: this
    // runs for every character of every line.
    out.resize(line.size());
    char* const begin = out.data();
    char* kept = begin;
    char current = 0;
    for (const char c : line) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == ' ') {
            continue;
        }
        // Kept without touching `current`, so digits directly after a leading '%' are still
        // dropped: "%100" becomes "%".
        if (c == '%') {
            *kept++ = c;
            continue;
        }
        const bool letter = IsAsciiLetter(c);
        // Skipped characters do not end the current word, so "X+5" becomes "X5" and "X1(2)"
        // becomes "X12".
        if (!letter && !IsDigit(c) && c != '.' && c != '-') {
            continue;
        }
        if (letter) {
            current = Upper(c);
        }
        if (IsKeptLetter(current)) {
            *kept++ = c;
        }
    }
    out.resize(static_cast<std::size_t>(kept - begin));
}

std::string CCovert::ParseStatement(std::string_view line, ParsedStatement& statement)
{
    std::string upper;
    return ParseStatement(line, statement, upper);
}

// Returns "OK", "SPACELINE" or an error message. `text` is the caller's scratch buffer and ends up
// holding the upper-cased line; after a rejection `statement` keeps the fields read before the
// failure.
std::string CCovert::ParseStatement(std::string_view line, ParsedStatement& statement, std::string& text)
{
    // Cleared in place: the fields keep their storage from line to line.
    ForEachField(statement, [](std::string_view, std::string& field) { field.clear(); });
    text.assign(line);
    std::transform(text.begin(), text.end(), text.begin(), Upper);

    std::string_view code;
    std::size_t pos = 1;
    if (!text.empty() && (text[0] == 'G' || text[0] == 'M')) {
        if (text.size() < 2 || !IsDigit(text[1])) {
            return "G代码错误2\t" + QuoteProgramText(text);
        }
        // A G or M code takes at most two digits: "G1X5" gives "G1" with reading starting at 2,
        // "G01X5" gives "G01" and 3. In "G100" the code is "G10" and the last 0 is left over.
        pos = (text.size() > 2 && IsDigit(text[2])) ? 3 : 2;
        code = std::string_view(text).substr(0, pos);
    } else if (!text.empty() && std::string_view("OST%").find(text[0]) != std::string_view::npos) {
        code = std::string_view(text).substr(0, 1);
    }

    Reader in(text, pos);
    std::optional<Outcome> outcome;
    if (!code.empty()) {
        outcome = ReadKnownStatement(code, in, statement);
    }
    // Three results are told apart here: no outer value means no code was recognised, an empty
    // inner Outcome means success, and a filled one holds the rejection. The outer test must come
    // first, as the lines below dereference it.
    if (!outcome) {
        return BlanksOnly(text) ? "SPACELINE" : "不识别的G代码\t" + QuoteProgramText(text);
    }
    if (!*outcome) {
        return "OK";
    }
    const Rejection& rejection = **outcome;
    return rejection.quoteStatement ? rejection.message + QuoteProgramText(text) : std::string(rejection.message);
}

} // namespace vantor
