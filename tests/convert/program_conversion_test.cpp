// Converting files: the program file beside the input, its line ends, the hand-over, and the
// guarantee that a failed or empty conversion leaves an existing program file as it was.
#include "convert/program_conversion.h"

#include "platform/testing/recording_prompter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantor {
namespace {

namespace fs = std::filesystem;

// Stands in for a program from an earlier job. Tests put it where the output would go and compare
// it byte for byte afterwards, line ends included.
constexpr const char* kOldProgram = "T1 D 3\r\nG00 X1 Y 1 M80\r\n";

// Both calls go into one list, so a test can check their order as well as their paths, and an
// empty list proves that nothing was handed over.
class RecordingHandler : public ConvertedProgramHandler {
public:
    void RecordLastProgram(const std::string& path) override { calls.push_back("record " + path); }
    void OpenProgram(const std::string& path) override { calls.push_back("open " + path); }

    std::vector<std::string> calls;
};

// Every test works in a folder of its own, named after the process and the test, so test processes
// running side by side do not touch each other's files. GoogleTest builds a new fixture for each
// test, which gives each one an empty prompter and handler.
class ProgramConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("vantor_convert_" + std::to_string(getpid()) + "_" + test->name());
        // A run that was killed never reached TearDown, and a reused process number could lead to
        // its folder; leftovers there would upset the checks on folder entries.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Replaces the file if it exists. Binary mode keeps \r\n as given, and the temporary stream
    // closes at the end of its statement, so the text is on file before the path is returned.
    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // A file that can't be opened reads as an empty string, so comparing with a non-empty text
    // also checks that the file is there.
    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> FolderEntries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives no particular order, so the names are sorted to compare with
        // a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Shortcut for tests that need only the outcome: no automatic run is active and the report is
    // dropped.
    ConversionOutcome ConvertDxfDrawing(const std::string& path, bool toolPerDiameter = false)
    {
        return ConvertDxfFile(path, false, DxfOptions{toolPerDiameter}, prompter_, handler_).outcome;
    }

    // Exactly one message must have been recorded, so tests that convert several files clear the
    // prompter before each one. The ASSERT protects messages[0] but leaves only this helper; the
    // calling test goes on.
    void ExpectOneMessage(const std::string& text, const std::string& caption, MessageIcon icon,
                          const std::string& name = "")
    {
        const std::vector<RecordedMessage> messages = prompter_.Messages();
        ASSERT_EQ(messages.size(), 1u) << name;
        EXPECT_EQ(messages[0].text, text) << name;
        EXPECT_EQ(messages[0].caption, caption) << name;
        EXPECT_EQ(messages[0].icon, icon) << name;
    }

    fs::path folder_;
    RecordingPrompter prompter_;
    RecordingHandler handler_;
};

// One circle at 4.5, 5.5 with radius 1 (groups 10, 20 and 40), which becomes tool diameter 2.
constexpr const char* kCircleDrawing =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nCIRCLE\r\n100\r\nAcDbCircle\r\n 10\r\n4.5\r\n 20\r\n5.5\r\n"
    " 30\r\n0.0\r\n 40\r\n1.0\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// The two radii alternate in the file, at X 30, 50, 10 and 20, so output sorted by diameter can't
// be mistaken for output in drawing order.
std::string TwoSizesDrawing()
{
    const auto circle = [](const char* x, const char* radius) {
        return std::string("  0\nCIRCLE\n  8\n0\n 10\n") + x + "\n 20\n0\n 40\n" + radius + "\n";
    };
    return "  0\nSECTION\n  2\nENTITIES\n" + circle("30", "1") + circle("50", "2") + circle("10", "1") +
           circle("20", "2") + "  0\nENDSEC\n  0\nEOF\n";
}

TEST_F(ProgramConversion, WritesTheProgramBesideTheDrawingThenRecordsAndOpensIt)
{
    const std::string drawing = Write("plate.dxf", kCircleDrawing);
    // The older text is longer than the new program, so writing over it without cutting the rest
    // off would leave a visible tail.
    Write("plate.dxf.cnc", "an older program that is longer than the new one\r\n");

    const ConversionResult result = ConvertDxfFile(drawing, false, {}, prompter_, handler_);

    EXPECT_EQ(result.outcome, ConversionOutcome::Written);
    const std::string program = (folder_ / "plate.dxf.cnc").string();
    EXPECT_EQ(Read(program), "T0 D 2\r\nG00 X4.5 Y 5.5 M80\r\n");
    EXPECT_EQ(handler_.calls, (std::vector<std::string>{"record " + program, "open " + program}));
    EXPECT_TRUE(prompter_.Messages().empty());
    EXPECT_FALSE(result.report.HasProblems());
    // No third entry: a file used on the way to the final program must not stay behind.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"plate.dxf", "plate.dxf.cnc"}));
}

