// Layout files: the trees they build, the widgets the game looks up by name, included layouts,
// and what broken files give.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/clipping_node.h"
#include "engine/draw_node.h"
#include "engine/file_utils.h"
#include "engine/image_view.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/layout.h"
#include "engine/layout_loader.h"
#include "engine/loading_bar.h"
#include "engine/page_view.h"
#include "engine/particle_system.h"
#include "engine/progress_timer.h"
#include "engine/scale9_sprite.h"
#include "engine/skeleton_node.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "layout_fixture.h"
#include "support/director_helpers.h"
#include "support/log_capture.h"

using namespace engine;
using testsupport::advanceFrames;
using testsupport::LogCapture;

namespace {

// Tests here hand LayoutLoader a layout from the fixtures folder, the scratch folder or a memory
// buffer, then walk the node tree or timeline that comes back. A test that writes a file must do
// so before the load, and a LogCapture made just before the load keeps its line count to that
// load. Pointers are checked with ASSERT so that a failed lookup ends the test instead of being
// dereferenced. The base fixture empties the texture and frame caches around each test, so a
// picture known to one test cannot lend its size to another.
class LayoutTest : public testsupport::ContentTest {};

TEST_F(LayoutTest, TheDialogueBoxBuildsItsTreeWithItsProperties) {
    // Nothing is written to the scratch folder in this test, so the name is found under the
    // fixtures' layouts folder.
    Node* box = LayoutLoader::createNode("dialog/leftDramaAnimotion.csb");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "DramaBox");
    // getChildByName looks at direct children, so this also pins the layer to the first level. The
    // sprite and texts below are fetched with seekByName, which searches the whole subtree.
    auto* layer = box->getChildByName<Layout*>("layer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(560, 180));
    EXPECT_EQ(layer->getPosition(), Vec2(40, 0));
    // A node is opaque unless told otherwise, so 0 shows that the value was applied and not
    // mistaken for a missing one.
    EXPECT_EQ(layer->getOpacity(), 0);
    // With this anchor the layer's position names its lower left corner, while the sprite below is
    // placed by its centre.
    EXPECT_EQ(layer->getAnchorPoint(), Vec2::ZERO);

    auto* role = dynamic_cast<Sprite*>(box->seekByName("role"));
    ASSERT_NE(role, nullptr);
    // The picture's name is kept even though the picture gives no size, so the two are checked
    // apart.
    EXPECT_EQ(role->getPicture().name, "dialog/role_1.png");
    EXPECT_EQ(role->getContentSize(), Size::ZERO) << "a missing picture has no size";
    EXPECT_EQ(role->getAnchorPoint(), Vec2(0.5f, 0.5f));

    auto* name = dynamic_cast<Text*>(box->seekByName("name_txt"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getString(), "Orlavin");
    EXPECT_EQ(name->getFontName(), "fonts/dialog.ttf");
    // The width is 7 * 24 / 2 = 84, and one line is 1.2 times the font size, 28.8 high.
    EXPECT_EQ(name->getContentSize(), Size(7 * 12, 24 * 1.2f)) << "7 ASCII characters at half of 24 points";

    auto* speech = dynamic_cast<Text*>(box->seekByName("drama_txt"));
    ASSERT_NE(speech, nullptr);
    EXPECT_FALSE(speech->isIgnoreContentAdaptWithSize()) << "a size in the file fixes the size";
    // The text is replaced after loading because a widget that fits itself to its content would
    // resize at this point; 360 by 90 has to survive it.
    speech->setString("A very long line of speech that has to wrap inside the box.");
    EXPECT_EQ(speech->getContentSize(), Size(360, 90));
    // The fixed width must also reach the inner renderer, or the sentence would be laid out as one
    // line.
    EXPECT_GT(speech->getVirtualRenderer()->getStringNumLines(), 1);
}

TEST_F(LayoutTest, TheBitmapFontLabelTakesItsStringAndMeasuresWithTheFont) {
    Node* hp = LayoutLoader::createNode("effects/addHpAnimotion.csb");
    ASSERT_NE(hp, nullptr);
    auto* label = dynamic_cast<TextBMFont*>(hp->seekByName("BitmapFontLabel_1"));
    ASSERT_NE(label, nullptr);
    // Setting the string after the load forces a new measurement: 20 + 14 + 66 = 100 wide.
    label->setString("+1000");
    EXPECT_EQ(label->getString(), "+1000");
    // num7.fnt: '+' 20, '1' 14, '0' 22 wide; lines 36 high.
    EXPECT_EQ(label->getContentSize(), Size(20 + 14 + 3 * 22, 36));
}

TEST_F(LayoutTest, AMissingLayoutGivesNullAndOneLineNamingIt) {
    LogCapture log;
    EXPECT_EQ(LayoutLoader::createNode("pellmoorUI/NoSuchWindow.csb"), nullptr);
    // One line in total and one line with the name, taken together, mean that the single line is
    // the one naming the file and that no lower step adds its own.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("pellmoorUI/NoSuchWindow.csb"), 1);
    // Cleared so that createTimeline is counted by itself. It must log again for the same name,
    // even though the node load has just failed on it.
    log.clear();
    EXPECT_EQ(LayoutLoader::createTimeline("pellmoorUI/NoSuchWindow.csb"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("pellmoorUI/NoSuchWindow.csb"), 1);
}

// --- Broken files --------------------------------------------------------------------------------

struct BrokenCase {
    // Used both as the file's stem and as the test's name suffix, so it must be unique and made of
    // letters, digits and underscores.
    const char* name;
    // Written out as the whole content of the file, so it may be empty or cut off in the middle.
    const char* json;
    // Says whether a tree or null is expected. In both cases the load must log exactly one line.
    bool givesTree;
    // A nullptr in the table makes an empty std::function, which the test has to check for before
    // calling it.
    std::function<void(Node*)> check;  // on the tree, when there is one
};
// GoogleTest finds this overload through the argument's namespace and uses it in failure output,
// where it would otherwise dump the struct's bytes.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// ContentTest brings the scratch folder and WithParamInterface brings GetParam; TEST_P needs both
// in one class.
class BrokenLayoutTest : public testsupport::ContentTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenLayoutTest, GivesNullOrASaneTreeAndOneLineNamingTheFile) {
    const BrokenCase& c = GetParam();
    // The case "empty" becomes broken/empty.csb. The folder is part of the name looked for in the
    // log, so the bare file name would not be enough.
    const std::string file = std::string("broken/") + c.name + ".csb";
    write(file, c.json);
    LogCapture log;
    Node* node = LayoutLoader::createNode(file);
    // EXPECT and not ASSERT, so the log is still checked when the tree result is wrong.
    EXPECT_EQ(node != nullptr, c.givesTree);
    // The count stays at one however many faults a file has: many_faults holds four unknown types
    // and a bare number. ASSERT is needed because the next check reads lines()[0], and the message
    // guards against an empty log for the same reason.
    ASSERT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_NE(log.lines()[0].find(file), std::string::npos) << log.lines()[0];
    // The node can be null even where a tree was expected, since the comparison above does not
    // stop the test.
    if (node && c.check) c.check(node);
}

// The first five entries leave no usable root object and give null. The other five have one, so
// the tree is built and the bad parts fall back to defaults or plain nodes. In many_faults even
// the number 7 in the child list takes up a place, which makes five children.
const BrokenCase kBrokenCases[] = {
    {"empty", "", false, nullptr},
    {"truncated", R"({"root": {"type": "Node", "name": "a", "children": [ {"type": "Spr)", false, nullptr},
    {"not_an_object", "[1, 2, 3]", false, nullptr},
    {"no_root", R"({"timeline": {"duration": 10}})", false, nullptr},
    {"root_not_object", R"({"root": "Node"})", false, nullptr},
    {"wrong_types",
     R"({"root": {"type": "Sprite", "name": "s", "position": "left", "scale": "big", "opacity": 300,
                  "visible": "yes", "children": {"a": 1}}})",
     true,
     [](Node* n) {
         // Values of the wrong type are passed over, so the position "left" ends as (0, 0) and the
         // scale "big" as 1. The opacity 300 is a number but out of range; it must end at 255 and
         // not wrap to 300 - 256 = 44.
         EXPECT_NE(dynamic_cast<Sprite*>(n), nullptr);
         EXPECT_EQ(n->getPosition(), Vec2::ZERO);
         EXPECT_EQ(n->getScale(), 1.f);
         EXPECT_EQ(n->getOpacity(), 255);
         EXPECT_TRUE(n->isVisible());
         // The children are given as an object where a list is expected, and its entry must not be
         // taken for a child.
         EXPECT_EQ(n->getChildrenCount(), 0u);
     }},
    {"unknown_type",
     R"({"root": {"type": "Gizmo", "name": "g", "position": [5, 6],
                  "children": [{"type": "Sprite", "name": "kid"}]}})",
     true,
     [](Node* n) {
         // An unknown type costs the node its special class but not its name, position or
         // children, so lookups further down the tree still work.
         EXPECT_EQ(n->getName(), "g");
         EXPECT_EQ(n->getPosition(), Vec2(5, 6));
         EXPECT_NE(n->getChildByName<Sprite*>("kid"), nullptr);
     }},
    {"negative_size", R"({"root": {"type": "Layout", "name": "panel", "size": [-10, 20]}})", true,
     [](Node* n) { EXPECT_EQ(n->getContentSize(), Size::ZERO); }},
    {"missing_include",
     R"({"root": {"type": "Node", "children": [{"type": "File", "name": "inner", "file": "gone.csb"}]}})",
     true,
     [](Node* n) {
         // The node that stands for the included file remains under its own name when that file is
         // not found; it just has nothing below it.
         Node* inner = n->getChildByName("inner");
         ASSERT_NE(inner, nullptr);
         EXPECT_EQ(inner->getChildrenCount(), 0u);
     }},
    {"many_faults",
     R"({"root": {"type": "Node", "children": [{"type": "A"}, {"type": "B"}, {"type": "C"}, {"type": "D"}, 7]}})",
     true, [](Node* n) { EXPECT_EQ(n->getChildrenCount(), 5u); }},
};

