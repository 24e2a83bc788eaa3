// Writes the part program for CAM-code records: tool statements and one statement form per G code.
#include "convert/procam_writer.h"

#include "platform/c_numbers.h"

#include <cmath>

namespace vantor {
namespace {

constexpr double kPi = 3.141592653589793;

// Program files are GBK text; these notes follow the tool statements of dies that have no
// shape of their own here.
// "内圆角形状,用矩形代替": rounded-corner shape, replaced by a rectangle
constexpr const char* kRoundedCornerNote =
    "\xC4\xDA\xD4\xB2\xBD\xC7\xD0\xCE\xD7\xB4\x2C\xD3\xC3\xBE\xD8\xD0\xCE\xB4\xFA\xCC\xE6";
// "双半圆形状,用圆代替": double half-circle shape, replaced by a circle
constexpr const char* kDoubleHalfCircleNote =
    "\xCB\xAB\xB0\xEB\xD4\xB2\xD0\xCE\xD7\xB4\x2C\xD3\xC3\xD4\xB2\xB4\xFA\xCC\xE6";
// "半圆型状,用圆代替": half-circle shape, replaced by a circle
constexpr const char* kHalfCircleNote =
    "\xB0\xEB\xD4\xB2\xD0\xCD\xD7\xB4\x2C\xD3\xC3\xD4\xB2\xB4\xFA\xCC\xE6";
// "模具形状不识别,用圆代替": tool shape not recognised, replaced by a circle
constexpr const char* kUnknownShapeNote =
    "\xC4\xA3\xBE\xDF\xD0\xCE\xD7\xB4\xB2\xBB\xCA\xB6\xB1\xF0\x2C\xD3\xC3\xD4\xB2\xB4\xFA\xCC\xE6";

constexpr int kEndOfOutput = 45;
constexpr int kProgramEnd = 30;

bool FitsTheToolTable(int tool)
{
    return tool >= 0 && tool < static_cast<int>(ProCamTools().size());
}

std::string ToolStatement(int number, const ProCamTool& tool)
{
    switch (IntegerPart(tool.Shape)) {
    case 1:
        return Format("T%d D%.2f\n", number, tool.Size1);
    case 2:
    case 3:
        return Format("T%d U%.2f V%.2f\n", number, tool.Size1, tool.Size2);
    case 4:
        return Format("T%d U%.2f V%.2f %s\n", number, tool.Size2, tool.Size2, kRoundedCornerNote);
    case 8:
        return Format("T%d D%.2f %s\n", number, tool.Size2, kDoubleHalfCircleNote);
    case 9:
        return Format("T%d D%.2f %s\n", number, tool.Size2, kHalfCircleNote);
    default:
        return Format("T%d D%.2f %s\n", number, tool.Size2, kUnknownShapeNote);
    }
}

class ProCamWriter {
public:
    ProCamWriting Run(std::span<const ProCamRecord> records)
    {
        ProCamWriting writing;
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (IntegerPart(records[i].M) == kEndOfOutput) {
                writing.endLine = i + 1;
                break;
            }
            Write(records[i]);
        }
        writing.program = std::move(program_);
        writing.leftOut = std::move(leftOut_);
        return writing;
    }

private:
    void Write(const ProCamRecord& record)
    {
        // Tool numbers the table cannot hold are ignored, in definitions and where named.
        const int named = IntegerPart(record.T);
        const int tool = FitsTheToolTable(named) ? named : 0;
        if (named != tool) {
            ++leftOut_.toolsOutOfRange[named];
        }
        if (record.Count == 0) {
            if (tool != 0) {
                tools_[tool] = {record.R, record.P, record.Q};
            }
            return;
        }
        if (tool != 0) {
            WriteToolIfDefined(tool);
        }
        WriteByGCode(record, named != 0);
    }

    // Named again, a tool is written again; one that was never defined writes nothing.
    void WriteToolIfDefined(int number)
    {
        const ProCamTool& tool = tools_[number];
        if (std::fabs(tool.Size1) > 0.0001 || std::fabs(tool.Size2) > 0.0001) {
            program_ += ToolStatement(number, tool);
        } else {
            ++leftOut_.undefinedTools[number];
        }
    }

