// The expansion: runs the statement table in execution order and writes the flat canonical lines.
#include "language/covert.h"
#include "language/canonical_text.h"
#include "language/number_text.h"
#include "platform/c_numbers.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantor {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr std::size_t kMaxOpen = 10;
constexpr const char* kErrorCaption = "错误提示";

// A statement code as one number, distinct for every code of up to four characters (the length
// sits above the characters); longer codes, which no statement has, all share one key.
constexpr std::uint64_t CodeKey(std::string_view code)
{
    if (code.size() > 4)
        return ~std::uint64_t{0};
    std::uint64_t key = code.size();
    for (const char c : code)
        key = (key << 8) | static_cast<unsigned char>(c);
    return key;
}

double Radians(double degrees) { return std::fmod(degrees, 360.0) * kPi / 180.0; }

struct OpenLoop {
    std::size_t loopStart;  // the G78 row
    std::int64_t remaining;  // wide: a count cut to 32 bits may be negative and is then run down
};

struct OpenCall {
    std::size_t callRow;  // the M98 row
    std::int64_t remaining;
    std::size_t subprogramRow;  // the O row
};

enum class Flow { Next, Jump, End, Refused };

class Expander {
public:
    // `written`: the lines the sink holds already, which count towards the limit.
    Expander(const StatementTable& table, CanonicalLineSink& sink, std::size_t written, Prompter& prompter,
             const ExpansionLimits& limits)
        : table_(table), sink_(sink), prompter_(prompter), limits_(limits),
          subprograms_(table.SubprogramRows()), written_(written)
    {
    }

    int Run()
    {
        std::uint64_t executed = 0;
        while (row_ < table_.Count()) {
            if (++executed > limits_.maxExecutedStatements) {
                return Refuse(Format("第%zu行展开时执行的语句超过%llu条,程序过大", row_ + 1,
                                     static_cast<unsigned long long>(limits_.maxExecutedStatements)));
            }
            switch (Execute(table_.Row(row_))) {
            case Flow::Next: ++row_; break;
            case Flow::Jump: break;
            case Flow::End: return 1;
            case Flow::Refused: return 0;
            }
        }
        return 1;
    }

private:
    Flow Execute(const StatementView& s)
    {
        // One switch on the code instead of a comparison per code: this runs for every row.
        switch (CodeKey(s.Code)) {
        case CodeKey("G00"): return WriteMove(RapidMove(s));
        case CodeKey("G01"): return WriteMove(DrillingLine(s));
        case CodeKey("S"):
        case CodeKey("G90"):
        case CodeKey("G91"): SetMode(s); return Flow::Next;
        case CodeKey("G78"): return OpenLoopAt();
        case CodeKey("G79"): return CloseLoop(s);
        case CodeKey("M98"): return Call(s);
        case CodeKey("M99"): return Return();
        case CodeKey("M02"):
        case CodeKey("M30"): return Flow::End;
        default: break;
        }
        const std::optional<CanonicalText> text = LineFor(s);
        return text && Write(text->View()) ? Flow::Next : Flow::Refused;
    }

    // The statements that only change the state later lines are written with.
    void SetMode(const StatementView& s)
    {
        if (s.Code == "S") step_ = TextToDouble(s.S);
        if (s.Code == "G90") absolute_ = true;
        if (s.Code == "G91") absolute_ = false;
    }

    Flow OpenLoopAt()
    {
        if (loops_.size() >= kMaxOpen) return RefuseFlow("G78 G79循环嵌套大于10级");
        loops_.push_back({row_, 0});
        return Flow::Next;
    }

    Flow CloseLoop(const StatementView& s)
    {
        if (loops_.empty()) return Flow::Next;  // unpaired G79s never pass the structure check
        OpenLoop& loop = loops_.back();
        if (loop.remaining == 0) loop.remaining = TextToInt(s.L);
        if (--loop.remaining == 0) {
            loops_.pop_back();
            return Flow::Next;
        }
        row_ = loop.loopStart + 1;
        return Flow::Jump;
    }

    Flow Call(const StatementView& s)
    {
        const auto found = subprograms_.find(s.P);
        if (found == subprograms_.end()) return Flow::Next;  // calls without a subprogram never pass the check
        const std::size_t subprogram = found->second;
        for (const OpenCall& open : calls_) {
            if (open.subprogramRow == subprogram) return RefuseFlow("不能出现递归调用");
        }
        if (calls_.size() >= kMaxOpen) return RefuseFlow("子程序调用不能超过10级");
        calls_.push_back({row_, TextToInt(s.L), subprogram});
        row_ = subprogram + 1;
        return Flow::Jump;
    }

    Flow Return()
    {
        // An M99 met with no active call (a program that starts with its subprogram) ends the program.
        if (calls_.empty()) return Flow::End;
        OpenCall& call = calls_.back();
        if (--call.remaining == 0) {
            row_ = call.callRow + 1;
            calls_.pop_back();
        } else {
            row_ = call.subprogramRow + 1;
        }
        return Flow::Jump;
    }

