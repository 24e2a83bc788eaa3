// The import report of a drawing: holes by kind and size, the tools, everything left out and why.
#include "convert/dxf_converter.h"

#include "tests/convert/fixture_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

using testing::ReadFixture;

// One string per item, "!" marking a problem, so that a whole report compares at once.
std::vector<std::string> Items(const ImportReport& report)
{
    std::vector<std::string> items;
    for (const ReportItem& item : report.items) {
        items.push_back((item.problem ? "! " : "") + item.item + " = " + item.value);
    }
    return items;
}

std::vector<std::string> ReportOf(const std::string& drawing, bool toolPerDiameter = false)
{
    return Items(ConvertDxfDrawing(drawing, DxfOptions{toolPerDiameter}).report);
}

// This entity is exactly twelve lines long, and the line numbers expected in the early-end test
// depend on that.
std::string Circle(std::string_view x, std::string_view y, std::string_view radius)
{
    return "  0\nCIRCLE\n  8\n0\n 10\n" + std::string(x) + "\n 20\n" + std::string(y) + "\n 30\n0\n 40\n" +
           std::string(radius) + "\n";
}

std::string Drawing(std::string_view entities)
{
    return "  0\nSECTION\n  2\nENTITIES\n" + std::string(entities) + "  0\nENDSEC\n  0\nEOF\n";
}

// The kinds add up to the holes, 5 + 1 + 1 = 7, and so do the sizes, 2 + 2 + 2 + 1. Sizes are not
// sorted: 8 stands before 6, in the same order as the tools T0 to T3.
const std::vector<std::string> kHoleSizesTaken = {
    "circles = 5", "ellipses = 1", "square splines = 1", "holes = 7",
    "diameter 3 = 2", "diameter 5 = 2", "diameter 8 = 2", "diameter 6 = 1",
};

// Whole entity types come first and hole-like entities that failed a check come last. The order
// matters, since reports are compared item by item.
const std::vector<std::string> kHoleSizesLeftOut = {
    "! left out LINE = 2", "! left out ARC = 1", "! left out TEXT = 1", "! left out LWPOLYLINE = 1",
    "! left out POLYLINE = 1", "! left out POINT = 1", "! left out INSERT = 1",
    "! left out spline not square = 1",
};

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

TEST(DxfImportReport, CountsHolesBySizeAndNamesEverythingLeftOut)
{
    const std::string drawing = ReadFixture("hole_sizes_r2010.dxf");

    // One tool, sized by the first circle: every hole of another size is drilled with it. The
    // ellipse along X is 8 across, though the tool it would size gets 0.
    EXPECT_EQ(ReportOf(drawing),
              Join({kHoleSizesTaken,
                    {"tool T0 = 3", "! differs diameter 5 = 2", "! differs diameter 8 = 2",
                     "! differs diameter 6 = 1"},
                    kHoleSizesLeftOut}));
    // With a tool for each size no hole differs from its tool, so the "differs" problems vanish.
    // With one tool of 3 they covered 2 + 2 + 1 = 5 of the seven holes. What was left out is the
    // same either way.
    EXPECT_EQ(ReportOf(drawing, true),
              Join({kHoleSizesTaken, {"tool T0 = 3", "tool T1 = 5", "tool T2 = 8", "tool T3 = 6"},
                    kHoleSizesLeftOut}));
}

TEST(DxfImportReport, ADrawingTakenWholeHasNoProblem)
{
    const DxfConversion conversion = ConvertDxfDrawing(Drawing(Circle("1", "2", "0.5") + Circle("3", "4", "0.5")));

    // Kinds with a count of zero are still listed, whereas "differs" and "left out" items appear
    // only when there is something to tell.
    EXPECT_EQ(Items(conversion.report), (std::vector<std::string>{"circles = 2", "ellipses = 0",
                                                                  "square splines = 0", "holes = 2",
                                                                  "diameter 1 = 2", "tool T0 = 1"}));
    EXPECT_FALSE(conversion.report.HasProblems());
    EXPECT_EQ(conversion.holes, 2u);
}

