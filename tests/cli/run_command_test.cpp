// vantor-cli run end to end: the trace of a sample against its steps, waits nobody answers,
// faults and what the summary and the exit code say of them.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Here out holds both streams, since the command is run with stderr joined to stdout.
struct CliRun {
    int exitCode = -1;
    std::string out;
};

// A final line break adds no empty line, and empty text gives an empty vector.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Empty fields between two tabs are kept, so later fields hold their index; an empty field after
// the last tab is dropped.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, '\t');)
        fields.push_back(field);
    return fields;
}

std::string Sample(const std::string& name)
{
    return std::string(VANTOR_SOURCE_DIR) + "/examples/" + name;
}

std::string TestProgram(const std::string& name)
{
    return std::string(VANTOR_SOURCE_DIR) + "/tests/cli/programs/" + name;
}

// The directory is separate for each process and test, and holds the captured output as well as
// the trace that --trace writes.
class CliRunCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-run-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    CliRun Run(const std::string& arguments)
    {
        const auto out = dir_ / "out.txt";
        const std::string command = std::string(VANTOR_CLI_PATH) + " " + arguments + " >" + out.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::ostringstream text;
        text << in.rdbuf();
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
    }

    std::string TracePath() const { return (dir_ / "trace.txt").string(); }
    // A trace that was never written reads as no lines, which the caller has to check before using
    // back().
    std::vector<std::string> Trace() const
    {
        std::ifstream in(TracePath());
        std::ostringstream text;
        text << in.rdbuf();
        return Lines(text.str());
    }

    std::filesystem::path dir_;
};

// Every HOLE record equals a drill step of `dump --stage steps`, each drill step has one, and
// the END record closes the trace.
TEST_F(CliRunCommand, TheTracesHolesAreTheDrillStepsOfTheDump)
{
    // No data root is set here; the run and the dump inherit the same environment, so both convert
    // positions with the same parameters.
    const CliRun run = Run("run --fast --trace " + TracePath() + " " + Sample("flange_hole_circles.cnc"));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    const CliRun dump = Run("dump --stage steps " + Sample("flange_hole_circles.cnc"));
    ASSERT_EQ(dump.exitCode, 0);
    std::vector<std::string> programmed;
    for (const std::string& line : Lines(dump.out)) {
        const std::vector<std::string> f = Fields(line);
        // HOLES, REPOSITION and PLATE records have fewer than four fields, and the size test keeps
        // them from being indexed too far.
        if (f.size() >= 4 && f[3] == "1")  // Line X Y Drill ...
            programmed.push_back(f[1] + "," + f[2]);
    }
    const std::vector<std::string> trace = Trace();
    ASSERT_FALSE(trace.empty());
    std::vector<std::string> holes;
    // Stops before the last record, which is END and is checked on its own below. Writing the
    // bound as i + 1 avoids subtracting from an unsigned size.
    for (std::size_t i = 0; i + 1 < trace.size(); ++i) {
        const std::vector<std::string> f = Fields(trace[i]);
        // A HOLE has a kind, X and Y. A DRAG also carries a depth and would fail here.
        ASSERT_EQ(f.size(), 3u) << trace[i];
        EXPECT_EQ(f[0], "HOLE") << "no drag or slip: " << trace[i];
        holes.push_back(f[1] + "," + f[2]);
    }
    // Sorting ignores the order of drilling but keeps duplicates, so a hole drilled twice or left
    // out still makes the lists differ.
    std::sort(programmed.begin(), programmed.end());
    std::sort(holes.begin(), holes.end());
    EXPECT_EQ(holes, programmed);
    // Fixes the count as well, since two empty lists would also be equal.
    EXPECT_EQ(programmed.size(), 22u);
    const std::vector<std::string> end = Fields(trace.back());
    ASSERT_EQ(end.size(), 3u);
    EXPECT_EQ(end[0], "END");
    // The second field is the output bits as four hexadecimal digits.
    EXPECT_EQ(end[1], "0000") << "the program released the clamps (M11) at its end; every output is off";
    EXPECT_GT(std::stod(end[2]), 0) << "the bit is above the plate";
}

// One command line with its exit code and the summary lines it must print.
struct RunCase {
    const char* name;
    std::string arguments;
    int exitCode;
    std::vector<std::string> said;  // lines the summary holds
};

// Exit code 0 goes with a good verdict, 1 with a run that stopped, ended waiting or left a bad
// plate, and 2 with a malformed command. A finished run can still fail: in the unclamped program
// the plate stays behind, so the second hole lands at (10000,10000) on top of the first, which
// makes one doubled there and one missing at (15000,10000).
TEST_F(CliRunCommand, TheSummaryAndTheExitCodeSayWhatHappened)
{
    // The number after the @ is the count of holes already in the plate when the fault fires:
    // estop@3 on the five-hole flange leaves two to drill after the resume.
    const RunCase cases[] = {
        {"resumed after an emergency stop, the run drills every hole once",
         "run --fast --estop-at 3 --resume " + Sample("flange.cnc"),
         0,
         {"result: finished", "fault: estop@3 fired with 3 holes in the plate", "plate: 5 holes, each once at its place",
          "verdict: good"}},
        {"the pause command in a dwell, resumed: every hole once",
         "run --fast --resume --inject pause-command@0:wait " + Sample("panel.cnc"),
         0,
         {"fault: pause-command@0:wait fired with 16 holes in the plate", "verdict: good"}},
        {"a pause not resumed leaves holes undrilled",
         "run --fast --inject pause@2:move " + Sample("flange.cnc"),
         1,
         {"result: stopped",
          "verdict: bad: the run stopped; the plate is not as programmed; the machine is not in its end state"}},
        {"an input nobody gives is named, and the run ends",
         "run --fast " + TestProgram("waits_for_input.cnc"),
         1,
         {"result: waiting", "waiting for: input 16 to come on (G08) (line 3)"}},
        {"a start button nobody presses is named, and the run ends",
         "run --fast --wait-start " + Sample("flange.cnc"),
         1,
         {"result: waiting", "waiting for: the start button, which grants drilling (line 3)"}},
        {"pressed, the start button starts the run and the first hole",
         "run --fast --wait-start --press-start " + Sample("flange.cnc"),
         0,
         {"result: finished", "verdict: good"}},
        {"a plate released before a move slips, and the next hole is misplaced",
         "run --fast " + TestProgram("unclamped_move.cnc"),
         1,
         {"result: finished",
          "plate: 2 holes drilled of 2; 1 missing at (15000,10000); 1 doubled at (10000,10000); 1 slip",
          "verdict: bad: the plate is not as programmed"}},
        {"a dry run drills nothing and expects nothing",
         "run --fast --dry " + Sample("flange.cnc"),
         0,
         {"plate: no holes, none programmed", "verdict: good"}},
        {"a malformed injection is a usage error", "run --fast --inject pause@x " + Sample("flange.cnc"), 2, {}},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
        const std::vector<std::string> lines = Lines(run.out);
        // A line has to match in full, but the order is free and the summary may hold other lines.
        // The usage error lists none and is judged by its exit code.
        for (const std::string& line : c.said)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << run.out;
    }
}

} // namespace
