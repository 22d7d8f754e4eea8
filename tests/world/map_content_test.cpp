// The world map's content files load whole: every layout the map, its chests and effects, the
// story window and the loading screen read, with the node names and timelines the game uses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action_timeline.h"
#include "engine/layout_loader.h"
#include "engine/node.h"
#include "world/world_fixture.h"

using namespace engine;

namespace {

// WorldTest's SetUp registers the resource root and search paths, so the tests below can load
// layouts by their relative paths.
class MapContentTest : public worldtest::WorldTest {};

// A row is compared as it stands: the names are checked for presence, and lastFrame must equal the
// loaded duration, so 0 demands a timeline whose duration is 0.
struct LayoutCase {
    const char* path;
    int lastFrame;                   // the timeline's last frame (0: none needed)
    std::vector<const char*> names;  // nodes the game looks up
};

class MapLayoutTest : public MapContentTest, public ::testing::WithParamInterface<LayoutCase> {};

// Node tree and timeline are loaded separately from the same path, so a file can pass the first
// half and still fail on its timeline.
TEST_P(MapLayoutTest, LoadsWithoutFaultsAndHasWhatTheGameLooksFor) {
    const LayoutCase& c = GetParam();
    Node* root = LayoutLoader::createNode(c.path);
    // A missing tree ends the case here, because the name search below dereferences root.
    ASSERT_NE(root, nullptr) << c.path;
    // A layout can load and still log complaints, so a non-null root is not enough. The message
    // shows the first captured log line, which need not come from the loader.
    EXPECT_EQ(logs.count("LayoutLoader"), 0)
        << c.path << ": " << (logs.lines().empty() ? "" : logs.lines()[0]);
    // A non-fatal check in the loop reports the full list of missing names in one run instead of
    // stopping at the first.
    for (const char* name : c.names)
        EXPECT_NE(root->seekByName(name), nullptr) << c.path << " lacks " << name;
    ActionTimeline* timeline = LayoutLoader::createTimeline(c.path);
    ASSERT_NE(timeline, nullptr);
    EXPECT_EQ(timeline->getDuration(), c.lastFrame) << c.path;
}

// Each row becomes a separate test. The logoAnimotion row, for example, needs a node named logo
// and a duration of exactly 130, so a retimed animation needs its number changed here as well.
INSTANTIATE_TEST_SUITE_P(
    Files, MapLayoutTest,
    ::testing::Values(
        LayoutCase{"pellmoorUI/MapView.csb",
                   0,
                   {"MapView_Panel_1",
                    "MapView_Panel_2",
                    "MapView_Panel_3",
                    "MapView_btn_12",
                    "MapView_img_1",
                    "fudai",
                    "MapView_btn_14",
                    "MapView_btn_12_0",
                    "moreGameBtn",
                    "MapView_node_1",
                    "MapView_btn_18",
                    "MapView_btn_16",
                    "tabNode",
                    "MapView_num_2_1",
                    "MapView_num_2_2",
                    "MapView_num_2_3",
                    "MV_buyAPBtn",
                    "MV_buyExpBtn",
                    "MV_buyGoldBtn",
                    "MapView_img_18",
                    "MapView_img_19",
                    "MapView_img_20",
                    "MapView_img_3",
                    "MapView_num_9",
                    "MV_currStarInfo",
                    "Title",
                    "Mask",
                    "box1",
                    "box2",
                    "box3",
                    "PreventTouch"}},
        LayoutCase{"pellmoorUI/scenes1.csb", 0, {"scene1", "check_1_path_1", "check_9_path_2"}},
        LayoutCase{"pellmoorUI/scenes2.csb", 0, {"scene2", "check_1_path_1", "check_11_path_2"}},
        LayoutCase{"pellmoorUI/scenes3.csb", 0, {"scene3", "check_1_path_1", "check_14_path_2"}},
        LayoutCase{"pellmoorUI/scenes4.csb", 0, {"scene4", "check_1_path_1", "check_14_path_2"}},
        LayoutCase{"pellmoorUI/StoryView.csb", 0, {"Image_1"}},
        LayoutCase{
            "pellmoorUI/Loading.csb",
            0,
            {"Loading_img_2", "logoAnimation", "Loading_img_btnPlay", "Loading_img_loading",
             "Loading_img_BarBg", "Loading_Mask", "Loading_loadingBar", "Loading_img_Bar1"}},
        LayoutCase{"pellmoorUI/logoAnimotion.csb", 130, {"logo"}},
        LayoutCase{"pellmoorUI/StarAwardBox_1.csb", 0, {"box"}},
        LayoutCase{"pellmoorUI/StarAwardBox_2.csb", 60, {"box"}},
        LayoutCase{"pellmoorUI/StarAwardBox_3.csb", 60, {"box"}},
        LayoutCase{"pellmoorUI/GetStarAwardAnimotion.csb", 54, {"panel"}},
        LayoutCase{"pellmoorUI/boxreward.csb", 0, {"boxreward_1", "boxreward_2", "boxreward_3"}},
        LayoutCase{"pellmoorUI/UIStarShine.csb", 24, {"shine"}},
        LayoutCase{"pellmoorUI/openNodeEffect.csb", 30, {"ring"}},
        LayoutCase{"pellmoorUI/currentNodeAnimotion.csb", 40, {"knife"}},
        LayoutCase{"pellmoorUI/unlockGuangzhuAnimotion.csb", 24, {"pillar"}},
        LayoutCase{"export/checkpoint/newCheckPoint.csb", 30, {"flash"}}));

TEST_F(MapContentTest, AMapEntryReadsNoBrokenContent) {
    // Levels 1 and 2 enter the old-stars snapshot, while level 3 is won after it, so the map has
    // three new stars to replay on entry.
    givePassed({3, 2});
    winLevel(3, 3);
    enterMap(3, 1);
    // Six seconds of frames let the replay run, so content loaded during it can also leave its
    // complaints in the log.
    testsupport::advanceSeconds(6.0);
    for (const std::string& line : logs.lines()) {
        EXPECT_EQ(line.find("LayoutLoader"), std::string::npos) << line;
        EXPECT_EQ(line.find("ParticleSystem"), std::string::npos) << line;
        EXPECT_EQ(line.find("SkeletonNode"), std::string::npos) << line;
        EXPECT_EQ(line.find("no position"), std::string::npos) << line;
    }
}

}  // namespace
