/*
 * Feeds small statement programs to the structure check and compares the verdict text character
 * for character. Each case is a list of lines that TableOf turns into a table; CheckStructure then
 * reads all its rows and answers "OK" or a message for the operator. The cases share no state, so
 * their order is free. The last test covers VerifyStructure, which pairs that text with a pass
 * flag.
 */
#include "language/covert.h"
#include "statement_fixture.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

using testing::TableOf;

// The expected text must match in full: row numbers count from 1, and some messages end in a tab
// or newline that belongs to the text.
struct StructureCase {
    const char* name;
    std::vector<std::string> lines;
    std::string expected;
};

// EXPECT rather than ASSERT lets the remaining cases of a table run after one fails; the name
// tells which one it was.
void ExpectStructure(const StructureCase& c)
{
    const StatementTable table = TableOf(c.lines);
    EXPECT_EQ(CCovert::CheckStructure(table, table.Count()), c.expected) << c.name;
}

std::vector<std::string> Repeat(const std::string& line, int times)
{
    return std::vector<std::string>(static_cast<std::size_t>(times), line);
}

// Copies the rows, so the result does not depend on the temporary lists in the braces.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The row named is the one where the fault shows: a loop left open is reported at the last row, an
// empty one at its G79. Depth is what is limited, not the number of loops: eleven nested G78 are
// refused, while two groups of ten, one after the other, pass.
TEST(CheckStructure, ChecksLoops)
{
    const StructureCase cases[] = {
        {"closed loop", {"G78", "G0X1", "G79L2"}, "OK"},
        {"empty loop", {"G0X1", "G0X2", "G0X3", "G78", "G79L2"}, "第5行循环为空"},
        {"loop open at the last row", {"G78", "G0X1"}, "第2行G79命令不配对"},
        {"loop end without start", {"G0X1", "G79L2"}, "第2行G79命令不配对"},
        {"program end inside loop", {"G78", "G0X1", "M02"}, "第3行G79命令不配对"},
        {"loop count zero", {"G78", "G0X1", "G79L0"}, "第3行G79指令L不能为0\t"},
        {"eleven nested loops", Join({Repeat("G78", 11), {"G0X1"}, Repeat("G79L2", 11)}),
         "G78 G79循环嵌套大于10级"},
        {"two groups of ten", Join({Repeat("G78", 10), {"G0X1"}, Repeat("G79L2", 10), Repeat("G78", 10), {"G0X1"},
                                    Repeat("G79L2", 10)}),
         "OK"},
    };
    for (const StructureCase& c : cases) ExpectStructure(c);
}

// A cutting move needs a step S, from its own row, an S row before it or an earlier move, unless
// it gives a count L instead.
TEST(CheckStructure, ChecksStepsCountsAndTimes)
{
    const StructureCase cases[] = {
        {"line without step", {"G1X10"}, "第1行G01指令未指定步距"},
        {"arc without step", {"G0X1", "G2I10"}, "第2行G02指令未指定步距"},
        {"step statement before", {"S5", "G1X10"}, "OK"},
        {"step taken from an earlier line", {"G1X10S5", "G1X20"}, "OK"},
        {"count needs no step", {"G1X10L3"}, "OK"},
        {"dwell of zero", {"G4P0"}, "第1行G04指令P不能为0\t"},
        {"output zero", {"G0X1", "G7P0"}, "第2行G07指令P不能为0\t"},
        {"matrix L zero", {"M60U1V1L0K3A0B0R0I0J0"}, "第1行矩阵指令L不能为0\n"},
        {"square hole K zero", {"M12U1V1L1K0A0B90"}, "第1行矩阵指令K不能为0\n"},
    };
    for (const StructureCase& c : cases) ExpectStructure(c);
}

TEST(CheckStructure, ChecksSubprogramsAndCalls)
{
    const std::vector<std::string> nineCalls = {"M98P1L1", "M98P2L1", "M98P3L1", "M98P4L1", "M98P5L1",
                                                "M98P6L1", "M98P7L1", "M98P8L1", "M98P9L1"};
    // Three rows for each of O1 to O9, so that every call in nineCalls finds its subprogram and
    // only the number of calls is tested.
    std::vector<std::string> nineSubprograms;
    for (int k = 1; k <= 9; ++k) {
        nineSubprograms.insert(nineSubprograms.end(), {"O" + std::to_string(k), "G0X1", "M99"});
    }
    // Numbers are matched as written, so P10 does not find O010. The ten calls have no subprograms
    // behind them, yet the limit is what gets reported, not the missing match.
    const StructureCase cases[] = {
        {"call and subprogram", {"M98P1L2", "M02", "O1", "G0X1", "M99"}, "OK"},
        {"call count zero", {"M98P1L0", "M02", "O1", "G0X1", "M99"}, "第1行L参数不能为0"},
        {"number written differently", {"M98P10L1", "M02", "O010", "G0X1", "M99"}, "第1行无对应的子程序"},
        {"subprogram before the end", {"G0X1", "O1", "G0X2", "M99"}, "第2行主程序未结束出现子程序"},
        {"program starting with its subprogram", {"O1", "G0X1", "M99"}, "OK"},
        {"subprogram inside subprogram", {"M02", "O1", "O2", "M99"}, "第2行子程序未结束出现子程序"},
        {"end inside subprogram", {"M02", "O1", "M30", "M99"}, "第2行子程序中不允许出现结束指令"},
        {"return without start", {"G0X1", "M99"}, "第2行子程序缺少开始符O"},
        {"return after return", {"M02", "O1", "G0X1", "M99", "M99"}, "第5行子程序缺少开始符O"},
        {"same call twice", {"M98P1L1", "M02", "O1", "M98P5L1", "M98P5L2", "M99", "O5", "G0X1", "M99"},
         "不能出现递归调用"},
        {"nine different calls", Join({{"M02", "O100"}, nineCalls, {"M99"}, nineSubprograms}), "OK"},
        {"ten calls", Join({{"M02", "O100"}, nineCalls, {"M98P10L1", "M99"}}), "子程序调用不能超过10级"},
    };
    for (const StructureCase& c : cases) ExpectStructure(c);
}

TEST(VerifyStructure, FailsQuietlyOnAnEmptyTableAndPassesOnOk)
{
    const StructureVerdict empty = CCovert::VerifyStructure(StatementTable{});
    EXPECT_FALSE(empty.passed);
    EXPECT_EQ(empty.text, "");

    const StructureVerdict good = CCovert::VerifyStructure(TableOf({"G0X1", "M02"}));
    EXPECT_TRUE(good.passed);
    EXPECT_EQ(good.text, "OK");

    // The failing text is the one CheckStructure gives, passed on unchanged: G79 in row 2 directly
    // follows its G78.
    const StructureVerdict bad = CCovert::VerifyStructure(TableOf({"G78", "G79L1"}));
    EXPECT_FALSE(bad.passed);
    EXPECT_EQ(bad.text, "第2行循环为空");
}

} // namespace
} // namespace vantor
