// The DXF entity loop: recognises a few whole lines and takes the rest by position.
#include "convert/dxf_converter.h"

#include "platform/c_numbers.h"
#include "convert/dxf_group_pairs.h"
#include "convert/text_lines.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace vantor {
namespace {

constexpr std::string_view kGroupCode0 = "  0";
constexpr std::string_view kGroupCode10 = " 10";

// Circles and ellipses both drill at their centre; they differ in the marker and in where the
// size that sets the tool stands after the centre's Z group code line.
struct CentredEntity {
    std::string_view marker;
    int linesAfterCentre;  // read only while the tool is still to be written
    int sizeLine;          // index among those lines of the value that is half the diameter
    int sizeGroupCode;     // the same value's group code, for drawings without markers
};

constexpr CentredEntity kCircle{"AcDbCircle", 4, 2, 40};
// The diameter of an ellipse is twice the Y component of its major axis (group 21).
constexpr CentredEntity kEllipse{"AcDbEllipse", 6, 4, 21};

struct Extremes {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;

    void Take(double x, double y)
    {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
};

class DxfConversion {
public:
    explicit DxfConversion(std::string_view drawing) : lines_(drawing) {}

    std::string Run()
    {
        if (!SearchFor("ENTITIES")) {
            return std::move(program_);
        }
        for (;;) {
            // A type name right after a group 0 line is an entity; any other line that reads
            // "CIRCLE" (a layer name, say) is still taken as one and read by its marker.
            const bool startsEntity = last_ == kGroupCode0;
            std::string_view line;
            if (!Read(line) || line == "ENDSEC") {
                return std::move(program_);
            }
            if (line == "CIRCLE") {
                ReadCentredEntity(kCircle, startsEntity);
            } else if (line == "ELLIPSE") {
                ReadCentredEntity(kEllipse, startsEntity);
            } else if (line == "SPLINE") {
                ReadSpline(startsEntity);
            }
        }
    }

private:
    bool Read(std::string_view& line)
    {
        if (!lines_.Next(line)) {
            return false;
        }
        last_ = line;
        return true;
    }

    std::string_view ReadFixed()
    {
        last_ = lines_.NextOrEmpty();
        return last_;
    }

    // Reads up to and including the line equal to `text`; false at the end of the file.
    bool SearchFor(std::string_view text)
    {
        std::string_view line;
        while (Read(line)) {
            if (line == text) {
                return true;
            }
        }
        return false;
    }

    // R12 drawings carry no subclass markers; searching for one would run through the
    // following entities and lose their holes, so such an entity is read by its group codes.
    bool LacksMarker(std::string_view marker, bool startsEntity)
    {
        return startsEntity && EntityLacksMarker(lines_, marker);
    }

    void ReadCentredEntity(const CentredEntity& kind, bool startsEntity)
    {
        if (LacksMarker(kind.marker, startsEntity)) {
            ReadCentredEntityByGroups(kind);
            return;
        }
        if (!SearchFor(kind.marker) || ReadFixed() != kGroupCode10) {
            return;
        }
        const std::string_view x = ReadFixed();
        ReadFixed();
        const std::string_view y = ReadFixed();
        ReadFixed();
        if (diameterText_.empty()) {
            std::string_view size;
            for (int i = 0; i < kind.linesAfterCentre; ++i) {
                const std::string_view line = ReadFixed();
                if (i == kind.sizeLine) {
                    size = line;
                }
            }
            WriteRoundTool(size);
        }
        WriteHole(x, y);
    }

    void ReadCentredEntityByGroups(const CentredEntity& kind)
    {
        const EntityGroups groups = ReadEntityGroups(lines_);
        last_ = groups.lastLine;
        const auto x = groups.First(10);
        const auto y = groups.First(20);
        if (!x || !y) {
            return;
        }
        if (diameterText_.empty()) {
            WriteRoundTool(groups.First(kind.sizeGroupCode).value_or(std::string_view()));
        }
        WriteHole(*x, *y);
    }

    void ReadSpline(bool startsEntity)
    {
        if (LacksMarker("AcDbSpline", startsEntity)) {
            ReadSplineByGroups();
            return;
        }
        if (!SearchFor("AcDbSpline") || !SearchFor(kGroupCode10)) {
            return;
        }
        // Knots and other data stand before the first control point; from it on, every
        // group 10 line up to the entity's end is a control point.
        Extremes extremes;
        std::string_view current = ReadControlPoint(extremes, true);
        while (current != kGroupCode0) {
            if (current == kGroupCode10) {
                current = ReadControlPoint(extremes, false);
            } else if (!Read(current)) {
                return;
            }
        }
        WriteSquareHole(extremes);
    }

    // Reads the six lines that follow a group 10 line and returns the last of them.
    std::string_view ReadControlPoint(Extremes& extremes, bool first)
    {
        const double x = Atof(ReadFixed());
        ReadFixed();
        const double y = Atof(ReadFixed());
        ReadFixed();
        ReadFixed();
        if (first) {
            extremes = Extremes{x, x, y, y};
        } else {
            extremes.Take(x, y);
        }
        return ReadFixed();
    }

    void ReadSplineByGroups()
    {
        const EntityGroups groups = ReadEntityGroups(lines_);
        last_ = groups.lastLine;
        const std::vector<ControlPoint> points = groups.ControlPoints();
        if (points.empty()) {
            return;
        }
        Extremes extremes{points[0].x, points[0].x, points[0].y, points[0].y};
        for (const ControlPoint& point : std::span(points).subspan(1)) {
            extremes.Take(point.x, point.y);
        }
        WriteSquareHole(extremes);
    }

    void WriteRoundTool(std::string_view radius)
    {
        diameterText_ = Format("%g", 2.0 * Atof(radius));
        program_ += "T0 D " + diameterText_ + "\n";
    }

    void WriteHole(std::string_view x, std::string_view y)
    {
        program_.append("G00 X").append(x).append(" Y ").append(y).append(" M80\n");
    }

    // Only a spline whose control points span a square is a hole, drilled at its centre.
    void WriteSquareHole(const Extremes& extremes)
    {
        const double width = extremes.maxX - extremes.minX;
        const double height = extremes.maxY - extremes.minY;
        if (!(std::fabs(width - height) < 0.1)) {
            return;
        }
        if (diameterText_.empty()) {
            diameterText_ = Format("T0 D%.2f\n", width);
            program_ += diameterText_;
        }
        program_ += Format("G00 X%.3f Y%.3f M80\n", (extremes.minX + extremes.maxX) * 0.5,
                           (extremes.minY + extremes.maxY) * 0.5);
    }

    TextLines lines_;
    std::string_view last_;
    // Empty until the first hole-bearing entity sets the tool; once set, no other tool
    // statement is written and later entities' sizes are not read.
    std::string diameterText_;
    std::string program_;
};

} // namespace

std::string ConvertDxfText(std::string_view drawing)
{
    return DxfConversion(drawing).Run();
}

} // namespace vantor
