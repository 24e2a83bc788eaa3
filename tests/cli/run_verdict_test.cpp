// The verdict of vantor-cli run on the plate, and the trace's records as they are written.
#include "cli/run_trace.h"
#include "cli/run_verdict.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor::cli {
namespace {

// Builders for the trace events, which share one struct; fields that a kind does not use are 0.
PlateEvent Hole(double x, double y)
{
    return {PlateEvent::Kind::Hole, x, y, 0, 0};
}

PlateEvent Drag(double x, double y, double depth)
{
    return {PlateEvent::Kind::Drag, x, y, depth, 0};
}

// For a slip the two coordinates are the shift of the plate, not a place on it.
PlateEvent Slip(double dx, double dy)
{
    return {PlateEvent::Kind::Slip, dx, dy, 0, 0};
}

// Missing and misplaced points are listed by their place, drags and slips are merely counted.
struct VerdictCase {
    const char* name;
    std::vector<PlatePoint> programmed;
    std::vector<PlateEvent> trace;
    std::vector<PlatePoint> missing;
    std::vector<PlatePoint> doubled;
    std::vector<PlatePoint> misplaced;
    std::size_t drags;
    std::size_t slips;
    bool good;
};

// Holes are matched by rounded position: (1.4, 0.6) counts as (1,1). Multiplicity matters in both
// directions, so a point programmed twice and drilled once is missing once, and one programmed
// once and drilled twice is doubled.
TEST(RunVerdict, TheTracesHolesAreComparedWithTheProgramsAsMultisets)
{
    const VerdictCase cases[] = {
        {"every hole once, in another order", {{1, 1}, {2, 1}, {3, 1}}, {Hole(3, 1), Hole(1, 1), Hole(2, 1)}, {}, {}, {}, 0, 0, true},
        {"a hole within half a pulse is at its place", {{1, 1}}, {Hole(1.4, 0.6)}, {}, {}, {}, 0, 0, true},
        {"a hole not drilled is missing", {{1, 1}, {2, 1}}, {Hole(1, 1)}, {{2, 1}}, {}, {}, 0, 0, false},
        {"a hole drilled twice is doubled", {{1, 1}, {2, 1}}, {Hole(1, 1), Hole(2, 1), Hole(1, 1)}, {}, {{1, 1}}, {}, 0, 0, false},
        {"a point the program drills twice needs two holes", {{1, 1}, {1, 1}}, {Hole(1, 1)}, {{1, 1}}, {}, {}, 0, 0, false},
        {"a hole off the program is misplaced, and its own is missing", {{1, 1}}, {Hole(1, 2)}, {{1, 1}}, {}, {{1, 2}}, 0, 0, false},
        {"drags and slips count against the plate", {{1, 1}}, {Hole(1, 1), Drag(1, 1, 8), Slip(5, 0), Slip(0, 3)}, {}, {}, {}, 1, 2, false},
        {"nothing programmed, nothing drilled", {}, {}, {}, {}, {}, 0, 0, true},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        const PlateVerdict verdict = JudgePlate(c.programmed, c.trace);
        EXPECT_EQ(verdict.missing, c.missing);
        EXPECT_EQ(verdict.doubled, c.doubled);
        EXPECT_EQ(verdict.misplaced, c.misplaced);
        EXPECT_EQ(verdict.drags, c.drags);
        EXPECT_EQ(verdict.slips, c.slips);
        // Good is false as soon as one list has an entry or one counter is above 0.
        EXPECT_EQ(verdict.Good(), c.good);
    }
}

TEST(RunVerdict, TheSummarySaysWhatWentWrong)
{
    // The second hole at (10,10) is surplus and (25,10) matches no programmed point, which leaves
    // (20,10) and (30,10) missing. Three holes were drilled, the number programmed, so the totals
    // alone would hide the fault; the drag does not count as a hole.
    const PlateVerdict verdict =
        JudgePlate({{10, 10}, {20, 10}, {30, 10}}, {Hole(10, 10), Hole(10, 10), Hole(25, 10), Drag(10, 10, 8)});
    EXPECT_EQ(DescribePlate(verdict),
              "3 holes drilled of 3; 2 missing at (20,10) (30,10); 1 doubled at (10,10); 1 misplaced at (25,10); 1 drag");
    EXPECT_EQ(DescribePlate(JudgePlate({{10, 10}, {20, 10}}, {Hole(10, 10), Hole(20, 10)})),
              "2 holes, each once at its place");
    // The sign of the height decides the wording: -8 reads as 8 mm in the plate, 30 as 30 mm above
    // it.
    EXPECT_EQ(DescribeEndState({{OutputFunction::FastUp, OutputFunction::Drilling}, -8}),
              "left on: FastUp Drilling, bit 8.000 mm in the plate");
    EXPECT_EQ(DescribeEndState({{}, 30}), "outputs off as documented, bit 30.000 mm above the plate");
    EXPECT_FALSE((EndState{{}, 0}.Good())) << "a bit at the plate surface is not raised";
    // Good needs both an empty list of outputs and a height strictly above 0.
    EXPECT_TRUE((EndState{{}, 3.2}.Good()));
}

TEST(RunTrace, RecordsAreTabSeparatedInPulsesAndMillimetres)
{
    // Pulses are rounded to the nearest whole number, not cut off: 12499.6 gives 12500 and -3.2
    // gives -3. Depths and heights are millimetres with three decimals, so 7.9876 becomes 7.988.
    EXPECT_EQ(TraceRecord(Hole(12499.6, -3.2)), "HOLE\t12500\t-3");
    EXPECT_EQ(TraceRecord(Drag(15000, 10000, 7.9876)), "DRAG\t15000\t10000\t7.988");
    EXPECT_EQ(TraceRecord(Slip(-12499, 0.4)), "SLIP\t-12499\t0");
    // The outputs are padded to four lower-case hexadecimal digits, so 0xAD is written as 00ad.
    EXPECT_EQ(EndRecord(0xAD, -8), "END\t00ad\t-8.000");
    EXPECT_EQ(EndRecord(0x20, 29.62), "END\t0020\t29.620");
}

} // namespace
} // namespace vantor::cli