INSTANTIATE_TEST_SUITE_P(Faults, BrokenLayoutTest, ::testing::ValuesIn(kBrokenCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) {
                             // The returned text ends the test's full name, for example
                             // Faults/BrokenLayoutTest.GivesNullOrASaneTreeAndOneLineNamingTheFile/empty,
                             // which lets one case be run with a filter.
                             return std::string(info.param.name);
                         });

TEST_F(LayoutTest, BrokenTimelinePartsGiveATimelineAndOneLine) {
    // Four parts are bad: a clip that ends before it starts, a track for an unknown property, a
    // key at frame -1 and an event without a frame. Each has a good neighbour, which shows that
    // faults are dropped singly and do not take the timeline with them.
    write("bad_timeline.csb", R"({
        "root": { "type": "Node", "name": "n" },
        "timeline": { "duration": 30,
            "clips": [ { "name": "back", "start": 20, "end": 10 }, { "name": "ok", "start": 0, "end": 30 } ],
            "tracks": [ { "property": "wobble", "frames": [] },
                        { "property": "opacity", "frames": [ { "frame": -1, "value": 3 }, { "frame": 5, "value": 7 } ] } ],
            "events": [ { "node": "n", "event": "noFrame" }, { "frame": 40, "event": "late" } ] } })");
    LogCapture log;
    ActionTimeline* timeline = LayoutLoader::createTimeline("bad_timeline.csb");
    ASSERT_NE(timeline, nullptr);
    // The four faults share one line, just as the faults of a node tree do.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("bad_timeline.csb"), std::string::npos);
    EXPECT_FALSE(timeline->IsAnimationInfoExists("back"));
    EXPECT_TRUE(timeline->IsAnimationInfoExists("ok"));
    const TimelineData& data = timeline->getTimelineData();
    // The "wobble" track is gone, so the opacity track has moved up to index 0.
    ASSERT_EQ(data.tracks.size(), 1u);
    // A bad key is dropped by itself; its track stays with the key at frame 5.
    ASSERT_EQ(data.tracks[0].keys.size(), 1u);
    EXPECT_EQ(data.tracks[0].keys[0].frame, 5);
    ASSERT_EQ(data.events.size(), 1u) << "the event without a frame is dropped; the late one is kept";
    // Frame 40 lies beyond the duration of 30, which is no reason to drop an event.
    EXPECT_EQ(data.events[0].event, "late");
}

