// Whole programs played on the simulated machine: holes, parts, counters, the loading point.
#include "run_fixture.h"

#include "config/counter_values.h"

#include <fstream>
#include <sstream>

namespace vantor::testing {
namespace {

std::vector<std::string> ReadSample(const std::string& name)
{
    std::ifstream file(std::string(VANTOR_SOURCE_DIR) + "/examples/" + name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

TEST(ExecutorRun, DrillsEverySampleHoleAndCountsThePart)
{
    RunFixture f;
    f.Load(ReadSample("flange.cnc"));
    ASSERT_EQ(f.State().TotalHoles.load(), 5u);
    ASSERT_TRUE(f.Run());
    // The T1 prompt stops the run for the tool change; the next start goes on after it.
    EXPECT_EQ(f.MessageTexts(), std::vector<std::string>{"请关闭钻床后,旋转到 T1 模具, 圆形直径 12！"});
    EXPECT_TRUE(f.State().ResumeAvailable.load());
    EXPECT_EQ(f.State().PartsDone.load(), 0u);
    ASSERT_TRUE(f.Run());
    EXPECT_EQ(f.State().HolesDrilled.load(), 5u);
    EXPECT_EQ(f.State().PartsDone.load(), 1u);
    EXPECT_FALSE(f.State().ResumeAvailable.load());
    EXPECT_EQ(f.State().Mode.load(), 0);
    EXPECT_EQ(f.rig->drawn, (std::vector<std::size_t>{1, 2, 3, 4, 5}));
    for (std::size_t i = 1; i <= 5; ++i)
        EXPECT_EQ(f.Steps()[i].DoneMark, 2) << "step " << i;
    EXPECT_EQ(f.Card().GetPos(1), 20000);
    EXPECT_EQ(f.Card().GetPos(2), 10000);
    // Only the drill-start signal stays on: the executor never clears it.
    EXPECT_EQ(f.Card().OutputPorts(), 1u << 6);
}

} // namespace
} // namespace vantor::testing