TEST_F(ProgramConversion, WritesOneToolPerDiameterWhenAsked)
{
    const std::string drawing = Write("sizes.dxf", TwoSizesDrawing());

    EXPECT_EQ(ConvertDxfDrawing(drawing, true), ConversionOutcome::Written);
    // From the work zero to 10, then 30; from 30 the nearer of 50 and 20 first.
    EXPECT_EQ(Read(drawing + ".cnc"), "T0 D 2\r\nG00 X10 Y 0 M80\r\nG00 X30 Y 0 M80\r\n"
                                      "T1 D 4\r\nG00 X20 Y 0 M80\r\nG00 X50 Y 0 M80\r\n");

    // Without the option the holes keep the drawing's order and share the tool of the first
    // circle, D 2, even those with radius 2. The call also replaces the program written just
    // before.
    EXPECT_EQ(ConvertDxfDrawing(drawing, false), ConversionOutcome::Written);
    EXPECT_EQ(Read(drawing + ".cnc"), "T0 D 2\r\nG00 X30 Y 0 M80\r\nG00 X50 Y 0 M80\r\n"
                                      "G00 X10 Y 0 M80\r\nG00 X20 Y 0 M80\r\n");
}

TEST_F(ProgramConversion, WritesTheProgramBesideTheCodeFile)
{
    const std::string code = Write("part.txt", "(T3 R1 P5 Q0)\r\nT3 X100 Y50\r\nM30\r\n");

    const ConversionResult result = ConvertProCamFile(code, prompter_, handler_);

    EXPECT_EQ(result.outcome, ConversionOutcome::Written);
    const std::string program = (folder_ / "part.txt.cnc").string();
    // The converter's text ends its lines with a bare LF; in the program file they end with CR LF.
    EXPECT_EQ(Read(program), "T3 D5.00\r\nG00 X100.00Y50.00 M80\r\nM30\r\n");
    EXPECT_EQ(handler_.calls, (std::vector<std::string>{"record " + program, "open " + program}));
    EXPECT_FALSE(result.report.HasProblems());
}

TEST_F(ProgramConversion, LeavesTheProgramFileAloneWhenNothingIsConverted)
{
    struct Case {
        const char* name;
        std::string input;
        bool dxf;
        const char* message;
    };
    // A proper ENTITIES section that holds only a line, so the input passes as a drawing and gets
    // the message about missing holes instead.
    const std::string noHole = "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n  0\nENDSEC\n  0\nEOF\n";
    // The text file has ENTITIES and CIRCLE as lines of their own, yet these words alone don't
    // make a drawing. The binary row passes its length because the string would otherwise end at
    // the first zero byte.
    const Case cases[] = {
        {"a text file", "These are the holes:\nCIRCLE\n10\n20\nENTITIES\n", true,
         "不是DXF图形文件，或图形中没有实体段(ENTITIES)，没有转换！"},
        {"an empty file", "", true, "不是DXF图形文件，或图形中没有实体段(ENTITIES)，没有转换！"},
        {"a program's binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0ENTITIES\0CIRCLE\n", 24), true,
         "不是DXF图形文件，或图形中没有实体段(ENTITIES)，没有转换！"},
        {"a drawing without ENTITIES", "  0\nSECTION\n  2\nHEADER\n  0\nENDSEC\n  0\nEOF\n", true,
         "不是DXF图形文件，或图形中没有实体段(ENTITIES)，没有转换！"},
        {"a drawing without holes", noHole, true, "图形中没有可转换为孔的圆、椭圆或方形样条曲线，没有转换！"},
        {"empty CAM code", "", false, "ProCAM代码中没有可转换的语句，没有转换！"},
        {"CAM code of comments and unknown codes", "(PANEL)\r\nG92 X0 Y0\r\nN5\r\n", false,
         "ProCAM代码中没有可转换的语句，没有转换！"},
    };
    for (const Case& c : cases) {
        prompter_.Clear();
        const std::string input = Write(c.dxf ? "input.dxf" : "input.txt", c.input);
        // The old program is written again for every row, so a row can't pass or fail because of
        // what the row before it did.
        const std::string program = Write(fs::path(input).filename().string() + ".cnc", kOldProgram);

        const ConversionResult result = c.dxf ? ConvertDxfFile(input, false, {}, prompter_, handler_)
                                              : ConvertProCamFile(input, prompter_, handler_);

        EXPECT_EQ(result.outcome, ConversionOutcome::NothingToConvert) << c.name;
        ExpectOneMessage(c.message, "错误提示", MessageIcon::Error, c.name);
        EXPECT_EQ(Read(program), kOldProgram) << c.name;
    }
    EXPECT_TRUE(handler_.calls.empty());
}

