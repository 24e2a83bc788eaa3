// Loading, emptying and saving the program document, and what a load tells the machine.
#include "language/program_document.h"

#include "tests/language/compiler_fixture.h"

#include "machine/machine_context.h"
#include "machine/offline_card.h"
#include "platform/testing/manual_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "process_locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace vantor {
namespace {

using Strings = std::vector<std::string>;

// Offline machine and document for one test. Members are constructed in the order declared, so the
// card, clock, prompter, counters and terminator exist before machine is given them, and machine
// exists before doc. Keep that order.
struct DocumentFixture {
    // Creates the store's key before any load, because a load writes the hole totals there.
    DocumentFixture() { counters.CreateKey(); }

    std::vector<std::string> MessageTexts() const { return testing::TextsOf(prompter); }

    OfflineCard card;
    ManualClock clock;
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    MachineContext machine{"/nonexistent", card, clock, prompter, counters, terminator};
    CMardekDoc doc{machine};
};

constexpr std::string_view kPlate =
    "%X300Y200\r\n"
    "T2D8\r\n"
    "G00X10Y10M80\r\n"
    "G01X10Y10X40Y10L4\r\n"
    "M02\r\n";

TEST(ProgramDocument, LoadCompilesCountsHolesAndTellsTheWindow)
{
    DocumentFixture f;
    // 9 is above the 4 holes of the new program, so the load must set it back to 0; the next test
    // keeps 3, which is below 4.
    f.machine.State.HolesDrilled = 9;
    f.machine.State.CurrentLine = 5;
    f.machine.State.RedrawRequest = false;
    f.doc.Load("T2D8\nG00X10Y10M80\nG01X40Y10L4\nM02\n", std::nullopt);

    EXPECT_TRUE(f.prompter.Messages().empty());
    ASSERT_EQ(f.doc.Program.Size(), 5u);  // the tool prompt and four holes, the first merged
    // Positions are in pulses, 100 per mm: X10 gives 1000 and X40 gives 4000. L4 spreads holes
    // over X10 to X40 at 10, 20, 30 and 40, and the first falls on the M80 point.
    EXPECT_EQ(f.doc.Program[1].X, 1000);
    EXPECT_EQ(f.doc.Program[4].X, 4000);
    EXPECT_EQ(f.machine.State.TotalHoles, 4u);
    EXPECT_EQ(f.machine.State.HolesDrilled, 0u);
    EXPECT_EQ(f.counters.Values().at("总钻孔数"), 4u);
    EXPECT_EQ(f.counters.Values().at("--"), 4u);
    EXPECT_EQ(f.machine.State.CurrentLine, 0);
    EXPECT_TRUE(f.machine.State.RedrawRequest);
    EXPECT_TRUE(f.doc.ProgramLoaded);
    EXPECT_TRUE(f.doc.FitViewRequest);
    ASSERT_EQ(f.doc.Tools.size(), 3u);
    EXPECT_EQ(f.doc.Tools[0].Number, 1);
    EXPECT_EQ(f.doc.Tools[0].Radius, 5.0);
    // D8 is a diameter, so the radius is 4. Entry 0 has number 1 though the program names only T2.
    EXPECT_EQ(f.doc.Tools[2].Radius, 4.0);
    EXPECT_EQ(f.doc.FileLines.size(), 4u);
    // M02 gives no canonical line, so four file lines leave three.
    EXPECT_EQ(f.doc.CanonicalLines.size(), 3u);
}

TEST(ProgramDocument, HolesDrilledSurvivesWhenBelowTheNewTotal)
{
    DocumentFixture f;
    f.machine.State.HolesDrilled = 3;
    f.doc.Load("G00X0Y0\nG01X30Y0L4\n", std::nullopt);
    EXPECT_EQ(f.machine.State.TotalHoles, 4u);
    EXPECT_EQ(f.machine.State.HolesDrilled, 3u);
}

TEST(ProgramDocument, SyntaxErrorIsToldAndEarlierLinesStillLoad)
{
    DocumentFixture f;
    f.doc.Load("G00X10Y10M80\nG00X20Y10M80\nG00 X1 X2\nG00X30Y10M80\n", std::nullopt);
    const auto messages = f.prompter.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // The number belongs to the kind of error, not to the line: G30 on a second line is told as
    // #12.
    EXPECT_EQ(messages[0].caption, "代码错误 #3");
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(f.doc.Program.Size(), 2u);
    EXPECT_EQ(f.machine.State.TotalHoles, 2u);
}

TEST(ProgramDocument, RefusedProgramCompilesNothing)
{
    struct Case {
        const char* name;
        std::string_view bytes;
    };
    // The first program calls number 7, which it does not hold. The arc starts at 0,0 with its
    // centre at 10,0, so the radius is 10; the end X20 Y0.5 lies about 10.01 from the centre and
    // is off the circle.
    const Case cases[] = {
        {"StructureError", "M98P7L1\nM02\n"},
        {"ArcOffItsCircle", "G02 I10 X20 Y0.5\n"},
    };
    for (const Case& c : cases) {
        DocumentFixture f;
        f.machine.State.TotalHoles = 12;
        f.doc.Load(c.bytes, std::nullopt);
        EXPECT_EQ(f.prompter.Messages().size(), 1u) << c.name;
        EXPECT_TRUE(f.doc.Program.Empty()) << c.name;
        EXPECT_EQ(f.machine.State.TotalHoles, 0u) << c.name;
        // A refused program still counts as loaded, but no fit of the view is asked for.
        EXPECT_FALSE(f.doc.FitViewRequest) << c.name;
        EXPECT_TRUE(f.doc.ProgramLoaded) << c.name;
    }
}

TEST(ProgramDocument, ProgramOfCommentsLoadsQuietly)
{
    DocumentFixture f;
    f.doc.Load("\r\n法兰盘 说明\r\n\r\n", std::nullopt);
    EXPECT_TRUE(f.prompter.Messages().empty());
    EXPECT_TRUE(f.doc.Program.Empty());
    EXPECT_EQ(f.machine.State.TotalHoles, 0u);
}

TEST(ProgramDocument, ProgramPastTheStepLimitKeepsNoSteps)
{
    DocumentFixture f;
    // The hole line makes 4 steps, one above the limit. The refusal names that line and also drops
    // the steps made before it.
    f.doc.MaxSteps = 3;
    f.doc.Load("G00X0Y0\nG01X30Y0L4\n", std::nullopt);
    EXPECT_EQ(f.MessageTexts(), Strings{"所在行号: 第2行!\n加工步骤超过3个,程序太大,不能加工!"});
    EXPECT_TRUE(f.doc.Program.Empty());
    EXPECT_EQ(f.machine.State.TotalHoles, 0u);
}

// At 100 pulses per mm a pulse count holds -21474836.48 mm to 21474836.47 mm. A coordinate beyond
// would be clamped or wrapped: holes far apart would meet at the limit.
TEST(ProgramDocument, CoordinatesBeyondThePulseRangeRefuseTheProgramNamingTheLine)
{
    const struct {
        std::string name;
        std::string program;
        std::string message;  // empty: loads
    } rows[] = {
        {"TopOfTheRange", "G00X21474836.47Y-21474836.48M80\nM02\n", ""},
        {"JustPastTheTop", "G00X0Y0M80\nG00X21474836.48Y0M80\nM02\n",
         "所在行号: 第2行!\n坐标超出范围,不能加工!"},
        {"JustPastTheBottomOnY", "G00X0Y-21474836.49M80\nM02\n", "所在行号: 第1行!\n坐标超出范围,不能加工!"},
        {"TwoHolesFarApart", "G00X-30000000Y0M80\nG00X30000000Y0M80\nM02\n",
         "所在行号: 第1行!\n坐标超出范围,不能加工!"},
        {"PatternRunningPastTheEnd", "G00X0Y0\nG01X30000000Y0L3\nM02\n",
         "所在行号: 第2行!\n坐标超出范围,不能加工!"},
    };
    // In the pattern row, L3 from 0 to 30000000 puts holes at 0, 15000000 and 30000000 mm; only
    // the last is beyond the range, yet the whole program is refused.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DocumentFixture f;
        f.doc.Load(row.program, std::nullopt);
        if (row.message.empty()) {
            EXPECT_TRUE(f.prompter.Messages().empty());
            ASSERT_EQ(f.doc.Program.Size(), 1u);
            // 21474836.47 mm times 100 is 2147483647, the largest 32-bit value, so a loss of one
            // pulse in the conversion shows here.
            EXPECT_EQ(f.doc.Program.Steps()[0].X, 2147483647);
            EXPECT_EQ(f.doc.Program.Steps()[0].Y, -2147483647 - 1);
            continue;
        }
        EXPECT_EQ(f.MessageTexts(), Strings{row.message});
        EXPECT_EQ(f.prompter.Messages()[0].caption, "错误提示");
        EXPECT_TRUE(f.doc.Program.Empty());
        EXPECT_EQ(f.machine.State.TotalHoles, 0u);
    }
}

