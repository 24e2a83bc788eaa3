/*
 * Tests the two static steps of CCovert that turn one checked line into a statement: NormaliseLine
 * drops characters that no statement uses, and ParseStatement splits a line into text fields and
 * returns a verdict. Each step is called by itself, so the parser also gets text, such as a plus
 * sign, that NormaliseLine would have removed. Verdicts are compared as whole strings, error
 * wording and separators included, and accepted lines by their filled fields as well.
 */
#include "language/covert.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

// "Field=value" for every non-empty field, in declared order, separated by blanks.
std::string Fields(const ParsedStatement& s)
{
    std::string out;
    ForEachField(s, [&](std::string_view name, const std::string& value) {
        // Empty fields are skipped, so an expected string also says which fields stayed unset. The
        // order is that of the declaration and not of the line: M98P12L2 lists L before P.
        if (value.empty()) return;
        if (!out.empty()) out += ' ';
        out += std::string(name) + "=" + value;
    });
    return out;
}

struct NormaliseCase {
    const char* name;
    std::string line;
    std::string expected;
};

TEST(NormaliseLine, KeepsOnlyStatementCharacters)
{
    // A dropped letter takes its value along: G01X5F100Z3Y2 loses F100 and Z3. A star goes alone
    // and its neighbours join, so X1*5 becomes X15. Digits before the first letter go too.
    const NormaliseCase cases[] = {
        {"blanks and case kept", "g1 x10.5 y-3 l4", "g1x10.5y-3l4"},
        {"dropped letters take their values", "G01X5F100Z3Y2", "G01X5Y2"},
        {"star removed", "G1X1*5", "G1X15"},
        {"high bytes dropped", "G0X1\xb7\xa8Y2", "G0X1Y2"},
        {"value before any letter dropped", "12G0X1", "G0X1"},
        {"percent always kept", "%X10Y20", "%X10Y20"},
        {"percent kept after dropped letter", "C5%X1", "%X1"},
        {"punctuation dropped", "G0(X10);Y+2", "G0X10Y2"},
        {"only a feed word", "F100", ""},
    };
    for (const NormaliseCase& c : cases) {
        EXPECT_EQ(CCovert::NormaliseLine(c.line), c.expected) << c.name;
    }
}

struct ParseCase {
    const char* name;
    std::string line;
    // OK, SPACELINE for a blank line, or an error text, which usually ends with the refused line.
    std::string result;
    std::string fields;  // checked only when the result is "OK"
};

void ExpectParses(const ParseCase& c)
{
    // A fresh statement for each case, so no field is left from the one before.
    ParsedStatement s;
    EXPECT_EQ(CCovert::ParseStatement(c.line, s), c.result) << c.name;
    if (c.result == "OK") {
        EXPECT_EQ(Fields(s), c.fields) << c.name;
    }
}

TEST(ParseStatement, ReadsMovesLinesAndArcs)
{
    const ParseCase cases[] = {
        {"lower case line", "g1x10.5y-3l4", "OK", "Code=G01 L=4 X=10.5 Y=-3"},
        {"point with M80", "G0X5Y5M80", "OK", "Code=G00 X=5 Y=5 M80=M80"},
        {"point with H", "G0X-1.5H20", "OK", "Code=G00 H=20 X=-1.5"},
        {"point alone", "G00", "OK", "Code=G00"},
        {"point with bad suffix", "G0X5M8", "G代码错误12\tG0X5M8", ""},
        {"minus inside number", "G0X5-3", "X坐标错误\tG0X5-3", ""},
        {"two points", "G1X1.2.3", "X坐标错误G1X1.2.3", ""},
        {"point without X value", "G0X-Y5", "X无坐标\tG0X-Y5", ""},
        {"H with sign", "G0X1H-2", "H无标示\tG0X1H-2", ""},
        {"line with step", "G1X10S2.5", "OK", "Code=G01 X=10 S=2.5"},
        {"line count with point", "G1X5L2.5", "L参数错误G1X5L2.5", ""},
        {"line with count and step", "G1X5S2L3", "G代码错误5\tG1X5S2L3", ""},
        {"line with other letter", "G1X5P3", "G代码错误4G1X5P3", ""},
        {"line without L value", "G1X5L", "L无参数G1X5L", ""},
        {"arc by angle", "G2A90I10L3", "OK", "A=90 Code=G02 I=10 J=0 L=3"},
        {"arc without centre", "G2A90", "无圆心坐标\tG2A90", ""},
        {"arc missing I becomes 0", "G2X10J5", "OK", "Code=G02 I=0 J=5 X=10"},
        {"arc missing J before step becomes 0", "G3I10S2", "OK", "Code=G03 I=10 J=0 S=2"},
        {"arc missing J at end stays empty", "G3X1I10", "OK", "Code=G03 I=10 X=1"},
        {"arc with trailing text", "G2I10L3X1", "G代码错误6\tG2I10L3X1", ""},
        {"arc with other letter", "G2I10J1P3", "G代码错误6\tG2I10J1P3", ""},
        {"arc angle with sign", "G2A-90I10", "A无参数\tG2A-90I10", ""},
    };
    for (const ParseCase& c : cases) ExpectParses(c);
}

