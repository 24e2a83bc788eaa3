// The CAM-code reading pass: what a line's letters and values become in its record.
#include "convert/procam_reader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace vantor {

// GoogleTest finds this printer through the namespace of ProCamRecord, so it has to stay in vantor
// and outside the unnamed namespace below. Without it a failing comparison would show the record
// as raw bytes.
void PrintTo(const ProCamRecord& r, std::ostream* out)
{
    *out << "G" << r.G << " I" << r.I << " J" << r.J << " K" << r.K << " M" << r.M << " P" << r.P
         << " Q" << r.Q << " R" << r.R << " T" << r.T << " X" << r.X << " Y" << r.Y
         << " Comment " << r.Comment << " Count " << r.Count;
}

namespace {

TEST(ProCamReader, ReadsEachLetterFromItselfToTheNextLetter)
{
    struct Case {
        const char* name;
        std::string_view line;
        ProCamRecord record;
    };
    // Fields not named in a row keep their defaults. Since G00 reads as 0, the same as no G, only
    // Count shows that the letter was there: N10 O1 F200 G00 X5 counts 2, for G and X. The literal
    // with \xEB is split because a hex escape takes every hex digit that follows and would swallow
    // the 2.
    const Case cases[] = {
        {"a pattern line", "G26 I50 J90 K6", {.G = 26, .I = 50, .J = 90, .K = 6, .Count = 4}},
        {"lower case and no blanks", "g0x10.5y-3", {.X = 10.5, .Y = -3, .Count = 3}},
        {"a comment defines a tool but counts nothing", "(T3 R1 P5 Q0)",
         {.P = 5, .Q = 0, .R = 1, .T = 3, .Comment = 1, .Count = 0}},
        {"a comment after values clears the count", "X5 (NOTE)", {.X = 5, .Comment = 1, .Count = 0}},
        {"a letter twice collects both values", "X10X20", {.X = 1020, .Count = 1}},
        {"a blank between two values keeps the first", "X10 X20", {.X = 10, .Count = 1}},
        {"G is an integer", "G1.5 X1", {.G = 1, .X = 1, .Count = 2}},
        {"blanks after the letter", "T 3 M 30", {.M = 30, .T = 3, .Count = 2}},
        {"other letters and their values are dropped", "N10 O1 F200 G00 X5", {.X = 5, .Count = 2}},
        {"a letter without digits still counts", "G X5", {.X = 5, .Count = 2}},
        {"bytes of 0x80 and above end no value", "X1\xB0\xEB" "2 Y3", {.X = 1, .Y = 3, .Count = 2}},
        {"values before any letter are dropped", "12 % X4", {.X = 4, .Count = 1}},
        {"an empty line", "", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadProCamLine(c.line), c.record) << c.name;
    }
}

// The 100001st line is dropped without any sign in the returned records; a caller has to find out
// in another way that input was cut.
TEST(ProCamReader, ReadsWindowsLinesUpToTheCapacity)
{
    const std::vector<ProCamRecord> two = ReadProCamRecords("G90\r\nX7\r\n");
    // Stops here on a wrong count, because the next lines index both records.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].G, 90);
    EXPECT_EQ(two[1].X, 7);

    std::string longFile;
    for (int i = 0; i < 100001; ++i) {
        longFile += "G91\n";
    }
    EXPECT_EQ(ReadProCamRecords(longFile).size(), 100000u);
}

} // namespace
} // namespace vantor