TEST(ProgramDocument, LoadResetsPerProgramValuesAndKeepsTheCarriedOnes)
{
    DocumentFixture f;
    f.doc.Load("%X300Y200\nS2.5\nG01X10Y0\nT3D6\nG05U100\nM20\nM02\n", std::nullopt);
    EXPECT_EQ(f.doc.Values.PlateSizeX, 300.0);
    EXPECT_EQ(f.doc.Values.RepositionX, 10000);
    EXPECT_EQ(f.doc.Values.CurrentTool, 3);
    EXPECT_EQ(f.doc.Values.DividedMode, 0);
    // Set by hand to other than the initial values, so the reset seen below must come from the
    // clear or the second load.
    f.machine.State.RepositionShiftX = 40;
    f.machine.State.Repositioned = true;

    f.doc.ClearDocument();
    f.doc.Load("G00X1Y1\n", std::nullopt);
    EXPECT_EQ(f.doc.Values.PlateSizeX, 0.0);
    EXPECT_EQ(f.doc.Values.RepositionX, 0);
    EXPECT_EQ(f.doc.Values.CurrentTool, 0);
    EXPECT_EQ(f.machine.State.RepositionShiftX, 0);
    EXPECT_FALSE(f.machine.State.Repositioned);
    EXPECT_EQ(f.doc.Values.DividedMode, 0);
    // The second program has no S, so the step 2.5 of the first is carried over.
    EXPECT_EQ(f.doc.Compiler.Step, 2.5);
    EXPECT_EQ(f.doc.Values.MaxToolExtent, 5.0);
    ASSERT_EQ(f.doc.Tools.size(), 1u);
    EXPECT_EQ(f.doc.Program[0].Tool, 0);
}

