/*
 * Checks the machine parameter file, from its default text to its failure paths. FormatSysData and
 * ScanSysData convert between MachineParams and sixteen comma-framed records; SaveMachineParams
 * and LoadMachineParams add the disk, the message boxes and the program's end, which
 * DataFilesFixture makes visible. Most inputs swap single records of the default text, so the
 * expected result is the default record with a few changes. Loading points are pulses in memory
 * and millimetres on disk, so they depend on the axis scale, and an unusable scale is replaced by
 * its default before that conversion.
 */
#include "config/sys_data_file.h"

#include "temp_data_root.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace vantor {
namespace {

// The default parameter file, line by line, without its CR LF breaks.
const std::vector<std::string> kDefaultLines = {
    "  ,1.000000,0,30000.000000,120000.000000,60.000000,",
    ",2000,20000.000000,100000.000000,20.000000,1,",
    ",2000,20000.000000,100000.000000,20.000000,1,",
    ",5.000000,10000.000000,50000.000000,5.000000,10000.000000,50000.000000,5.000000,",
    ",0.000000,1000.000000,1,0,0.000000,1000.000000,1,0,",
    ",200.000000,800.000000,500.000000,0,0.000000,0.000000,0,0,",
    ",0,0,100,0.000000,0,",
    ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,",
    ",50.000000,950.000000,0,50.000000,950.000000,0,",
    ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,",
    ",0,900.000000,600.000000,1000.000000,700.000000,",
    ",0,0,0,0,0,0,0,0,0,0,0,0,0,",
    ",0,100,0.000000,0.000000,0.000000,0.000000,0,10.000000,10.000000,",
    ",0,10.000000,10.000000,",
    ",0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,",
    ",0,0,0,0,0,",
};

// The break goes between lines only, so the text ends with the last comma, as the written file
// does.
std::string Join(const std::vector<std::string>& lines, const std::string& lineBreak)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : lineBreak) + lines[i];
    return text;
}

// index counts from 0, so record 2 is index 1. lines is taken by value: kDefaultLines stays
// intact, and calls can be nested to replace several records.
std::vector<std::string> WithLine(std::vector<std::string> lines, std::size_t index,
                                  const std::string& line)
{
    lines[index] = line;
    return lines;
}

TEST(SysDataFile, DefaultsAreWrittenByteForByte)
{
    EXPECT_EQ(FormatSysData(MachineParams{}), Join(kDefaultLines, "\r\n"));
}

TEST(SysDataFile, MissingFileIsCreatedFromTheDefaultsAfterOneMessage)
{
    DataFilesFixture fx;
    MachineParams params;

    LoadMachineParams(params, fx.files);

    EXPECT_EQ(params, MachineParams{});
    EXPECT_EQ(ReadTextFile(SysDataPath(fx.dir.Root())), Join(kDefaultLines, "\r\n"));
    ExpectOnlyMessage(fx.prompter, "参数文件不存在,用默认参数初始化!请修改参数!", "Vantor2010", MessageIcon::Question);
    EXPECT_FALSE(fx.terminator.Ended());
    EXPECT_EQ(fx.dir.FilesInProductFolder(), 1u);
}

struct ScanCase {
    const char* name;
    std::string text;
    void (*expect)(MachineParams&);  // applies the expected changes to the defaults
};

