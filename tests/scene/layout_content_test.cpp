// The layouts of the battle scene and its windows hold the nodes the code looks up, and their
// timelines carry the frames and events the code waits for.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <typeinfo>

#include "engine/action_timeline.h"
#include "engine/layout_loader.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "ui/base_ui.h"
#include "ui/window_fixture.h"

using namespace engine;

namespace {

// Checks layout files against the node names, frames and events that the code depends on, without
// playing a level. Both suites are tables: a row names one file and what it must hold, and the
// test body runs once for that row. The first loads the node tree and looks up the names; the
// second loads the timeline and compares its length and frame events. A node renamed in a layout,
// or an event moved by a single frame, therefore fails here with the file's path instead of
// showing up as a null widget or an endless wait in a battle.
struct LayoutNames {
    const char* path;
    std::vector<std::string> names;
};

// Covers the slots 1 to 3 and no others: "props_" with "_btn" gives props_1_btn, props_2_btn and
// props_3_btn. Names for slots 4 and 5 have to be written out in the table.
std::vector<std::string> numbered(const std::string& prefix, const std::string& suffix = "") {
    std::vector<std::string> names;
    for (int i = 1; i <= 3; ++i) names.push_back(prefix + std::to_string(i) + suffix);
    return names;
}

// Lets a row mix names written out with numbered groups. The parts are joined in order and nothing
// is removed, so a name given twice is simply looked up twice.
std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The parameter comes from WithParamInterface because WindowTest is already a gtest fixture;
// TestWithParam would bring in a second ::testing::Test base.
class LayoutContentTest : public testsupport::WindowTest,
                          public ::testing::WithParamInterface<LayoutNames> {};

TEST_P(LayoutContentTest, HoldsEveryNodeTheCodeLooksUp) {
    const LayoutNames& layout = GetParam();
    // The RefPtr holds the tree for the length of the test, as it has no parent that would keep
    // it.
    RefPtr<Node> root(LayoutLoader::createNode(layout.path));
    // A file that cannot be loaded ends this row here, before the null root is used; the other
    // rows still run.
    ASSERT_NE(root, nullptr) << layout.path;
    // A file may load and still be empty; this reports that by itself, ahead of the list of
    // missing names.
    EXPECT_FALSE(root->getChildren().empty()) << "no anim root in " << layout.path;
    // EXPECT keeps the loop going, so one run lists all the names a layout lacks. The path is in
    // the message because the generated test name carries just the row's index.
    for (const std::string& name : layout.names)
        EXPECT_NE(getNodeForName(root, name), nullptr) << layout.path << ": " << name;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutContentTest,
    ::testing::Values(
        LayoutNames{"pellmoorUI/PopTarget.csb", join({{"popTarget"},
                                                      numbered("PT_targetNode_"),
                                                      numbered("PT_targetPic_"),
                                                      numbered("PT_targetValue_"),
                                                      numbered("PT_xieGang_"),
                                                      numbered("PT_currTargetValue_"),
                                                      numbered("PopTarget_desc_")})},
        LayoutNames{
            "pellmoorUI/StartGame.csb",
            join({{"btStart", "com_back", "check_title", "chapterAndCheck", "SG_title", "StatGame_img_2",
                   "di", "guan", "StatGame_img_BuBing", "StatGame_img_QiBing", "StatGame_img_GongJian",
                   "StatGame_img_JunShi", "StatGame_img_WuJi", "SG_lv4", "SG_lv5"},
                  numbered("target_"),
                  numbered("SG_lv")})},
        LayoutNames{"pellmoorUI/FisrtCheckAwardAnim.csb",
                    {"award", "guangdi", "t1", "t2", "starCnt", "goldCnt", "expCnt", "confirm",
                     "MapView_img_10_12", "MapView_img_11_13"}},
        LayoutNames{"pellmoorUI/PopVictory.csb",
                    {"com_num1", "PV_title", "di", "guan", "StatGame_img_2", "com_num_8_1", "com_num_8_2",
                     "newbieReward", "newbieReward_pic", "newbieReward_cnt", "victoryShine", "com_back",
                     "StatGame_img_buttonbg", "PopVictory_img_buttonbg"}},
        LayoutNames{"pellmoorUI/PopFail.csb",
                    {"UI", "com_num1", "checkName", "di", "guan", "StatGame_img_2", "StatGame_img_buttonbg",
                     "com_back", "PopVictory_img_buttonbg"}},
        LayoutNames{"pellmoorUI/PopContinue.csb",
                    {"BitmapFontLabel_1_0", "btnDesc_buyNow", "btnDesc_useNow", "cnt", "addRound", "addTime",
                     "PopContinue_num_2", "com_back", "PopContinue_okBtn"}},
        LayoutNames{"pellmoorUI/BoardView.csb", join({{"BoardView_img_01",
                                                       "BoardView_img_07",
                                                       "BoardView_img_07_1",
                                                       "BoardView_barScore",
                                                       "BoardView_img_09",
                                                       "BoardView_img_12",
                                                       "score",
                                                       "round",
                                                       "BoardView_img_02",
                                                       "pause_btn",
                                                       "MV_preventTouch",
                                                       "BV_checkName",
                                                       "sceneId",
                                                       "mapId",
                                                       "imgbar",
                                                       "props_4_btn",
                                                       "props_5_btn",
                                                       "prop_4",
                                                       "prop_5",
                                                       "props_plus_4",
                                                       "props_plus_5",
                                                       "props4_num",
                                                       "props5_num"},
                                                      numbered("target"),
                                                      numbered("targetValue"),
                                                      numbered("target_pic_"),
                                                      numbered("nike_"),
                                                      numbered("props_", "_btn"),
                                                      numbered("prop_"),
                                                      numbered("props_plus_"),
                                                      numbered("props", "_num"),
                                                      numbered("props", "_count")})},
        LayoutNames{"pellmoorUI/NewGuideNode.csb", {"girl"}},
        LayoutNames{"export/dialog/leftDramaAnimotion.csb", {"layer", "role", "name_txt", "drama_txt"}},
        LayoutNames{"export/dialog/rightDramaAnimotion.csb", {"layer", "role", "name_txt", "drama_txt"}}));

// An empty event list asks for nothing but the length. The length is a lower bound, so a timeline
// may grow without failing, while its events are tied to exact frames.
struct TimelineNeeds {
    const char* path;
    int minDuration;                    // the last frame played reaches at least this far
    std::vector<TimelineEvent> events;  // frame, node, event ("" = any name)
};

class TimelineContentTest : public testsupport::WindowTest,
                            public ::testing::WithParamInterface<TimelineNeeds> {};

TEST_P(TimelineContentTest, CarriesTheFramesAndEventsTheCodeWaitsFor) {
    const TimelineNeeds& needs = GetParam();
    RefPtr<ActionTimeline> timeline(LayoutLoader::createTimeline(needs.path));
    // Without a timeline there is nothing to compare, and the lines below would use a null
    // pointer.
    ASSERT_NE(timeline, nullptr) << needs.path;
    EXPECT_GE(timeline->getDuration(), needs.minDuration) << needs.path;
    const auto& events = timeline->getTimelineData().events;
    for (const TimelineEvent& wanted : needs.events) {
        // Frame and node must both match exactly, while order and additional events do not matter.
        // Wanting frame 64 on "layer" with an empty name accepts whatever that event is called,
        // but the same event on frame 65 would not do.
        const bool found = std::any_of(events.begin(), events.end(), [&](const TimelineEvent& e) {
            return e.frame == wanted.frame && e.node == wanted.node &&
                   (wanted.event.empty() || e.event == wanted.event);
        });
        EXPECT_TRUE(found) << needs.path << ": frame " << wanted.frame << " on " << wanted.node;
    }
}

// Lengths reach past the last event of their row: 130 covers frame 129 and 18 covers frame 17. In
// the dialogue timelines frame 64 brings in the next bubble and 129 sends the bubble away, and the
// waits in the dialogue tests are built on these numbers, so they have to change together. The
// victory stars come ten frames apart, at 46, 56 and 66, and their event names are checked as
// well. The last row needs only a timeline that loads and is not empty.
INSTANTIATE_TEST_SUITE_P(
    Timelines, TimelineContentTest,
    ::testing::Values(
        TimelineNeeds{"export/dialog/leftDramaAnimotion.csb", 130, {{64, "layer", ""}, {129, "layer", ""}}},
        TimelineNeeds{"export/dialog/rightDramaAnimotion.csb", 130, {{64, "layer", ""}, {129, "layer", ""}}},
        TimelineNeeds{
            "pellmoorUI/VictoryUIAnimotion.csb",
            75,
            {{46, "PV_star1", "starShine1"}, {56, "PV_star2", "starShine2"}, {66, "PV_star3", "starShine3"}}},
        TimelineNeeds{"pellmoorUI/FailUIAnimotion.csb", 18, {{13, "UI", ""}, {17, "UI", ""}}},
        TimelineNeeds{"pellmoorUI/StarGameUIAnimotion.csb", 1, {}}));

// Small layouts of nodes and sprites are decoded once and built from that afterwards; every
// shipped layout must come out the same as the tree the loader builds from the file's JSON.
void describe(const Node& node, std::ostream& out, int depth) {
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << typeid(node).name() << " '" << node.getName()
        << "' tag " << node.getTag() << " size " << node.getContentSize().width << "x"
        << node.getContentSize().height << " anchor " << node.getAnchorPoint().x << "," << node.getAnchorPoint().y
        << " at " << node.getPosition().x << "," << node.getPosition().y << " scale " << node.getScaleX() << ","
        << node.getScaleY() << " rot " << node.getRotation() << " opacity " << int(node.getOpacity()) << "/"
        << int(node.getDisplayedOpacity()) << " color " << int(node.getColor().r) << "," << int(node.getColor().g)
        << "," << int(node.getColor().b) << " visible " << node.isVisible() << " cascade "
        << node.isCascadeOpacityEnabled() << node.isCascadeColorEnabled() << " z " << node.getLocalZOrder()
        << " actions " << node.getNumberOfRunningActions();
    if (const auto* sprite = dynamic_cast<const Sprite*>(&node)) {
        const Picture& p = sprite->getPicture();
        out << " picture '" << p.name << "' '" << p.texturePath << "' " << p.rect.origin.x << "," << p.rect.origin.y
            << "," << p.rect.size.width << "," << p.rect.size.height << " rotated " << p.rotated << " original "
            << p.originalSize.width << "x" << p.originalSize.height << " flip " << sprite->isFlippedX()
            << sprite->isFlippedY();
    }
    out << "\n";
    for (const Node* child : node.getChildren()) describe(*child, out, depth + 1);
}

std::string described(const Node* node) {
    if (!node) return "(none)";
    std::ostringstream out;
    describe(*node, out, 0);
    return out.str();
}

class LayoutBuildTest : public testsupport::WindowTest {};

TEST_F(LayoutBuildTest, EveryShippedLayoutBuildsAgainAsItsJsonDescribes) {
    namespace fs = std::filesystem;
    int layouts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(PELLMOOR_RESOURCES_DIR)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".csb") continue;
        const std::string path = fs::relative(entry.path(), PELLMOOR_RESOURCES_DIR).generic_string();
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const RefPtr<Node> fromJson(LayoutLoader::createNodeFromData(bytes.data(), bytes.size(), path));
        const std::string expected = described(fromJson.get());
        for (int build = 0; build < 2; ++build) {  // the first build decides, the second reuses
            const RefPtr<Node> built(LayoutLoader::createNode(path));
            EXPECT_EQ(described(built.get()), expected) << path << ", build " << build + 1;
        }
        ++layouts;
    }
    EXPECT_GT(layouts, 0) << "no layouts under " << PELLMOOR_RESOURCES_DIR;
}

}  // namespace