TEST_F(ProgramConversion, RefusesCamCodeLongerThanItsReaderInsteadOfCuttingIt)
{
    std::string code;
    for (int i = 0; i < 100000; ++i) {
        code += "G00 X1 Y1\r\n";
    }
    // 100000 lines fill the reader exactly; this one more has content, which is what makes the
    // file too long.
    const std::string longCode = Write("long.txt", code + "G00 X2 Y2\r\n");
    const std::string program = Write("long.txt.cnc", kOldProgram);

    const ConversionResult result = ConvertProCamFile(longCode, prompter_, handler_);

    EXPECT_EQ(result.outcome, ConversionOutcome::TooManyLines);
    ExpectOneMessage("ProCAM代码超过100000行，没有转换！", "错误提示", MessageIcon::Error);
    EXPECT_EQ(Read(program), kOldProgram);
    EXPECT_TRUE(handler_.calls.empty());
    // Calling back() on an empty list is undefined, so the test stops here if the report has no
    // items.
    ASSERT_FALSE(result.report.items.empty());
    EXPECT_EQ(result.report.items.back().item, "lines beyond the limit");
    EXPECT_EQ(result.report.items.back().value, "line 100001");

    // Blank lines past the limit, or an M45 that ends the output before it, lose nothing.
    EXPECT_EQ(ConvertProCamFile(Write("blank.txt", code + "\r\n  \r\n"), prompter_, handler_).outcome,
              ConversionOutcome::Written);
    EXPECT_EQ(ConvertProCamFile(Write("ended.txt", "G90\r\nM45\r\n" + code + code), prompter_, handler_).outcome,
              ConversionOutcome::Written);
}

// A write that fails midway (a full disk, a file size limit) must leave the old program whole. The
// size limit is set in a child process, which reports the outcome and the message through a pipe.
TEST_F(ProgramConversion, KeepsTheOldProgramWhenTheWriteFailsMidway)
{
    std::string drawing = "  0\nSECTION\n  2\nENTITIES\n";
    // At some 20 bytes per hole, 5000 holes come to about 100 KB, far beyond the 4096 bytes
    // allowed below, so the write fails after a part has already gone out.
    for (int i = 0; i < 5000; ++i) {
        drawing += "  0\nCIRCLE\n  8\n0\n 10\n" + std::to_string(i) + ".5\n 20\n7.25\n 40\n1\n";
    }
    const std::string input = Write("big.dxf", drawing + "  0\nENDSEC\n  0\nEOF\n");
    const std::string program = Write("big.dxf.cnc", kOldProgram);
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);

    // The child works on a copy of the fixture, so its messages and handler calls never reach the
    // parent's objects; hence the pipe and the exit status.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        // By default SIGXFSZ kills the process that exceeds its file size limit. When it is
        // ignored, the write fails with EFBIG and the converter gets to handle it.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const ConversionResult result = ConvertDxfFile(input, false, {}, prompter_, handler_);
        const std::vector<RecordedMessage> messages = prompter_.Messages();
        // Any other number of messages sends an empty text, which fails the comparison in the
        // parent.
        const std::string text = messages.size() == 1 ? messages[0].text : "";
        (void)!write(channel[1], text.data(), text.size());
        // Ends the child without returning into GoogleTest, which would run TearDown and delete
        // the folder that the parent still has to inspect.
        _exit(result.outcome == ConversionOutcome::OutputNotWritten && handler_.calls.empty() ? 0 : 1);
    }
    // The read loop ends only when every write end is closed, so the parent has to give up its own
    // copy first.
    close(channel[1]);
    std::string message;
    char buffer[512];
    ssize_t got = 0;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    // Waiting comes after the pipe is drained, so the child can't hang on a full pipe while the
    // parent waits for it.
    ASSERT_EQ(waitpid(child, &status, 0), child);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "outcome or hand-over wrong; message: " << message;
    EXPECT_EQ(Read(program), kOldProgram);
    // The partly written output must be gone too, not just kept apart from the old program.
    EXPECT_EQ(FolderEntries(), (std::vector<std::string>{"big.dxf", "big.dxf.cnc"}));
    EXPECT_EQ(message, "程序文件写入失败，原程序文件保持不变！\n" + program + "\n写入：" + std::strerror(EFBIG));
}

