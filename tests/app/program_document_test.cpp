// Loading, emptying and saving the program document, and what a load tells the machine.
#include "app/program_document.h"

#include "tests/language/compiler_fixture.h"

#include "app_machine.h"
#include "offline_document.h"
#include "config/last_program_file.h"
#include "machine/machine_io.h"
#include "platform/testing/recording_launcher.h"

#include "machine/machine_context.h"
#include "machine/offline_card.h"
#include "platform/testing/manual_clock.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "process_locale.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace vantor {
namespace {

using Strings = std::vector<std::string>;

// The counter key is created before any load, because a load writes its hole total into that store
// and the tests read it back from there.
struct DocumentFixture : OfflineDocument {
    DocumentFixture() { counters.CreateKey(); }

    std::vector<std::string> MessageTexts() const { return testing::TextsOf(prompter); }
};

// Written with CR LF line ends, unlike most programs here, and shared by the tests that need a
// plate size, a tool and some holes at once.
constexpr std::string_view kPlate =
    "%X300Y200\r\n"
    "T2D8\r\n"
    "G00X10Y10M80\r\n"
    "G01X10Y10X40Y10L4\r\n"
    "M02\r\n";

// The counters, the current line and the redraw flag first get values that a load must change, so
// that a load which left them alone would be caught.
TEST(ProgramDocument, LoadCompilesCountsHolesAndTellsTheWindow)
{
    DocumentFixture f;
    f.machine.State.HolesDrilled = 9;
    f.machine.State.CurrentLine = 5;
    f.machine.State.RedrawRequest = false;
    f.doc.Load("T2D8\nG00X10Y10M80\nG01X40Y10L4\nM02\n", std::nullopt);

    EXPECT_TRUE(f.prompter.Messages().empty());
    ASSERT_EQ(f.doc.Program.Size(), 5u);  // the tool prompt and four holes, the first merged
    // Coordinates are pulses at 100 a millimetre, so 10 mm gives 1000. The line runs from 10 to 40
    // mm in four holes, 10 mm apart, and its first hole falls on the point before it. Step 0 is
    // the tool prompt, which leaves the holes at 1 to 4.
    EXPECT_EQ(f.doc.Program[1].X, 1000);
    EXPECT_EQ(f.doc.Program[4].X, 4000);
    EXPECT_EQ(f.machine.State.TotalHoles, 4u);
    // The old count of 9 is above the new total of 4 and is therefore dropped. The next test shows
    // a smaller count being kept.
    EXPECT_EQ(f.machine.State.HolesDrilled, 0u);
    EXPECT_EQ(f.counters.Values().at("总钻孔数"), 4u);
    EXPECT_EQ(f.counters.Values().at("--"), 4u);
    EXPECT_EQ(f.machine.State.CurrentLine, 0);
    EXPECT_TRUE(f.machine.State.RedrawRequest);
    EXPECT_TRUE(f.doc.ProgramLoaded);
    EXPECT_TRUE(f.doc.FitViewRequest);
    // Tools are filled up to the highest number used: T2 lands at index 2 and the two entries
    // before it are there as well. Radius is half of D, so D8 gives 4.0.
    ASSERT_EQ(f.doc.Tools.size(), 3u);
    EXPECT_EQ(f.doc.Tools[0].Number, 1);
    EXPECT_EQ(f.doc.Tools[0].Radius, 5.0);
    EXPECT_EQ(f.doc.Tools[2].Radius, 4.0);
    EXPECT_EQ(f.doc.FileLines.size(), 4u);
    EXPECT_TRUE(f.doc.CanonicalLines.empty());  // compiled as written, kept only with KeepStageResults
}

// The new total is 4, so 3 holes drilled is still a possible count for this program and stays. A
// restart of the same program thus keeps its progress.
TEST(ProgramDocument, HolesDrilledSurvivesWhenBelowTheNewTotal)
{
    DocumentFixture f;
    f.machine.State.HolesDrilled = 3;
    f.doc.Load("G00X0Y0\nG01X30Y0L4\n", std::nullopt);
    EXPECT_EQ(f.machine.State.TotalHoles, 4u);
    EXPECT_EQ(f.machine.State.HolesDrilled, 3u);
}

// The third line has two X words. The two lines before it are compiled, while the fourth is
// dropped although nothing is wrong with it, which leaves two steps and two holes. The caption
// carries the line number.
TEST(ProgramDocument, SyntaxErrorIsToldAndEarlierLinesStillLoad)
{
    DocumentFixture f;
    f.doc.Load("G00X10Y10M80\nG00X20Y10M80\nG00 X1 X2\nG00X30Y10M80\n", std::nullopt);
    const auto messages = f.prompter.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "代码错误 #3");
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(f.doc.Program.Size(), 2u);
    EXPECT_EQ(f.machine.State.TotalHoles, 2u);
}

