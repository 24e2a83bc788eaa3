/*
 * Pins down how program bytes in GBK or UTF-8 are converted, recognised and shown. The codec gives
 * no value at all, instead of partial text, for input it cannot convert. The two display functions
 * always have something to show: TextForDisplay puts U+FFFD in place of an undecodable byte, while
 * QuoteProgramText spells it out as \xNN and does the same to controls such as ESC and NUL.
 */
#include "platform/posix/iconv_text_codec.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// "数控钻孔" in GBK and in UTF-8.
const std::string kGbk = "\xCA\xFD\xBF\xD8\xD7\xEA\xBF\xD7";
const std::string kUtf8 = "数控钻孔";

TEST(TextCodec, ConvertsBetweenGbkAndUtf8)
{
    IconvTextCodec codec;
    EXPECT_EQ(codec.GbkToUtf8(kGbk), kUtf8);
    EXPECT_EQ(codec.Utf8ToGbk(kUtf8), kGbk);
    EXPECT_EQ(codec.GbkToUtf8("G01 X10"), "G01 X10");
    // Empty input is a success with empty text, distinct from the missing value that marks a
    // failure.
    EXPECT_EQ(codec.GbkToUtf8(""), "");
}

TEST(TextCodec, RefusesWhatTheSourceEncodingCannotHold)
{
    IconvTextCodec codec;
    EXPECT_EQ(codec.GbkToUtf8("\xCA"), std::nullopt);          // cut in the middle of a character
    EXPECT_EQ(codec.Utf8ToGbk("\xFF\xFE"), std::nullopt);      // not UTF-8
    EXPECT_EQ(codec.Utf8ToGbk("\xF0\x9F\x98\x80"), std::nullopt);  // emoji has no GBK code
}

TEST(TextCodec, ConvertsTextLongerThanOneBuffer)
{
    // The 8000 bytes of GBK grow to 12000 in UTF-8, because each of these characters takes two
    // bytes there and three here; output space sized by the input would run out.
    IconvTextCodec codec;
    std::string gbk, utf8;
    for (int i = 0; i < 1000; ++i)
        gbk += kGbk, utf8 += kUtf8;
    EXPECT_EQ(codec.GbkToUtf8(gbk), utf8);
}

TEST(TextCodec, RecognisesValidUtf8)
{
    // The refused rows break different rules: C0 AF is a two-byte spelling of the slash, ED A0 80
    // would be U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
    const struct {
        const char* name;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"ASCII", "G01 X10", true},
        {"Chinese", kUtf8, true},
        {"four-byte character", "\xF0\x9F\x98\x80", true},
        {"GBK", kGbk, false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"cut sequence", "\xE6\x95", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
    }
}

TEST(TextCodec, DisplayKeepsUtf8AndDecodesGbk)
{
    IconvTextCodec codec;
    // The literals are split after \xFF because a following b would be read as another hex digit.
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"UTF-8 file", kUtf8 + "\r\n", kUtf8 + "\r\n"},
        {"GBK file", "; " + kGbk, "; " + kUtf8},
        {"neither", "a\xFF" "b", "a\xEF\xBF\xBD" "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TextForDisplay(codec, c.bytes), c.shown);
    }
}

TEST(TextCodec, QuotedProgramTextIsSafeUtf8)
{
    // C2 9B is the single character U+009B, so it is escaped once by its code, not as two bytes.
    // The row with a NUL passes its length of 5 to keep what follows the zero.
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"plain ASCII", "G00X1Y2", "G00X1Y2"},
        {"a UTF-8 comment stays", "G00X1 ;" + kUtf8, "G00X1 ;" + kUtf8},
        {"a GBK comment is decoded", "G00X1 ;" + kGbk, "G00X1 ;" + kUtf8},
        {"a lone GBK lead byte is escaped", "\xB5", "\\xB5"},
        {"bytes of neither encoding are escaped", "X\xFF\x80", "X\\xFF\\x80"},
        {"an escape sequence cannot reach the terminal", "G00\x1B[2J", "G00\\x1B[2J"},
        {"a bell and a NUL are shown, not obeyed", std::string("a\x07" "b\0" "c", 5), "a\\x07b\\x00c"},
        {"a C1 control in UTF-8 is escaped", "a\xC2\x9B" "b", "a\\x9Bb"},
        {"TAB stays", "G00\tX1", "G00\tX1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string shown = QuoteProgramText(c.bytes);
        EXPECT_EQ(shown, c.shown);
        EXPECT_TRUE(IsValidUtf8(shown));
    }
}

} // namespace
} // namespace vantor
