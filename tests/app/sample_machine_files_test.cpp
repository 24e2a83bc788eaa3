// The machine files shipped with the samples describe the simulated workshop machine, so that
// the operator window run on them drills the samples as the command-line run does.
#include "config/high_data_file.h"
#include "config/sys_data_file.h"
#include "language/program_file.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "sim/standard_machine.h"
#include "tests/config/temp_data_root.h"

#include <gtest/gtest.h>

#include <string>

namespace vantor {
namespace {

TEST(SampleMachineFiles, AreThoseOfTheSimulatedWorkshopMachine)
{
    TempDataRoot root;
    RecordingPrompter prompter;
    RecordingTerminator terminator;
    const DataFiles files{root.Root(), prompter, terminator};
    const StandardMachine workshop = MakeStandardMachine();
    ASSERT_TRUE(SaveMachineParams(workshop.params, files));
    ASSERT_TRUE(SaveAdvancedSettings(workshop.advanced, files));

    const std::string samples = std::string(VANTOR_SOURCE_DIR) + "/examples/machine/";
    const struct {
        const char* name;
        std::string written;
    } cases[] = {{"SysData.ini", SysDataPath(root.Root())}, {"HighData.ini", HighDataPath(root.Root())}};
    for (const auto& c : cases) {
        std::string expected, shipped;
        ASSERT_TRUE(ReadFileBytes(c.written, expected)) << c.name;
        ASSERT_TRUE(ReadFileBytes(samples + c.name, shipped)) << c.name;
        EXPECT_EQ(shipped, expected) << c.name << " differs: write it anew from MakeStandardMachine()";
    }
}

} // namespace
} // namespace vantor
