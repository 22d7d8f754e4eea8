/*
 * Checks how texture atlas plists become sprite frames, how the frame, texture and animation
 * caches hold on to what they load, and how atlas coordinates and animations are built. Atlas
 * texts are put together from small XML helpers, written into a temporary resource root and loaded
 * by relative name. Animations hold frames and frames hold textures, all by reference count, so
 * the singleton caches must be torn down between tests in that order. Bad atlases must add nothing
 * at all and leave one log line naming the file.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/file_utils.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

using namespace engine;
using testsupport::LogCapture;
using testsupport::TempDir;

namespace {

// Wraps entries in a root dictionary, so the body must consist of complete key and value pairs.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>";
}

// Builds one key and value pair for the root dictionary, to be placed beside "frames" and not
// inside it. The extra text goes into the XML as it is, so it must be well formed.
std::string metadata(int format, const std::string& extra) {
    return "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) + "</integer>" +
           extra + "</dict>";
}

// Format 2 as TexturePacker writes it: one upright and one rotated frame.
const std::string kFormat2 = plist(R"(
    <key>frames</key><dict>
        <key>hero_1.png</key><dict>
            <key>frame</key><string>{{2,4},{30,40}}</string>
            <key>offset</key><string>{-1.5,2}</string>
            <key>rotated</key><false/>
            <key>sourceColorRect</key><string>{{1,0},{30,40}}</string>
            <key>sourceSize</key><string>{34,44}</string>
        </dict>
        <key>hero_2.png</key><dict>
            <key>frame</key><string>{{40, 4}, {50, 20}}</string>
            <key>offset</key><string>{0,0}</string>
            <key>rotated</key><true/>
            <key>sourceSize</key><string>{50,20}</string>
        </dict>
    </dict>)" + metadata(2,
                         "<key>realTextureFileName</key><string>hero.png</string>"
                         "<key>textureFileName</key><string>hero_old.png</string>"));

// Format 3 with an alias and a rotated frame; the texture named by textureFileName only.
const std::string kFormat3 = plist(R"(
    <key>frames</key><dict>
        <key>coin.png</key><dict>
            <key>aliases</key><array><string>gold.png</string></array>
            <key>spriteOffset</key><string>{3,-4}</string>
            <key>spriteSize</key><string>{12,14}</string>
            <key>spriteSourceSize</key><string>{20,22}</string>
            <key>textureRect</key><string>{{100,200},{12,14}}</string>
            <key>textureRotated</key><true/>
        </dict>
        <key>gem.png</key><dict>
            <key>spriteOffset</key><string>{0,0}</string>
            <key>spriteSourceSize</key><string>{8,9}</string>
            <key>textureRect</key><string>{{0,0},{8,9}}</string>
            <key>textureRotated</key><false/>
        </dict>
    </dict>)" + metadata(3, "<key>textureFileName</key><string>items.png</string>"));

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The caches are emptied here as well as in TearDown, since another test in the same
        // process may have left something in them.
        resetCaches();
        FileUtils::getInstance().resetForTests();
        FileUtils::getInstance().setDefaultResourceRootPath(root.path());
        // With this search path "atlas/hero.plist" is found under "res", so tests load by the
        // short name but expect texture paths that contain "res".
        FileUtils::getInstance().setSearchPaths({"res"});
        root.write("res/atlas/hero.plist", kFormat2);
        root.write("res/atlas/items.plist", kFormat3);
    }
    // The body runs before the temporary directory is removed, because that is a member destroyed
    // later.
    void TearDown() override {
        resetCaches();
        FileUtils::getInstance().resetForTests();
    }
    // Holders go before what they hold: animations, then frames, then textures. The pool is
    // cleared last to let go of objects that were only waiting for the end of a frame.
    static void resetCaches() {
        AnimationCache::destroyInstance();
        SpriteFrameCache::destroyInstance();
        TextureCache::destroyInstance();
        AutoreleasePool::getInstance().clear();
    }
    // Fetched anew on each call, because resetCaches destroys the instance and a stored reference
    // would dangle.
    static SpriteFrameCache& frames() { return SpriteFrameCache::getInstance(); }

    TempDir root;
};

TEST_F(SpriteFrameCacheTest, Format2AtlasWithARotatedFrame) {
    // No picture exists beside the atlas in this test, so loading must work from the plist alone
    // and leave the texture for later.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/hero.plist"));
    EXPECT_TRUE(frames().isSpriteFramesWithFileLoaded("atlas/hero.plist"));
    EXPECT_EQ(frames().getSpriteFrameCount(), 2u);

    SpriteFrame* upright = frames().getSpriteFrameByName("hero_1.png");
    ASSERT_NE(upright, nullptr);
    EXPECT_EQ(upright->getRect(), Rect(2, 4, 30, 40));
    EXPECT_FALSE(upright->isRotated());
    // The offset is copied from the atlas as it stands, including the fraction and the sign.
    EXPECT_EQ(upright->getOffset(), Vec2(-1.5f, 2));
    EXPECT_EQ(upright->getOriginalSize(), Size(34, 44));
    // realTextureFileName wins, and it sits next to the atlas.
    EXPECT_EQ(upright->getTexturePath(), root.file("res/atlas/hero.png"));

    SpriteFrame* rotated = frames().getSpriteFrameByName("hero_2.png");
    ASSERT_NE(rotated, nullptr);
    EXPECT_TRUE(rotated->isRotated());
    // The rectangle keeps width 50 and height 20 although the frame is marked as rotated, so code
    // that reads the texture has to swap the two sides itself.
    EXPECT_EQ(rotated->getRect(), Rect(40, 4, 50, 20)) << "the upright size, as the atlas gives it";
    EXPECT_EQ(rotated->getOriginalSize(), Size(50, 20));
}

TEST_F(SpriteFrameCacheTest, Format3AtlasWithAliasesAndARotatedFrame) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/items.plist"));
    SpriteFrame* coin = frames().getSpriteFrameByName("coin.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->isRotated());
    EXPECT_EQ(coin->getRect(), Rect(100, 200, 12, 14));
    // Format 3 uses other key names, such as spriteOffset and textureRect, but must fill the same
    // fields as format 2.
    EXPECT_EQ(coin->getOffset(), Vec2(3, -4));
    EXPECT_EQ(coin->getOriginalSize(), Size(20, 22));
    EXPECT_EQ(coin->getTexturePath(), root.file("res/atlas/items.png"));
    // An alias is a second name for the same object, not a copy, so comparing pointers is right.
    EXPECT_EQ(frames().getSpriteFrameByName("gold.png"), coin);

    SpriteFrame* gem = frames().getSpriteFrameByName("gem.png");
    ASSERT_NE(gem, nullptr);
    EXPECT_FALSE(gem->isRotated());
    EXPECT_EQ(gem->getRect(), Rect(0, 0, 8, 9));
}

TEST_F(SpriteFrameCacheTest, Formats0And1AndAMissingTextureName) {
    // This atlas has no metadata, so it is read as format 0, where each number has a key of its
    // own instead of a "{{x,y},{w,h}}" string. The negative original width is deliberate.
    root.write("res/old0.plist", plist(R"(<key>frames</key><dict><key>a.png</key><dict>
        <key>x</key><integer>5</integer><key>y</key><integer>6</integer>
        <key>width</key><integer>7</integer><key>height</key><integer>8</integer>
        <key>offsetX</key><real>0.5</real><key>offsetY</key><real>-1</real>
        <key>originalWidth</key><integer>-9</integer><key>originalHeight</key><integer>10</integer>
        </dict></dict>)"));
    root.write("res/old1.plist", plist(R"(<key>frames</key><dict><key>b.png</key><dict>
        <key>frame</key><string>{{1,2},{3,4}}</string><key>offset</key><string>{0,1}</string>
        <key>sourceSize</key><string>{5,6}</string></dict></dict>)" +
                                       metadata(1, "<key>textureFileName</key><string>sheet.jpg</string>")));
    // Both atlases stay loaded together, which checks that neither format disturbs the frames of
    // the other.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("old0.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("old1.plist"));
    SpriteFrame* a = frames().getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getRect(), Rect(5, 6, 7, 8));
    EXPECT_EQ(a->getOffset(), Vec2(0.5f, -1));
    // The width was written as -9, so the reader takes the absolute value of original sizes.
    EXPECT_EQ(a->getOriginalSize(), Size(9, 10));
    EXPECT_EQ(a->getTexturePath(), root.file("res/old0.png")) << "no metadata: the atlas's own name";
    SpriteFrame* b = frames().getSpriteFrameByName("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getRect(), Rect(1, 2, 3, 4));
    EXPECT_EQ(b->getOriginalSize(), Size(5, 6));
    // The name in the metadata is taken relative to the atlas's own directory.
    EXPECT_EQ(b->getTexturePath(), root.file("res/sheet.jpg"));
}

// The label names the file and identifies the case when a check fails.
struct BadAtlas {
    const char* label;
    std::string contents;
};

TEST_F(SpriteFrameCacheTest, BadAtlasAddsNothingAndLogsOneLineNamingIt) {
    // A valid frame placed ahead of the faulty one in several cases. It must not end up in the
    // cache, which shows that an atlas is checked as a whole before any frame is added.
    const std::string goodFrame =
        "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>";
    // The cases go from unreadable text, through wrong container types, to single bad fields. A
    // missing rectangle, an offset without braces, a negative size and an unknown format number
    // each make the whole file fail.
    const std::vector<BadAtlas> cases = {
        {"empty", ""},
        {"not_xml", "frames = {ok.png}"},
        {"truncated", kFormat2.substr(0, kFormat2.size() / 2)},
        {"array_root", "<plist><array/></plist>"},
        {"empty_dict", plist("")},
        {"frames_not_dict", plist("<key>frames</key><string>x</string>")},
        {"frame_not_dict", plist("<key>frames</key><dict>" + goodFrame +
                                 "<key>x.png</key><integer>1</integer></dict>" + metadata(2, ""))},
        {"bad_rect",
         plist("<key>frames</key><dict>" + goodFrame +
               "<key>x.png</key><dict><key>frame</key><string>{{0,0},{1}}</string></dict></dict>" +
               metadata(2, ""))},
        {"no_rect", plist("<key>frames</key><dict>" + goodFrame +
                          "<key>x.png</key><dict><key>rotated</key><true/></dict></dict>" + metadata(2, ""))},
        {"bad_offset",
         plist("<key>frames</key><dict><key>x.png</key><dict><key>frame</key><string>{{0,0},{1,1}}"
               "</string><key>offset</key><string>0,0</string></dict></dict>" +
               metadata(2, ""))},
        {"negative_size", plist("<key>frames</key><dict><key>x.png</key><dict><key>frame</key>"
                                "<string>{{0,0},{-1,1}}</string></dict></dict>" +
                                metadata(2, ""))},
        {"unknown_format", plist("<key>frames</key><dict>" + goodFrame + "</dict>" + metadata(7, ""))},
    };
    for (const auto& c : cases) {
        const std::string name = std::string("bad/") + c.label + ".plist";
        root.write("res/" + name, c.contents);
        // Made anew for each case, so the line count belongs to that one load.
        LogCapture log;
        EXPECT_FALSE(frames().addSpriteFramesWithFile(name)) << c.label;
        // Zero holds through the whole loop because no earlier case may leave a frame behind
        // either.
        EXPECT_EQ(frames().getSpriteFrameCount(), 0u) << c.label;
        // A failed atlas must not be marked as loaded, or a later attempt to load it could be
        // skipped.
        EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded(name)) << c.label;
        EXPECT_EQ(log.lines().size(), 1u) << c.label;
        EXPECT_EQ(log.count(name), 1) << c.label;
    }
    // A file that does not exist follows the same contract as a broken one.
    LogCapture log;
    EXPECT_FALSE(frames().addSpriteFramesWithFile("bad/missing.plist"));
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("bad/missing.plist"), 1);
}

TEST_F(SpriteFrameCacheTest, MissingFrameIsNullAndLogged) {
    LogCapture log;
    EXPECT_EQ(frames().getSpriteFrameByName("nothing.png"), nullptr);
    // The count is taken before hasSpriteFrame is called, so it covers the failed lookup alone.
    EXPECT_EQ(log.count("nothing.png"), 1);
    EXPECT_FALSE(frames().hasSpriteFrame("nothing.png"));
}

TEST_F(SpriteFrameCacheTest, RemovingAnAtlasLeavesFramesOthersAdded) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/hero.plist"));
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/items.plist"));
    // Takes over a name that the hero atlas has already filled, as happens when two sources share
    // a frame name.
    SpriteFrame* replacement = SpriteFrame::create("other.png", Rect(0, 0, 1, 1));
    frames().addSpriteFrame(replacement, "hero_1.png");

    frames().removeSpriteFramesFromFile("atlas/hero.plist");
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("atlas/hero.plist"));
    // Removal drops only what the atlas itself still has in the cache. The name "hero_1.png" now
    // belongs to the replacement, so it stays, while "hero_2.png" goes.
    EXPECT_EQ(frames().getSpriteFrameByName("hero_1.png"), replacement);
    EXPECT_FALSE(frames().hasSpriteFrame("hero_2.png"));
    EXPECT_TRUE(frames().hasSpriteFrame("coin.png"));
    EXPECT_TRUE(frames().hasSpriteFrame("gold.png"));

    // Loading it again brings its frames back.
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/hero.plist"));
    // The frame can come back only if the removal also cleared the loaded mark; otherwise the
    // second load would have nothing to do.
    EXPECT_TRUE(frames().hasSpriteFrame("hero_2.png"));
    // Clears all frames, whatever their source, and the loaded marks with them, so the items atlas
    // counts as not loaded too.
    frames().removeSpriteFrames();
    EXPECT_EQ(frames().getSpriteFrameCount(), 0u);
    EXPECT_FALSE(frames().isSpriteFramesWithFileLoaded("atlas/items.plist"));
}

TEST_F(SpriteFrameCacheTest, FrameTextureComesFromTheCacheAndStaysWhileHeld) {
    // A minimal PNG signature and IHDR of 256 × 128.
    const std::string png =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x01\0\0\0\0\x80\x08\x06\0\0\0", 29) +
        std::string(4, '\0');
    // The first part of the data was built with an explicit length of 29 because it contains zero
    // bytes, at which a plain C string would end. There is no image data, as only the size is
    // needed.
    root.write("res/atlas/hero.png", png);
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/hero.plist"));
    SpriteFrame* frame = frames().getSpriteFrameByName("hero_1.png");
    // The first request loads the picture, which is why it has to be on disk before this line but
    // not for the atlas tests above.
    Texture2D* texture = frame->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 256);
    EXPECT_EQ(texture->getPixelsHigh(), 128);
    // The texture cache is keyed by the full resolved path, not by the short name in the atlas.
    EXPECT_EQ(TextureCache::getInstance().getTextureForKey(root.file("res/atlas/hero.png")), texture);
    // Frames of one atlas share a single texture, so the picture is loaded once.
    EXPECT_EQ(frames().getSpriteFrameByName("hero_2.png")->getTexture(), texture);
    // Unused means held by the cache alone. Both frames keep a reference, so the texture must
    // survive.
    TextureCache::getInstance().removeUnusedTextures();
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 1u) << "the frames hold it";
}

// The rectangle is compared only when ok is true, so the failing cases leave it empty.
struct TextCase {
    const char* text;
    bool ok;
    Rect rect;
};

// The text parsers are plain functions and need no caches or files, hence no fixture.
TEST(AtlasText, RectStrings) {
    // Blanks between the parts, signs and exponents are allowed, so "4e1" reads as 40. Missing
    // braces, trailing text, a flat list of four numbers, words and "nan" are refused, since a
    // number that is not finite would spoil later sums.
    const std::vector<TextCase> cases = {
        {"{{1,2},{3,4}}", true, Rect(1, 2, 3, 4)},
        {" { {1.5, -2} , {3,4} } ", true, Rect(1.5f, -2, 3, 4)},
        {"{{+1,2},{3,4e1}}", true, Rect(1, 2, 3, 40)},
        {"{{1,2},{3,4}", false, {}},
        {"{{1,2},{3,4}}x", false, {}},
        {"{{1,2,3,4}}", false, {}},
        {"{{a,2},{3,4}}", false, {}},
        {"{{nan,2},{3,4}}", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        Rect r;
        // Checks the return value first, as the output is only meaningful after a success.
        EXPECT_EQ(parseAtlasRect(c.text, r), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(r, c.rect) << c.text;
        }
    }
    Vec2 p;
    EXPECT_TRUE(parseAtlasPoint("{-3,4.25}", p));
    EXPECT_EQ(p, Vec2(-3, 4.25f));
    // A point needs exactly its two numbers; a missing one is not filled in with zero.
    EXPECT_FALSE(parseAtlasPoint("{1}", p));
    Size s;
    EXPECT_TRUE(parseAtlasSize("{30,40}", s));
    EXPECT_EQ(s, Size(30, 40));
}

// ---- Animations -----------------------------------------------------------------------------

class AnimationTest : public SpriteFrameCacheTest {};

// Frame delays are counted in units: 1 + 3 = 4 units of 0.1 seconds give 0.4. The 2 loops do not
// enter into the duration, which covers a single pass.
TEST_F(AnimationTest, DurationIsTheDelayUnitsTimesTheDelay) {
    ASSERT_TRUE(frames().addSpriteFramesWithFile("atlas/hero.plist"));
    SpriteFrame* f1 = frames().getSpriteFrameByName("hero_1.png");
    SpriteFrame* f2 = frames().getSpriteFrameByName("hero_2.png");
    ValueMap info;
    // The user data travels with one frame, not with the animation, and is read back from the
    // second frame below.
    info["event"] = "hit";
    Animation* animation =
        Animation::create({AnimationFrame::create(f1, 1.f), AnimationFrame::create(f2, 3.f, info)}, 0.1f, 2);
    ASSERT_NE(animation, nullptr);
    EXPECT_FLOAT_EQ(animation->getTotalDelayUnits(), 4.f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.4f);
    EXPECT_EQ(animation->getLoops(), 2u);
    ASSERT_EQ(animation->getFrames().size(), 2u);
    EXPECT_EQ(animation->getFrames()[1]->getSpriteFrame(), f2);
    EXPECT_EQ(animation->getFrames()[1]->getUserInfo().at("event").asString(), "hit");
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    animation->setRestoreOriginalFrame(true);
    EXPECT_TRUE(animation->getRestoreOriginalFrame());

    // Each plain sprite frame counts as one unit, so 3 * 0.05 = 0.15. The same frame may appear
    // more than once.
    Animation* simple = Animation::createWithSpriteFrames({f1, f2, f1}, 0.05f);
    ASSERT_NE(simple, nullptr);
    EXPECT_FLOAT_EQ(simple->getDuration(), 0.15f);
    EXPECT_EQ(simple->getLoops(), 1u);
    simple->addSpriteFrame(f2);
    // Adding a frame after creation raises the total to 4 units, so the duration follows later
    // changes.
    EXPECT_FLOAT_EQ(simple->getDuration(), 0.2f);
}

TEST_F(AnimationTest, BadInputGivesNull) {
    // Created before the capture starts, so the frame used in the checks cannot add to the log
    // count.
    SpriteFrame* frame = SpriteFrame::create("a.png", Rect(0, 0, 1, 1));
    LogCapture log;
    EXPECT_EQ(Animation::createWithSpriteFrames({frame}, -0.1f), nullptr);
    // One null frame spoils the whole animation; it is not skipped.
    EXPECT_EQ(Animation::createWithSpriteFrames({frame, nullptr}, 0.1f), nullptr);
    EXPECT_EQ(AnimationFrame::create(nullptr, 1.f), nullptr);
    EXPECT_EQ(AnimationFrame::create(frame, -1.f), nullptr);
    EXPECT_EQ(SpriteFrame::create("", Rect(0, 0, 1, 1)), nullptr);
    // Five refused requests, five lines: each failure is reported once, with no second line from a
    // caller further up.
    EXPECT_EQ(log.lines().size(), 5u);
}

TEST_F(AnimationTest, CacheKeepsAnimationsByNameBeyondTheFrame) {
    SpriteFrame* frame = SpriteFrame::create("a.png", Rect(0, 0, 1, 1));
    Animation* walk = Animation::createWithSpriteFrames({frame, frame}, 0.1f);
    AnimationCache& cache = AnimationCache::getInstance();
    // The cache takes its own reference here; without it the next line would destroy the
    // animation.
    cache.addAnimation(walk, "walk");
    // Clearing the pool stands for the end of a frame and drops the references the create
    // functions left there. The cache then holds the animation, and the animation holds its
    // frames.
    AutoreleasePool::getInstance().clear();  // the frame ends; the cache still holds it
    ASSERT_EQ(cache.getAnimation("walk"), walk);
    EXPECT_EQ(walk->getFrames().size(), 2u);

    // The frame pointer is still usable only because the cached animation keeps the frame alive.
    Animation* run = Animation::createWithSpriteFrames({frame}, 0.05f);
    // Adding under a used name replaces the entry instead of failing. The cache lets go of the old
    // animation here, so walk must not be used after this line.
    cache.addAnimation(run, "walk");
    EXPECT_EQ(cache.getAnimation("walk"), run);
    EXPECT_EQ(cache.getAnimationCount(), 1u);

    cache.removeAnimation("walk");
    LogCapture log;
    // A failed lookup gives null and one log line. The capture begins after the removal, so it
    // counts the lookup alone.
    EXPECT_EQ(cache.getAnimation("walk"), nullptr);
    EXPECT_EQ(log.count("walk"), 1);
    cache.removeAnimation("never");  // harmless
}

}  // namespace