// Unlike a syntax error, these faults leave no usable part, so the document ends without steps.
// The load still counts as finished: ProgramLoaded is set, but no fit of the view is asked for.
TEST(ProgramDocument, RefusedProgramCompilesNothing)
{
    struct Case {
        const char* name;
        std::string_view bytes;
    };
    // The first row calls program 7, which the text does not contain. In the second the centre
    // lies 10 mm from the origin, so the radius is 10, but the end at X20 Y0.5 is about 10.012 mm
    // from the centre.
    const Case cases[] = {
        {"StructureError", "M98P7L1\nM02\n"},
        {"ArcOffItsCircle", "G02 I10 X20 Y0.5\n"},
    };
    for (const Case& c : cases) {
        DocumentFixture f;
        // A total left from a program before, so that the 0 below must come from the refused load
        // itself.
        f.machine.State.TotalHoles = 12;
        f.doc.Load(c.bytes, std::nullopt);
        EXPECT_EQ(f.prompter.Messages().size(), 1u) << c.name;
        EXPECT_TRUE(f.doc.Program.Empty()) << c.name;
        EXPECT_EQ(f.machine.State.TotalHoles, 0u) << c.name;
        EXPECT_FALSE(f.doc.FitViewRequest) << c.name;
        EXPECT_TRUE(f.doc.ProgramLoaded) << c.name;
    }
}

// Text without a single statement is no error: no box appears and the document simply has no
// steps.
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
    // The program needs four steps, one more than allowed. It is not cut to the first three: all
    // steps go, since a plate drilled in part would look finished. The box names the second line,
    // where the limit is passed.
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
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DocumentFixture f;
        f.doc.Load(row.program, std::nullopt);
        if (row.message.empty()) {
            EXPECT_TRUE(f.prompter.Messages().empty());
            ASSERT_EQ(f.doc.Program.Size(), 1u);
            EXPECT_EQ(f.doc.Program.Steps()[0].X, 2147483647);
            // Written as a subtraction because 2147483648 does not fit an int, so the smallest int
            // cannot be written as one negated int literal.
            EXPECT_EQ(f.doc.Program.Steps()[0].Y, -2147483647 - 1);
            // The accepted row ends here, as the checks below expect a box and an empty document.
            continue;
        }
        EXPECT_EQ(f.MessageTexts(), Strings{row.message});
        EXPECT_EQ(f.prompter.Messages()[0].caption, "错误提示");
        EXPECT_TRUE(f.doc.Program.Empty());
        EXPECT_EQ(f.machine.State.TotalHoles, 0u);
    }
}

