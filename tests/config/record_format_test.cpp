/*
 * Checks the project's own record scanner and formatter, the scanner against the C library's
 * scanf. ScanRecord walks a text from a position by a scanf-like format, stores through FieldRefs
 * and moves the position to where it stopped; FormatRecord produces text from the same kind of
 * format. Fixed tables cover known corners, and a differential test runs corner texts and random
 * ones through both ScanRecord and fscanf. That reference follows the process locale, so the order
 * in which locales are set matters.
 */
#include "config/record_format.h"

#include "process_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace vantor {
namespace {

// endPos is the index just past the closing comma and is compared for matching rows only.
struct IntCase {
    const char* name;
    const char* text;
    bool matched;
    std::int32_t value;
    std::size_t endPos;
};

TEST(RecordFormat, IntegersAreReadAsGlibcScanfReadsThem)
{
    // Numbers are read as 64-bit values and cut to their low 32 bits. 2147483648 is 0x80000000 and
    // becomes the smallest int; 99999999999999999999 saturates at 0x7FFFFFFFFFFFFFFF, whose low
    // half is -1; its negative counterpart saturates at 0x8000000000000000, whose low half is 0.
    const IntCase cases[] = {
        {"plain", ",42,", true, 42, 4},
        {"blanks before the number", ",  \r\n -7,", true, -7, 9},
        {"plus sign", ",+5,", true, 5, 4},
        {"largest int", ",2147483647,", true, 2147483647, 12},
        {"one above wraps to the smallest", ",2147483648,", true, -2147483647 - 1, 12},
        {"FFFFFFFF written unsigned", ",4294967295,", true, -1, 12},
        {"beyond 64 bits saturates, then is cut", ",99999999999999999999,", true, -1, 22},
        {"below 64 bits saturates, then is cut", ",-99999999999999999999,", true, 0, 23},
        {"letters are no number", ",abc,", false, 99, 1},
        {"sign alone is no number", ",-,", false, 99, 1},
        {"end of text", ",", false, 99, 1},
        {"comma where a number should be", ",,", false, 99, 1},
    };
    for (const IntCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No row's text reads as 99, so finding it afterwards proves that a failed read stored
        // nothing.
        std::int32_t value = 99;
        const FieldRef fields[] = {&value};
        std::size_t pos = 0;
        EXPECT_EQ(ScanRecord(c.text, pos, ",%d,", fields), c.matched);
        EXPECT_EQ(value, c.value);
        if (c.matched) {
            EXPECT_EQ(pos, c.endPos);
        }
    }
}

struct RealCase {
    const char* name;
    const char* text;
    bool matched;
    double value;
};

TEST(RecordFormat, RealsAreReadAsScanfReadsThem)
{
    // An exponent letter without digits is swallowed and the number before it counts, so "1e"
    // reads 1. Hexadecimal 0x1.8p1 is 1.5 times 2, or 3. The words inf and infinity are accepted
    // whole, while "infin" fails because it stops between the two.
    const RealCase cases[] = {
        {"six decimals", ",120000.000000,", true, 120000.0},
        {"plain integer", ",7,", true, 7.0},
        {"exponent", ",1.5e3,", true, 1500.0},
        {"leading point", ",.25,", true, 0.25},
        {"trailing point", ",3.,", true, 3.0},
        {"plus sign", ",+2.5,", true, 2.5},
        {"minus sign", ",-3.5,", true, -3.5},
        {"too large is infinite", ",1e999,", true, HUGE_VAL},
        {"too small negative is negative infinite", ",-1e999,", true, -HUGE_VAL},
        {"dangling exponent reads the number", ",1e,", true, 1.0},
        {"dangling exponent with its sign", ",2.5E-,", true, 2.5},
        {"hexadecimal", ",0x1.8p1,", true, 3.0},
        {"infinity spelled out", ",-Infinity,", true, -HUGE_VAL},
        {"double sign is no number", ",+-1,", false, 42.0},
        {"half a word is no number", ",inf,", true, HUGE_VAL},
        {"a cut-off word is no number", ",infin,", false, 42.0},
        {"hexadecimal prefix alone is no number", ",0x,", false, 42.0},
        {"letters are no number", ",x1,", false, 42.0},
    };
    for (const RealCase& c : cases) {
        SCOPED_TRACE(c.name);
        double value = 42.0;
        const FieldRef fields[] = {&value};
        std::size_t pos = 0;
        EXPECT_EQ(ScanRecord(c.text, pos, ",%lf,", fields), c.matched);
        EXPECT_EQ(value, c.value);
    }
}

// What the C library's scanf does with a text: which of two fields it stored, their values, and
// where its stream stands afterwards.
struct ScanOutcome {
    bool stored[2] = {false, false};
    double values[2] = {0, 0};
    long pos = 0;
};

// T has to fit the conversions in format, double for %lf and int for %d, since fscanf gets bare
// pointers.
template <typename T>
ScanOutcome CLibraryScan(const std::string& text, const char* format)
{
    ScanOutcome outcome;
    std::FILE* stream = ::fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    T fields[2] = {T(-7777), T(-7777)};
    const int count = text.empty() ? 0 : std::fscanf(stream, format, &fields[0], &fields[1]);
    // ftell runs after the scan has pushed back its lookahead character, so it gives the place
    // where reading would go on.
    outcome.pos = text.empty() ? 0 : std::ftell(stream);
    std::fclose(stream);
    for (int i = 0; i < 2; ++i) {
        // Fields are stored in order, so count > i holds exactly for the stored ones; EOF is
        // negative and marks none.
        outcome.stored[i] = count > i;
        outcome.values[i] = outcome.stored[i] ? static_cast<double>(fields[i]) : 0;
    }
    return outcome;
}

template <typename T>
ScanOutcome OurScan(const std::string& text, const char* format)
{
    // ScanRecord returns just success or failure, so a field counts as stored when it no longer
    // holds -7777. Test texts must therefore not spell that number.
    T fields[2] = {T(-7777), T(-7777)};
    const FieldRef refs[] = {&fields[0], &fields[1]};
    std::size_t pos = 0;
    ScanRecord(text, pos, format, refs);
    ScanOutcome outcome;
    outcome.pos = static_cast<long>(pos);
    for (int i = 0; i < 2; ++i) {
        outcome.stored[i] = !(fields[i] == T(-7777));
        outcome.values[i] = outcome.stored[i] ? static_cast<double>(fields[i]) : 0;
    }
    return outcome;
}

// NaN never equals itself, so two NaNs are taken as the same. The sign bit is compared as well
// because -0.0 == 0.0 would hide a lost minus sign.
void ExpectSameOutcome(const ScanOutcome& ours, const ScanOutcome& theirs, const std::string& text)
{
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ours.stored[i], theirs.stored[i]) << "field " << i << " of '" << text << "'";
        const bool same = std::isnan(ours.values[i]) ? std::isnan(theirs.values[i])
                                                     : ours.values[i] == theirs.values[i] &&
                                                           std::signbit(ours.values[i]) == std::signbit(theirs.values[i]);
        EXPECT_TRUE(same) << "field " << i << " of '" << text << "': " << ours.values[i] << " vs "
                          << theirs.values[i];
    }
    EXPECT_EQ(ours.pos, theirs.pos) << "'" << text << "'";
}

