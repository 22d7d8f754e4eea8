// The board's pictures: which names show a file or an atlas frame, what a renderer is handed for
// them (size and place, placeholders for missing art), and the frame animations that change the
// frame shown; the layout animations played once or looping, with their frame events and their
// end, a missing layout's placeholder, and particle bursts. The art is a small fixture: one
// picture, one atlas of three frames, one layout with a frame event and a clip, one particle file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board_sprite.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/draw_node.h"
#include "engine/file_utils.h"
#include "engine/particle_system.h"
#include "engine/renderer.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/director_helpers.h"
#include "support/engine_test.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using namespace engine;
using testsupport::advanceFrames;

namespace {

// The header of a PNG of that size: all the headless texture cache reads.
std::string pngHeader(uint32_t width, uint32_t height) {
    // The eight-byte PNG signature. The lengths are given because the strings below hold zero
    // bytes, at which a plain C string would end.
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // A chunk starts with the length of its data, here 13: four bytes each for width and height
    // and five more.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the highest byte first, so a width of 40 becomes 00 00 00 28 in hex.
    for (const uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
    // Five bytes finish the header's data (8 bits a channel, colour with alpha, three zero
    // settings) and the last four take the place of the checksum.
    bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return bytes;
}

// One frame's entry in the atlas list. The offset is zero and the source size equals the frame's,
// so nothing counts as trimmed and the frame is drawn at 20 x 20. An x of 20 gives the rectangle
// {{20,0},{20,20}}.
std::string frameEntry(const std::string& name, int x) {
    return "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
           ",0},{20,20}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>{20,20}</string></dict>";
}

// Three 20 x 20 frames side by side in fx_anim.png.
std::string atlas() {
    // The texture is named without a folder and is looked for beside the list, which is why the
    // tests expect res/fx_anim.png.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>" +
           frameEntry("fx_1.png", 0) + frameEntry("fx_2.png", 20) + frameEntry("fx_3.png", 40) +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>fx_anim.png</string></dict></dict></plist>";
}

constexpr const char* kAtlas = "res/fx.plist";

// A sprite that fades out over frames 0..20, an event at frame 8 and a clip "tail" (12..20).
constexpr const char* kLayout = "export/fx.csb";
// The layout is written as JSON under its .csb name. At 60 frames a second the whole timeline
// lasts a third of a second, and the tests count their frames from that.
constexpr const char* kLayoutText = R"({
  "root": {"type": "Node", "name": "fx", "children": [
    {"type": "Sprite", "name": "Sprite_1", "picture": "res/tile.png"}]},
  "timeline": {
    "duration": 20,
    "clips": [{"name": "tail", "start": 12, "end": 20}],
    "tracks": [{"node": "Sprite_1", "property": "opacity",
                "frames": [{"frame": 0, "value": 255}, {"frame": 20, "value": 0}]}],
    "events": [{"frame": 8, "node": "Sprite_1", "event": "hit"}]
  }
})";

// Emits for 0.1 s; every particle lives exactly 0.2 s.
constexpr const char* kParticles = "res/fx_particles.plist";
// 100 particles a second for 0.1 s make ten, which is also the maximum. With no variance in the
// lifespan the burst is over after about 0.1 + 0.2 = 0.3 s.
constexpr const char* kParticlesText =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>duration</key><real>0.1</real><key>maxParticles</key><integer>10</integer>"
    "<key>particleLifespan</key><real>0.2</real><key>particleLifespanVariance</key><real>0</real>"
    "<key>emissionRate</key><real>100</real><key>startParticleSize</key><real>8</real>"
    "</dict></plist>";

// Writes down the pictures a node hands over: path, size, and where its (0,0) lands.
class QuadRecorder : public Renderer {
public:
    // One recorded draw call. It keeps its own copy of the path, so the record can be read after
    // the call has returned.
    struct Quad {
        std::string path;
        Rect rect;
        Size size;
        Vec2 origin;
    };
    std::vector<Quad> quads;

    // Applying the world transform to (0,0) gives the picture's corner with position and anchor
    // already worked in, so a test can compare plain coordinates.
    void drawTexture(const AffineTransform& world, const TextureQuad& quad) override {
        quads.push_back(
            {std::string(quad.texturePath), quad.textureRect, quad.size, world.apply(Vec2::ZERO)});
    }
};

