// The board's pictures: which names show a file or an atlas frame, what a renderer is handed for
// them (size and place, placeholders for missing art), and the frame animations that change the
// frame shown. The art is a small fixture: one picture, one atlas of three frames.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/board_sprite.h"
#include "engine/animation.h"
#include "engine/file_utils.h"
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
    std::string bytes("\x89PNG\r\n\x1a\n", 8);
    // The length is given because the text starts with zero bytes; read as a plain C string it
    // would end at once and add nothing.
    bytes += std::string("\0\0\0\x0dIHDR", 8);
    // PNG stores numbers with the high byte first, so a width of 40 becomes 00 00 00 28 in hex.
    for (const uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
    // The rest of the IHDR fields, then four zeros where the checksum goes: enough for reading a
    // size, not for decoding a picture.
    bytes += std::string("\x08\x06\0\0\0\0\0\0\0", 9);
    return bytes;
}

// One atlas entry, untrimmed and unrotated, so the frame and its source have the same size. An x
// of 20 gives the rectangle {{20,0},{20,20}}.
std::string frameEntry(const std::string& name, int x) {
    return "<key>" + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
           ",0},{20,20}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
           "<key>sourceSize</key><string>{20,20}</string></dict>";
}

// Three 20 x 20 frames side by side in fx_anim.png.
std::string atlas() {
    // The texture name is relative to the plist, so it resolves to res/fx_anim.png. The last frame
    // ends at 40 + 20 = 60, the width written for that picture.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\"><dict><key>frames</key><dict>" +
           frameEntry("fx_1.png", 0) + frameEntry("fx_2.png", 20) + frameEntry("fx_3.png", 40) +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>fx_anim.png</string></dict></dict></plist>";
}

constexpr const char* kAtlas = "res/fx.plist";

// Writes down the pictures a node hands over: path, size, and where its (0,0) lands.
class QuadRecorder : public Renderer {
public:
    // What one draw call handed over, kept by value so that it can be checked after the visit has
    // ended.
    struct Quad {
        std::string path;
        Rect rect;
        Size size;
        Vec2 origin;
    };
    std::vector<Quad> quads;

    void drawTexture(const AffineTransform& world, const TextureQuad& quad) override {
        // Applying the world transform to the zero point gives the place of the quad's own corner,
        // which shows anchor and position together in one value.
        quads.push_back(
            {std::string(quad.texturePath), quad.textureRect, quad.size, world.apply(Vec2::ZERO)});
    }
};

class BoardSpriteTest : public testsupport::EngineTest {
protected:
    // Caches and file lookup are cleared before the new root is set, so no path or texture from an
    // earlier test answers for this one. The art is on disk before the base set-up runs.
    void SetUp() override {
        resetCaches();
        FileUtils& files = FileUtils::getInstance();
        files.resetForTests();
        files.setDefaultResourceRootPath(root.path());
        root.write("res/tile.png", pngHeader(40, 30));
        root.write("res/fx_anim.png", pngHeader(60, 20));
        root.write(kAtlas, atlas());
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        resetCaches();
        FileUtils::getInstance().resetForTests();
    }
    // Goes from animations to frames to textures, users before what they use, and empties the pool
    // last so that objects waiting there are released too.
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
        // Turns the place in the atlas back into the number in the frame's name: x = 40 gives 40 /
        // 20 + 1 = 3, for fx_3.png.
        return static_cast<int>(sprite->getTextureRect().origin.x) / 20 + 1;
    }
    // Visits the sprite alone under an identity transform, so the recorded origins come from its
    // own position and anchor and it needs no scene.
    static std::vector<QuadRecorder::Quad> drawn(BoardSprite* sprite) {
        QuadRecorder recorder;
        sprite->visit(recorder, AffineTransform::IDENTITY, 255, Color3B::WHITE);
        return recorder.quads;
    }

    // The resource root of the test; relative names such as res/tile.png are looked up below it.
    testsupport::TempDir root;
};

// --- Names ------------------------------------------------------------------------------------

struct NameCase {
    const char* name;
    bool loadAtlas;
    bool image;           // a file or frame was found
    const char* texture;  // the end of the texture path; "" for none
    Rect rect;
};

// GoogleTest finds this overload by the argument's type and prints the picture name in its
// messages instead of raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
    *os << '"' << c.name << '"';
}