TEST(DxfImportReport, NamesEntitiesThatLookLikeHolesButAreNot)
{
    const std::string noCentre = "  0\nCIRCLE\n  8\n0\n 40\n1\n";
    // Groups 20 and 21 are present, so it is the missing group 10 alone that makes this an ellipse
    // without centre.
    const std::string ellipseNoCentre = "  0\nELLIPSE\n  8\n0\n 20\n1\n 21\n2\n";
    // The fit points span a 5 x 5 square, which would pass as a hole if they were taken for
    // control points.
    const std::string fitPointsOnly = "  0\nSPLINE\n  8\n0\n 11\n0\n 21\n0\n 11\n5\n 21\n5\n";
    // The vertices and the SEQEND are group 0 records of their own, but they belong to the
    // polyline. The report must count one POLYLINE and no VERTEX.
    const std::string polyline = "  0\nPOLYLINE\n  8\n0\n 66\n1\n  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n"
                                 "  0\nVERTEX\n  8\n0\n 10\n1\n 20\n1\n  0\nSEQEND\n  8\n0\n";

    // The polyline stands after the three failed entities in the drawing but before them in the
    // report, as types are listed ahead of reasons.
    EXPECT_EQ(ReportOf(Drawing(noCentre + ellipseNoCentre + fitPointsOnly + polyline + Circle("1", "1", "1"))),
              (std::vector<std::string>{"circles = 1", "ellipses = 0", "square splines = 0", "holes = 1",
                                        "diameter 2 = 1", "tool T0 = 2", "! left out POLYLINE = 1",
                                        "! left out circle without centre = 1",
                                        "! left out ellipse without centre = 1",
                                        "! left out spline without control points = 1"}));
}

TEST(DxfImportReport, SaysWhereADrawingEndedEarlyOrCouldNotBeRead)
{
    // Four header lines and a circle of twelve make 16 lines, the base for the numbers below.
    const std::string head = "  0\nSECTION\n  2\nENTITIES\n" + Circle("1", "2", "0.5");
    const std::string spline = "  0\nSPLINE\n  8\n0\n 10\n0\n 20\n0\n 10\n4\n 20\n4\n";
    const std::vector<std::string> oneHole = {"circles = 1", "ellipses = 0", "square splines = 0",
                                              "holes = 1", "diameter 1 = 1", "tool T0 = 1"};
    struct Case {
        const char* name;
        std::string drawing;
        std::vector<std::string> end;
    };
    // A file that just stops is reported at its last line: 16, then 16 + 12 = 28 with the spline,
    // or 16 + 2 = 18 with ENDSEC. The bad group code is the line after the head, 17, and reading
    // ends there, so the circle behind it is not counted. EOF is accepted as an end even without
    // ENDSEC.
    const Case cases[] = {
        {"no ENDSEC: the file ends inside the section", head, {"! ended early = line 16"}},
        {"a spline the file ends inside", head + spline,
         {"! left out spline cut off = 1", "! ended early = line 28"}},
        {"no EOF after the section", head + "  0\nENDSEC\n", {"! ended early = line 18"}},
        {"a group code that is not a number", head + "ten\n1\n" + Circle("5", "5", "1") + "  0\nENDSEC\n",
         {"! unreadable group code = line 17"}},
        {"a closing EOF without ENDSEC", head + "  0\nEOF\n", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> expected = oneHole;
        expected.insert(expected.end(), c.end.begin(), c.end.end());
        EXPECT_EQ(ReportOf(c.drawing), expected) << c.name;
    }
}

TEST(DxfImportReport, KeepsTypeNamesFromDamagedFilesPrintable)
{
    // Each byte that is not printable ASCII becomes one question mark: the tab and \x01 in the
    // first name, \xFF and \xFE in the second.
    const std::string drawing = Drawing("  0\nBAD\tTYPE\x01\n  8\n0\n  0\n\xFF\xFEZ\n  8\n0\n" + Circle("1", "1", "1"));

    const std::vector<std::string> items = ReportOf(drawing);

    EXPECT_NE(std::find(items.begin(), items.end(), "! left out BAD?TYPE? = 1"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "! left out ??Z = 1"), items.end());
}

TEST(DxfImportReport, NamesAHundredTypesAndCountsTheRestTogether)
{
    std::string entities;
    // TYPE0 to TYPE99 use up the hundred names, so the five types TYPE100 to TYPE104 fall into the
    // common item.
    for (int i = 0; i < 105; ++i) {
        entities += "  0\nTYPE" + std::to_string(i) + "\n  8\n0\n";
    }
    const ImportReport report = ConvertDxfDrawing(Drawing(entities + Circle("1", "1", "1"))).report;

    // Calling back() on an empty vector is undefined, so the test must stop here if there are no
    // items.
    ASSERT_FALSE(report.items.empty());
    EXPECT_EQ(report.items.back().item, "left out other types");
    EXPECT_EQ(report.items.back().value, "5");
    EXPECT_EQ(report.items[report.items.size() - 2].item, "left out TYPE99");
}

} // namespace
} // namespace vantor