// Gives a test empty caches and a temporary resource folder holding the small set of art. The
// caches are shared singletons, so without the reset one test could find an atlas that another had
// loaded.
class BoardSpriteTest : public testsupport::EngineTest {
protected:
    // The caches go first and the files are in place before the base class sets up, so nothing can
    // be looked up in an earlier test's folder.
    void SetUp() override {
        resetCaches();
        FileUtils& files = FileUtils::getInstance();
        files.resetForTests();
        files.setDefaultResourceRootPath(root.path());
        root.write("res/tile.png", pngHeader(40, 30));
        root.write("res/fx_anim.png", pngHeader(60, 20));
        root.write(kAtlas, atlas());
        root.write(kLayout, kLayoutText);
        root.write(kParticles, kParticlesText);
        EngineTest::SetUp();
    }
    // Runs in the opposite order: the base class lets go of its objects before the caches and the
    // file lookup are reset.
    void TearDown() override {
        EngineTest::TearDown();
        resetCaches();
        FileUtils::getInstance().resetForTests();
    }
    // The pool is cleared last, so objects still waiting in it are released after the caches have
    // dropped their own references.
    static void resetCaches() {
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        AutoreleasePool::getInstance().clear();
    }
    // The x of the atlas frame now shown (frames are 20 wide), or -1 for no atlas frame.
    static int frameShown(const BoardSprite* sprite) {
        if (!sprite->showsImage() || sprite->getTexturePath().find("fx_anim.png") == std::string::npos)
            return -1;
        // The frames lie side by side from x = 0, so x = 40 gives 40 / 20 + 1 = 3, the number in
        // fx_3.png.
        return static_cast<int>(sprite->getTextureRect().origin.x) / 20 + 1;
    }
    // Visits the sprite alone with no transform, full opacity and white, so what is recorded comes
    // from the sprite's own settings and no parent is needed.
    static std::vector<QuadRecorder::Quad> drawn(BoardSprite* sprite) {
        QuadRecorder recorder;
        sprite->visit(recorder, AffineTransform::IDENTITY, 255, Color3B::WHITE);
        return recorder.quads;
    }

    // The folder behind the resource root. As a member it outlives TearDown, so the files exist
    // for as long as the engine may ask for them.
    testsupport::TempDir root;
};

// --- Names ------------------------------------------------------------------------------------

struct NameCase {
    const char* name;
    // Whether the atlas is in the frame cache before the sprite is created; a bare frame name can
    // be found only then.
    bool loadAtlas;
    bool image;           // a file or frame was found
    const char* texture;  // the end of the texture path; "" for none
    Rect rect;
};

// GoogleTest picks this up by its name and argument, and shows the picture's name in messages
// instead of the struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class BoardSpriteNameTest : public BoardSpriteTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(BoardSpriteNameTest, ShowsTheFileOrFrameItNames) {
    const NameCase& c = GetParam();
    if (c.loadAtlas) {
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(kAtlas));
    }
    BoardSprite* sprite = BoardSprite::create(c.name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPicture(), c.name);
    EXPECT_EQ(sprite->showsImage(), c.image);
    const std::string& path = sprite->getTexturePath();
    const std::string texture = c.texture;
    // Compares only the end, because the front of the path is the temporary folder. The size check
    // comes first since the subtraction is unsigned and would wrap for a shorter path.
    EXPECT_TRUE(path.size() >= texture.size() &&
                path.compare(path.size() - texture.size(), texture.size(), texture) == 0)
        << path;
    // Any path ends with an empty string, so the check above can't fail for the case without a
    // texture and this one is needed.
    if (texture.empty()) {
        EXPECT_EQ(path, "");
    }
    EXPECT_EQ(sprite->getTextureRect(), c.rect);
    // The board lays children out around the node's own position: the picture gives it no size.
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

// A name that is not found still comes back as the texture path, with an empty rectangle. The same
// frame name appears twice to show that only the loaded atlas makes the difference.
INSTANTIATE_TEST_SUITE_P(
    Names, BoardSpriteNameTest,
    ::testing::Values(NameCase{"res/tile.png", false, true, "res/tile.png", Rect(0, 0, 40, 30)},
                      NameCase{"fx_2.png", true, true, "res/fx_anim.png", Rect(20, 0, 20, 20)},
                      NameCase{"fx_2.png", false, false, "fx_2.png", Rect()},  // atlas not loaded
                      NameCase{"res/missing.png", false, false, "res/missing.png", Rect()},
                      NameCase{"", false, false, "", Rect()}));