// --- Node types -----------------------------------------------------------------------------------

TEST_F(LayoutTest, EveryNodeTypeBuildsItsClassWithItsKeys) {
    // The test writes none of the pictures and effect files named here, so the checks below rest
    // on what the keys say and not on loaded content.
    write("all_types.csb", R"({ "root": { "type": "Node", "name": "root", "children": [
        { "type": "ImageView", "name": "image", "picture": "img.png", "scale9": true, "capInsets": [1, 2, 3, 4],
          "size": [50, 40] },
        { "type": "Button", "name": "button", "normal": "n.png", "pressed": "p.png", "text": "Go",
          "fontSize": 20, "enabled": false },
        { "type": "Label", "name": "label", "text": "12", "font": "fnt/num7.fnt" },
        { "type": "LoadingBar", "name": "bar", "picture": "bar.png", "percent": 40, "direction": "right" },
        { "type": "ProgressTimer", "name": "hp", "picture": "hp.png", "midpoint": [1, 0], "changeRate": [0, 1],
          "percent": 100 },
        { "type": "PageView", "name": "pages", "size": [640, 1136], "threshold": 70,
          "children": [ { "type": "Panel", "name": "p1" }, { "type": "Layout", "name": "p2" } ] },
        { "type": "ScrollView", "name": "scroll", "size": [100, 100] },
        { "type": "Particle", "name": "sparks", "file": "none.plist", "autoRemove": true },
        { "type": "Skeleton", "name": "cloud", "file": "none.json", "animation": "drift" },
        { "type": "ClippingNode", "name": "mask", "inverted": true,
          "stencil": { "type": "DrawNode", "shapes": [ { "rect": [0, 0, 10, 10] }, { "circle": [50, 50, 5] } ] } },
        { "type": "LayerColor", "name": "shade", "color": [0, 0, 0], "opacity": 150, "size": [64, 32] },
        { "type": "Scale9", "name": "frame9", "picture": "soft.png", "capInsets": [4, 4, 8, 8], "size": [90, 30] },
        { "type": "Text", "name": "text", "text": "hi", "hAlign": "center", "textColor": [255, 0, 0] }
    ] } })");
    LogCapture log;
    Node* root = LayoutLoader::createNode("all_types.csb");
    ASSERT_NE(root, nullptr);
    // Lines are counted by the layout's name and not in total, because the pictures and effects it
    // refers to may log lines of their own.
    EXPECT_EQ(log.count("all_types.csb"), 0) << "a file without faults logs nothing of its own";

    auto* image = root->getChildByName<ImageView*>("image");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->isScale9Enabled());
    EXPECT_EQ(image->getCapInsets(), Rect(1, 2, 3, 4));
    EXPECT_EQ(image->getContentSize(), Size(50, 40));

    auto* button = root->getChildByName<Button*>("button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleFontSize(), 20.f);
    EXPECT_EQ(button->getPressedPicture().name, "p.png");
    // "enabled": false turns off the enabled and bright states but leaves the touch flag alone;
    // the three are separate.
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isBright());

    auto* label = root->getChildByName<Label*>("label");
    ASSERT_NE(label, nullptr);
    // The file has no key for the kind of font; the loader has to settle on a bitmap font from
    // "fnt/num7.fnt".
    EXPECT_EQ(label->getFontKind(), Label::FontKind::BMFONT);
    // '1' is 14 wide in num7.fnt; '2' is not in it and takes the font's average advance, 18.
    EXPECT_EQ(label->getContentSize(), Size(14 + 18, 36));

    auto* bar = root->getChildByName<LoadingBar*>("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getPercent(), 40.f);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);

    auto* hp = root->getChildByName<ProgressTimer*>("hp");
    ASSERT_NE(hp, nullptr);
    // No key says which kind of timer this is, and the loader makes it a bar.
    EXPECT_EQ(hp->getType(), ProgressTimer::Type::BAR);
    EXPECT_EQ(hp->getMidpoint(), Vec2(1, 0));
    EXPECT_EQ(hp->getBarChangeRate(), Vec2(0, 1));
    EXPECT_EQ(hp->getPercentage(), 100.f);

    auto* pages = root->getChildByName<PageView*>("pages");
    ASSERT_NE(pages, nullptr);
    // Both children become pages, one written as "Panel" and the other as "Layout".
    EXPECT_EQ(pages->getPageCount(), 2);
    EXPECT_EQ(pages->getCustomScrollThreshold(), 70.f);
    // Giving a threshold in the file also switches its use on; there is no separate key for that.
    EXPECT_TRUE(pages->isUsingCustomScrollThreshold());
    EXPECT_EQ(pages->getPage(1)->getName(), "p2");
    // Pages are counted from 0 and laid side by side, so page 1 starts one page width to the
    // right: 1 * 640.
    EXPECT_EQ(pages->getPage(1)->getPositionX(), 640.f);

    auto* scroll = root->getChildByName<Layout*>("scroll");
    ASSERT_NE(scroll, nullptr);
    // A ScrollView comes out as a Layout that clips, although the file does not ask for clipping.
    EXPECT_TRUE(scroll->isClippingEnabled());

    auto* sparks = root->getChildByName<ParticleSystem*>("sparks");
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(sparks->isAutoRemoveOnFinish());

    auto* cloud = root->getChildByName<SkeletonNode*>("cloud");
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getCurrentAnimation(), "drift");
    // The file names an animation but says nothing of looping, so looping is the default.
    EXPECT_TRUE(cloud->isLooping());

    auto* mask = root->getChildByName<ClippingNode*>("mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isInverted());
    // The stencil has its own key outside the child list and is reached through getStencil, but
    // its description is built into a node in the same way.
    auto* stencil = dynamic_cast<DrawNode*>(mask->getStencil());
    ASSERT_NE(stencil, nullptr);
    EXPECT_EQ(stencil->getShapes().size(), 2u);

    auto* shade = root->getChildByName<LayerColor*>("shade");
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->getOpacity(), 150);
    EXPECT_EQ(shade->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(shade->getContentSize(), Size(64, 32));

    auto* frame9 = root->getChildByName<Scale9Sprite*>("frame9");
    ASSERT_NE(frame9, nullptr);
    EXPECT_EQ(frame9->getCapInsets(), Rect(4, 4, 8, 8));
    // For this type "size" sets the preferred size, the one the picture is stretched to.
    EXPECT_EQ(frame9->getPreferredSize(), Size(90, 30));

    auto* text = root->getChildByName<Text*>("text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getTextHorizontalAlignment(), TextHAlignment::CENTER);
    // Three colour components are enough; the alpha is filled in as 255.
    EXPECT_EQ(text->getTextColor(), Color4B(255, 0, 0, 255));
}

TEST_F(LayoutTest, ChildrenTakeTheirZOrderAndTag) {
    // The file lists the children out of z order on purpose. None of the nodes has a type, which
    // still gives plain nodes, and "middle" has no z and counts as 0.
    write("z.csb", R"({ "root": { "children": [
        { "name": "top", "z": 5, "tag": 7 }, { "name": "bottom", "z": -1 }, { "name": "middle" } ] } })");
    Node* root = LayoutLoader::createNode("z.csb");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 3u);
    // The children are already sorted when the load returns, with no frame drawn in between: -1,
    // 0, 5.
    EXPECT_EQ(root->getChildren()[0]->getName(), "bottom");
    EXPECT_EQ(root->getChildren()[1]->getName(), "middle");
    EXPECT_EQ(root->getChildren()[2]->getName(), "top");
    EXPECT_EQ(root->getChildByTag(7)->getName(), "top");
}