// Texts of the kind a hand-edited file holds, and the corners of scanf's reading: it reads on
// while the characters can still become a number and gives back at most one.
const std::vector<std::string> kScanfCorners = {
    ",1e,2,", ",1E+,2,", ",1.5e-,2,", ",1e5e,2,", ",0x1p,2,", ",0x,2,", ",0x.,2,", ",0xg,2,", ",in,2,",
    ",inx,2,", ",inf,2,", ",infx,2,", ",infinit,2,", ",INFINITY,2,", ",nan,2,", ",nan(1),2,", ",nax,2,",
    ",-nan,2,", ",.,2,", ",.e5,2,", ",-,2,", ",+-1,2,", ",1..2,2,", ",e5,2,", ", \r\n 7,\t-2,", ",1,",
    ",", "", ",1e", ",-", ",99999999999999999999,2,", ",1.5,2.5", ",1,2;",
};

TEST(RecordFormat, ReadsEveryTextExactlyAsTheCLibrarysScanfWhateverTheLocale)
{
    const testing::ProcessLocale c("C");
    std::vector<std::string> texts = kScanfCorners;
    // And a few thousand random texts over the characters a number can be made of.
    std::mt19937 random(20240611);
    // The letters can build exponents, hexadecimal prefixes, nan, inf and infinity.
    const std::string alphabet = "0123456789+-.eExXpPaAnNiIfFtTy ,\n";
    for (int i = 0; i < 4000; ++i) {
        // The leading comma lets the format's first literal match, so the scan gets as far as the
        // random part. The fixed seed gives the same texts on every run.
        std::string text = ",";
        const int length = static_cast<int>(random() % 12);
        for (int j = 0; j < length; ++j)
            text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        ExpectSameOutcome(OurScan<double>(text, ",%lf,%lf,"), CLibraryScan<double>(text, ",%lf,%lf,"), text);
        ExpectSameOutcome(OurScan<std::int32_t>(text, ",%d,%d,"), CLibraryScan<int>(text, ",%d,%d,"), text);
    }
    // A comma-decimal process locale changes nothing: the files are read in the C library's own.
    std::vector<ScanOutcome> inC;
    for (const std::string& text : kScanfCorners)
        inC.push_back(CLibraryScan<double>(text, ",%lf,%lf,"));
    // The reference results above are taken before this switch, as fscanf would now expect a comma
    // in place of the decimal point.
    const testing::ProcessLocale german(testing::kCommaDecimalLocale);
    ASSERT_TRUE(german.Active()) << "the test locale is missing from LOCPATH";
    for (std::size_t i = 0; i < kScanfCorners.size(); ++i)
        ExpectSameOutcome(OurScan<double>(kScanfCorners[i], ",%lf,%lf,"), inC[i], kScanfCorners[i]);
}