// Goes from missing art to a 40 x 30 file, to a 12 x 15 part of it and to no picture. The size
// stays 72 x 72 throughout, so a change of art can't shift children laid out by it.
TEST_F(BoardSpriteTest, ANewPictureOrTextureRectKeepsTheSizeTheBoardGave) {
    BoardSprite* cell = BoardSprite::create("res/missing.png");
    cell->setContentSize(Size(72, 72));
    cell->setPicture("res/tile.png");
    EXPECT_EQ(cell->getContentSize(), Size(72, 72));
    cell->setTextureRect(Rect(10, 0, 12, 15));
    EXPECT_EQ(cell->getContentSize(), Size(72, 72));
    EXPECT_EQ(cell->getTextureRect(), Rect(10, 0, 12, 15));
    cell->setPicture("");
    EXPECT_EQ(cell->getContentSize(), Size(72, 72));
}

// --- Drawing ----------------------------------------------------------------------------------

struct DrawCase {
    const char* what;
    const char* name;
    Size size;     // given by the board; 0 for none
    Vec2 anchor;   // of the node
    Size drawnAs;  // 0: nothing drawn
    // The corner is the position less anchor times drawn size: for the centred 40 x 30 file, 100 -
    // 20 = 80 and 200 - 15 = 185.
    Vec2 origin;   // where the picture's corner lands, the node standing at (100, 200)
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.what;
}

class BoardSpriteDrawTest : public BoardSpriteTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(BoardSpriteDrawTest, HandsTheRendererItsPicture) {
    const DrawCase& c = GetParam();
    BoardSprite* sprite = BoardSprite::create(c.name);
    // A zero width means the board gave no size. Nothing is set then, and the picture's own size
    // or the placeholder's decides.
    if (c.size.width > 0.f) sprite->setContentSize(c.size);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(100.f, 200.f);
    const std::vector<QuadRecorder::Quad> quads = drawn(sprite);
    // Returns here because with nothing drawn there is no first quad to look at below.
    if (c.drawnAs.width == 0.f) {
        EXPECT_TRUE(quads.empty());
        return;
    }
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NE(quads[0].path.find(c.name), std::string::npos) << quads[0].path;
    EXPECT_EQ(quads[0].size, c.drawnAs);
    EXPECT_FLOAT_EQ(quads[0].origin.x, c.origin.x);
    EXPECT_FLOAT_EQ(quads[0].origin.y, c.origin.y);
}