// --- Included layouts -----------------------------------------------------------------------------

TEST_F(LayoutTest, AnIncludedLayoutTakesTheOuterKeysAndPlaysItsOwnTimeline) {
    Node* flash = LayoutLoader::createNode("effects/board_flash.csb");
    ASSERT_NE(flash, nullptr);
    Node* hp = flash->getChildByName("hp");
    ASSERT_NE(hp, nullptr);
    // Position and scale come from the including file's entry and are applied to the root of the
    // included tree.
    EXPECT_EQ(hp->getPosition(), Vec2(10, 10));
    EXPECT_EQ(hp->getScale(), 0.5f);
    Node* label = hp->getChildByName("BitmapFontLabel_1");
    ASSERT_NE(label, nullptr) << "the included tree comes with it";
    // The timeline is attached while the tree is built, so it is there before the tree joins the
    // scene.
    EXPECT_EQ(hp->getNumberOfRunningActions(), 1u);
    Node* figure = flash->getChildByName("figure");
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(figure->getChildByName("Sprite_1"), nullptr);

    scene()->addChild(flash);
    advanceFrames(20);
    // Half of the way from 20 to 100 is 20 + 80 * 20 / 40 = 60.
    EXPECT_FLOAT_EQ(label->getPositionY(), 60.f) << "its timeline runs: 20 of 40 frames from y 20 to 100";
    EXPECT_FLOAT_EQ(figure->getChildByName("Sprite_1")->getScaleX(), 1.2f)
        << "the figure plays its clip \"root\"";
}