TEST(ProgramDocument, StartPointUnderAutomaticPositioningSetsWorkOrigin)
{
    DocumentFixture f;
    // Set before the load, because the load itself sets the work origin.
    f.machine.Params.PositioningMode = 1;
    f.doc.Load(kPlate, std::nullopt);
    EXPECT_EQ(f.machine.State.WorkOriginX, 50000);
    EXPECT_EQ(f.machine.State.WorkOriginY, 30000);
}

TEST(ProgramDocument, ClearEmptiesEverythingAndAsksForRedraw)
{
    DocumentFixture f;
    f.doc.Load(kPlate, std::nullopt);
    // Adds a drilled entry and takes back the redraw request left by the load, so that both checks
    // below depend on ClearDocument.
    f.machine.State.Drilled.Append(1);
    f.machine.State.RedrawRequest = false;
    f.doc.ClearDocument();
    EXPECT_TRUE(f.doc.Program.Empty());
    EXPECT_TRUE(f.doc.FileLines.empty());
    EXPECT_TRUE(f.doc.CanonicalLines.empty());
    EXPECT_TRUE(f.doc.Tools.empty());
    EXPECT_TRUE(f.doc.Checker.SourceLines.empty());
    EXPECT_TRUE(f.machine.State.Drilled.Empty());
    EXPECT_TRUE(f.machine.State.RedrawRequest);
}