class BoardSpriteNameTest : public BoardSpriteTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(BoardSpriteNameTest, ShowsTheFileOrFrameItNames) {
    const NameCase& c = GetParam();
    // The atlas has to be in the cache before the sprite is made, because the checks look at what
    // creation alone found.
    if (c.loadAtlas) {
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(kAtlas));
    }
    BoardSprite* sprite = BoardSprite::create(c.name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPicture(), c.name);
    EXPECT_EQ(sprite->showsImage(), c.image);
    const std::string& path = sprite->getTexturePath();
    const std::string texture = c.texture;
    // Compares the end only, as a found file's path starts with the temporary root. The size test
    // comes first: without it a shorter path would make the subtraction wrap round.
    EXPECT_TRUE(path.size() >= texture.size() &&
                path.compare(path.size() - texture.size(), texture.size(), texture) == 0)
        << path;
    // An empty ending matches any path, so the cases that expect no texture need this exact check.
    if (texture.empty()) {
        EXPECT_EQ(path, "");
    }
    EXPECT_EQ(sprite->getTextureRect(), c.rect);
    // The board lays children out around the node's own position: the picture gives it no size.
    EXPECT_EQ(sprite->getContentSize(), Size());
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

// A missing .png still keeps its name as the texture path, while layouts, particle files, labels
// and the empty name leave the path empty. fx_2.png appears twice to show that the loaded atlas
// makes the difference.
INSTANTIATE_TEST_SUITE_P(
    Names, BoardSpriteNameTest,
    ::testing::Values(NameCase{"res/tile.png", false, true, "res/tile.png", Rect(0, 0, 40, 30)},
                      NameCase{"fx_2.png", true, true, "res/fx_anim.png", Rect(20, 0, 20, 20)},
                      NameCase{"fx_2.png", false, false, "fx_2.png", Rect()},  // atlas not loaded
                      NameCase{"res/missing.png", false, false, "res/missing.png", Rect()},
                      NameCase{"export/item/item_0_13.csb", false, false, "", Rect()},
                      NameCase{"res/clear.plist", false, false, "", Rect()},
                      NameCase{"+500", false, false, "", Rect()}, NameCase{"", false, false, "", Rect()}));

TEST_F(BoardSpriteTest, LayoutsParticlesAndLabelsAreNotLookedUpAsImages) {
    testsupport::LogCapture logs;
    for (const char* name :
         {"export/item/item_0_13.csb", "export/item/LiangCangFire.csb#33-64", "res/clear.plist", "+500"})
        BoardSprite::create(name);
    // The caches were emptied in the set-up, so a single texture here would come from one of these
    // names.
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
    // The message is built only when the check fails, and then there is at least one line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(logs.lines().empty()) << logs.lines().front();
}

TEST_F(BoardSpriteTest, ANewPictureOrTextureRectKeepsTheSizeTheBoardGave) {
    // Starts from missing art, then goes to a real file, a part of it and no picture. The 40 x 30
    // file and the 12 x 15 part both differ from 72 x 72, so a size taken from the picture would
    // show.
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
    // One drawing case; its text is what the failure message prints, while the listed test name is
    // just a number.
    const char* what;
    const char* name;
    Size size;     // given by the board; 0 for none
    Vec2 anchor;   // of the node
    Size drawnAs;  // 0: nothing drawn
    Vec2 origin;   // where the picture's corner lands, the node standing at (100, 200)
};

void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.what;
}

