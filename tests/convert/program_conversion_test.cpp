// Converting files: the program file beside the input, its line ends, the hand-over and the failures.
#include "convert/program_conversion.h"

#include "platform/testing/recording_prompter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vantor {
namespace {

namespace fs = std::filesystem;

class RecordingHandler : public ConvertedProgramHandler {
public:
    void RecordLastProgram(const std::string& path) override { calls.push_back("record " + path); }
    void OpenProgram(const std::string& path) override { calls.push_back("open " + path); }

    std::vector<std::string> calls;
};

class ProgramConversion : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  ("vantor_convert_" + std::to_string(getpid()) + "_" + test->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    fs::path folder_;
    RecordingPrompter prompter_;
    RecordingHandler handler_;
};

constexpr const char* kCircleDrawing =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nCIRCLE\r\n100\r\nAcDbCircle\r\n 10\r\n4.5\r\n 20\r\n5.5\r\n"
    " 30\r\n0.0\r\n 40\r\n1.0\r\n  0\r\nENDSEC\r\n";

TEST_F(ProgramConversion, WritesTheProgramBesideTheDrawingThenRecordsAndOpensIt)
{
    const std::string drawing = Write("plate.dxf", kCircleDrawing);
    Write("plate.dxf.cnc", "an older program that is longer than the new one\r\n");

    EXPECT_EQ(ConvertDxfFile(drawing, false, prompter_, handler_), ConversionOutcome::Written);

    const std::string program = (folder_ / "plate.dxf.cnc").string();
    EXPECT_EQ(Read(program), "T0 D 2\r\nG00 X4.5 Y 5.5 M80\r\n");
    EXPECT_EQ(handler_.calls, (std::vector<std::string>{"record " + program, "open " + program}));
    EXPECT_TRUE(prompter_.Messages().empty());
}

TEST_F(ProgramConversion, WritesTheProgramBesideTheCodeFile)
{
    const std::string code = Write("part.txt", "(T3 R1 P5 Q0)\r\nT3 X100 Y50\r\nM30\r\n");

    EXPECT_EQ(ConvertProCamFile(code, prompter_, handler_), ConversionOutcome::Written);

    const std::string program = (folder_ / "part.txt.cnc").string();
    EXPECT_EQ(Read(program), "T3 D5.00\r\nG00 X100.00Y50.00 M80\r\nM30\r\n");
    EXPECT_EQ(handler_.calls, (std::vector<std::string>{"record " + program, "open " + program}));
}

TEST_F(ProgramConversion, AnInputWithoutHolesGivesAnEmptyProgramThatIsStillOpened)
{
    const std::string drawing = Write("empty.dxf", "  0\r\nEOF\r\n");

    EXPECT_EQ(ConvertDxfFile(drawing, false, prompter_, handler_), ConversionOutcome::Written);

    EXPECT_EQ(Read(drawing + ".cnc"), "");
    EXPECT_EQ(handler_.calls.size(), 2u);
}

TEST_F(ProgramConversion, RefusesDrawingsDuringAnAutomaticRun)
{
    const std::string drawing = Write("plate.dxf", kCircleDrawing);

    EXPECT_EQ(ConvertDxfFile(drawing, true, prompter_, handler_), ConversionOutcome::RefusedDuringRun);

    ASSERT_EQ(prompter_.Messages().size(), 1u);
    EXPECT_EQ(prompter_.Messages()[0].text, "正在自动加工,不能进行转换!");
    EXPECT_EQ(prompter_.Messages()[0].caption, "Vantor2010");
    EXPECT_EQ(prompter_.Messages()[0].icon, MessageIcon::Error);
    EXPECT_FALSE(fs::exists(drawing + ".cnc"));
    EXPECT_TRUE(handler_.calls.empty());
}

TEST_F(ProgramConversion, ReportsInputsThatCannotBeRead)
{
    struct Case {
        const char* name;
        std::string path;
        bool dxf;
    };
    fs::create_directories(folder_ / "folder.dxf");
    const Case cases[] = {
        {"missing drawing", (folder_ / "missing.dxf").string(), true},
        {"a folder as drawing", (folder_ / "folder.dxf").string(), true},
        {"missing code file", (folder_ / "missing.txt").string(), false},
    };
    for (const Case& c : cases) {
        prompter_.Clear();
        const ConversionOutcome outcome = c.dxf ? ConvertDxfFile(c.path, false, prompter_, handler_)
                                                : ConvertProCamFile(c.path, prompter_, handler_);
        EXPECT_EQ(outcome, ConversionOutcome::InputNotOpened) << c.name;
        ASSERT_EQ(prompter_.Messages().size(), 1u) << c.name;
        EXPECT_EQ(prompter_.Messages()[0].text, "文件打开失败！") << c.name;
        EXPECT_EQ(prompter_.Messages()[0].caption, "错误提示") << c.name;
        EXPECT_EQ(prompter_.Messages()[0].icon, MessageIcon::Error) << c.name;
        EXPECT_FALSE(fs::exists(c.path + ".cnc")) << c.name;
    }
    EXPECT_TRUE(handler_.calls.empty());
}

TEST_F(ProgramConversion, ReportsAProgramFileThatCannotBeCreated)
{
    const std::string drawing = Write("plate.dxf", kCircleDrawing);
    const std::string code = Write("part.txt", "G90\r\n");
    // A folder where the program file would go cannot be replaced by a file.
    fs::create_directories(drawing + ".cnc");
    fs::create_directories(code + ".cnc");

    EXPECT_EQ(ConvertDxfFile(drawing, false, prompter_, handler_), ConversionOutcome::OutputNotCreated);
    EXPECT_EQ(ConvertProCamFile(code, prompter_, handler_), ConversionOutcome::OutputNotCreated);

    const std::vector<RecordedMessage> messages = prompter_.Messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const RecordedMessage& message : messages) {
        EXPECT_EQ(message.text, "文件打开失败！");
        EXPECT_EQ(message.caption, "Vantor2010");
        EXPECT_EQ(message.icon, MessageIcon::None);
    }
    EXPECT_TRUE(handler_.calls.empty());
}

TEST(ConvertedProgramPath, AppendsToTheWholeName)
{
    EXPECT_EQ(ConvertedProgramPath("/parts/plate.dxf"), "/parts/plate.dxf.cnc");
    EXPECT_EQ(ConvertedProgramPath("PART.TXT"), "PART.TXT.cnc");
}

} // namespace
} // namespace vantor