TEST(RecordFormat, BlanksAndLineBreaksInTheFormatMatchAnyWhiteSpaceOrNone)
{
    const struct {
        const char* name;
        const char* text;
        std::size_t endPos;
    } cases[] = {
        {"none", ",1,", 3},
        {"CR LF", "\r\n,1,", 5},
        {"several breaks and blanks", " \n\n\t ,1,", 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t value = 0;
        const FieldRef fields[] = {&value};
        std::size_t pos = 0;
        // The format's line break skips the white space before the comma: in the last row that is
        // five characters, and three more for the record give 8.
        EXPECT_TRUE(ScanRecord(c.text, pos, "\n,%d,", fields));
        EXPECT_EQ(value, 1);
        EXPECT_EQ(pos, c.endPos);
    }
}

TEST(RecordFormat, ValuesBeforeAMismatchAreKeptAndTheScanStopsAtIt)
{
    std::int32_t first = 0, second = 0;
    double third = 0;
    const FieldRef fields[] = {&first, &second, &third};
    std::size_t pos = 0;

    EXPECT_FALSE(ScanRecord(",1,2;3.0,", pos, ",%d,%d,%lf,", fields));

    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(third, 0.0);
    // Positions 0 to 3 hold ",1,2"; the semicolon at 4 stands where a comma was due and is not
    // consumed.
    EXPECT_EQ(pos, 4u);
}

TEST(RecordFormat, WritesSixDecimalsAndCrLfLineBreaks)
{
    // The double nearest 0.1234565 lies slightly below it, so the sixth decimal stays 6 and does
    // not round up to 7. Negative zero keeps its sign, and a line break in the format is written
    // as CR LF.
    const struct {
        const char* name;
        double real;
        std::int32_t integer;
        const char* text;
    } cases[] = {
        {"whole", 1.0, 0, "\r\n,1.000000,0,"},
        {"negative", -3.5, -2147483647 - 1, "\r\n,-3.500000,-2147483648,"},
        {"rounded up to six decimals", 1.0000005, 7, "\r\n,1.000001,7,"},
        {"halfway in decimal but below it in binary", 0.1234565, 7, "\r\n,0.123456,7,"},
        {"large, no exponent", 1e20, 1, "\r\n,100000000000000000000.000000,1,"},
        {"negative zero", -0.0, 0, "\r\n,-0.000000,0,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The FieldRefs here take pointers to non-const variables, so the values of the const row
        // are copied first.
        double real = c.real;
        std::int32_t integer = c.integer;
        const FieldRef fields[] = {&real, &integer};
        std::string text;
        FormatRecord(text, "\n,%lf,%d,", fields);
        EXPECT_EQ(text, c.text);
    }
}

TEST(RecordFormat, IntRowFormatHasOneFieldPerEntry)
{
    EXPECT_EQ(IntRowFormat(3), "\n,%d,%d,%d,");
}

} // namespace
} // namespace vantor