    void WriteByGCode(const ProCamRecord& r, bool namesTool)
    {
        const int g = IntegerPart(r.G);
        switch (g) {
        case 0: return WriteHole(r, namesTool);
        case 26: return WriteHoleCircle(r);
        case 70: return WriteMove(r);
        case 72: return SetPatternOrigin(r);
        case 75: program_ += Format("G05 U%d\n", IntegerPart(-r.X)); return;
        case 78: return WriteGrid(r);
        case 81: program_ += Format("%% X%.2f Y%.2f\n", r.X, r.Y); return;
        case 88: return WriteHoleArc(r);
        case 89: return WriteHoleLine(r);
        case 90: program_ += "G90\n"; return;
        case 91: program_ += "G91\n"; return;
        default: ++leftOut_.gCodes[g]; return;
        }
    }

    // A line that only names a tool is a tool change, not a point without coordinates.
    void WriteHole(const ProCamRecord& r, bool namesTool)
    {
        if (r.X == 0.0 && r.Y == 0.0) {
            if (IntegerPart(r.M) == kProgramEnd) {
                program_ += "M30\n";
            } else if (!namesTool) {
                ++leftOut_.pointsWithoutCoordinates;
            }
            return;
        }
        program_ += "G00 ";
        if (r.X != 0.0) {
            program_ += Format("X%.2f", r.X);
            cx_ = r.X;
        }
        if (r.Y != 0.0) {
            program_ += Format("Y%.2f", r.Y);
            cy_ = r.Y;
        }
        program_ += " M80\n";
    }

    // The "0" after a Y value belongs to this statement's form: it appends a third decimal
    // zero and leaves the value as it was.
    void WriteMove(const ProCamRecord& r)
    {
        const bool hasX = IntegerPart(r.X) != 0;
        const bool hasY = IntegerPart(r.Y) != 0;
        if (hasX && hasY) {
            program_ += Format("G00 X%.2f Y%.2f0\n", r.X, r.Y);
        } else if (hasX) {
            program_ += Format("G00 X%.2f\n", r.X);
        } else if (hasY) {
            program_ += Format("G00 Y%.2f0\n", r.Y);
        }
        if (hasX) {
            cx_ = r.X;
        }
        if (hasY) {
            cy_ = r.Y;
        }
    }

    void SetPatternOrigin(const ProCamRecord& r)
    {
        ox_ = cx_ = r.X;
        oy_ = cy_ = r.Y;
    }

    // Patterns start with a move (no M80) to their first hole, at radius I and angle J
    // around the pattern origin; the pattern statement then drills from there.
    void MoveToFirstPatternHole(const ProCamRecord& r)
    {
        const double angle = r.J * kPi / 180.0;
        cx_ = ox_ + r.I * std::cos(angle);
        cy_ = oy_ + r.I * std::sin(angle);
        program_ += Format("G00 X%.2f Y%.2f\n", cx_, cy_);
    }

    void WriteHoleCircle(const ProCamRecord& r)
    {
        MoveToFirstPatternHole(r);
        program_ += Format("G03 I%.2f J%.2f L%d\n", ox_ - cx_, oy_ - cy_, IntegerPart(r.K));
    }

    void WriteHoleArc(const ProCamRecord& r)
    {
        MoveToFirstPatternHole(r);
        const char* format = r.K > 0.0 ? "G03 A%.2f I%.2f J%.2f S%.2f\n" : "G02 A%.2f I%.2f J%.2f S%.2f\n";
        program_ += Format(format, std::fabs(r.K), ox_ - cx_, oy_ - cy_, r.Q);
    }

    void WriteHoleLine(const ProCamRecord& r)
    {
        program_ += Format("G00 X%.2f Y%.2f\n", cx_, cy_);
        const double angle = r.J * kPi / 180.0;
        cx_ += r.I * std::cos(angle);
        cy_ += r.I * std::sin(angle);
        program_ += Format("G01 X%.2f Y%.2f S%.2f\n", cx_, cy_, r.Q);
    }

    // L and K count holes, one more than the intervals P and K.
    void WriteGrid(const ProCamRecord& r)
    {
        program_ += Format("G60 U%.2f V%.2f L%lld K%lld\n", r.I * r.P, r.J * r.K,
                           static_cast<long long>(IntegerPart(r.P)) + 1,
                           static_cast<long long>(IntegerPart(r.K)) + 1);
    }

    ProCamTools tools_{};
    ProCamLeftOut leftOut_;
    double ox_ = 0.0;
    double oy_ = 0.0;
    double cx_ = 0.0;
    double cy_ = 0.0;
    std::string program_;
};

} // namespace

ProCamWriting WriteProCam(std::span<const ProCamRecord> records)
{
    return ProCamWriter().Run(records);
}

std::string WriteProCamProgram(std::span<const ProCamRecord> records)
{
    return WriteProCam(records).program;
}

} // namespace vantor