// Two programs go through one document. The first sets as much as it can, the second sets almost
// nothing, so whatever the second ends with was either reset or carried over.
TEST(ProgramDocument, LoadResetsPerProgramValuesAndKeepsTheCarriedOnes)
{
    DocumentFixture f;
    f.doc.Load("%X300Y200\nS2.5\nG01X10Y0\nT3D6\nG05U100\nM20\nM02\n", std::nullopt);
    EXPECT_EQ(f.doc.Values.PlateSizeX, 300.0);
    // G05U100 is given in millimetres and kept in pulses: 100 times 100 is 10000.
    EXPECT_EQ(f.doc.Values.RepositionX, 10000);
    EXPECT_EQ(f.doc.Values.CurrentTool, 3);
    EXPECT_EQ(f.doc.Values.DividedMode, 0);
    // Set by hand, as these belong to the machine and not to the document. The next program must
    // not inherit a shift that was meant for the plate before.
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
    // The second program has no S word, so 2.5 can only have come from the first.
    EXPECT_EQ(f.doc.Compiler.Step, 2.5);
    EXPECT_EQ(f.doc.Values.MaxToolExtent, 5.0);
    // Without a T word just one tool entry is made, and the step refers to it by index 0.
    ASSERT_EQ(f.doc.Tools.size(), 1u);
    EXPECT_EQ(f.doc.Program[0].Tool, 0);
}

TEST(ProgramDocument, StartPointUnderAutomaticPositioningSetsWorkOrigin)
{
    DocumentFixture f;
    // Has to be set before the load, because the load itself writes the work origin. The origin is
    // in pulses, so 50000 is 500 mm.
    f.machine.Params.PositioningMode = 1;
    f.doc.Load(kPlate, std::nullopt);
    EXPECT_EQ(f.machine.State.WorkOriginX, 50000);
    EXPECT_EQ(f.machine.State.WorkOriginY, 30000);
}

