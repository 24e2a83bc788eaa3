// The status panel's lower controls follow the panel's size.
#include "app/panel_layout.h"
#include "app/recent_files.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Checks two independent pieces without a window: the control rectangles computed for one panel
// size, and the order and limit of the recent-files list.
TEST(PanelLayout, LowerControlsFollowTheBottomAndRightEdges)
{
    const PanelLayout l = LayOutPanel(250, 700);
    // The frames meet at 480 and together fill the panel: 480 + 220 = 700.
    EXPECT_EQ(l.UpperFrame, (PanelRect{0, 0, 250, 480}));
    EXPECT_EQ(l.LowerFrame, (PanelRect{0, 480, 250, 220}));
    EXPECT_EQ(l.SpeedDown, (PanelRect{12, 490, 16, 24}));
    EXPECT_EQ(l.SpeedUp, (PanelRect{222, 490, 16, 24}));
    EXPECT_EQ(l.SpeedText, (PanelRect{87, 490, 76, 24}));
    EXPECT_EQ(l.Stop, (PanelRect{18, 530, 110, 40}));
    EXPECT_EQ(l.DrillingLamp, (PanelRect{18, 590, 32, 32}));
    EXPECT_EQ(l.Clamp, (PanelRect{203, 590, 32, 32}));
    EXPECT_EQ(l.Logo, (PanelRect{9, 630, 125, 43}));
    EXPECT_EQ(l.MoveMode, (PanelRect{7, 673, 238, 20}));
}

TEST(RecentFiles, MostRecentFirstEachOnceAtMostSixteen)
{
    // Loading drops the empty path and the second "/a.cnc".
    RecentFiles recent({"/a.cnc", "", "/b.cnc", "/a.cnc"});
    EXPECT_EQ(recent.Paths(), (std::vector<std::string>{"/a.cnc", "/b.cnc"})) << "the stored order is kept";
    recent.Add("/b.cnc");
    EXPECT_EQ(recent.Paths(), (std::vector<std::string>{"/b.cnc", "/a.cnc"}));
    // The twenty new paths push out both old ones and p0 to p3, so the sixteen left run from p19
    // down to p4.
    for (int i = 0; i < 20; ++i)
        recent.Add("/p" + std::to_string(i) + ".cnc");
    ASSERT_EQ(recent.Paths().size(), RecentFiles::kCapacity);
    EXPECT_EQ(recent.Paths().front(), "/p19.cnc");
    EXPECT_EQ(recent.Paths().back(), "/p4.cnc");
}

} // namespace
} // namespace vantor
