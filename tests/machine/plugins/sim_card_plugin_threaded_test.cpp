// The simulated machine as a plugin, as the operator program would load it: wired from the data
// root's files, playing in real time. Real time jitters, so the waits are generous and no test
// judges how long anything took.
#include "app/run_commands.h"
#include "config/high_data_file.h"
#include "config/sys_data_file.h"
#include "machine/plugin/plugin_card.h"
#include "platform/testing/memory_counter_store.h"
#include "platform/testing/recording_prompter.h"
#include "platform/testing/recording_terminator.h"
#include "rig_program.h"
#include "sim/sim_rig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace vantor {
namespace {

// A data root holding the machine's two files as the program writes them.
class DataRoot {
public:
    DataRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantor-plugin-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    ~DataRoot() { std::filesystem::remove_all(root_); }
    DataRoot(const DataRoot&) = delete;
    DataRoot& operator=(const DataRoot&) = delete;

    void Write(const StandardMachine& build) const
    {
        std::filesystem::create_directories(std::filesystem::path(SysDataPath(Root())).parent_path());
        std::ofstream(SysDataPath(Root()), std::ios::binary) << FormatSysData(build.params);
        std::ofstream(HighDataPath(Root()), std::ios::binary) << FormatHighData(build.advanced);
    }
    std::string Root() const { return root_.string(); }

private:
    std::filesystem::path root_;
};

bool WaitFor(const std::function<bool()>& done, int timeoutMs)
{
    for (int ms = 0; ms < timeoutMs; ++ms) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(SimCardPluginThreaded, AMoveEndsExactlyOnItsTargetPulse)
{
    const DataRoot root;  // no files: the machine on the program's defaults
    PluginCard card(VANTOR_PLUGIN_VANTOR_CARD_SIM, root.Root());
    int info = 0;
    ASSERT_GT(card.Init(&info), 0) << card.Reason();
    card.TMove(1, 20000, 200000, 4321);
    card.TMove(2, 20000, 200000, -1234);
    ASSERT_TRUE(WaitFor([&] { return card.GetAxisStatus(1) & Card::kMoving; }, 1000)) << "the move started";
    ASSERT_TRUE(WaitFor([&] { return !(card.GetAxisStatus(1) & Card::kMoving) && !(card.GetAxisStatus(2) & Card::kMoving); },
                        20000));
    EXPECT_EQ(card.GetPos(1), 4321);
    EXPECT_EQ(card.GetPos(2), -1234);
}

TEST(SimCardPluginThreaded, AnUnreadableParameterFileRefusesTheCard)
{
    const DataRoot root;
    std::filesystem::create_directories(SysDataPath(root.Root()));  // a folder where the file belongs
    PluginCard card(VANTOR_PLUGIN_VANTOR_CARD_SIM, root.Root());
    int info = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(card.Init(&info), 0);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(card.Refusal(), CardPluginRefusal::OpenFailed);
    EXPECT_NE(card.Reason().find("SysData.ini"), std::string::npos) << card.Reason();
}

// Monitor, executor and clock on their threads drive the plugin's machine through a whole
// program; the executor counts the holes from the drill head's own end-of-cycle signal.
TEST(SimCardPluginThreaded, EveryWorkerRunsAWholeProgramOnThePluginsMachine)
{
    StandardMachine build = MakeStandardMachine();
    const DataRoot root;
    root.Write(build);
    PluginCard card(VANTOR_PLUGIN_VANTOR_CARD_SIM, root.Root());
    RecordingPrompter prompter;
    MemoryCounterStore counters;
    RecordingTerminator terminator;
    SimRig rig(build, RigTime::Real, prompter, counters, terminator, &card);
    int info = 0;
    ASSERT_GT(card.Init(&info), 0) << card.Reason();
    ASSERT_TRUE(testing::LoadOnRig(rig, testing::ProgramText({"G0X10Y10M80", "G0X120Y10M80"})));
    MachineState& state = rig.machine.State;
    state.HomedX = true;
    state.HomedY = true;
    rig.StartWorkers();
    ASSERT_TRUE(StartAutomaticMachining(rig.machine));
    const bool done = WaitFor(
        [&] {
            rig.ViewPass();
            return state.PartsDone.load() == 1 && !state.AutoRun.load();
        },
        60000);
    rig.StopWorkers();
    ASSERT_TRUE(done);
    EXPECT_EQ(state.HolesDrilled.load(), 2u);
    EXPECT_EQ(card.GetPos(1), state.WorkOriginX.load() + 12000);
    EXPECT_EQ(card.GetPos(2), state.WorkOriginY.load() + 1000);
    EXPECT_EQ(rig.card.GetPos(1), 0) << "the rig's own machine stood by";
    EXPECT_TRUE(prompter.Messages().empty());
}

} // namespace
} // namespace vantor