TEST_F(ProgramConversion, ReportsAProgramFileThatCannotBeWritten)
{
    const std::string drawing = Write("plate.dxf", kCircleDrawing);
    const std::string code = Write("part.txt", "G90\r\n");
    // A folder where the program file would go cannot be replaced by a file.
    fs::create_directories(drawing + ".cnc");
    // The code file gets the same obstacle, so both converters are checked. Here the message names
    // the replacing step and EISDIR, whereas a size limit fails in the writing step.
    fs::create_directories(code + ".cnc");

    EXPECT_EQ(ConvertDxfDrawing(drawing), ConversionOutcome::OutputNotWritten);
    EXPECT_EQ(ConvertProCamFile(code, prompter_, handler_).outcome, ConversionOutcome::OutputNotWritten);

    const std::vector<RecordedMessage> messages = prompter_.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "程序文件写入失败，原程序文件保持不变！\n" + drawing + ".cnc\n替换原文件：" +
                                    std::strerror(EISDIR));
    EXPECT_EQ(messages[1].text, "程序文件写入失败，原程序文件保持不变！\n" + code + ".cnc\n替换原文件：" +
                                    std::strerror(EISDIR));
    for (const RecordedMessage& message : messages) {
        EXPECT_EQ(message.caption, "Vantor2010");
    }
    EXPECT_TRUE(handler_.calls.empty());
    EXPECT_TRUE(fs::is_directory(drawing + ".cnc"));
}

TEST_F(ProgramConversion, RefusesDrawingsDuringAnAutomaticRun)
{
    const std::string drawing = Write("plate.dxf", kCircleDrawing);

    // The drawing itself converts without trouble, so the second argument, true for a running job,
    // is the only cause of the refusal.
    EXPECT_EQ(ConvertDxfFile(drawing, true, {}, prompter_, handler_).outcome, ConversionOutcome::RefusedDuringRun);

    ExpectOneMessage("正在自动加工,不能进行转换!", "Vantor2010", MessageIcon::Error);
    EXPECT_FALSE(fs::exists(drawing + ".cnc"));
    EXPECT_TRUE(handler_.calls.empty());
}

TEST_F(ProgramConversion, ReadsOnlyRegularFilesOfABoundedSize)
{
    fs::create_directories(folder_ / "folder.dxf");
    // Opening a pipe for reading normally blocks until a writer appears, so a converter that
    // simply opened it would hang the test.
    const std::string fifo = (folder_ / "pipe.dxf").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A sparse file: its size is past the limit without taking the space.
    const std::string huge = Write("huge.dxf", "");
    fs::resize_file(huge, kLargestConverterInput + 1);
    struct Case {
        const char* name;
        std::string path;
        bool dxf;
        std::string message;
    };
    // A missing file gets the short message alone; the other rows add the path and the reason.
    // /dev/zero never comes to an end, so it has to be refused by its type and not by the amount
    // read.
    const Case cases[] = {
        {"missing drawing", (folder_ / "missing.dxf").string(), true, "文件打开失败！"},
        {"missing code file", (folder_ / "missing.txt").string(), false, "文件打开失败！"},
        {"a folder", (folder_ / "folder.dxf").string(), true,
         "文件打开失败！\n" + (folder_ / "folder.dxf").string() + "\n不是普通文件"},
        {"a pipe nobody writes to", fifo, true, "文件打开失败！\n" + fifo + "\n不是普通文件"},
        {"an endless device", "/dev/zero", false, "文件打开失败！\n/dev/zero\n不是普通文件"},
        {"a file past the limit", huge, true, "文件太大，没有转换！\n" + huge + "\n超过 256 MB"},
    };
    for (const Case& c : cases) {
        prompter_.Clear();
        const ConversionOutcome outcome = c.dxf ? ConvertDxfDrawing(c.path)
                                                : ConvertProCamFile(c.path, prompter_, handler_).outcome;
        EXPECT_EQ(outcome, ConversionOutcome::InputNotOpened) << c.name;
        ExpectOneMessage(c.message, "错误提示", MessageIcon::Error, c.name);
    }
    EXPECT_FALSE(fs::exists(huge + ".cnc"));
    EXPECT_TRUE(handler_.calls.empty());
}

// The extension is added and not exchanged, so plate.dxf and plate.txt in one folder get two
// different programs. Upper case in the name stays.
TEST(ConvertedProgramPath, AppendsToTheWholeName)
{
    EXPECT_EQ(ConvertedProgramPath("/parts/plate.dxf"), "/parts/plate.dxf.cnc");
    EXPECT_EQ(ConvertedProgramPath("PART.TXT"), "PART.TXT.cnc");
}

} // namespace
} // namespace vantor