TEST(ProgramDocument, SavedTextEndsEveryLineWithCrLf)
{
    struct Case {
        const char* name;
        std::string_view bytes;
        std::string saved;
    };
    // Line ends of either kind come out as CR LF, and a last line without one gains it. An empty
    // document saves as no bytes, not as one blank line.
    const Case cases[] = {
        {"UnixLines", "G00X1Y1\nM02\n", "G00X1Y1\r\nM02\r\n"},
        {"WindowsLines", "G00X1Y1\r\nM02\r\n", "G00X1Y1\r\nM02\r\n"},
        {"LastLineWithoutEnd", "G00X1Y1\nM02", "G00X1Y1\r\nM02\r\n"},
        {"BlankLinesKept", "\n\nM02\n", "\r\n\r\nM02\r\n"},
        {"Empty", "", ""},
    };
    for (const Case& c : cases) {
        DocumentFixture f;
        f.doc.Load(c.bytes, std::nullopt);
        EXPECT_EQ(f.doc.SavedText(), c.saved) << c.name;
    }
}

TEST(ProgramDocument, FileRoundTripKeepsLinesAndSteps)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vantor_document_test";
    std::filesystem::create_directories(dir);
    const std::string source = (dir / "plate.cnc").string();
    const std::string copy = (dir / "copy.cnc").string();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before LoadFile opens the file.
    std::ofstream(source, std::ios::binary) << "G00X1Y1M80\nG00X9Y1M80\n";

    DocumentFixture f;
    ASSERT_TRUE(f.doc.LoadFile(source));
    ASSERT_TRUE(f.doc.Status.has_value());
    // Two lines of ten characters and a line feed each, 2 * 11 = 22 bytes.
    EXPECT_EQ(f.doc.Status->Size, 22);
    EXPECT_EQ(f.doc.FileTimeText, FormatFileTime(f.doc.Status->Modified));
    ASSERT_TRUE(f.doc.SaveFile(copy));
    EXPECT_EQ(f.doc.Program.Size(), 2u);

    DocumentFixture g;
    ASSERT_TRUE(g.doc.LoadFile(copy));
    EXPECT_EQ(g.doc.SavedText(), "G00X1Y1M80\r\nG00X9Y1M80\r\n");
    EXPECT_EQ(g.doc.Program.Size(), 2u);

    // A failed load leaves the document empty instead of keeping the previous program.
    EXPECT_FALSE(g.doc.LoadFile((dir / "missing.cnc").string()));
    EXPECT_TRUE(g.doc.Program.Empty());
    EXPECT_TRUE(g.doc.FileLines.empty());
    std::filesystem::remove_all(dir);
}

TEST(ProgramDocument, FileTimeTextIsLocalTimeInChinese)
{
    const char* previous = std::getenv("TZ");
    // Copied because setenv may change the text getenv points to.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TZ", "UTC", 1);
    tzset();
    // EXPECT and not ASSERT: the test goes on after a mismatch, so the time zone is restored below
    // either way.
    EXPECT_EQ(FormatFileTime(1797323405), "文件修改时间:2026年12月15日08时30分05秒");
    if (previous != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(ProgramDocument, CommaDecimalProcessLocaleLeavesCoordinatesAlone)
{
    // Under a German locale strtod would stop at the '.', making 10.5 mm into 10 mm.
    const testing::ProcessLocale german(testing::kCommaDecimalLocale);
    // Without the locale the load would run under a point decimal and prove nothing, so the test
    // fails instead.
    ASSERT_TRUE(german.Active()) << "the test locale is missing from LOCPATH";
    DocumentFixture f;
    f.doc.Load("G00X10.5Y20.25M80\nG00X1.25Y2.5M80\nM02\n", std::nullopt);

    EXPECT_TRUE(f.prompter.Messages().empty());
    ASSERT_EQ(f.doc.Program.Size(), 2u);
    EXPECT_EQ(f.doc.Program[0].X, 1050);
    EXPECT_EQ(f.doc.Program[0].Y, 2025);
    EXPECT_EQ(f.doc.Program[1].X, 125);
    EXPECT_EQ(f.doc.Program[1].Y, 250);
}

} // namespace
} // namespace vantor
