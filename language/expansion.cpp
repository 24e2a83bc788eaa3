// The expansion: runs the statement table in execution order and writes the flat canonical lines.
#include "language/covert.h"
#include "language/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vantor {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr std::size_t kMaxOpen = 10;
constexpr const char* kErrorCaption = "错误提示";

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int size = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (size < static_cast<int>(sizeof buffer)) {
        return std::string(buffer, static_cast<std::size_t>(std::max(size, 0)));
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    va_start(args, format);
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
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
    Expander(const StatementTable& table, LineList& lines, Prompter& prompter, const ExpansionLimits& limits)
        : table_(table), lines_(lines), prompter_(prompter), limits_(limits),
          subprograms_(table.SubprogramRows())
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
    Flow Execute(const ParsedStatement& s)
    {
        const std::string& code = s.Code;
        if (code == "S") return step_ = TextToDouble(s.S), Flow::Next;
        if (code == "G90") return absolute_ = true, Flow::Next;
        if (code == "G91") return absolute_ = false, Flow::Next;
        if (code == "G78") return OpenLoopAt();
        if (code == "G79") return CloseLoop(s);
        if (code == "M98") return Call(s);
        if (code == "M99") return Return();
        if (code == "M02" || code == "M30") return Flow::End;
        std::optional<std::string> text = CanonicalText(s);
        return text && Write(std::move(*text)) ? Flow::Next : Flow::Refused;
    }

    Flow OpenLoopAt()
    {
        if (loops_.size() >= kMaxOpen) return RefuseFlow("G78 G79循环嵌套大于10级");
        loops_.push_back({row_, 0});
        return Flow::Next;
    }

    Flow CloseLoop(const ParsedStatement& s)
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

    Flow Call(const ParsedStatement& s)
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
    std::optional<std::string> CanonicalText(const ParsedStatement& s)
    {
        const std::string& c = s.Code;
        if (c == "G00") return RapidMove(s);
        if (c == "G01") return DrillingLine(s);
        if (c == "G02" || c == "G03") return DrillingArc(s);
        if (c == "G04") return Format("G04 A%lf B%lf P%d ", x_, y_, TextToInt(s.P));
        if (c == "M00") return Format("G04 A%lf B%lf P0 ", x_, y_);
        if (c == "G05") {
            return Format("G05 A%lf B%lf U%lf V%lf P%d ", x_, y_, TextToDouble(s.U), TextToDouble(s.V),
                          TextToInt(s.P));
        }
        if (c == "G06" || c == "G07" || c == "G08" || c == "G09") {
            return Format("%s A%lf B%lf P%d ", c.c_str(), x_, y_, TextToInt(s.P));
        }
        if (c.size() == 3 && c[0] == 'M' && c[1] == '6') return Matrix(s);
        if (c == "M12") return SquareHole(s);
        if (c == "M10" || c == "M11" || c == "M20" || c == "M21" || c == "G25") return c;
        if (c == "T") return Tool(s);
        if (c == "%") return Format("%% X%lf Y%lf", TextToDouble(s.X), TextToDouble(s.Y));
        if (c == "G92") return Format("G92X%lfY%lfA%lfB%lf", TextToDouble(s.X), TextToDouble(s.Y), x_, y_);
        return std::string();  // an O row reached by falling through
    }

    void MoveTo(const ParsedStatement& s)
    {
        if (!s.X.empty()) x_ = absolute_ ? TextToDouble(s.X) : x_ + TextToDouble(s.X);
        if (!s.Y.empty()) y_ = absolute_ ? TextToDouble(s.Y) : y_ + TextToDouble(s.Y);
    }

    std::string RapidMove(const ParsedStatement& s)
    {
        MoveTo(s);
        std::string text = s.H.empty() ? Format("G00A%lfB%lf", x_, y_)
                                       : Format("G00A%lfB%lfH%d", x_, y_, TextToInt(s.H));
        if (s.M80 == "M80") text += "M80";
        return text;
    }

    // A drilling line or arc ends with its hole count, or with the step in force.
    std::string CountOrStep(const ParsedStatement& s)
    {
        if (!s.L.empty()) return "L" + s.L;
        if (!s.S.empty()) step_ = TextToDouble(s.S);
        return Format("S%lf ", step_);
    }

    std::string DrillingLine(const ParsedStatement& s)
    {
        const double x0 = x_;
        const double y0 = y_;
        MoveTo(s);
        return Format("G01X%lfY%lfA%lfB%lf", x0, y0, x_, y_) + CountOrStep(s);
    }

    std::optional<std::string> DrillingArc(const ParsedStatement& s)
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
        return Format("G02X%lfY%lfA%lfB%lfR%lf", cx, cy, shownStart, clockwise ? sweep : -sweep, r) +
               CountOrStep(s);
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

    std::string Matrix(const ParsedStatement& s)
    {
        return Format("G6%c X%lf Y%lf U%lf V%lf L%d K%d A%lf B%lf", s.Code[2], x_, y_, TextToDouble(s.U),
                      TextToDouble(s.V), TextToInt(s.L), TextToInt(s.K), Radians(TextToDouble(s.A)),
                      Radians(TextToDouble(s.B))) +
               " R" + s.R + " I" + s.I + " J" + s.J;
    }

    std::string SquareHole(const ParsedStatement& s)
    {
        return Format("G12 X%lf Y%lf U%lf V%lf L%d K%d A%lf B%lf", x_, y_, TextToDouble(s.U),
                      TextToDouble(s.V), TextToInt(s.L), TextToInt(s.K), TextToDouble(s.A), TextToDouble(s.B));
    }

    static std::string Tool(const ParsedStatement& s)
    {
        if (!s.D.empty()) return Format("T%d D%lf", TextToInt(s.T), TextToDouble(s.D));
        return Format("T%d U%lf V%lf A%lf", TextToInt(s.T), TextToDouble(s.U), TextToDouble(s.V),
                      TextToDouble(s.A));
    }

    bool Write(std::string text)
    {
        if (lines_.size() >= limits_.maxCanonicalLines) {
            Refuse(Format("第%zu行展开后的程序超过%zu行,程序过大", row_ + 1, limits_.maxCanonicalLines));
            return false;
        }
        lines_.emplace_back(table_.LineNumber(row_), std::move(text));
        return true;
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
    LineList& lines_;
    Prompter& prompter_;
    const ExpansionLimits& limits_;
    std::unordered_map<std::string, std::size_t> subprograms_;
    std::vector<OpenLoop> loops_;
    std::vector<OpenCall> calls_;
    std::size_t row_ = 0;
    double x_ = 0;
    double y_ = 0;
    double step_ = 0;
    bool absolute_ = true;
};

} // namespace

int CCovert::ExpandProgram(const StatementTable& table, LineList& lines, Prompter& prompter,
                           const ExpansionLimits& limits)
{
    CNumericScope numeric;
    return Expander(table, lines, prompter, limits).Run();
}

} // namespace vantor
