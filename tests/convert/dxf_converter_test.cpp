// The DXF converter: program texts for drawings in the marker layout, the R12 layout and real files.
#include "convert/dxf_converter.h"

#include "tests/convert/fixture_files.h"
#include "process_locale.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

using testing::ReadFixture;

// Entities as a modern CAD program writes them, subclass markers included.
std::string Circle(std::string_view x, std::string_view y, std::string_view radius)
{
    // The coordinates and radius go in as raw text, so a test can check that "012.50" reaches the
    // program unchanged. The tool is twice the group 40 value: radius 2.5 gives D 5.
    return "  0\nCIRCLE\n  5\n2F\n330\n17\n100\nAcDbEntity\n  8\n0\n100\nAcDbCircle\n 10\n" +
           std::string(x) + "\n 20\n" + std::string(y) + "\n 30\n0.0\n 40\n" + std::string(radius) + "\n";
}

// Groups 11 and 21 hold the end of the major axis relative to the centre, not a point of the
// drawing. By default the tool is twice the group 21 value, so an axis of (0.0, 3.0) gives D 6.
// The angles from 0 to 6.28... make it a full ellipse.
std::string Ellipse(std::string_view x, std::string_view y, std::string_view majorX, std::string_view majorY)
{
    return "  0\nELLIPSE\n  5\n30\n100\nAcDbEntity\n  8\n0\n100\nAcDbEllipse\n 10\n" + std::string(x) +
           "\n 20\n" + std::string(y) + "\n 30\n0.0\n 11\n" + std::string(majorX) + "\n 21\n" +
           std::string(majorY) + "\n 31\n0.0\n 40\n1.0\n 41\n0.0\n 42\n6.283185307179586\n";
}

// A spline whose control points run round the rectangle (x0, y0)-(x1, y1).
std::string Spline(std::string_view x0, std::string_view y0, std::string_view x1, std::string_view y1)
{
    // Degree 1 with four control points needs 4 + 1 + 1 = 6 knots, which is why group 72 says 6
    // and six group 40 values follow. Keep these counts in step when changing the corners.
    std::string text = "  0\nSPLINE\n  5\n31\n100\nAcDbEntity\n  8\n0\n100\nAcDbSpline\n 70\n0\n 71\n1\n"
                       " 72\n6\n 73\n4\n 74\n0\n 40\n0.0\n 40\n0.0\n 40\n1.0\n 40\n2.0\n 40\n3.0\n 40\n3.0\n";
    // Size and centre are expected from the extent of these points: 50 to 58 on both axes gives
    // diameter 8 and centre 54.
    const std::string_view corners[][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (const auto& corner : corners) {
        text += " 10\n" + std::string(corner[0]) + "\n 20\n" + std::string(corner[1]) + "\n 30\n0.0\n";
    }
    return text;
}

// The R12 layout: the same entities without subclass markers.
std::string R12Circle(std::string_view x, std::string_view y, std::string_view radius)
{
    return "  0\nCIRCLE\n  5\n2D\n  8\n0\n 10\n" + std::string(x) + "\n 20\n" + std::string(y) +
           "\n 30\n0.0\n 40\n" + std::string(radius) + "\n";
}

// The line carries groups 10 and 20 just as a circle does, so a reader going by coordinates alone
// would drill a hole at 0, 0.
std::string R12Line()
{
    return "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n9.0\n 21\n9.0\n 31\n0.0\n";
}

// Each entity text must end with a line break, because the closing group 0 has to start on its own
// line to keep code and value lines paired. Tests of truncated files build their text by hand
// instead, since this closes both the section and the file.
std::string Drawing(std::string_view entities)
{
    return "  0\nSECTION\n  2\nENTITIES\n" + std::string(entities) + "  0\nENDSEC\n  0\nEOF\n";
}

struct Case {
    const char* name;
    std::string drawing;
    std::string program;
};

void ExpectPrograms(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name
        // tells which row failed.
        EXPECT_EQ(ConvertDxfText(c.drawing), c.program) << c.name;
    }
}