    // nullopt: refused, the operator has been told.
    std::optional<CanonicalText> LineFor(const StatementView& s)
    {
        const std::string_view c = s.Code;
        if (c == "G02" || c == "G03") return DrillingArc(s);
        if (c == "G04") return AtPoint("G04").Add(" P").Int(TextToInt(s.P)).Add(" ");
        if (c == "M00") return AtPoint("G04").Add(" P0 ");
        if (c == "G05") {
            CanonicalText t = AtPoint("G05");
            t.Add(" U").Lf(TextToDouble(s.U)).Add(" V").Lf(TextToDouble(s.V));
            return t.Add(" P").Int(TextToInt(s.P)).Add(" ");
        }
        if (c == "G06" || c == "G07" || c == "G08" || c == "G09") {
            return AtPoint(c).Add(" P").Int(TextToInt(s.P)).Add(" ");
        }
        if (c.size() == 3 && c[0] == 'M' && c[1] == '6') return Matrix(s);
        if (c == "M12") return SquareHole(s);
        if (c == "M10" || c == "M11" || c == "M20" || c == "M21" || c == "G25") return CanonicalText().Add(c);
        if (c == "T") return Tool(s);
        if (c == "%") {
            return CanonicalText().Add("% X").Lf(TextToDouble(s.X)).Add(" Y").Lf(TextToDouble(s.Y));
        }
        if (c == "G92") {
            CanonicalText t;
            t.Add("G92X").Lf(TextToDouble(s.X)).Add("Y").Lf(TextToDouble(s.Y));
            return t.Add("A").Lf(x_).Add("B").Lf(y_);
        }
        return CanonicalText();  // an O row reached by falling through
    }

    // "code A<x> B<y>": the statements that act where the drill stands.
    CanonicalText AtPoint(std::string_view code) const
    {
        CanonicalText t;
        t.Add(code).Add(" A").Lf(x_).Add(" B").Lf(y_);
        return t;
    }

    void MoveTo(const StatementView& s)
    {
        if (!s.X.empty()) x_ = absolute_ ? TextToDouble(s.X) : x_ + TextToDouble(s.X);
        if (!s.Y.empty()) y_ = absolute_ ? TextToDouble(s.Y) : y_ + TextToDouble(s.Y);
    }

    CanonicalMove RapidMove(const StatementView& s)
    {
        MoveTo(s);
        CanonicalMove move;
        move.x = x_;
        move.y = y_;
        if (!s.H.empty()) move.h = TextToInt(s.H);
        move.m80 = s.M80 == "M80";
        return move;
    }

    // A drilling line or arc without a hole count drills at the step in force, which its S sets.
    void TakeStep(const StatementView& s)
    {
        if (s.L.empty() && !s.S.empty()) step_ = TextToDouble(s.S);
    }

    // A drilling arc ends with its hole count, or with the step in force.
    CanonicalText CountOrStep(const StatementView& s, CanonicalText& t)
    {
        if (!s.L.empty()) return t.Add("L").Add(s.L);
        TakeStep(s);
        return t.Add("S").Lf(step_).Add(" ");
    }

    CanonicalMove DrillingLine(const StatementView& s)
    {
        CanonicalMove move;
        move.kind = CanonicalMove::Kind::DrillingLine;
        move.fromX = x_;
        move.fromY = y_;
        MoveTo(s);
        move.x = x_;
        move.y = y_;
        move.count = s.L;
        TakeStep(s);
        move.step = step_;
        return move;
    }

    std::optional<CanonicalText> DrillingArc(const StatementView& s)
    {
        const bool clockwise = s.Code == "G02";
        const double i = TextToDouble(s.I);
        const double j = TextToDouble(s.J);
        const double cx = x_ + i;
        const double cy = y_ + j;
        const double start = std::atan2(-j, -i);
        const double r = std::hypot(x_ - cx, y_ - cy);
        double end = 0;
        if (!s.A.empty()) {
            end = ArcEndByAngle(clockwise, start, Radians(TextToDouble(s.A)));
            x_ = SnapToZero(cx + r * std::cos(end));
            y_ = SnapToZero(cy + r * std::sin(end));
        } else {
            MoveTo(s);
            if (std::fabs(std::hypot(x_ - cx, y_ - cy) - r) > 0.01) {
                Refuse(Format("第%zu行", row_ + 1) + "圆的起点和终点不在同一圆弧上");
                return std::nullopt;
            }
            end = std::atan2(y_ - cy, x_ - cx);
        }
        double sweep = clockwise ? start - end : end - start;
        while (sweep < 0.00001) sweep += 2 * kPi;
        const double shownStart = start < 0.00001 ? start + 2 * kPi : start;
        CanonicalText t;
        t.Add("G02X").Lf(cx).Add("Y").Lf(cy).Add("A").Lf(shownStart);
        t.Add("B").Lf(clockwise ? sweep : -sweep).Add("R").Lf(r);
        return CountOrStep(s, t);
    }