TEST(SysDataFile, ReadsFilesAsScanfWould)
{
    // A record stops at its first mismatch and the next one starts at that same place. With "x" in
    // record 2, the 3000 and 5.0 before it are kept; record 3 then meets "x" where a comma is due,
    // and so do the later ones, so the changed record 16 has no effect.
    const ScanCase cases[] = {
        {"own file with line feeds only", Join(WithLine(kDefaultLines, 1, ",4000,1.5,2.5,10.000000,3,"), "\n"),
         [](MachineParams& p) {
             // The new X scale leaves the loading point alone because the default text holds 0 mm
             // there.
             p.XPulsesPerRev = 4000, p.XManualSpeed = 1.5, p.XManualAccel = 2.5;
             p.XScrewLead = 10, p.XPulseMode = 3;
         }},
        {"first line without the two leading blanks",
         Join(WithLine(kDefaultLines, 0, ",2.5,7,30000.000000,120000.000000,60.000000,"), "\r\n"),
         [](MachineParams& p) { p.JogDistance = 2.5, p.MoveDelayMs = 7; }},
        {"all records on one line", Join(WithLine(kDefaultLines, 15, ",1,1,0,0,1,"), ""),
         [](MachineParams& p) { p.XLimitActiveHigh = 1, p.YLimitActiveHigh = 1, p.DriveAlarmOff = 1; }},
        {"file ending after record 7",
         Join({kDefaultLines.begin(), kDefaultLines.begin() + 6}, "\r\n") + "\r\n,1,1,250,7.5,9,",
         [](MachineParams& p) {
             // Records 8 to 16 are absent, so the fields they would fill keep their defaults.
             p.CentreDistConfirmed = 1, p.CentreDistUseSet2 = 1, p.PauseAfterDrillStopMs = 250;
             p.StartSpeed = 7.5, p.DelayBeforeDrillStopMs = 9;
         }},
        {"damaged value keeps the rest of its record and every later record",
         Join(WithLine(WithLine(kDefaultLines, 1, ",3000,5.0,x,1.0,3,"), 15, ",1,1,1,1,1,"), "\r\n"),
         [](MachineParams& p) { p.XPulsesPerRev = 3000, p.XManualSpeed = 5.0; }},
        {"missing comma stops the record and the next one starts where it stopped",
         Join(WithLine(kDefaultLines, 13, ",1,2.0,3.0"), "\r\n"),
         [](MachineParams& p) { p.PhotoZeroOn = 1, p.CalibDistX = 2.0, p.CalibDistY = 3.0; }},
        {"dangling exponent reads the number and every later record",
         Join(WithLine(WithLine(kDefaultLines, 0, "  ,2e,7,1.5E+,120000.000000,60.000000,"), 15, ",1,1,0,0,1,"), "\r\n"),
         [](MachineParams& p) {
             // "2e" gives 2 and "1.5E+" gives 1.5, and the comma after them still matches, which
             // is why record 16 is reached.
             p.JogDistance = 2, p.MoveDelayMs = 7, p.MachiningSpeed = 1.5;
             p.XLimitActiveHigh = 1, p.YLimitActiveHigh = 1, p.DriveAlarmOff = 1;
         }},
        {"hexadecimal and infinite reals as the C library reads them",
         Join(WithLine(kDefaultLines, 3, ",0x10,infinity,-INF,0x1p4,nan,1e999,5.000000,"), "\r\n"),
         [](MachineParams& p) {
             // 0x10 is 16, and 0x1p4 is 1 times 2 to the power 4, also 16. These fields take
             // infinite and NaN values as they come, unlike the axis scales.
             p.PreviewDrillRadius = 16, p.XHomeSpeed = HUGE_VAL, p.XHomeAccel = -HUGE_VAL;
             p.XHomeDistance = 16, p.YHomeSpeed = std::nan(""), p.YHomeAccel = HUGE_VAL;
         }},
        {"empty file", "", [](MachineParams&) {}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        MachineParams actual;
        ScanSysData(c.text, actual);
        MachineParams expected;
        c.expect(expected);
        // NaN never equals itself; a NaN read where one is expected counts as equal.
        if (std::isnan(expected.YHomeSpeed) && std::isnan(actual.YHomeSpeed))
            expected.YHomeSpeed = actual.YHomeSpeed = 0;
        EXPECT_EQ(actual, expected);
    }
}

// The millimetres are strings so that the test controls the exact digits in the file; writtenMm is
// what a save puts back.
struct LoadPointCase {
    const char* name;
    const char* fileMm;
    std::int32_t pulses;
    const char* writtenMm;
};

TEST(SysDataFile, LoadingPointIsPulsesInMemoryAndMillimetresInTheFile)
{
    // The default scale is 2000 pulses per turn over a lead of 20 mm, or 100 pulses per mm. 12.345
    // mm gives 1234.5, cut to 1234, which is written back as 12.34: digits finer than one pulse
    // are lost. 1e30 stops at 2147483647, the largest int, and comes back as 21474836.47.
    const LoadPointCase cases[] = {
        {"positive is truncated toward zero", "12.345", 1234, "12.340000"},
        {"negative is truncated toward zero", "-12.345", -1234, "-12.340000"},
        {"whole millimetres", "800", 80000, "800.000000"},
        {"beyond 32 bits saturates", "1e30", 2147483647, "21474836.470000"},
    };
    for (const LoadPointCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string record6 = std::string(",200.000000,800.000000,500.000000,0,") + c.fileMm +
                                    "," + c.fileMm + ",1,0,";
        MachineParams params;
        ScanSysData(Join(WithLine(kDefaultLines, 5, record6), "\r\n"), params);
        EXPECT_EQ(params.LoadPointX, c.pulses);
        EXPECT_EQ(params.LoadPointY, c.pulses);
        const std::string expectedLine = std::string(",200.000000,800.000000,500.000000,0,") +
                                         c.writtenMm + "," + c.writtenMm + ",1,0,";
        EXPECT_EQ(FormatSysData(params), Join(WithLine(kDefaultLines, 5, expectedLine), "\r\n"));
    }
}

TEST(SysDataFile, LoadingPointUsesEachAxisOwnScaling)
{
    MachineParams params;
    params.XPulsesPerRev = 1000, params.XScrewLead = 5;  // 200 pulses per mm
    params.YPulsesPerRev = 4000, params.YScrewLead = 8;  // 500 pulses per mm
    params.LoadPointX = 300;
    params.LoadPointY = -250;
    const std::string text = FormatSysData(params);
    // 300 pulses at 200 per mm are 1.5 mm, and -250 at 500 per mm are -0.5 mm. Swapped scales
    // would give 0.6 and -1.25.
    EXPECT_NE(text.find(",1.500000,-0.500000,0,0,\r\n"), std::string::npos);
}

TEST(SysDataFile, SpareEntriesAndUnusualValuesSurviveALoadAndASave)
{
    // Record 8 fills the first twenty InputMask entries, record 10 the OutputMask, and the end of
    // record 15 comes back as InputMask[47].
    std::vector<std::string> lines = kDefaultLines;
    lines[7] = ",1,2,4,8,16,32,64,128,256,512,1024,2048,4096,8192,16384,32768,65536,131072,"
               "-2147483648,-1,";
    lines[9] = ",1,2,4,8,16,32,64,128,256,512,1024,2048,4096,8192,16384,32768,7,8,9,-1,";
    lines[14] = ",0,0,0,0,1,2,3,4,5,6,7,8,9,10,-2147483648,";
    lines[15] = ",1,0,-5,2147483647,1,";
    const std::string original = Join(lines, "\r\n");
    MachineParams params;

    ScanSysData(original, params);

    EXPECT_EQ(params.InputMask[18], -2147483647 - 1);
    EXPECT_EQ(params.InputMask[19], -1);
    EXPECT_EQ(params.InputMask[47], -2147483647 - 1);
    EXPECT_EQ(params.OutputMask[19], -1);
    EXPECT_EQ(params.Reserved16c, -5);
    EXPECT_EQ(params.Reserved16d, 2147483647);
    // Reserved fields and spare mask entries must be written back too, or a load followed by a
    // save would wipe what the file held.
    EXPECT_EQ(FormatSysData(params), original);
}

TEST(SysDataFile, ReadBackOfAWrittenFileGivesTheSameRecord)
{
    DataFilesFixture fx;
    MachineParams saved;
    // The reals here are exact within six decimals, and 5000 pulses are a whole 50 mm, so nothing
    // is lost on the way through the text.
    saved.JogDistance = 0.25;
    saved.MachiningSpeed = 12345.5;
    saved.XSoftLimitNeg = -3.5;
    saved.MachineKind = 1;
    saved.LoadPointX = 5000;
    saved.InputMask[8] = 0x80;
    saved.OutputMask[1] = 0x6;
    saved.DriveAlarmOff = 1;
    ASSERT_TRUE(SaveMachineParams(saved, fx.files));

    MachineParams loaded;
    LoadMachineParams(loaded, fx.files);

    EXPECT_EQ(loaded, saved);
    EXPECT_TRUE(fx.prompter.Messages().empty());
    EXPECT_EQ(fx.dir.FilesInProductFolder(), 1u);
}

TEST(SysDataFile, UnwritableDataFolderEndsTheProcessWithTheCreationMessage)
{
    DataFilesFixture fx;
    const DataFiles uninstalled = fx.Uninstalled();

    EXPECT_FALSE(SaveMachineParams(MachineParams{}, uninstalled));

    ExpectOnlyMessage(fx.prompter, "文件创建出错!请正确安装Vantor软件!", "Vantor2010", MessageIcon::Error);
    // Failing to create the file ends with code 0, while an unreadable one ends with 1.
    EXPECT_EQ(fx.terminator.ExitCode(), 0);
}

TEST(SysDataFile, SaveReplacesTheOldFileWhole)
{
    DataFilesFixture fx;
    // 5000 bytes is longer than the default text, so writing over the start without truncating
    // would leave x's at the end.
    WriteTextFile(SysDataPath(fx.dir.Root()), std::string(5000, 'x'));

    ASSERT_TRUE(SaveMachineParams(MachineParams{}, fx.files));

    EXPECT_EQ(ReadTextFile(SysDataPath(fx.dir.Root())), Join(kDefaultLines, "\r\n"));
    EXPECT_EQ(fx.dir.FilesInProductFolder(), 1u);
}

// A hand-edited file may hold a scale no axis can run with; every conversion of that axis would
// divide by zero or overflow. Such a field runs with its default, named in one warning box; the
// rest of the file is read as it is, and the file itself is left for the operator to mend.
TEST(SysDataFile, UnusableScaleFieldsAreNamedAndRunWithTheirDefaults)
{
    // pulsesPerRev and screwLead are the scale expected after loading. Just the refused field
    // falls back: with a bad pulse count, the lead of 10 from the file stays.
    struct Row {
        std::string name;
        std::size_t line;   // 1 for X (record 2), 2 for Y (record 3)
        std::string record;  // with manual speed 12345 to show the rest of the record is read
        std::string listed;  // the line of the box naming the field
        std::int32_t pulsesPerRev;
        double screwLead;
    };
    // A lead must be finite and at least kSmallestScrewLead, a pulse count above zero. 1e-310 is
    // positive, yet 2000 divided by it overflows to infinity; 0.000000147483648 would be saved as
    // 0.000000.
    const Row rows[] = {
        {"ZeroLead", 1, ",2000,12345.000000,100000.000000,0.000000,1,",
         "X轴丝杆导程(XScrewLead) = 0, 默认值 20", 2000, 20.0},
        {"NanLead", 1, ",2000,12345.000000,100000.000000,nan,1,", "X轴丝杆导程(XScrewLead) = nan, 默认值 20",
         2000, 20.0},
        {"InfiniteLead", 2, ",2000,12345.000000,100000.000000,inf,1,",
         "Y轴丝杆导程(YScrewLead) = inf, 默认值 20", 2000, 20.0},
        {"DenormalLead", 2, ",2000,12345.000000,100000.000000,1e-310,1,",
         "Y轴丝杆导程(YScrewLead) = 1e-310, 默认值 20", 2000, 20.0},
        {"LeadBelowWhatTheFileKeeps", 1, ",2000,12345.000000,100000.000000,0.000000147483648,1,",
         "X轴丝杆导程(XScrewLead) = 1.47484e-07, 默认值 20", 2000, 20.0},
        {"NegativeLead", 1, ",2000,12345.000000,100000.000000,-20.000000,1,",
         "X轴丝杆导程(XScrewLead) = -20, 默认值 20", 2000, 20.0},
        {"ZeroPulsesPerRevolution", 2, ",0,12345.000000,100000.000000,10.000000,1,",
         "Y轴每转脉冲数(YPulsesPerRev) = 0, 默认值 2000", 2000, 10.0},
        {"NegativePulsesPerRevolution", 1, ",-4000,12345.000000,100000.000000,10.000000,1,",
         "X轴每转脉冲数(XPulsesPerRev) = -4000, 默认值 2000", 2000, 10.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        DataFilesFixture fx;
        // The loading point 12.5 mm in X and Y, converted with the scale that is used.
        std::vector<std::string> lines = WithLine(kDefaultLines, row.line, row.record);
        lines[5] = ",200.000000,800.000000,500.000000,0,12.500000,12.500000,0,0,";
        const std::string text = Join(lines, "\r\n");
        WriteTextFile(SysDataPath(fx.dir.Root()), text);
        MachineParams params;

        LoadMachineParams(params, fx.files);

        const bool onX = row.line == 1;
        EXPECT_EQ(onX ? params.XPulsesPerRev : params.YPulsesPerRev, row.pulsesPerRev);
        EXPECT_EQ(onX ? params.XScrewLead : params.YScrewLead, row.screwLead);
        EXPECT_EQ(onX ? params.XManualSpeed : params.YManualSpeed, 12345.0);
        // 12.5 mm is 1250 pulses at the default 100 pulses per mm, and 2500 in the rows with a
        // lead of 10. The refused field has to be replaced before this conversion, or a lead of 0
        // would be the divisor.
        const std::int32_t loadPoint = static_cast<std::int32_t>(12.5 * row.pulsesPerRev / row.screwLead);
        EXPECT_EQ(onX ? params.LoadPointX : params.LoadPointY, loadPoint);
        // The whole message is compared, so neither the intact field nor the other axis may be
        // listed.
        ExpectOnlyMessage(fx.prompter, "参数文件中的参数不可用,已改用默认值!请修改参数!\n" + row.listed,
                          "Vantor2010", MessageIcon::Warning);
        EXPECT_FALSE(fx.terminator.Ended());
        EXPECT_EQ(ReadTextFile(SysDataPath(fx.dir.Root())), text) << "the operator's file is not rewritten";
    }
}

// The file keeps a lead with six decimals; the smallest lead it accepts must come back from a
// save unchanged, or the next start would refuse what this one ran with.
TEST(SysDataFile, SmallestAcceptedLeadSurvivesASaveAndALoad)
{
    MachineParams params;
    const std::string text =
        Join(WithLine(kDefaultLines, 1, ",2000,20000.000000,100000.000000,0.000001,1,"), "\r\n");
    // An empty result means that no scale was refused.
    ASSERT_TRUE(ScanSysData(text, params).empty());
    ASSERT_EQ(params.XScrewLead, kSmallestScrewLead);

    MachineParams reloaded;
    EXPECT_TRUE(ScanSysData(FormatSysData(params), reloaded).empty());
    EXPECT_EQ(reloaded.XScrewLead, kSmallestScrewLead);
    EXPECT_EQ(FormatSysData(reloaded), FormatSysData(params));
}

TEST(SysDataFile, EveryUnusableScaleIsListedInOneBox)
{
    MachineParams params;
    const std::string text = Join(WithLine(WithLine(kDefaultLines, 1, ",0,20000.000000,100000.000000,0.000000,1,"),
                                           2, ",2000,20000.000000,100000.000000,-inf,1,"),
                                  "\r\n");
    // Refused fields are listed in file order: X before Y, and the pulse count before the lead.
    const std::vector<RefusedScale> refused = ScanSysData(text, params);
    EXPECT_EQ(RefusedScalesMessage(refused), "参数文件中的参数不可用,已改用默认值!请修改参数!"
                                              "\nX轴每转脉冲数(XPulsesPerRev) = 0, 默认值 2000"
                                              "\nX轴丝杆导程(XScrewLead) = 0, 默认值 20"
                                              "\nY轴丝杆导程(YScrewLead) = -inf, 默认值 20");
    // Three scales fell back and the fourth was 2000 in the file, so the record equals the
    // defaults.
    EXPECT_EQ(params, MachineParams{});
}

// An unreadable file is not a missing one: writing the defaults over it would lose the machine's
// parameters, and running on them would drive it with the wrong scales and limits.
TEST(SysDataFile, AFileThatCannotBeReadEndsTheProgramWithTheReasonAndIsNotOverwritten)
{
    DataFilesFixture fx;
    const std::string path = SysDataPath(fx.dir.Root());
    std::filesystem::create_directory(path);  // opens, but every read fails (EISDIR)
    MachineParams params;
    // The 7 is a marker: finding it after the load shows that the failed read left the record
    // untouched.
    params.MaxChainStep = 7;

    LoadMachineParams(params, fx.files);

    ExpectOnlyMessage(fx.prompter,
                      "数据文件读取出错,程序不能继续运行!请检查文件:\n" + path + "\n(Is a directory)",
                      "Vantor2010", MessageIcon::Error);
    EXPECT_EQ(fx.terminator.ExitCode(), 1);
    EXPECT_TRUE(std::filesystem::is_directory(path)) << "nothing was written over it";
    EXPECT_EQ(params.MaxChainStep, 7);
}

TEST(SysDataFile, LoadingRemovesTemporariesOfKilledSaves)
{
    DataFilesFixture fx;
    ASSERT_TRUE(SaveMachineParams(MachineParams{}, fx.files));
    // A child that ends at once supplies the id of a process that no longer runs, as a killed save
    // would leave in the name of its temporary.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and stream buffers inherited from the test process, so the
    // child does not run them a second time.
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    // waitpid has reaped the child by now; until then its id would still be taken.
    const std::string ended = std::to_string(child);
    WriteTextFile(SysDataPath(fx.dir.Root()) + ".tmp." + ended + ".0", "  ,2.0");
    WriteTextFile(SysDataBackupPath(fx.dir.Root()) + ".tmp." + ended + ".1", "  ,2.0");
    ASSERT_EQ(fx.dir.FilesInProductFolder(), 3u);

    MachineParams params;
    LoadMachineParams(params, fx.files);

    // One load clears the temporaries of the parameter file and of its backup, and the saved file
    // itself remains.
    EXPECT_EQ(fx.dir.FilesInProductFolder(), 1u);
    EXPECT_TRUE(fx.prompter.Messages().empty());
}

TEST(SysDataFile, PulsesPerMmIsEachAxisPulsesPerRevolutionOverItsLead)
{
    MachineParams params;
    params.YPulsesPerRev = 1000;
    params.YScrewLead = 8;
    // X keeps the default 2000 pulses over 20 mm, giving 100; Y has 1000 over 8, giving 125.
    EXPECT_DOUBLE_EQ(PulsesPerMm(params, kAxisX), 100.0);
    EXPECT_DOUBLE_EQ(PulsesPerMm(params, kAxisY), 125.0);
}

} // namespace
} // namespace vantor