TEST(ParseStatement, ReadsSingleParameterStatements)
{
    // Text after the first value is not treated alike: G5U10V5 keeps U and drops V, G92X0Y5Z
    // ignores Z, but M98P12X3 is refused because L must follow P. G4X5 passes with P empty, and
    // M98 passes alone while G79 does not.
    const ParseCase cases[] = {
        {"dwell", "G4P2000", "OK", "Code=G04 P=2000"},
        {"dwell without parameter", "G04", "G代码错误7G04", ""},
        {"dwell with other letter", "G4X5", "OK", "Code=G04"},
        {"dwell with point in P", "G4P1.5", "P参数错误G4P1.5", ""},
        {"repositioning V", "G5V-300", "OK", "Code=G05 V=-300"},
        {"repositioning reads only the first", "G5U10V5", "OK", "Code=G05 U=10"},
        {"output", "G6P9", "OK", "Code=G06 P=9"},
        {"input wait", "G09P3", "OK", "Code=G09 P=3"},
        {"loop end", "G79L3", "OK", "Code=G79 L=3"},
        {"loop end alone", "G79", "G代码错误8G79", ""},
        {"set coordinates keeps rest", "G92X0Y5Z", "OK", "Code=G92 X=0 Y=5"},
        {"call", "M98P12L2", "OK", "Code=M98 L=2 P=12"},
        {"call alone", "M98", "OK", "Code=M98"},
        {"call without L", "M98P12", "M98缺少参数LM98P12", ""},
        {"call with other letter after P", "M98P12X3", "M98缺少参数LM98P12X3", ""},
        {"call without P", "M98L2", "M98缺少参数PM98L2", ""},
        {"program number", "O12", "OK", "Code=O O=12"},
        {"program number alone", "O", "G代码错误9O", ""},
        {"program number with sign", "O-1", "O无参数O-1", ""},
        {"step", "S2.5", "OK", "Code=S S=2.5"},
        {"step alone", "S", "G代码错误10S", ""},
        {"step twice pointed", "S1.2.3", "S参数错误S1.2.3", ""},
    };
    for (const ParseCase& c : cases) ExpectParses(c);
}