class BoardSpriteDrawTest : public BoardSpriteTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(BoardSpriteDrawTest, HandsTheRendererItsPicture) {
    const DrawCase& c = GetParam();
    BoardSprite* sprite = BoardSprite::create(c.name);
    // With no size given the node keeps the zero size it was created with, and the picture or
    // placeholder decides how large it is drawn.
    if (c.size.width > 0.f) sprite->setContentSize(c.size);
    sprite->setAnchorPoint(c.anchor);
    sprite->setPosition(100.f, 200.f);
    const std::vector<QuadRecorder::Quad> quads = drawn(sprite);
    // A zero width in the case means that no quad may reach the renderer at all, not a quad of
    // size zero.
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

// Each origin is the position less the anchor times the drawn size: for 40 x 30, 100 - 20 = 80 and
// 200 - 15 = 185; for 600 x 600, 100 - 300 = -200 and 200 - 300 = -100. The name function is
// needed because test names may not hold spaces or commas.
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
                      DrawCase{"a layout draws nothing", "export/item/grid_border.csb", Size(),
                               Vec2(0.5f, 0.5f), Size(), Vec2()},
                      DrawCase{"no picture draws nothing", "", Size(), Vec2(0.5f, 0.5f), Size(), Vec2()}),
    [](const ::testing::TestParamInfo<DrawCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(BoardSpriteTest, AFrameDrawsItsRectangleOfTheAtlasTexture) {
    BoardSprite* sprite = BoardSprite::create("");
    sprite->showFirstFrame(kAtlas, "fx_");
    sprite->setPosition(100.f, 200.f);
    const std::vector<QuadRecorder::Quad> quads = drawn(sprite);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NE(quads[0].path.find("res/fx_anim.png"), std::string::npos) << quads[0].path;
    // The rectangle is one frame, not the 60 x 20 texture it is cut from; centred on x = 100, its
    // corner lands at 90.
    EXPECT_EQ(quads[0].rect, Rect(0, 0, 20, 20));
    EXPECT_EQ(quads[0].size, Size(20, 20));
    EXPECT_FLOAT_EQ(quads[0].origin.x, 90.f);
}

// --- Frame animations -------------------------------------------------------------------------

TEST_F(BoardSpriteTest, TheFirstFrameLoadsItsAtlas) {
    BoardSprite* sprite = BoardSprite::create("");
    // Nothing has loaded the atlas before this call, so a frame can be shown only if the call
    // loads it.
    sprite->showFirstFrame(kAtlas, "fx_");
    EXPECT_EQ(sprite->getPicture(), "fx_1.png");
    EXPECT_EQ(frameShown(sprite), 1);
}

TEST_F(BoardSpriteTest, ALoopShowsEachFrameInTurnThenPauses) {
    BoardSprite* sprite = BoardSprite::create("");
    // The sprite joins the scene so that its actions run as frames advance.
    scene()->addChild(sprite);
    sprite->loopFrames(kAtlas, "fx_", 0.1f, 0.5f, 7);
    ASSERT_NE(sprite->getActionByTag(7), nullptr);
    // The first sample is taken before any time passes: frame 1 must show at once, not after the
    // first delay.
    std::vector<int> shown{frameShown(sprite)};
    for (int step = 0; step < 10; ++step) {
        // Six frames make 0.1 s, so each sample falls one animation step after the last. A run
        // takes 3 x 0.1 + 0.5 = 0.8 s, which puts frame 2 of the next run at 0.9 s, the tenth
        // sample.
        advanceFrames(6);  // 0.1 s
        shown.push_back(frameShown(sprite));
    }
    // Frames 2 and 3, back to 1 for 0.1 s and the 0.5 s pause, then the next run.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 1, 1, 1, 1, 1, 2, 3}));
    sprite->stopActionByTag(7);
    // Another 0.2 s, in which a loop still running would have gone back to frame 1.
    advanceFrames(12);
    EXPECT_EQ(frameShown(sprite), 3) << "a stopped loop leaves the frame it was on";
}

TEST_F(BoardSpriteTest, AnAtlasDroppedFromTheCacheIsLoadedAgain) {
    BoardSprite::create("")->loopFrames(kAtlas, "fx_", 0.1f, 0.f, 1);
    // Drops the frames but not the animation cache, so an earlier use of the atlas must not be
    // taken as proof that its frames are still there.
    SpriteFrameCache::destroyInstance();
    BoardSprite* sprite = BoardSprite::create("");
    sprite->showFirstFrame(kAtlas, "fx_");
    EXPECT_EQ(frameShown(sprite), 1);
}

TEST_F(BoardSpriteTest, FramesPlayedOnceShowInTurnAndLeave) {
    BoardSprite* sprite = playFramesOnce(scene(), kAtlas, "fx_", 0.1f, Vec2(50.f, 60.f));
    ASSERT_NE(sprite, nullptr);
    // Holds the sprite past its removal from the scene; without this reference, reading its parent
    // at the end could touch a freed object.
    const RefPtr<BoardSprite> keep(sprite);
    std::vector<int> shown{frameShown(sprite)};
    for (int step = 0; step < 2; ++step) {
        advanceFrames(6);
        shown.push_back(frameShown(sprite));
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(sprite->getParent(), scene());
    // The last frame's 0.1 s is six frames; the seventh leaves room for the removal itself.
    advanceFrames(7);
    EXPECT_EQ(sprite->getParent(), nullptr) << "gone one frame's time after the last frame";
}

TEST_F(BoardSpriteTest, AMissingAtlasKeepsTheFirstFrameNameAndStillLoops) {
    testsupport::LogCapture logs;
    BoardSprite* sprite = BoardSprite::create("");
    scene()->addChild(sprite);
    // The set-up writes no such atlas, so there are no frames to step through. The name is still
    // built from the prefix and 1.
    sprite->loopFrames("res/none.plist", "none_", 0.1f, 0.f, 3);
    EXPECT_EQ(sprite->getPicture(), "none_1.png");
    EXPECT_FALSE(sprite->showsImage());
    // Half a second is five steps of this loop, time enough for a changed name or an action that
    // ended early to show.
    advanceFrames(30);
    EXPECT_EQ(sprite->getPicture(), "none_1.png");
    EXPECT_NE(sprite->getActionByTag(3), nullptr) << "so that it can be stopped";
}

}  // namespace
