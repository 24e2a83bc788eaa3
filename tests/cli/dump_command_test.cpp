/*
 * Runs the vantor-cli binary as a child process and compares its exit code and output with fixed
 * text, for the dump and check commands. The fixture gives a test its own temporary directory,
 * writes the program there, sends stdout and stderr to separate files through the shell and reads
 * them back. Tests that compare stderr first set VANTOR_DATA_ROOT to that directory: the child
 * inherits it, and the expected defaults line names a path under it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// What one child process left behind. The two streams stay apart because dump puts records on
// stdout and messages on stderr.
struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as the child wrote them, so a stray carriage return would show in a
// comparison. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class VantorCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name together keep test processes that run at the same time
        // out of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-cli-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string WriteProgram(const std::string& bytes)
    {
        // The name is fixed, so a second call in the same test replaces the first program.
        const auto path = dir_ / "program.cnc";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the path reaches the child.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    // Arguments go to the shell as they are, so one string can hold several options, and a path in
    // it must contain no blanks. Both output files are overwritten by the next run, which is why
    // their text is copied into the result here.
    CliRun Run(const std::string& arguments)
    {
        const auto out = dir_ / "out.txt";
        const auto err = dir_ / "err.txt";
        const std::string command =
            std::string(VANTOR_CLI_PATH) + " " + arguments + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        // std::system returns a wait status, from which the exit code has to be extracted; -1
        // marks a shell that did not exit normally and matches no expected code.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
    }

    // What every load under the test's own, empty data root says first.
    std::string DefaultsLine() const
    {
        return "vantor-cli: " + (dir_ / "Brackwell Shared/Vantor/SysData.ini").string() +
               " does not exist; using the default parameters\n";
    }

    std::filesystem::path dir_;
};

// One program with the stage to dump and the exact text of both streams. A row that leaves out
// exitCode expects 0.
struct DumpCase {
    const char* name;
    std::string program;
    std::string stage;
    std::string out;
    std::string err;
    int exitCode = 0;  // 1: the load was refused, and what it got that far is still printed
};

// Line numbers in the expected text follow two conventions. Records and the checker's message
// count from 0, so G30 on the second line is reported as 1, while REJECT and the parser's and
// later messages count from 1, so a fault on the second line is reported as 2. One source line can
// also give several records: G01 U10 L3 becomes G91, G1X10L3 and G90, each numbered 0.
TEST_F(VantorCli, DumpPrintsEachStageAsRecords)
{
    const DumpCase cases[] = {
        {"canonical of a Windows file", "G91\r\nG00 X10 Y5\r\nM02\r\n", "canonical", "1\tG00A10.000000B5.000000\n", ""},
        {"checked lines of a wrapped line", "G01 U10 L3\n", "checked", "0\tG91\n0\tG1X10L3\n0\tG90\n", ""},
        {"checker stops", "G00 X1\nG30\n", "checked",
         "0\tG0X1\nERROR\t代码错误 #12\t所在行号1:\\t代码中G30为不明确意义的代码\\n代码内容  :\\tG30\n",
         "MESSAGE\t代码错误 #12\t所在行号1:\\t代码中G30为不明确意义的代码\\n代码内容  :\\tG30\n", 1},
        {"statements in field order", "G02 X0 Y10 J5 L3\nM98 P1 L2\nM02\nO1\nM99\n", "statements",
         "0\tCode=G02\tI=0\tJ=5\tL=3\tX=0\tY=10\n1\tCode=M98\tL=2\tP=1\n2\tCode=M02\n3\tCode=O\tO=1\n4\tCode=M99\n", ""},
        {"parser rejects a checked line", "G00 X1\nG01 X1.2.3 L2\n", "statements",
         "0\tCode=G00\tX=1\nREJECT\t2\tX坐标错误G1X1.2.3L2\n",
         "MESSAGE\tVantor2010\tX坐标错误G1X1.2.3L2\\n所在行号: 第2行!\\n代码文件有错,请按F9检查,编辑G代码文件!\n", 1},
        {"structure failure", "G78\nG79 L2\n", "canonical", "STRUCTURE\t第2行循环为空\n",
         "MESSAGE\tVantor2010\t第2行循环为空\\n代码文件有错,请按F9检查,编辑G代码文件!\n", 1},
        {"expansion failure after a line", "G00 X1\nG02 X20 Y0.5 I9 L3\n", "canonical",
         "0\tG00A1.000000B0.000000\nMESSAGE\t错误提示\t第2行圆的起点和终点不在同一圆弧上\n",
         "MESSAGE\t错误提示\t第2行圆的起点和终点不在同一圆弧上\n", 1},
        {"empty program", "注释\n\n", "canonical", "", ""},
        {"quoted GBK line shown in UTF-8", "G30 \xb7\xa8\n", "checked",
         "ERROR\t代码错误 #12\t所在行号0:\\t代码中G30为不明确意义的代码\\n代码内容  :\\tG30 法\n",
         "MESSAGE\t代码错误 #12\t所在行号0:\\t代码中G30为不明确意义的代码\\n代码内容  :\\tG30 法\n", 1},
    };
    ::setenv("VANTOR_DATA_ROOT", dir_.c_str(), 1);
    // The cases run one after another in the same directory, each replacing the program and output
    // files of the one before.
    for (const DumpCase& c : cases) {
        const std::string path = WriteProgram(c.program);
        const CliRun run = Run("dump --stage " + c.stage + " " + path);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(run.out, c.out) << c.name;
        // The defaults line is expected even where the program is refused, ahead of the refusal's
        // own message.
        EXPECT_EQ(run.err, DefaultsLine() + c.err) << c.name;
    }
    ::unsetenv("VANTOR_DATA_ROOT");
}

// A compiler refusal comes after the checker, parser and expansion have passed: every stage still
// tells it, as the operator sees it on opening the file, and prints its own records unchanged.
TEST_F(VantorCli, EveryStageTellsEveryBoxOfTheWholeLoad)
{
    // The tool is 10 by 10 and the M12 hole is 8 by 30, so the tool is wider than the hole in U.
    // Nothing before the compiler objects to that.
    const std::string path = WriteProgram("T2 U10 V10\nG00 X0 Y0\nM12 U8 V30 A2\nM02\n");
    const struct {
        const char* stage;
        // Left empty where the records are not compared, as for steps.
        std::string out;
    } stages[] = {
        {"checked", "0\tT2U10.000000V10.0000000000000000A0\n1\tG0X0Y0\n"
                    "2\tM12U8.000000V30.000000L1K1A2.000000B90.0000000000000000\n3\tM02\n"},
        {"statements", "0\tA=0\tCode=T\tT=2\tU=10.000000\tV=10.0000000000000000\n1\tCode=G00\tX=0\tY=0\n"
                       "2\tA=2.000000\tB=90.0000000000000000\tCode=M12\tK=1\tL=1\tU=8.000000\tV=30.000000\n"
                       "3\tCode=M02\n"},
        {"canonical", "0\tT2 U10.000000 V10.000000 A0.000000\n1\tG00A0.000000B0.000000\n"
                      "2\tG12 X0.000000 Y0.000000 U8.000000 V30.000000 L1 K1 A2.000000 B90.000000\n"},
        {"steps", ""},
    };
    ::setenv("VANTOR_DATA_ROOT", dir_.c_str(), 1);
    for (const auto& s : stages) {
        const CliRun run = Run(std::string("dump --stage ") + s.stage + " " + path);
        EXPECT_EQ(run.exitCode, 1) << s.stage << ": the load was refused";
        if (!s.out.empty()) {
            EXPECT_EQ(run.out, s.out) << s.stage;
        }
        // The same message is expected for each stage, because the stage selects what is printed
        // and not how far the load goes.
        EXPECT_EQ(run.err, DefaultsLine() + "MESSAGE\tVantor2010\tM12钻方孔时,模具比孔大,不能加工!\n") << s.stage;
    }
    ::unsetenv("VANTOR_DATA_ROOT");
}

TEST_F(VantorCli, StepsStageRunsTheWholeLoadOnTheMachinesParameters)
{
    // No parameter file under this root: the defaults, then the --set options.
    ::setenv("VANTOR_DATA_ROOT", dir_.c_str(), 1);
    // The two holes lie 2 mm apart, more than the MaxChainStep of 1 set below. G05U100 is a valid
    // reposition and G05U0 is the one that raises the message, yet the steps made before it are
    // still printed.
    const std::string path = WriteProgram("T1D8\nG00X10Y0M80\nG00X12Y0M80\nG05U100\nG05U0\nM02\n");
    const CliRun run = Run("dump --stage steps --set XScrewLead=10 --set MaxChainStep=1 " + path);
    ::unsetenv("VANTOR_DATA_ROOT");
    EXPECT_EQ(run.exitCode, 1);  // the G05 without a distance showed its box
    // Positions are in pulses: with a lead of 10 mm, X10 is one revolution or 2000 pulses, X12 is
    // 2400, and the 100 mm reposition is 20000. The tool radius of 4 comes from D8.
    EXPECT_EQ(run.out,
              "0\t0\t0\t0\t1\t1\t-1\t1\t请关闭钻床后,旋转到 T1 模具, 圆形直径 8！\t0.000000\t1.000000\n"
              "1\t2000\t0\t1\t1\t1\t0\t1\t\t0.000000\t1.000000\n"
              "2\t2400\t0\t1\t1\t1\t0\t1\t\t0.000000\t1.000000\n"
              "3\t2400\t0\t0\t1\t1\t20000\t1\t二次定位\t0.000000\t1.000000\n"
              "HOLES\t2\n"
              "TOOL\t0\t1\t0\t5.000000\t5.000000\t5.000000\t0.000000\n"
              "TOOL\t1\t1\t0\t4.000000\t0.000000\t0.000000\t0.000000\n"
              "REPOSITION\t20000\t0\n"
              "PLATE\t0.000000\t0.000000\n");
    EXPECT_EQ(run.err, "vantor-cli: " + (dir_ / "Brackwell Shared/Vantor/SysData.ini").string() +
                           " does not exist; using the default parameters\n"
                           "MESSAGE\tVantor2010\t二次定位指令错误! \n");
}

TEST_F(VantorCli, CheckPrintsTheHoleCount)
{
    const CliRun run = Run("check " + WriteProgram("G00X0Y0\nG01X30Y0L4\nM02\n"));
    EXPECT_EQ(run.exitCode, 0);
    // Just the end is compared, since the line starts with the temporary directory's path, which
    // changes from run to run.
    EXPECT_TRUE(run.out.ends_with("program.cnc: passed: 4 holes\n")) << run.out;
}

struct ExitCase {
    const char* name;
    std::string program;  // empty: no file at all
    std::string command;
    int exitCode;
};

// 0 means the program passed, 1 that it was read and refused, 2 that the call itself could not be
// carried out, be it for a missing file or an unknown stage.
TEST_F(VantorCli, ExitCodesTellPassRefusalAndBadUse)
{
    const ExitCase cases[] = {
        {"check passes", "G00 X1\nM02\n", "check", 0},
        {"check refuses a syntax error", "G30\n", "check", 1},
        {"check refuses a structure error", "G78\nG79 L2\n", "check", 1},
        {"check of a missing file", "", "check", 2},
        {"dump of a missing file", "", "dump --stage checked", 2},
        {"dump of an unknown stage", "G00 X1\n", "dump --stage holes", 2},
    };
    for (const ExitCase& c : cases) {
        // Earlier cases leave program.cnc in the directory, so the missing file needs a name that
        // WriteProgram does not use.
        const std::string path = c.program.empty() ? (dir_ / "missing.cnc").string() : WriteProgram(c.program);
        EXPECT_EQ(Run(c.command + " " + path).exitCode, c.exitCode) << c.name;
    }
}

TEST_F(VantorCli, CheckPrintsTheBoxCaptionAndText)
{
    const CliRun run = Run("check " + WriteProgram("G78\nG79 L2\n"));
    // Unlike dump, which writes a line break inside a message as a backslash and n on stderr,
    // check prints the real break, and on stdout.
    EXPECT_EQ(run.out, "Vantor2010: 第2行循环为空\n代码文件有错,请按F9检查,编辑G代码文件!\n");
}

} // namespace