TEST(ParseStatement, ReadsToolsStartPointsAndPlainCodes)
{
    // A tool is given by D, by U, V and A together, or by A alone; U without the other two is
    // refused. Number signs are strict: %X+5Y3 fails here, although NormaliseLine would drop the
    // plus first.
    const ParseCase cases[] = {
        {"round tool", "T3D10.0000000000000000", "OK", "Code=T D=10.0000000000000000 T=3"},
        {"square tool", "T3U10.000000V5.0000000000000000A0", "OK",
         "A=0 Code=T T=3 U=10.000000 V=5.0000000000000000"},
        {"tool with angle only", "T3A45", "OK", "A=45 Code=T T=3"},
        {"tool number alone", "T3", "G代码错误14\nT3", ""},
        {"tool letter alone", "T", "G代码错误13\nT", ""},
        {"tool without angle", "T3U10V5", "缺少A参数\nT3U10V5", ""},
        {"tool U at end", "T3U10", "缺少V参数\nT3U10", ""},
        {"tool text after D", "T3D10A5", "G代码错误15\nT3D10A5", ""},
        {"start point", "%X10Y20", "OK", "Code=% X=10 Y=20"},
        {"start point plus sign", "%X+5Y3", "缺少Y参数\n%X+5Y3", ""},
        {"start point alone", "%", "G代码错误16\n%", ""},
        {"start point X alone", "%X1", "G代码错误18\n%X1", ""},
        {"start point trailing", "%X1Y2L3", "G代码错误17\n%X1Y2L3", ""},
        {"percent matrix line", "%U10V10L2K2A0B90", "缺少X参数\n%U10V10L2K2A0B90", ""},
        {"absolute", "G90", "OK", "Code=G90"},
        {"end written short", "M2", "OK", "Code=M02"},
        {"pause written short", "M0", "OK", "Code=M00"},
        {"plain code with rest", "G90X5", "G代码错误11G90X5", ""},
        {"M80 alone", "M80", "M80只能和G00在同一行", ""},
        {"G alone", "G", "G代码错误2\tG", ""},
        {"G without digit", "GX5", "G代码错误2\tGX5", ""},
        {"unknown G", "G10X5", "不识别的G代码\tG10X5", ""},
        {"unknown M", "M3", "不识别的G代码\tM3", ""},
        {"no code", "X5Y5", "不识别的G代码\tX5Y5", ""},
        {"empty line", "", "SPACELINE", ""},
        {"blanks only", "   ", "SPACELINE", ""},
    };
    for (const ParseCase& c : cases) ExpectParses(c);
}

TEST(ParseStatement, ReadsMatricesAndSquareHoles)
{
    // The letters must come in one fixed order, U V L K A B R I J, and square holes stop after B.
    // A wrong letter is told by the one that was due: A0 after L2 gives the missing K. A line that
    // ends after I1 gets the general missing-parameter text, but a bare M62 names U.
    const ParseCase cases[] = {
        {"checked matrix line", "M61U100.000000V50.000000L5K3A0.000000B90.0000000000000000R0.000000I0J0", "OK",
         "A=0.000000 B=90.0000000000000000 Code=M61 I=0 J=0 K=3 L=5 R=0.000000 U=100.000000 V=50.000000"},
        {"matrix ends after I", "M60U10V10L2K3A0B0R5I1", "矩阵指令缺少参数\nM60U10V10L2K3A0B0R5I1", ""},
        {"matrix missing K", "M60U10V10L2A0", "缺少K参数\nM60U10V10L2A0", ""},
        {"matrix L with point", "M60U1V1L2.0K3A0B0R0I0J0", "L坐标错误\nM60U1V1L2.0K3A0B0R0I0J0", ""},
        {"matrix R without value", "M60U1V1L2K3A0B0RI0J0", "R无数值\nM60U1V1L2K3A0B0RI0J0", ""},
        {"matrix bad J", "M65U1V1L2K3A0B0R0I0J1-2", "J数值值错误\nM65U1V1L2K3A0B0R0I0J1-2", ""},
        {"matrix trailing", "M60U1V1L2K3A0B0R0I0J0S1", "G代码错误12\nM60U1V1L2K3A0B0R0I0J0S1", ""},
        {"matrix alone", "M62", "缺少U参数\nM62", ""},
        {"square hole", "M12U10V10L1K1A0B90", "OK", "A=0 B=90 Code=M12 K=1 L=1 U=10 V=10"},
        {"square hole ends after A", "M12U10V10L1K1A0", "矩阵指令缺少参数\nM12U10V10L1K1A0", ""},
        {"square hole text after B", "M12U10V10L1K1A0B90R1", "G代码错误12\nM12U10V10L1K1A0B90R1", ""},
    };
    for (const ParseCase& c : cases) ExpectParses(c);
}

} // namespace
} // namespace vantor
