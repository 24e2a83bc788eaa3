// The steps dump of vantor-cli and the parameter settings it loads programs with.
#include "cli/program_steps.h"

#include "config/data_files.h"
#include "config/sys_data_file.h"
#include "platform/testing/recording_prompter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vantor::cli {
namespace {

// Covers a fractional field, whole-number fields, a negative value and array elements, including
// index 47, the last that InputMask accepts.
TEST(ParamSettings, SetsFieldsByTheirNames)
{
    MachineParams params;
    std::string error;
    ASSERT_TRUE(ApplyParamSetting(params, "MaxChainStep=12.5", error)) << error;
    ASSERT_TRUE(ApplyParamSetting(params, "XPulsesPerRev=1000", error)) << error;
    ASSERT_TRUE(ApplyParamSetting(params, "LoadPointX=-250", error)) << error;
    ASSERT_TRUE(ApplyParamSetting(params, "InputMask[47]=4", error)) << error;
    ASSERT_TRUE(ApplyParamSetting(params, "OutputMask[0]=3", error)) << error;
    EXPECT_EQ(params.MaxChainStep, 12.5);
    EXPECT_EQ(params.XPulsesPerRev, 1000);
    EXPECT_EQ(params.LoadPointX, -250);
    EXPECT_EQ(params.InputMask[47], 4);
    EXPECT_EQ(params.OutputMask[0], 3);
}

// The message tells three faults apart: no equals sign, an unknown name, and a value that does not
// fit the field. An index out of range or not a number counts as an unknown name, and trailing
// text such as the mm in 5mm spoils the value.
TEST(ParamSettings, RefusesWhatIsNoFieldOrNoValue)
{
    struct Case {
        const char* setting;
        const char* error;
    };
    const Case cases[] = {
        {"Bogus=1", "unknown parameter 'Bogus'"},
        {"MaxChainStep", "expected FIELD=VALUE, got 'MaxChainStep'"},
        {"XPulsesPerRev=1.5", "'1.5' is not a valid value for XPulsesPerRev"},
        {"MaxChainStep=", "'' is not a valid value for MaxChainStep"},
        {"MaxChainStep=5mm", "'5mm' is not a valid value for MaxChainStep"},
        {"InputMask[48]=1", "unknown parameter 'InputMask[48]'"},
        {"OutputMask[x]=1", "unknown parameter 'OutputMask[x]'"},
    };
    for (const Case& c : cases) {
        MachineParams params;
        std::string error;
        EXPECT_FALSE(ApplyParamSetting(params, c.setting, error)) << c.setting;
        EXPECT_EQ(error, c.error) << c.setting;
        // 60 is the default, so a refused setting has not written a partial value: 5mm must not
        // leave 5 behind.
        EXPECT_EQ(params.MaxChainStep, 60.0) << c.setting;
    }
}

// These values parse as numbers, yet a lead or pulse count is used to convert between millimetres
// and pulses, where zero, a negative or a non-finite value gives no usable position.
TEST(ParamSettings, RefusesAScaleThatCannotScaleItsAxis)
{
    // 1e-310 is above zero and finite but still refused: dividing even 1 by it exceeds the largest
    // double, about 1.8e308, and gives infinity.
    const char* settings[] = {"XScrewLead=0",      "YScrewLead=nan",     "XScrewLead=inf",  "YScrewLead=1e-310",
                              "XScrewLead=-20",    "XPulsesPerRev=0",    "YPulsesPerRev=-2000"};
    for (const char* setting : settings) {
        SCOPED_TRACE(setting);
        MachineParams params;
        std::string error;
        EXPECT_FALSE(ApplyParamSetting(params, setting, error));
        // The expected message is built from the setting itself, split at the equals sign.
        const std::string value = std::string(setting).substr(std::string(setting).find('=') + 1);
        const std::string name = std::string(setting).substr(0, std::string(setting).find('='));
        EXPECT_EQ(error, "'" + value + "' for " + name +
                             " cannot scale the axis: pulses per revolution and screw leads must be finite "
                             "numbers above zero");
    }
    // The counterpart: a small but usable lead is accepted, so the check does not simply refuse
    // everything below the default.
    MachineParams params;
    std::string error;
    EXPECT_TRUE(ApplyParamSetting(params, "XScrewLead=0.5", error)) << error;
}

// Each --set takes the argument after it, and what remains goes to rest for the command to read. A
// --set at the very end has no value and fails the call.
TEST(ParamSettings, TakesSetOptionsFromAnywhere)
{
    MachineParams params;
    std::vector<std::string_view> rest;
    ASSERT_TRUE(TakeParamSettings({"--set", "MaxChainStep=3", "a.cnc", "--set", "YScrewLead=10"}, params, rest));
    EXPECT_EQ(rest, (std::vector<std::string_view>{"a.cnc"}));
    EXPECT_EQ(params.MaxChainStep, 3.0);
    EXPECT_EQ(params.YScrewLead, 10.0);
    EXPECT_FALSE(TakeParamSettings({"a.cnc", "--set"}, params, rest));
}

// Three loads in turn: no file, a valid file, and a file with a lead that cannot be used.
TEST(OfflineParams, ReadsTheMachinesFileWithoutCreatingOne)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "vantor_cli_params_test";
    // The directory name is fixed, so leftovers of an interrupted run would otherwise give the
    // first load a file to find.
    std::filesystem::remove_all(root);
    MachineParams defaults;
    LoadOfflineParams(defaults, root.string());
    EXPECT_EQ(defaults.MaxChainStep, 60.0);
    EXPECT_FALSE(std::filesystem::exists(SysDataPath(root.string())));

