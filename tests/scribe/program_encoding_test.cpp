// Program files come back byte for byte from the editor's text: encodings, line ends, odd bytes.
#include "scribe/program_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor::scribe {
namespace {

// One file's bytes with the format that decoding must detect and the text it must give; the same
// row serves for the way back.
struct RoundTrip {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    LineEnd lineEnd;
    std::string text;  // as the editor shows it
};

// A byte that cannot be shown is held as the character U+F700 plus its value, so 80 becomes U+F780
// and a stray CR U+F70D. A real U+F700 in a UTF-8 file (EF 9C 80) would look like a held byte, so
// its three bytes are held one by one. Plain ASCII counts as GBK, and a file without a line end as
// CR LF.
const RoundTrip kRoundTrips[] = {
    {"GbkCommentWithCrLf", "G00 X1\r\n\xD7\xA2\xCA\xCD\r\n", TextEncoding::Gbk, LineEnd::CrLf, "G00 X1\n注释\n"},
    {"Utf8CommentWithLf", "G00 X1\n注释\n", TextEncoding::Utf8, LineEnd::Lf, "G00 X1\n注释\n"},
    {"LastLineWithoutLineEnd", "G90\r\nM02", TextEncoding::Gbk, LineEnd::CrLf, "G90\nM02"},
    {"PlainAsciiIsGbk", "G90\nM02\n", TextEncoding::Gbk, LineEnd::Lf, "G90\nM02\n"},
    {"EmptyFile", "", TextEncoding::Gbk, LineEnd::CrLf, ""},
    {"BytesInvalidInBothAreHeld", "G90 \x80\xFF\n", TextEncoding::Gbk, LineEnd::Lf, "G90 \uF780\uF7FF\n"},
    {"GbkLeadByteAtTheEndIsHeld", "X1\xD7", TextEncoding::Gbk, LineEnd::CrLf, "X1\uF7D7"},
    {"GbkTextBesideAnInvalidByte", "\xD7\xA2\x80;\n", TextEncoding::Gbk, LineEnd::Lf, "注\uF780;\n"},
    {"MixedLineEndsKeepTheirCr", "A\r\nB\nC\rD\n", TextEncoding::Gbk, LineEnd::Lf, "A\uF70D\nB\nC\uF70DD\n"},
    {"LoneCrInACrLfFile", "A\rB\r\n", TextEncoding::Gbk, LineEnd::CrLf, "A\uF70DB\n"},
    {"ControlCharactersAreHeld", std::string("G\0\x1B\t1\n", 6), TextEncoding::Gbk, LineEnd::Lf, "G\uF700\uF71B\t1\n"},
    {"Utf8PrivateUseCharacterIsHeld", "\xEF\x9C\x80 中\n", TextEncoding::Utf8, LineEnd::Lf, "\uF7EF\uF79C\uF780 中\n"},
    {"Utf8LineSeparatorIsHeld", "A\u2028B\n", TextEncoding::Utf8, LineEnd::Lf, "A\uF7E2\uF780\uF7A8B\n"},
};

class ProgramRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ProgramRoundTrip, DecodesToTheShownTextAndEncodesBackToTheSameBytes)
{
    const RoundTrip& row = GetParam();
    const DecodedProgram decoded = DecodeProgram(row.bytes);
    EXPECT_EQ(decoded.text, row.text);
    EXPECT_EQ(decoded.format.encoding, row.encoding);
    EXPECT_EQ(decoded.format.lineEnd, row.lineEnd);
    // Encodes with the detected format, as saving an untouched file would, and must return the
    // original bytes, held ones included.
    EXPECT_EQ(EncodeProgram(decoded.text, decoded.format), row.bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramEncoding, TypedTextIsWrittenInTheFilesEncodingAndLineEnd)
{
    const TextFormat gbkCrLf{TextEncoding::Gbk, LineEnd::CrLf};
    // Each \n becomes the file's own line end, and a last line without one does not gain one.
    EXPECT_EQ(EncodeProgram("G00 X1 钻孔\nM02", gbkCrLf), "G00 X1 \xD7\xEA\xBF\xD7\r\nM02");
    const TextFormat utf8Lf{TextEncoding::Utf8, LineEnd::Lf};
    EXPECT_EQ(EncodeProgram("G00 X1 钻孔\nM02\n", utf8Lf), "G00 X1 钻孔\nM02\n");
}

TEST(ProgramEncoding, CharacterThatGbkLacksIsRefusedNamingItsLineOrIgnoredForACheck)
{
    const TextFormat gbk{TextEncoding::Gbk, LineEnd::CrLf};
    UnencodableCharacter problem;
    // Without permission to ignore it, one such character refuses the whole text.
    EXPECT_EQ(EncodeProgram("G90\nG00 X1 \U0001F600\n", gbk, &problem), std::nullopt);
    EXPECT_EQ(problem.line, 1);
    EXPECT_EQ(problem.character, U'\U0001F600');
    // With the last argument true, the character becomes the single byte 80 and the rest is
    // encoded as usual, so a check can still run. No problem record is asked for here.
    EXPECT_EQ(EncodeProgram("G90\nG00 X1 \U0001F600\n", gbk, nullptr, true), "G90\r\nG00 X1 \x80\r\n");
}

} // namespace
} // namespace vantor::scribe
