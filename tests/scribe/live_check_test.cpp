// The editor's live check shows what vantor-cli check shows, box by box, and names the right lines.
#include "scribe/live_check.h"

#include "platform/posix/file_io.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor::scribe {
namespace {

namespace fs = std::filesystem;

// A data root holding the sample machine's SysData.ini and HighData.ini, which the editor and
// vantor-cli both read: the workshop machine the samples are written for.
class SampleMachineRoot {
public:
    // Builds the folder layout that both readers expect below the data root. mkdtemp fills in the
    // XXXXXX in place, so it needs a writable string and not a literal.
    SampleMachineRoot()
    {
        std::string pattern = (fs::temp_directory_path() / "scribe-root-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        const fs::path files = path_ / "Brackwell Shared" / "Vantor";
        fs::create_directories(files);
        for (const char* name : {"SysData.ini", "HighData.ini"})
            fs::copy_file(fs::path(VANTOR_SOURCE_DIR) / "examples" / "machine" / name, files / name);
    }
    ~SampleMachineRoot() { fs::remove_all(path_); }
    std::string Path() const { return path_.string(); }

private:
    fs::path path_;
};

// Gives back what the command wrote to standard output, or an empty string if it could not be
// started. The exit status is not looked at: callers compare text.
std::string RunCli(const std::string& command, const std::string& dataRoot, const std::string& file)
{
    // The leading assignment sets the data root for this one command without changing the test's
    // own environment. The quotes keep paths with spaces in one argument.
    const std::string line = "VANTOR_DATA_ROOT='" + dataRoot + "' '" VANTOR_CLI_PATH "' " + command + " '" + file +
                             "' 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(line.c_str(), "r")) {
        char buffer[4096];
        // Appends the n bytes really read, as the last block is usually shorter than the buffer; a
        // count of zero ends the loop.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// What vantor-cli check prints for the report: each box as "caption: text", or the pass line.
std::string CheckOutputOf(const CheckReport& report, const std::string& file)
{
    std::string out;
    for (const CheckBox& box : report.boxes)
        out += box.caption + ": " + box.text + "\n";
    if (report.boxes.empty())
        out += file + ": passed: " + std::to_string(report.holes) + " holes\n";
    return out;
}

// Called while the parameters are generated, before the tests run, so a new .cnc file in one of
// these folders becomes a test case without a change here. A missing folder throws instead of
// quietly shortening the list.
std::vector<std::string> ProgramFiles()
{
    std::vector<std::string> files;
    for (const char* folder : {"/examples", "/tests/programs/bad", "/tests/programs/good", "/tests/scribe/programs"})
        for (const auto& entry : fs::directory_iterator(std::string(VANTOR_SOURCE_DIR) + folder))
            if (entry.path().extension() == ".cnc")
                files.push_back(entry.path().string());
    // Directory order is unspecified; sorting keeps the order of the cases the same from run to
    // run.
    std::sort(files.begin(), files.end());
    return files;
}

class LiveCheckOfAFile : public ::testing::TestWithParam<std::string> {};

TEST_P(LiveCheckOfAFile, ShowsTheBoxesOfVantorCliCheckInTheirOrder)
{
    SampleMachineRoot root;
    const std::string& file = GetParam();
    // The editor side gets the file's bytes and the settings from the same root that the command
    // line tool is pointed to, so a difference in output comes from the checking and not from the
    // machine data.
    const CheckReport report = CheckProgramText(ReadWholeFile(file).value(), ReadCheckSettings(root.Path()));
    EXPECT_EQ(CheckOutputOf(report, file), RunCli("check", root.Path(), file));
}

TEST_P(LiveCheckOfAFile, MachiningTimeIsVantorCliEstimatesTotal)
{
    SampleMachineRoot root;
    const std::string& file = GetParam();
    const CheckReport report = CheckProgramText(ReadWholeFile(file).value(), ReadCheckSettings(root.Path()));
    const std::string estimate = RunCli("estimate", root.Path(), file);
    // A report with boxes must carry no time, and the tool must print no total either; there is
    // nothing further to compare.
    if (!report.boxes.empty()) {
        EXPECT_FALSE(report.machiningMs.has_value());
        EXPECT_EQ(estimate.find("total\t"), std::string::npos) << "no time for a program that does not load";
        return;
    }
    ASSERT_TRUE(report.machiningMs.has_value());
    char total[32];
    // Milliseconds become seconds with three decimals: 12500 gives total, a tab and 12.500. The
    // line end belongs to the comparison, so a longer number with the same beginning does not
    // match.
    std::snprintf(total, sizeof total, "total\t%.3f\n", *report.machiningMs / 1000.0);
    // The total has to be the first line; whatever follows it is not compared.
    EXPECT_TRUE(estimate.starts_with(total)) << estimate;
}

INSTANTIATE_TEST_SUITE_P(Programs, LiveCheckOfAFile, ::testing::ValuesIn(ProgramFiles()),
                         [](const auto& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores. The folder in front keeps equal file names apart:
                             // bad/arc-1.cnc becomes bad_arc_1.
                             std::string name = fs::path(info.param).parent_path().filename().string() + "_" +
                                                fs::path(info.param).stem().string();
                             // The cast matters for bytes above 127, which may be negative as char
                             // and are then outside what isalnum accepts.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

// The list of lines also fixes how many boxes are expected; an entry without a value stands for a
// box that names no line.
struct BoxLineCase {
    const char* name;
    const char* file;  // under tests/scribe/programs
    std::vector<std::optional<int>> lines;  // of the boxes, in order
};

// Each stage numbers lines its own way; the marks must land on the source line at fault.
const BoxLineCase kBoxLines[] = {
    {"SyntaxCheckerNamesTheSourceLine", "letter_z_on_line_3.cnc", {3}},
    {"ParserRejectionNamesTheSourceLineNotTheCheckedOne", "malformed_number_on_line_2.cnc", {2}},
    {"StructureCheckNamesTheStatementsLine", "zero_pause_on_line_3.cnc", {3}},
    {"MissingSubprogramNamesTheCallsLine", "missing_subprogram.cnc", {2}},
    {"ExpansionNamesTheStatementsLineNotItsRow", "arc_end_off_its_circle_on_line_4.cnc", {4}},
    {"SquareHoleOverlapNamesNoLine", "square_overlap_too_large.cnc", {std::nullopt}},
    {"CompilerNamesTheSourceLine", "tool_number_past_9999_on_line_3.cnc", {3}},
    {"CoordinateOutOfRangeNamesTheSourceLine", "coordinate_out_of_range_on_line_3.cnc", {3}},
};

class BoxLines : public ::testing::TestWithParam<BoxLineCase> {};

TEST_P(BoxLines, EachBoxIsAboutTheLineAtFault)
{
    const std::string file = std::string(VANTOR_SOURCE_DIR) + "/tests/scribe/programs/" + GetParam().file;
    // Runs with default settings, without the sample machine's files, so the expected lines do not
    // depend on them.
    const CheckReport report = CheckProgramText(ReadWholeFile(file).value(), CheckSettings{});
    std::vector<std::optional<int>> lines;
    for (const CheckBox& box : report.boxes)
        lines.push_back(box.line);
    // Compares the whole list, so a surplus box, a missing one or a changed order fails as well as
    // a wrong line.
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Stages, BoxLines, ::testing::ValuesIn(kBoxLines),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LiveCheck, LoadableProgramReportsItsHolesAndATime)
{
    SampleMachineRoot root;
    // The five holes come from L5 in the G01 line. The sample machine's settings are read here
    // because a time is expected too.
    const CheckReport report =
        CheckProgramText("G90\r\nG00 X10 Y10\r\nG01 X50 L5\r\nM02\r\n", ReadCheckSettings(root.Path()));
    EXPECT_TRUE(report.boxes.empty());
    EXPECT_EQ(report.holes, 5u);
    // Stops the test here if there is no time, since the next line dereferences it.
    ASSERT_TRUE(report.machiningMs.has_value());
    EXPECT_GT(*report.machiningMs, 0.0);
}

} // namespace
} // namespace vantor::scribe