TEST_F(LayoutTest, LayoutsThatIncludeEachOtherStopWithAnEmptyNodeAndOneLine) {
    LogCapture log;
    // loop_a includes loop_b, which includes loop_a again. The load must notice the file it is
    // already inside, or it would never end.
    Node* a = LayoutLoader::createNode("effects/loop_a.csb");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("effects/loop_a.csb"), std::string::npos);
    Node* b = a->getChildByName("b");
    ASSERT_NE(b, nullptr);
    Node* again = b->getChildByName("a");
    // The second "a" still gets its node and name, so the chain a, b, a can be walked; what is
    // missing is its content.
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getChildrenCount(), 0u);
}

TEST_F(LayoutTest, DeepNestingIsCutOffWithOneLine) {
    std::string json = R"({"root": )";
    // The 200 open levels and the innermost {} make 201 nested nodes. kMaxDepth has to stay below
    // that for the cut to happen, so raise both loop counts if the limit grows.
    for (int i = 0; i < 200; ++i) json += R"({"children": [)";
    json += "{}";
    for (int i = 0; i < 200; ++i) json += "]}";
    json += "}";
    write("deep.csb", json);
    LogCapture log;
    Node* root = LayoutLoader::createNode("deep.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    int depth = 0;
    // Every level has at most one child, so following the first one reaches the bottom. The loop
    // counts steps between nodes, not nodes.
    for (Node* n = root; !n->getChildren().empty(); n = n->getChildren()[0]) ++depth;
    // A chain of kMaxDepth nodes has one step fewer than it has nodes.
    EXPECT_EQ(depth, LayoutLoader::kMaxDepth - 1);
}

// --- Read once ------------------------------------------------------------------------------------

// A layout whose one child carries the version's name, with a timeline of `frames` frames.
std::string version(const std::string& name, int frames) {
    // version("first", 10) gives {"root": {"children": [{"name": "first"}]}, "timeline":
    // {"duration": 10}}. The name goes in unescaped, so it must not hold quotes or backslashes.
    return R"({"root": {"children": [{"name": ")" + name + R"("}]}, "timeline": {"duration": )" +
           std::to_string(frames) + "}}";
}

// The name of the first child of the node, "none" without one, "null" for no node.
std::string firstChildName(const Node* node) {
    // Handling null here turns a failed load into a failed comparison instead of a crash halfway
    // through the test.
    if (!node) return "null";
    return node->getChildren().empty() ? "none" : node->getChildren()[0]->getName();
}

TEST_F(LayoutTest, ALayoutIsReadOnceUntilFileUtilsForgetsItsLookups) {
    FileUtils& files = FileUtils::getInstance();
    write("kept.csb", version("first", 10));
    // The outer file is never rewritten. It shows whether an included layout follows the same
    // rules as one loaded directly.
    write("outer.csb", R"({"root": {"children": [{"type": "File", "name": "in", "file": "kept.csb"}]}})");
    // Both lambdas load anew on each call, so a changed answer comes from the loader and not from
    // a node held by the test.
    const auto shown = [] { return firstChildName(LayoutLoader::createNode("kept.csb")); };
    const auto included = [] {
        Node* outer = LayoutLoader::createNode("outer.csb");
        return firstChildName(outer ? outer->getChildByName("in") : nullptr);
    };
    // These first loads fill what the loader keeps, and the checks after the rewrite mean nothing
    // without them.
    ASSERT_EQ(shown(), "first");
    ASSERT_EQ(included(), "first");

    write("kept.csb", version("second", 20));  // behind FileUtils' back: the kept tree stays
    EXPECT_EQ(shown(), "first");
    EXPECT_EQ(included(), "first");
    // createTimeline is called here for the first time, after the rewrite, and still gives 10:
    // nodes and timelines come from the same kept read.
    EXPECT_EQ(LayoutLoader::createTimeline("kept.csb")->getDuration(), 10);

    // A write that goes through FileUtils drops the kept layout, even though it names the full
    // path and the load uses the relative name.
    ASSERT_TRUE(files.writeStringToFile(version("third", 30), content.file("kept.csb")));
    EXPECT_EQ(shown(), "third");
    EXPECT_EQ(included(), "third");
    EXPECT_EQ(LayoutLoader::createTimeline("kept.csb")->getDuration(), 30);

    write("kept.csb", version("fourth", 40));
    // The second way to drop what is kept: the file is changed from outside, then FileUtils is
    // told to forget its lookups.
    files.purgeCachedEntries();
    EXPECT_EQ(shown(), "fourth");

    // A file that did not parse is tried again once it has been rewritten; each failed load logs.
    write("late.csb", "{ not yet");
    LogCapture log;
    EXPECT_EQ(firstChildName(LayoutLoader::createNode("late.csb")), "null");
    EXPECT_EQ(firstChildName(LayoutLoader::createNode("late.csb")), "null");
    EXPECT_EQ(log.count("late.csb"), 2);
    // The rewrite goes through FileUtils once more, so the load that follows looks at the file
    // afresh.
    ASSERT_TRUE(files.writeStringToFile(version("ready", 1), content.file("late.csb")));
    EXPECT_EQ(firstChildName(LayoutLoader::createNode("late.csb")), "ready");
}

TEST_F(LayoutTest, TheSameBytesLoadFromMemory) {
    const std::string json = R"({"root": {"type": "Sprite", "name": "s", "position": [3, 4]}})";
    // The last argument is a label for log lines, not a file to open.
    Node* node = LayoutLoader::createNodeFromData(json.data(), json.size(), "memory");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getPosition(), Vec2(3, 4));
    LogCapture log;
    // Dropping three characters loses the closing "]}}". The full text still lies in the buffer
    // behind the given size, so a loader that read on to the terminating zero would wrongly
    // succeed.
    EXPECT_EQ(LayoutLoader::createNodeFromData(json.data(), json.size() - 3, "memory"), nullptr);
    EXPECT_EQ(log.count("memory"), 1);
}

}  // namespace