    // An output stream creates a file but not the directories above it.
    std::filesystem::create_directories(std::filesystem::path(SysDataPath(root.string())).parent_path());
    MachineParams stored;
    stored.MaxChainStep = 7.0;
    stored.XPulsesPerRev = 4000;
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(SysDataPath(root.string()), std::ios::binary) << FormatSysData(stored);
    MachineParams loaded;
    LoadOfflineParams(loaded, root.string());
    EXPECT_EQ(loaded.MaxChainStep, 7.0);
    EXPECT_EQ(loaded.XPulsesPerRev, 4000);

    stored.XScrewLead = 0;  // a hand-edited file: the axis runs with its default lead
    std::ofstream(SysDataPath(root.string()), std::ios::binary) << FormatSysData(stored);
    // A new object, so the lead of 20 comes from this load. The pulse count of 4000 shows that
    // just the bad field is replaced and the rest of the file still counts.
    MachineParams mended;
    LoadOfflineParams(mended, root.string());
    EXPECT_EQ(mended.XScrewLead, 20.0);
    EXPECT_EQ(mended.XPulsesPerRev, 4000);
    std::filesystem::remove_all(root);
}

TEST(StepsDump, PrintsStepsHolesToolsRepositionAndPlate)
{
    RecordingPrompter prompter;
    OfflineDocument offline(prompter);
    offline.Document().Load("%X300Y200\nT2D8\nG00X10Y10M80\nG00X12Y10H50M80\nG06P9\nG05U100\nM02\n", std::nullopt);
    ASSERT_TRUE(prompter.Messages().empty());

    char* buffer = nullptr;
    std::size_t size = 0;
    // The memory stream lets PrintSteps write to a FILE while the test gets a string. Buffer and
    // size are valid only after a flush or close, hence the order of fclose and the copy, and the
    // buffer is the caller's to free.
    std::FILE* out = open_memstream(&buffer, &size);
    PrintSteps(out, offline.Document(), offline.Machine().State.TotalHoles.load());
    std::fclose(out);
    const std::string text(buffer, size);
    std::free(buffer);

    // With the default lead of 20 mm, X10 is half a revolution or 1000 pulses, X12 is 1200 and the
    // 100 mm reposition is 10000. H50 appears as 0.5 in the last field of its step. The seventh
    // field holds the output number 9 for G06P9 and the distance in pulses for G05.
    EXPECT_EQ(text,
              "1\t0\t0\t0\t1\t1\t-1\t2\t请关闭钻床后,旋转到 T2 模具, 圆形直径 8！\t0.000000\t1.000000\n"
              "2\t1000\t1000\t1\t0\t1\t0\t2\t\t0.000000\t1.000000\n"
              "3\t1200\t1000\t1\t1\t1\t0\t2\t\t0.000000\t0.500000\n"
              "4\t1200\t1000\t0\t1\t1\t9\t2\t开输出点\t0.000000\t1.000000\n"
              "5\t1200\t1000\t0\t1\t1\t10000\t2\t二次定位\t0.000000\t1.000000\n"
              "HOLES\t2\n"
              "TOOL\t0\t1\t0\t5.000000\t5.000000\t5.000000\t0.000000\n"
              "TOOL\t1\t2\t0\t4.000000\t0.000000\t0.000000\t0.000000\n"
              "TOOL\t2\t2\t0\t4.000000\t0.000000\t0.000000\t0.000000\n"
              "REPOSITION\t10000\t0\n"
              "PLATE\t300.000000\t200.000000\n");
}

} // namespace
} // namespace vantor::cli