// By default a program has one tool line, sized by the first hole, and the later holes follow in
// drawing order whatever their size. Circles and ellipses copy their centre texts, while splines
// get computed numbers with fixed decimals, hence "D 5" beside "D8.00".
TEST(DxfConverter, DrillsCirclesEllipsesAndSquareSplinesWithTheFirstSize)
{
    // The two 10.1 rows pin the squareness limit to plain double arithmetic. 10.1 - 10 comes out
    // just below 0.1 and is a hole, but 30.1 - 20 - 10 comes out just above 0.1 and is not. Adding
    // a tolerance or rounding first would change one of them. A hole of 10 x 10.05 takes its tool
    // from the X extent, giving D10.00.
    ExpectPrograms({
        {"two circles copy their centre texts, the tool from the first radius",
         Drawing(Circle("10.0", "20.0", "2.5") + Circle("30.0", "20.0", "2.5")),
         "T0 D 5\nG00 X10.0 Y 20.0 M80\nG00 X30.0 Y 20.0 M80\n"},
        {"a second size gives no second tool",
         Drawing(Circle("1", "2", "0.75") + Circle("3", "4", "6")),
         "T0 D 1.5\nG00 X1 Y 2 M80\nG00 X3 Y 4 M80\n"},
        {"centre texts are copied as they stand",
         Drawing(Circle("012.50", "-3.25e1", "1")), "T0 D 2\nG00 X012.50 Y -3.25e1 M80\n"},
        {"an ellipse sizes the tool by its major axis's Y component",
         Drawing(Ellipse("40.0", "10.0", "0.0", "3.0") + Circle("1", "1", "9")),
         "T0 D 6\nG00 X40.0 Y 10.0 M80\nG00 X1 Y 1 M80\n"},
        {"an ellipse along X gives diameter 0",
         Drawing(Ellipse("5", "6", "4.0", "0.0")), "T0 D 0\nG00 X5 Y 6 M80\n"},
        {"a square spline first gives the spline form of the tool",
         Drawing(Spline("50", "50", "58", "58") + Circle("1", "2", "3")),
         "T0 D8.00\nG00 X54.000 Y54.000 M80\nG00 X1 Y 2 M80\n"},
        {"a spline 10 x 10.05 is a hole",
         Drawing(Spline("0", "0", "10", "10.05")), "T0 D10.00\nG00 X5.000 Y5.025 M80\n"},
        {"0..10 x 0..10.1 rounds below the limit and is a hole",
         Drawing(Spline("0", "0", "10", "10.1")), "T0 D10.00\nG00 X5.000 Y5.050 M80\n"},
        {"20..30 x 20..30.1 is not a hole", Drawing(Spline("20", "20", "30", "30.1")), ""},
        {"a spline after a circle keeps the circle's tool",
         Drawing(Circle("1", "2", "0.5") + Spline("-4", "-4", "4", "4")),
         "T0 D 1\nG00 X1 Y 2 M80\nG00 X0.000 Y0.000 M80\n"},
        {"other entities are ignored", Drawing(R12Line()), ""},
    });
}