TEST(ProgramDocument, ClearEmptiesEverythingAndAsksForRedraw)
{
    DocumentFixture f;
    f.doc.Load(kPlate, std::nullopt);
    // A drilled mark belongs to a step of the loaded program. Once the steps are gone it would
    // point at nothing, so clearing has to remove it too.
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

// The saved text is rebuilt from the lines held, not copied from the bytes read, which is why the
// line ends come out alike whatever they were. A last line without an end gains one, while an
// empty program gives no line at all.
TEST(ProgramDocument, SavedTextEndsEveryLineWithCrLf)
{
    struct Case {
        const char* name;
        std::string_view bytes;
        std::string saved;
    };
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
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded below.
    std::ofstream(source, std::ios::binary) << "G00X1Y1M80\nG00X9Y1M80\n";

    DocumentFixture f;
    ASSERT_TRUE(f.doc.LoadFile(source));
    ASSERT_TRUE(f.doc.Status.has_value());
    // Two lines of ten characters with one LF each make 22 bytes. The copy written later is
    // longer, because each of its lines ends in two characters.
    EXPECT_EQ(f.doc.Status->Size, 22);
    EXPECT_EQ(f.doc.FileTimeText, FormatFileTime(f.doc.Status->Modified));
    ASSERT_TRUE(f.doc.SaveAs(copy));
    // SaveAs also moves the document to the new path, so from here on it stands for the copy.
    EXPECT_EQ(f.doc.Path(), copy);
    EXPECT_EQ(f.doc.Program.Size(), 2u);

    // A second document reads the copy from disk, so the check covers the bytes written and not
    // the lines the first document still holds.
    DocumentFixture g;
    ASSERT_TRUE(g.doc.LoadFile(copy));
    EXPECT_EQ(g.doc.SavedText(), "G00X1Y1M80\r\nG00X9Y1M80\r\n");
    EXPECT_EQ(g.doc.Program.Size(), 2u);

    // The document still holds the copy when this load fails, and the failure has to empty it
    // rather than leave the old program under a file that could not be read.
    EXPECT_FALSE(g.doc.LoadFile((dir / "missing.cnc").string()));
    EXPECT_TRUE(g.doc.Program.Empty());
    EXPECT_TRUE(g.doc.FileLines.empty());
    std::filesystem::remove_all(dir);
}

TEST(ProgramDocument, FileTimeTextIsLocalTimeInChinese)
{
    const char* previous = std::getenv("TZ");
    // Copied into a string at once, because a later setenv may invalidate the pointer that getenv
    // returned.
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again. Without it the conversion could go on using the zone it
    // already had.
    tzset();
    // The value is 348 days and 30605 seconds after the start of 2026 in UTC. That is 15 December,
    // and 30605 seconds are 8 hours, 30 minutes and 5 seconds.
    EXPECT_EQ(FormatFileTime(1797323405), "文件修改时间:2026年12月15日08时30分05秒");
    // A variable that was unset has to be unset again: an empty TZ is not the same as none. Other
    // tests run in this process and would otherwise get UTC.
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
    // Without the locale the process would keep the decimal point and the checks below would pass
    // without testing anything, so its absence is a failure.
    ASSERT_TRUE(german.Active()) << "the test locale is missing from LOCPATH";
    DocumentFixture f;
    f.doc.Load("G00X10.5Y20.25M80\nG00X1.25Y2.5M80\nM02\n", std::nullopt);

    EXPECT_TRUE(f.prompter.Messages().empty());
    ASSERT_EQ(f.doc.Program.Size(), 2u);
    // 10.5 mm is 1050 pulses. Reading that stopped at the point would give 1000 here and 2000
    // instead of 2025 on the next line.
    EXPECT_EQ(f.doc.Program[0].X, 1050);
    EXPECT_EQ(f.doc.Program[0].Y, 2025);
    EXPECT_EQ(f.doc.Program[1].X, 125);
    EXPECT_EQ(f.doc.Program[1].Y, 250);
}

// The whole road of a program file: a machine on a data root of its own, so that the last-program
// record can be read back.
struct RoadFixture {
    // Gives the pause lamp bit 9 of the outputs, so that a test can switch it on and see it go
    // off. The members are complete before this body runs, although they are declared further
    // down.
    RoadFixture() { m.machine.Params.OutputMask[static_cast<std::size_t>(OutputFunction::PauseLamp)] = 1 << 9; }

    std::string Write(const std::string& name, const std::string& text)
    {
        // Writing to a name already in use replaces the content, which is how the tests imitate a
        // change from outside. The stream closes at the end of its statement, so the file is
        // complete when the path is returned.
        const std::string path = m.root.Root() + "/" + name;
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    // Moves the file's modification time on, as a save by another program does.
    static void Touch(const std::string& path, int seconds)
    {
        // Moves on from the file's own time and not from the clock. Two writes in quick succession
        // could otherwise carry the same time and the change would go unnoticed.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(seconds));
    }

    // The order is needed: doc is built from m.machine and m.files, and s refers into m, so m has
    // to come first and is destroyed last.
    AppMachine m;
    CMardekDoc doc{m.machine, m.files};
    RecordingLauncher launcher;
    MachineState& s = m.machine.State;
};

TEST(ProgramDocument, OpenRecordsTheLastProgramAndNamesTheDocument)
{
    RoadFixture f;
    const std::string path = f.Write("plate.cnc", "G00X10Y10M80\nG00X20Y10M80\nM02\n");
    // Both this request and the guard below are set beforehand, so that a successful open has
    // something to clear. 11 is the request that an unreadable file leaves behind.
    f.s.KeyRequest = 11;
    f.doc.ReloadGuard = 1;
    ASSERT_TRUE(f.doc.OpenDocument(path));
    EXPECT_EQ(f.doc.Path(), path);
    EXPECT_EQ(f.doc.Title(), "plate.cnc");
    EXPECT_EQ(ReadLastProgramPath(f.m.files), path);
    EXPECT_EQ(f.s.KeyRequest.load(), 0);
    EXPECT_EQ(f.doc.ReloadGuard, 0);
    EXPECT_EQ(f.s.TotalHoles.load(), 2u);
    ASSERT_TRUE(f.doc.Status.has_value());
    EXPECT_EQ(f.doc.FileTimeText, FormatFileTime(f.doc.Status->Modified));
    EXPECT_TRUE(f.m.Texts().empty());
}

// Either condition alone is enough for a refusal: a mode other than 0, or mode 0 with an
// interrupted run. The refusal comes before anything is touched, so the steps, the plate size, the
// path and the last-program record all stay with the first file.
TEST(ProgramDocument, OpenIsRefusedWhileARunIsInProgressOrInterrupted)
{
    const struct {
        const char* name;
        std::int32_t mode;
        bool interrupted;
    } cases[] = {{"InProgress", 3, false}, {"Interrupted", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RoadFixture f;
        const std::string first = f.Write("first.cnc", "%X300Y200\nG00X10Y10M80\nG00X20Y10M80\nM02\n");
        const std::string second = f.Write("second.cnc", "G00X10Y10M80\nM02\n");
        // The first file is opened before the state is changed, because this open would be refused
        // as well.
        ASSERT_TRUE(f.doc.OpenDocument(first));
        f.s.Mode = c.mode;
        f.s.Interrupted = c.interrupted;

        EXPECT_FALSE(f.doc.OpenDocument(second));
        ASSERT_EQ(f.m.prompter.Messages().size(), 1u);
        EXPECT_EQ(f.m.prompter.Messages()[0].text, "程序正在运行!您不能打开文件?");
        EXPECT_EQ(f.m.prompter.Messages()[0].caption, "Vantor2010");
        EXPECT_EQ(f.m.prompter.Messages()[0].icon, MessageIcon::None);
        // The first program has two steps and the second one, so the size tells which of them is
        // loaded.
        EXPECT_EQ(f.doc.Program.Size(), 2u);
        EXPECT_EQ(f.doc.Values.PlateSizeX, 300.0);
        EXPECT_EQ(f.doc.Path(), first);
        EXPECT_EQ(ReadLastProgramPath(f.m.files), first) << "a restart reopens the program being run";
    }
}

TEST(ProgramDocument, UnreadableFileLeavesAnUntitledEmptyDocumentAndOffersTheDialogAgain)
{
    using Reason = ProgramReadFailure::Reason;
    RoadFixture f;
    const std::string tooLarge = f.Write("huge.cnc", "");
    // One byte over the limit, the smallest size that has to be refused.
    std::filesystem::resize_file(tooLarge, kMaxProgramFileBytes + 1);  // sparse: no disk taken
    const struct {
        const char* name;
        std::string path;
        Reason why;
    } cases[] = {
        {"Missing", f.m.root.Root() + "/missing.cnc", Reason::CannotOpen},
        {"Folder", f.m.root.Root(), Reason::NotRegularFile},
        {"LargerThanTheLimit", tooLarge, Reason::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A good program is opened again for each row. Otherwise the empty document after the
        // first failure would make the later rows pass by themselves.
        ASSERT_TRUE(f.doc.OpenDocument(f.Write("plate.cnc", "G00X10Y10M80\nM02\n")));
        f.doc.ProgramLoaded = false;
        EXPECT_FALSE(f.doc.OpenDocument(c.path));
        ASSERT_TRUE(f.doc.ReadFailure.has_value());
        EXPECT_EQ(f.doc.ReadFailure->Why, c.why);
        EXPECT_TRUE(f.doc.Program.Empty());
        EXPECT_TRUE(f.doc.FileLines.empty());
        EXPECT_EQ(f.doc.Path(), "");
        EXPECT_EQ(f.doc.Title(), "Untitled");
        // This request brings the open dialog up again. ProgramLoaded is set as well, so a failed
        // open ends like any other load.
        EXPECT_EQ(f.s.KeyRequest.load(), 11);
        EXPECT_TRUE(f.doc.ProgramLoaded);
    }
}

// No ClearDocument stands between the two loads, so Load has to empty the document itself.
// Otherwise the second program would be added to the steps and lines of the first.
TEST(ProgramDocument, EveryLoadStartsFromAnEmptyDocumentWithTheToolDrawnReset)
{
    RoadFixture f;
    f.doc.Load("T2D8\nG00X10Y10M80\nM02\n");
    // Half of D8. The second program names no tool, so the radius drawn falls back to the preview
    // value from the parameters.
    EXPECT_EQ(f.doc.Values.ToolDrawR, 4.0);
    ASSERT_EQ(f.doc.Tools.size(), 3u);
    f.doc.Load("G00X10Y10M80\nM02\n");
    EXPECT_EQ(f.doc.Values.ToolDrawR, f.m.machine.Params.PreviewDrillRadius);
    EXPECT_EQ(f.doc.Tools.size(), 1u) << "the tools of the program before are gone";
    EXPECT_EQ(f.doc.Program.Size(), 1u);
    EXPECT_EQ(f.doc.FileLines.size(), 2u);
}

TEST(ProgramDocument, NewProgramEmptiesTheDocumentAndOpensTheEditorWithoutAFile)
{
    RoadFixture f;
    ASSERT_TRUE(f.doc.OpenDocument(f.Write("plate.cnc", "%X300Y200\nG00X10Y10M80\nM02\n")));
    // A mark from the old program, which must go together with its steps.
    f.s.Drilled.Append(0);
    ASSERT_TRUE(f.doc.NewProgram(f.launcher, "/opt/vantor/vantor-scribe"));
    EXPECT_TRUE(f.doc.Program.Empty());
    EXPECT_TRUE(f.doc.FileLines.empty());
    EXPECT_TRUE(f.s.Drilled.Empty());
    EXPECT_EQ(f.doc.Values.PlateSizeX, 0.0);
    EXPECT_EQ(f.doc.Title(), "Untitled");
    ASSERT_EQ(f.launcher.launches.size(), 1u);
    EXPECT_EQ(f.launcher.launches[0].program, "/opt/vantor/vantor-scribe");
    // No argument means that the editor starts without a file, and the empty working directory
    // leaves the folder unset, as an untitled document has none.
    EXPECT_TRUE(f.launcher.launches[0].arguments.empty());
    EXPECT_EQ(f.launcher.launches[0].workingDirectory, "");
}

// Both commands refuse on the interrupted flag alone, as the mode is not changed here. Each shows
// its own box, which is why the same text is expected twice.
TEST(ProgramDocument, NewAndEditAreRefusedWhileARunIsInterrupted)
{
    RoadFixture f;
    const std::string path = f.Write("plate.cnc", "G00X10Y10M80\nG00X20Y10M80\nM02\n");
    ASSERT_TRUE(f.doc.OpenDocument(path));
    f.s.Interrupted = true;
    EXPECT_FALSE(f.doc.NewProgram(f.launcher, "/opt/vantor/vantor-scribe"));
    EXPECT_FALSE(f.doc.EditProgram(f.launcher, "/opt/vantor/vantor-scribe"));
    // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma in the list would split it into two macro arguments.
    EXPECT_EQ(f.m.Texts(), (Strings{"正在自动加工,不能进入其他模式!", "正在自动加工,不能进入其他模式!"}));
    EXPECT_EQ(f.m.prompter.Messages()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(f.launcher.launches.empty());
    EXPECT_EQ(f.doc.Program.Size(), 2u) << "the interrupted run keeps its program";
    EXPECT_EQ(f.doc.Path(), path);
}

TEST(ProgramDocument, EditStartsTheEditorInTheProgramsFolderAndReportsAFailedStart)
{
    RoadFixture f;
    const std::string path = f.Write("plate.cnc", "G00X10Y10M80\nM02\n");
    ASSERT_TRUE(f.doc.OpenDocument(path));
    EXPECT_TRUE(f.doc.EditProgram(f.launcher, "/opt/vantor/vantor-scribe"));
    ASSERT_EQ(f.launcher.launches.size(), 1u);
    // The editor gets the bare file name and is started in the file's folder, so the two only work
    // as a pair: the name would not be found from another folder.
    EXPECT_EQ(f.launcher.launches[0].arguments, Strings{"plate.cnc"});
    EXPECT_EQ(f.launcher.launches[0].workingDirectory, f.m.root.Root());

    // From here the launcher reports failure. The command then returns false and tells the
    // operator, and the document is not involved.
    f.launcher.succeed = false;
    EXPECT_FALSE(f.doc.EditProgram(f.launcher, "/opt/vantor/vantor-scribe"));
    EXPECT_EQ(f.m.Texts(), Strings{"执行程序操作失败！"});
}

// Follows one change from start to end: nothing to report, a change held back by the guard, the
// reload with its box, and silence afterwards.
TEST(ProgramDocument, FileChangedOutsideIsToldOnceAndReopened)
{
    RoadFixture f;
    const std::string path = f.Write("plate.cnc", "G00X10Y10M80\nM02\n");
    ASSERT_TRUE(f.doc.OpenDocument(path));
    EXPECT_FALSE(f.doc.CheckExternalChange()) << "nothing changed";

    f.Write("plate.cnc", "G00X10Y10M80\nG00X20Y10M80\nG00X30Y10M80\nM02\n");
    RoadFixture::Touch(path, 10);
    // These values and the lamp belong to a stopped run of the old content. A breakpoint after one
    // hole has no meaning in a program whose steps may have changed, so the reload has to drop
    // them all.
    f.s.ResumeAvailable = true;
    f.s.BreakpointHoles = 1;
    SetOutputBits(f.m.machine, 1u << 9);
    f.doc.ReloadGuard = 1;
    EXPECT_FALSE(f.doc.CheckExternalChange()) << "a reload under way is not started twice";
    f.doc.ReloadGuard = 0;

    EXPECT_TRUE(f.doc.CheckExternalChange());
    EXPECT_EQ(f.m.Texts(), Strings{"文件已经被外部修改,必须重新打开!"});
    EXPECT_EQ(f.m.prompter.Messages()[0].caption, "Vantor2010");
    EXPECT_FALSE(f.s.ResumeAvailable.load());
    EXPECT_EQ(f.s.BreakpointHoles.load(), 0);
    EXPECT_EQ(f.s.OutputImage.load() & (1u << 9), 0u) << "the pause lamp is off";
    EXPECT_EQ(f.s.TotalHoles.load(), 3u);
    EXPECT_EQ(f.doc.ReloadGuard, 0);
    // The reload also recorded the new state of the file. If it did not, each check would find the
    // same change again and the box would return without end.
    EXPECT_FALSE(f.doc.CheckExternalChange()) << "the reopened file is the one loaded";
    EXPECT_EQ(f.m.Texts().size(), 1u);
}

// A change found during a run is put off and not lost: the check leaves the document alone in mode
// 3, and the same call succeeds once the mode is 0 again. No box appears meanwhile, and the run
// keeps the single step it started with.
TEST(ProgramDocument, ChangeOfTheLastProgramWaitsUntilTheRunIsOver)
{
    RoadFixture f;
    const std::string path = f.Write("plate.cnc", "G00X10Y10M80\nM02\n");
    ASSERT_TRUE(f.doc.OpenDocument(path));
    f.Write("plate.cnc", "G00X10Y10M80\nG00X20Y10M80\nM02\n");
    RoadFixture::Touch(path, 10);
    f.s.Mode = 3;
    EXPECT_FALSE(f.doc.CheckExternalChange());
    EXPECT_TRUE(f.m.Texts().empty());
    EXPECT_EQ(f.doc.Program.Size(), 1u);
    f.s.Mode = 0;
    EXPECT_TRUE(f.doc.CheckExternalChange());
    EXPECT_EQ(f.s.TotalHoles.load(), 2u);
}

// The record of the last program names another file than the one open. The open file has not
// changed, so there is nothing to warn about and the document simply moves to the recorded file.
TEST(ProgramDocument, LastProgramOtherThanTheDocumentIsOpenedWithoutTheBox)
{
    RoadFixture f;
    ASSERT_TRUE(f.doc.OpenDocument(f.Write("plate.cnc", "G00X10Y10M80\nM02\n")));
    const std::string other = f.Write("other.cnc", "G00X10Y10M80\nG00X20Y10M80\nM02\n");
    RoadFixture::Touch(other, 10);
    // Only the record is written here. The document learns of the other file through the check
    // below and not through a call to open it.
    ASSERT_TRUE(WriteLastProgramPath(f.m.files, other));
    EXPECT_TRUE(f.doc.CheckExternalChange());
    EXPECT_TRUE(f.m.Texts().empty());
    EXPECT_EQ(f.doc.Path(), other);
    EXPECT_EQ(f.s.TotalHoles.load(), 2u);
}

} // namespace
} // namespace vantor