    static double ArcEndByAngle(bool clockwise, double start, double sweep)
    {
        if (clockwise) {
            const double end = start - sweep;
            return end < 0.00001 ? end + 2 * kPi : end;
        }
        const double end = start + sweep;
        return end >= 2 * kPi ? std::fmod(end, 2 * kPi) : end;
    }

    static double SnapToZero(double v) { return (v > -0.000001 && v < 0.000001) ? 0.0 : v; }

    // The part that matrices and square holes share: "<code> X.. Y.. U.. V.. L.. K..".
    CanonicalText MatrixHead(std::string_view code, const StatementView& s) const
    {
        CanonicalText t;
        t.Add(code).Add(" X").Lf(x_).Add(" Y").Lf(y_);
        t.Add(" U").Lf(TextToDouble(s.U)).Add(" V").Lf(TextToDouble(s.V));
        t.Add(" L").Int(TextToInt(s.L)).Add(" K").Int(TextToInt(s.K));
        return t;
    }

    CanonicalText Matrix(const StatementView& s) const
    {
        const char code[] = {'G', '6', s.Code[2], '\0'};
        CanonicalText t = MatrixHead(code, s);
        t.Add(" A").Lf(Radians(TextToDouble(s.A))).Add(" B").Lf(Radians(TextToDouble(s.B)));
        return t.Add(" R").Add(s.R).Add(" I").Add(s.I).Add(" J").Add(s.J);
    }

    CanonicalText SquareHole(const StatementView& s) const
    {
        CanonicalText t = MatrixHead("G12", s);
        return t.Add(" A").Lf(TextToDouble(s.A)).Add(" B").Lf(TextToDouble(s.B));
    }

    static CanonicalText Tool(const StatementView& s)
    {
        CanonicalText t;
        t.Add("T").Int(TextToInt(s.T));
        if (!s.D.empty()) return t.Add(" D").Lf(TextToDouble(s.D));
        t.Add(" U").Lf(TextToDouble(s.U)).Add(" V").Lf(TextToDouble(s.V));
        return t.Add(" A").Lf(TextToDouble(s.A));
    }

    bool Write(std::string_view text)
    {
        if (!RoomForLine())
            return false;
        sink_.Write(text, table_.LineNumber(row_));
        ++written_;
        return true;
    }

    Flow WriteMove(const CanonicalMove& move)
    {
        if (!RoomForLine())
            return Flow::Refused;
        sink_.WriteMove(move, table_.LineNumber(row_));
        ++written_;
        return Flow::Next;
    }

    bool RoomForLine()
    {
        if (written_ < limits_.maxCanonicalLines)
            return true;
        Refuse(Format("第%zu行展开后的程序超过%zu行,程序过大", row_ + 1, limits_.maxCanonicalLines));
        return false;
    }

    int Refuse(const std::string& text)
    {
        prompter_.Show(text, kErrorCaption, MessageIcon::Error);
        return 0;
    }

    Flow RefuseFlow(const char* text)
    {
        Refuse(text);
        return Flow::Refused;
    }

    const StatementTable& table_;
    CanonicalLineSink& sink_;
    Prompter& prompter_;
    const ExpansionLimits& limits_;
    std::unordered_map<std::string_view, std::size_t> subprograms_;
    std::vector<OpenLoop> loops_;
    std::vector<OpenCall> calls_;
    std::size_t written_;
    std::size_t row_ = 0;
    double x_ = 0;
    double y_ = 0;
    double step_ = 0;
    bool absolute_ = true;
};

// Keeps every line, as the stage-by-stage look at a load shows them.
class LineListSink final : public CanonicalLineSink {
public:
    explicit LineListSink(LineList& lines) : lines_(lines) {}
    void Write(std::string_view text, std::int32_t line) override { lines_.emplace_back(line, std::string(text)); }

private:
    LineList& lines_;
};

} // namespace

int CCovert::ExpandProgram(const StatementTable& table, LineList& lines, Prompter& prompter,
                           const ExpansionLimits& limits)
{
    // Most programs execute each row once; loops and calls grow the list past this.
    lines.reserve(lines.size() + std::min(table.Count(), limits.maxCanonicalLines));
    LineListSink sink(lines);
    return Expander(table, sink, lines.size(), prompter, limits).Run();
}

int CCovert::ExpandProgram(const StatementTable& table, CanonicalLineSink& sink, Prompter& prompter,
                           const ExpansionLimits& limits)
{
    return Expander(table, sink, 0, prompter, limits).Run();
}

} // namespace vantor