TEST(DxfConverter, ReadsOnlyTheEntitiesSection)
{
    // If the carriage return stayed on a value, "CIRCLE\r" would match no entity type and the
    // copied centre texts would carry it into the program. The last row also shows that a missing
    // EOF does not stop the conversion.
    ExpectPrograms({
        {"no entities section gives an empty program", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n", ""},
        {"empty file", "", ""},
        {"entities after its end are not read",
         Drawing(Circle("1", "2", "3")) + "  0\nSECTION\n  2\nOBJECTS\n" + Circle("7", "8", "9"),
         "T0 D 6\nG00 X1 Y 2 M80\n"},
        {"windows line ends belong to the line end",
         "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nCIRCLE\r\n100\r\nAcDbCircle\r\n 10\r\n4.5\r\n"
         " 20\r\n5.5\r\n 30\r\n0.0\r\n 40\r\n1.0\r\n  0\r\nENDSEC\r\n",
         "T0 D 2\nG00 X4.5 Y 5.5 M80\n"},
    });
}

TEST(DxfConverter, CompletesEntitiesCutOffByTheEndOfTheFile)
{
    // A circle counts as soon as its group 10 text is there. Missing texts then read as empty, so
    // Y has nothing between its two blanks and the radius becomes 0. A spline must be closed by a
    // following group 0, as more control points could still come: this 2 x 2 one is square, yet it
    // gives nothing.
    ExpectPrograms({
        {"a circle cut off after its X text reads empty lines",
         "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n100\nAcDbCircle\n 10\n10.0", "T0 D 0\nG00 X10.0 Y  M80\n"},
        {"a circle cut off before its centre writes nothing",
         "  0\nSECTION\n  2\nENTITIES\n  0\nCIRCLE\n100\nAcDbCircle\n", ""},
        {"a spline cut off before its end writes nothing",
         "  0\nSECTION\n  2\nENTITIES\n" + Spline("0", "0", "2", "2"), ""},
    });
}

TEST(DxfConverter, TakesAnEntityTypeOnlyFromTheValueOfAGroupZero)
{
    // Matching the word CIRCLE on any line would take this layer name for an entity and drill the
    // line's start point at 0, 0.
    const std::string layerCircle = "  0\nLINE\n  8\nCIRCLE\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n";
    // The text content comes last on purpose, so that the word ELLIPSE stands directly before the
    // group 0 of the real ellipse.
    const std::string textEllipse = "  0\nTEXT\n  8\n0\n 10\n1\n 20\n1\n 40\n2\n  1\nELLIPSE\n";
    const std::string insertSpline = "  0\nINSERT\n  8\nSPLINE\n  2\nSPLINE\n 10\n5\n 20\n5\n";
    // The thickness row puts group 39 ahead of the centre, so values have to be found by their
    // code and not by their position. In the last row the circle at 9, 9 belongs to a block named
    // ENTITIES. Were it read, the tool would be D 2 from its radius 1 instead of D 6.
    ExpectPrograms({
        {"a layer named CIRCLE before R12 circles",
         Drawing(layerCircle + R12Circle("1", "2", "0.5") + R12Circle("3", "4", "0.5")),
         "T0 D 1\nG00 X1 Y 2 M80\nG00 X3 Y 4 M80\n"},
        {"a text ELLIPSE before a marked ellipse and circle",
         Drawing(textEllipse + Ellipse("40.0", "10.0", "0.0", "3.0") + Circle("1", "1", "9")),
         "T0 D 6\nG00 X40.0 Y 10.0 M80\nG00 X1 Y 1 M80\n"},
        {"an insert of a block named SPLINE on a layer named SPLINE",
         Drawing(insertSpline + Spline("0", "0", "4", "4")), "T0 D4.00\nG00 X2.000 Y2.000 M80\n"},
        {"a layer named CIRCLE in place of an entity", "  0\nSECTION\n  2\nENTITIES\n  8\nCIRCLE\n 10\n1\n", ""},
        {"a circle with a thickness before its centre is still a hole",
         Drawing("  0\nCIRCLE\n100\nAcDbCircle\n 39\n2.0\n 10\n1\n 20\n2\n 30\n0\n 40\n1\n" + Circle("5", "6", "1")),
         "T0 D 2\nG00 X1 Y 2 M80\nG00 X5 Y 6 M80\n"},
        {"a section named ENTITIES only after a group 0 SECTION",
         "  0\nBLOCK\n  2\nENTITIES\n" + R12Circle("9", "9", "1") + "  0\nENDBLK\n" + Drawing(R12Circle("1", "2", "3")),
         "T0 D 6\nG00 X1 Y 2 M80\n"},
    });
}

TEST(DxfConverter, ReadsGroupCodesWithAnyPadding)
{
    // The centre 10, 20 is chosen to look like the group codes 10 and 20. In the unpadded row the
    // lines run 10, 10, 20, 20, which only a reader that keeps code and value lines in pairs can
    // tell apart.
    const std::string padded = Drawing(Circle("10", "20", "2.5") + R12Line());
    const std::string expected = "T0 D 5\nG00 X10 Y 20 M80\n";
    ExpectPrograms({
        {"right-aligned in three characters", padded, expected},
        {"unpadded",
         "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n100\nAcDbCircle\n10\n10\n20\n20\n30\n0\n40\n2.5\n0\nENDSEC\n",
         expected},
        {"left-aligned",
         "0  \nSECTION\n2  \nENTITIES\n0  \nCIRCLE\n10 \n10\n20 \n20\n40 \n2.5\n0  \nENDSEC\n", expected},
        {"tabs and blanks around", "\t0\nSECTION\n 2\t\nENTITIES\n 0 \nCIRCLE\n\t10\n10\n 20 \n20\n40\n2.5\n0\nENDSEC\n",
         expected},
    });
}

TEST(DxfConverter, ReadsBothLayoutsTheSameWay)
{
    // Each entity once with its subclass markers and once without: one reading takes both alike.
    const std::string marked = Circle("1", "2", "0.5") + Ellipse("3", "4", "0", "2") + Spline("0", "0", "6", "6");
    // Two opposite corners are enough for the spline: 0 to 6 on both axes gives the same centre 3
    // and size 6 as the four corners of the marked one. The axis ratio in group 40 differs too,
    // 0.5 against 1.0, and must not affect the program.
    const std::string plain = R12Circle("1", "2", "0.5") +
                              "  0\nELLIPSE\n  8\n0\n 10\n3\n 20\n4\n 30\n0\n 11\n0\n 21\n2\n 31\n0\n 40\n0.5\n" +
                              "  0\nSPLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 10\n6\n 20\n6\n 30\n0\n";
    const std::string expected = "T0 D 1\nG00 X1 Y 2 M80\nG00 X3 Y 4 M80\nG00 X3.000 Y3.000 M80\n";
    EXPECT_EQ(ConvertDxfText(Drawing(marked)), expected);
    EXPECT_EQ(ConvertDxfText(Drawing(plain)), expected);
}

TEST(DxfConverter, ReadsEveryEntityOfDrawingsWithoutSubclassMarkers)
{
    // The axis end at Y 2.0 gives D 4. The ratio in group 40 must not be read as a radius, which
    // would give D 1.
    const std::string markerlessEllipse =
        "  0\nELLIPSE\n  8\n0\n 10\n40.0\n 20\n10.0\n 30\n0.0\n 11\n0.0\n 21\n2.0\n 31\n0.0\n 40\n0.5\n";
    // The group 11 point at 99, 99 is a fit point. If it counted, the extent would be 50 to 99 and
    // the hole would move to 74.5 with size 49, instead of 53 with size 6.
    const std::string markerlessSpline =
        "  0\nSPLINE\n  8\n0\n 70\n8\n 40\n0.0\n 10\n50\n 20\n50\n 30\n0\n 10\n56\n 20\n56\n 30\n0\n"
        " 11\n99\n 21\n99\n 31\n0\n";
    // A circle without centre does not set the tool either: D 6 comes from the next circle's
    // radius 3, not D 2 from the skipped radius 1. Unlike a spline, a circle at the very end of
    // the file is still written, as no closing group 0 is needed.
    ExpectPrograms({
        {"every R12 circle is a hole",
         Drawing(R12Circle("10.0", "20.0", "2.5") + R12Line() + R12Circle("30.0", "20.0", "1.5") +
                 R12Circle("-12.0", "7.5", "4")),
         "T0 D 5\nG00 X10.0 Y 20.0 M80\nG00 X30.0 Y 20.0 M80\nG00 X-12.0 Y 7.5 M80\n"},
        {"an R12 circle before a marked one",
         Drawing(R12Circle("1", "2", "0.5") + Circle("3", "4", "5")), "T0 D 1\nG00 X1 Y 2 M80\nG00 X3 Y 4 M80\n"},
        {"a marked circle before an R12 one",
         Drawing(Circle("3", "4", "5") + R12Circle("1", "2", "0.5")), "T0 D 10\nG00 X3 Y 4 M80\nG00 X1 Y 2 M80\n"},
        {"an ellipse without marker",
         Drawing(markerlessEllipse + R12Circle("1", "2", "3")), "T0 D 4\nG00 X40.0 Y 10.0 M80\nG00 X1 Y 2 M80\n"},
        {"a spline without marker counts its group 10 points only",
         Drawing(markerlessSpline + R12Circle("1", "2", "3")), "T0 D6.00\nG00 X53.000 Y53.000 M80\nG00 X1 Y 2 M80\n"},
        {"an R12 circle without centre drills nothing",
         Drawing("  0\nCIRCLE\n  8\n0\n 40\n1.0\n" + R12Circle("1", "2", "3")), "T0 D 6\nG00 X1 Y 2 M80\n"},
        {"an R12 circle cut off at the end of the file",
         "  0\nSECTION\n  2\nENTITIES\n" + R12Circle("7", "8", "0.25"), "T0 D 0.5\nG00 X7 Y 8 M80\n"},
    });
}

TEST(DxfConverter, ConvertsDrawingsWrittenByACadLibrary)
{
    // Each program has a single T0 line even where the drawing mixes sizes. The last one drills
    // seven holes of four sizes with D 3, and the import report test counts the same seven.
    ExpectPrograms({
        {"R2000 with markers: circles of three sizes, an ellipse, splines", ReadFixture("holes_r2000.dxf"),
         "T0 D 5\nG00 X10.0 Y 20.0 M80\nG00 X30.0 Y 20.0 M80\nG00 X60.0 Y 20.0 M80\n"
         "G00 X40.0 Y 10.0 M80\nG00 X54.000 Y54.000 M80\nG00 X80.5 Y 12.25 M80\n"},
        {"R2010 starting with a square spline", ReadFixture("splines_r2010.dxf"),
         "T0 D8.00\nG00 X54.000 Y54.000 M80\nG00 X5.0 Y 5.0 M80\nG00 X5.000 Y5.025 M80\n"},
        {"R12 without markers", ReadFixture("holes_r12.dxf"),
         "T0 D 5\nG00 X10.0 Y 20.0 M80\nG00 X30.0 Y 20.0 M80\nG00 X55.125 Y 40.0 M80\n"
         "G00 X-12.0 Y 7.5 M80\n"},
        {"newer entities without markers", ReadFixture("holes_without_markers.dxf"),
         "T0 D 5\nG00 X10.0 Y 20.0 M80\nG00 X40.0 Y 10.0 M80\nG00 X53.000 Y53.000 M80\n"
         "G00 X30.0 Y 20.0 M80\n"},
        {"R12 with layers, a text and a block named CIRCLE", ReadFixture("named_circle_r12.dxf"),
         "T0 D 5\nG00 X10.0 Y 20.0 M80\nG00 X30.0 Y 20.0 M80\nG00 X50.0 Y 20.0 M80\n"},
        {"R2000 with a text named CIRCLE before an ellipse", ReadFixture("named_circle_r2000.dxf"),
         "T0 D 5\nG00 X10.0 Y 20.0 M80\nG00 X30.0 Y 20.0 M80\nG00 X40.0 Y 10.0 M80\nG00 X50.0 Y 20.0 M80\n"},
        {"R2010 with unpadded group codes", ReadFixture("unpadded_r2010.dxf"),
         "T0 D 5\nG00 X10.0 Y 20.0 M80\nG00 X40.0 Y 10.0 M80\nG00 X52.500 Y52.500 M80\nG00 X30.0 Y 20.0 M80\n"},
        {"R2010 with four hole sizes among other entities", ReadFixture("hole_sizes_r2010.dxf"),
         "T0 D 3\nG00 X10.0 Y 10.0 M80\nG00 X40.0 Y 10.0 M80\nG00 X20.0 Y 10.0 M80\nG00 X70.0 Y 10.0 M80\n"
         "G00 X83.000 Y3.000 M80\nG00 X30.0 Y 10.0 M80\nG00 X5.0 Y 30.0 M80\n"},
    });
}

// With the option set, holes are grouped by diameter and each group is reordered, so the output no
// longer follows the drawing.
TEST(DxfConverter, WritesOneToolPerDiameterWhenAsked)
{
    struct Case {
        const char* name;
        std::string drawing;
        std::string program;
    };
    // In the first row the diameters arrive as 2, 1, 2, 2. Size 2 appears first and becomes T0,
    // and its holes at X 30, 10, 20 come out as 10, 20, 30. In the second, a circle of radius 2
    // joins the 4 x 4 spline's group and its D4.00 form. The ellipse axis (3, 4) is 5 long, hence
    // D 10, where the default would use Y alone and give 8.
    const Case cases[] = {
        {"a group per size in order of first appearance, nearest first within it",
         Drawing(Circle("30", "0", "1") + Circle("5", "5", "0.5") + Circle("10", "0", "1") + Circle("20", "0", "1")),
         "T0 D 2\nG00 X10 Y 0 M80\nG00 X20 Y 0 M80\nG00 X30 Y 0 M80\nT1 D 1\nG00 X5 Y 5 M80\n"},
        {"the tool takes the form of its group's first hole",
         Drawing(Spline("0", "0", "4", "4") + Circle("9", "9", "2") + Circle("1", "1", "0.25")),
         "T0 D4.00\nG00 X2.000 Y2.000 M80\nG00 X9 Y 9 M80\nT1 D 0.5\nG00 X1 Y 1 M80\n"},
        {"an ellipse is as large as its major axis, in any direction",
         Drawing(Ellipse("1", "1", "3", "4")), "T0 D 10\nG00 X1 Y 1 M80\n"},
        {"no hole, no tool", Drawing(R12Line()), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConvertDxfDrawing(c.drawing, DxfOptions{true}).program, c.program) << c.name;
    }
}

TEST(DxfConverter, KeepsThePartProgramWhenNoOptionIsGiven)
{
    for (const char* name : {"holes_r2000.dxf", "hole_sizes_r2010.dxf", "splines_r2010.dxf"}) {
        const std::string drawing = ReadFixture(name);
        EXPECT_EQ(ConvertDxfDrawing(drawing).program, ConvertDxfText(drawing)) << name;
        // This keeps the check above meaningful: on these drawings the option does change the
        // program, so equality without it shows that it is off by default.
        EXPECT_NE(ConvertDxfDrawing(drawing, DxfOptions{true}).program, ConvertDxfText(drawing)) << name;
    }
}

TEST(DxfConverter, CommaDecimalProcessLocaleChangesNoNumber)
{
    const testing::ProcessLocale german(testing::kCommaDecimalLocale);
    // Stop here if the locale is not in force, because the rows below would then pass without
    // testing anything.
    ASSERT_TRUE(german.Active()) << "the test locale is missing from LOCPATH";
    // Locale-dependent parsing would stop at the point in "2.25" and give D 4 instead of D 4.5.
    // Locale-dependent printing would write the centre (10 + 15) / 2 as 12,500.
    ExpectPrograms({
        {"a circle's radius is read with its decimals", Drawing(Circle("1", "2", "2.25")),
         "T0 D 4.5\nG00 X1 Y 2 M80\n"},
        {"a square spline's centre is written with a decimal point",
         Drawing(Spline("10", "10", "15", "15")), "T0 D5.00\nG00 X12.500 Y12.500 M80\n"},
    });
}

} // namespace
} // namespace vantor