// The placeholder is 72 on a side, so centred on (100, 200) its corner is at 100 - 36 = 64 and 200
// - 36 = 164. The 600 wide one reaches 100 - 300 = -200. The tests are named by index because
// GoogleTest allows no spaces in names, which rules out the descriptions.
INSTANTIATE_TEST_SUITE_P(
    Pictures, BoardSpriteDrawTest,
    ::testing::Values(DrawCase{"a file at its own size, centred", "res/tile.png", Size(), Vec2(0.5f, 0.5f),
                               Size(40, 30), Vec2(80, 185)},
                      DrawCase{"a file anchored at its corner", "res/tile.png", Size(), Vec2(0.f, 0.f),
                               Size(40, 30), Vec2(100, 200)},
                      DrawCase{"a file over the size the board gave", "res/tile.png", Size(72, 72),
                               Vec2(0.5f, 0.5f), Size(72, 72), Vec2(64, 164)},
                      DrawCase{"a missing file as a cell-sized placeholder", "res/missing.png", Size(),
                               Vec2(0.5f, 0.5f), Size(72, 72), Vec2(64, 164)},
                      DrawCase{"a missing file over the size the board gave", "res/missing.png",
                               Size(600, 600), Vec2(0.5f, 0.5f), Size(600, 600), Vec2(-200, -100)},
                      DrawCase{"no picture draws nothing", "", Size(), Vec2(0.5f, 0.5f), Size(), Vec2()}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(BoardSpriteTest, AFrameDrawsItsRectangleOfTheAtlasTexture) {
    BoardSprite* sprite = BoardSprite::create("");
    sprite->showFirstFrame(kAtlas, "fx_");
    sprite->setPosition(100.f, 200.f);
    const std::vector<QuadRecorder::Quad> quads = drawn(sprite);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NE(quads[0].path.find("res/fx_anim.png"), std::string::npos) << quads[0].path;
    // The path is that of the whole 60 x 20 texture; this rectangle is what limits the drawing to
    // the first frame.
    EXPECT_EQ(quads[0].rect, Rect(0, 0, 20, 20));
    EXPECT_EQ(quads[0].size, Size(20, 20));
    EXPECT_FLOAT_EQ(quads[0].origin.x, 90.f);
}

// --- Frame animations -------------------------------------------------------------------------

TEST_F(BoardSpriteTest, TheFirstFrameLoadsItsAtlas) {
    // No test code has loaded the atlas at this point, so showFirstFrame has to do it before the
    // name fx_1.png can be found.
    BoardSprite* sprite = BoardSprite::create("");
    sprite->showFirstFrame(kAtlas, "fx_");
    EXPECT_EQ(sprite->getPicture(), "fx_1.png");
    EXPECT_EQ(frameShown(sprite), 1);
}

TEST_F(BoardSpriteTest, ALoopShowsEachFrameInTurnThenPauses) {
    BoardSprite* sprite = BoardSprite::create("");
    scene()->addChild(sprite);
    // The arguments are 0.1 s a frame, a pause of 0.5 s between runs and the action tag 7, by
    // which the loop is found and stopped below.
    sprite->loopFrames(kAtlas, "fx_", 0.1f, 0.5f, 7);
    ASSERT_NE(sprite->getActionByTag(7), nullptr);
    std::vector<int> shown{frameShown(sprite)};
    for (int step = 0; step < 10; ++step) {
        // Six frames at 60 a second are one animation step, so each entry in the list stands for
        // 0.1 s. A round takes eight steps, and frame 2 shows at 0.1 s and again at 0.9 s.
        advanceFrames(6);  // 0.1 s
        shown.push_back(frameShown(sprite));
    }
    // Frames 2 and 3, back to 1 for 0.1 s and the 0.5 s pause, then the next run.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 1, 1, 1, 1, 1, 2, 3}));
    sprite->stopActionByTag(7);
    // Two more steps' time: a loop still running would have moved on from frame 3 to frame 1.
    advanceFrames(12);
    EXPECT_EQ(frameShown(sprite), 3) << "a stopped loop leaves the frame it was on";
}

TEST_F(BoardSpriteTest, AnAtlasDroppedFromTheCacheIsLoadedAgain) {
    BoardSprite::create("")->loopFrames(kAtlas, "fx_", 0.1f, 0.f, 1);
    // The first sprite caused the atlas to be loaded and this throws it away. The second sprite
    // can only succeed if the cache itself is asked, not a note that the file was loaded once.
    SpriteFrameCache::destroyInstance();
    BoardSprite* sprite = BoardSprite::create("");
    sprite->showFirstFrame(kAtlas, "fx_");
    EXPECT_EQ(frameShown(sprite), 1);
}

TEST_F(BoardSpriteTest, FramesPlayedOnceShowInTurnAndLeave) {
    BoardSprite* sprite = playFramesOnce(scene(), kAtlas, "fx_", 0.1f, Vec2(50.f, 60.f));
    ASSERT_NE(sprite, nullptr);
    // The sprite leaves its parent when done, which could destroy it. This reference keeps it
    // valid for the last check.
    const RefPtr<BoardSprite> keep(sprite);
    std::vector<int> shown{frameShown(sprite)};
    for (int step = 0; step < 2; ++step) {
        advanceFrames(6);
        shown.push_back(frameShown(sprite));
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sprite->getParent(), scene());
    // The last frame shows from 0.2 s to 0.3 s, which is frame 18. The loop above used 12, so
    // seven more reach 19, one past the end.
    advanceFrames(7);
    EXPECT_EQ(sprite->getParent(), nullptr) << "gone one frame's time after the last frame";
}

TEST_F(BoardSpriteTest, AMissingAtlasKeepsTheFirstFrameNameAndStillLoops) {
    testsupport::LogCapture logs;
    BoardSprite* sprite = BoardSprite::create("");
    scene()->addChild(sprite);
    sprite->loopFrames("res/none.plist", "none_", 0.1f, 0.f, 3);
    // The name is built from the prefix and 1 even though no atlas can supply the frame.
    EXPECT_EQ(sprite->getPicture(), "none_1.png");
    EXPECT_FALSE(sprite->showsImage());
    // Half a second covers five steps of the loop, none of which may change the name or end the
    // action.
    advanceFrames(30);
    EXPECT_EQ(sprite->getPicture(), "none_1.png");
    EXPECT_NE(sprite->getActionByTag(3), nullptr) << "so that it can be stopped";
}

// --- Layout animations ------------------------------------------------------------------------

TEST_F(BoardSpriteTest, ALayoutPlayedOnceRunsItsTimelineFiresItsEventAndLeavesAtItsLastFrame) {
    std::vector<std::pair<std::string, unsigned>> events;  // name, frame it fired in
    unsigned endedAt = 0;
    // The director's count does not start at zero for this test, so the checks below compare
    // differences from this value.
    const unsigned start = Director::getInstance()->getTotalFrames();
    Node* node = playLayoutOnce(
        scene(), kLayout, Vec2(50.f, 60.f), 3,
        [&endedAt]() { endedAt = Director::getInstance()->getTotalFrames(); },
        [&events](const EventFrame& event) {
            events.emplace_back(event.getEvent(), Director::getInstance()->getTotalFrames());
        });
    ASSERT_NE(node, nullptr);
    // Held because the node is removed at its last frame and is still asked for its parent
    // afterwards.
    const RefPtr<Node> keep(node);
    EXPECT_EQ(node->getName(), kLayout);
    EXPECT_EQ(node->getParent(), scene());
    EXPECT_EQ(node->getLocalZOrder(), 3);
    EXPECT_EQ(node->getPosition(), Vec2(50.f, 60.f));
    auto* sprite = dynamic_cast<Sprite*>(node->getChildByName("Sprite_1"));
    ASSERT_NE(sprite, nullptr) << "the layout's own tree";
    ActionTimeline* timeline = timelineOf(node);
    ASSERT_NE(timeline, nullptr);
    const RefPtr<ActionTimeline> keepTimeline(timeline);  // looked at after the node lets it go
    EXPECT_EQ(timeline->getDuration(), 20);
    // Eleven frames are past the event at 8 and well before the end at 20, so the fade is under
    // way and the event must have fired exactly once.
    advanceFrames(11);
    EXPECT_LT(sprite->getOpacity(), 255) << "the timeline's track runs";
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].first, "hit");
    EXPECT_EQ(events[0].second - start, 8u) << "frame 8 is reached when 8/60 s have passed";
    // Frame 19, the last one at which the node must still be there. The single frame after it
    // brings the end, so a call-back one frame early or late is caught.
    advanceFrames(8);
    EXPECT_EQ(endedAt, 0u);
    EXPECT_EQ(node->getParent(), scene());
    advanceFrames(1);
    EXPECT_EQ(endedAt - start, 20u) << "at frame 20";
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_EQ(node->getParent(), nullptr) << "removed at its last frame";
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(BoardSpriteTest, AClipPlaysOnlyItsFramesAndALoopGoesRoundUntilRemoved) {
    bool ended = false;
    Node* clip = playClipOnce(scene(), kLayout, "tail", Vec2(), 0, [&ended]() { ended = true; });
    const RefPtr<Node> keepClip(clip);
    EXPECT_EQ(timelineOf(clip)->getStartFrame(), 12);
    // The clip runs from 12 to 20, which takes eight frames. After seven it must still be playing,
    // and the next one ends it.
    advanceFrames(7);
    EXPECT_FALSE(ended);
    advanceFrames(1);
    EXPECT_TRUE(ended) << "frames 12..20 end when 8/60 s have passed";
    EXPECT_EQ(clip->getParent(), nullptr);

    // loopLayout takes no parent, so the caller adds the node to the scene. There is no end
    // call-back, as a loop has no end.
    Node* loop = loopLayout(kLayout, 12, 20);
    scene()->addChild(loop);
    ActionTimeline* timeline = timelineOf(loop);
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->isLoop());
    std::vector<int> frames;
    for (int k = 0; k < 12; ++k) {
        advanceFrames(1);
        // Frame 12 shows before the first step, so the list starts at 13. Eight steps reach 20 and
        // the ninth is back at 12.
        frames.push_back(timeline->getCurrentFrame());
    }
    // Nine frames a round: the last one shows for a frame too.
    EXPECT_EQ(frames, (std::vector<int>{13, 14, 15, 16, 17, 18, 19, 20, 12, 13, 14, 15}));
    EXPECT_EQ(loop->getParent(), scene()) << "a loop stays until it is removed";
}

TEST_F(BoardSpriteTest, AMissingLayoutPlaysAPlaceholderBoxAndSaysWhichFile) {
    testsupport::LogCapture logs;
    int events = 0;
    bool ended = false;
    Node* node = playLayoutOnce(
        scene(), "export/none.csb", Vec2(100.f, 200.f), 0, [&ended]() { ended = true; },
        [&events](const EventFrame&) { ++events; });
    ASSERT_NE(node, nullptr);
    const RefPtr<Node> keep(node);
    // One line for the missing file, and the same count is checked at the end, so the placeholder
    // may not log again while it plays.
    ASSERT_EQ(logs.lines().size(), 1u);
    EXPECT_NE(logs.lines()[0].find("export/none.csb"), std::string::npos) << logs.lines()[0];
    auto* box = dynamic_cast<DrawNode*>(node->getChildByName("placeholder"));
    ASSERT_NE(box, nullptr);
    // It draws: a cell-sized box round the node's position.
    struct ShapeBounds : Renderer {
        int shapes = 0;
        // The limits start the wrong way round, so the first point replaces all of them and no
        // separate first case is needed.
        float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
        void drawSolidPolygon(const AffineTransform& world, const Vec2* points, std::size_t count,
                              const Color4B&) override {
            ++shapes;
            for (std::size_t i = 0; i < count; ++i) {
                // The points are local to the node; they are moved into world space so that its
                // position counts in the bounds.
                const Vec2 p = world.apply(points[i]);
                left = std::min(left, p.x), right = std::max(right, p.x);
                bottom = std::min(bottom, p.y), top = std::max(top, p.y);
            }
        }
    } drawnBox;
    node->visit(drawnBox, AffineTransform::IDENTITY, 255, Color3B::WHITE);
    EXPECT_GT(drawnBox.shapes, 0);
    // The node stands at (100, 200) and the box is 72 on a side, so its edges are expected at 100
    // - 36 = 64 and 100 + 36 = 136 across, and at 164 and 236 upwards.
    EXPECT_NEAR(drawnBox.left, 64.f, 1.f);     // the edge line is a unit wide
    EXPECT_NEAR(drawnBox.right, 136.f, 1.f);   // the edge line is a unit wide
    EXPECT_NEAR(drawnBox.bottom, 164.f, 1.f);  // the edge line is a unit wide
    EXPECT_NEAR(drawnBox.top, 236.f, 1.f);     // the edge line is a unit wide
    // 16 frames are about 0.27 s, just past the middle of the half second. The 15 below make 31,
    // or about 0.52 s, just past its end.
    advanceFrames(16);
    EXPECT_EQ(events, 1) << "one event half-way, so that whatever waits on it goes on";
    EXPECT_FALSE(ended);
    advanceFrames(15);
    EXPECT_TRUE(ended) << "after half a second";
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(BoardSpriteTest, WithoutAParentNothingPlaysAndTheEndComesAtOnce) {
    bool ended = false;
    // The end call-back runs before the call returns, although the result is null. A caller that
    // goes on from the call-back is therefore not left waiting.
    EXPECT_EQ(playLayoutOnce(nullptr, kLayout, Vec2(), 0, [&ended]() { ended = true; }), nullptr);
    EXPECT_TRUE(ended);
}

TEST_F(BoardSpriteTest, ParticlesComeFromTheirFileAndLeaveWhenTheLastHasDied) {
    bool done = false;
    ParticleSystem* burst =
        playParticlesOnce(scene(), kParticles, Vec2(10.f, 20.f), 0.5f, [&done]() { done = true; });
    ASSERT_NE(burst, nullptr);
    const RefPtr<ParticleSystem> keep(burst);
    EXPECT_EQ(burst->getSourceFile(), kParticles);
    EXPECT_FLOAT_EQ(burst->getDuration(), 0.1f);
    EXPECT_FLOAT_EQ(burst->getScale(), 0.5f);
    // Three frames are 0.05 s, inside the 0.1 s of emission and shorter than a particle's life, so
    // some must be alive.
    advanceFrames(3);
    EXPECT_GT(burst->getParticleCount(), 0);
    EXPECT_FALSE(done);
    ASSERT_TRUE(testsupport::runUntil([&done]() { return done; }, 1.0));
    EXPECT_TRUE(burst->isFinished()) << "done comes with the last particle's death";
    // The emission and one lifespan add up to 0.3 s; the small margin allows for rounding in the
    // summed frame times.
    EXPECT_GE(burst->getElapsed(), 0.3f - 1e-4f);
    EXPECT_EQ(burst->getParent(), nullptr);

    ParticleSystem* quiet = playParticlesOnce(scene(), kParticles, Vec2(), 1.f);
    const RefPtr<ParticleSystem> keepQuiet(quiet);
    // 40 frames are about 0.67 s, more than twice the burst's 0.3 s.
    advanceFrames(40);
    EXPECT_EQ(quiet->getParent(), nullptr) << "removed when finished without a call-back too";
}

}  // namespace
