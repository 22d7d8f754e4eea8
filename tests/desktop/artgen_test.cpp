// The placeholder art: the five pieces can be told apart by shape as well as by colour, the
// files kept under Resources/ are the ones the generator makes, every sound the game plays has a
// file, and the atlases and bitmap fonts load. Needs no display.

#include <gtest/gtest.h>

#ifdef PELLMOOR_HAVE_ARTGEN

#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/sdl_audio.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "output.h"
#include "support/engine_test.h"

namespace desktoptest {
namespace {

std::vector<bool> silhouette(const artgen::Canvas& c) {
    std::vector<bool> mask(static_cast<std::size_t>(c.width() * c.height()));
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            mask[static_cast<std::size_t>(y * c.width() + x)] = c.at(x, y).a > 0.5f;
    return mask;
}

double overlapRatio(const std::vector<bool>& a, const std::vector<bool>& b) {
    double both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    return either > 0 ? both / either : 1.0;
}

// The colour a red-green colour-blind viewer (deuteranope) roughly sees.
artgen::Colour deuteranope(const artgen::Colour& c) {
    return {0.625f * c.r + 0.375f * c.g, 0.7f * c.r + 0.3f * c.g, 0.3f * c.g + 0.7f * c.b, c.a};
}

double distance(const artgen::Colour& a, const artgen::Colour& b) {
    return 255.0 *
           std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

TEST(PlaceholderArt, PiecesDifferPairwiseInShapeAndInColour) {
    std::vector<std::vector<bool>> shapes;
    for (int piece = 1; piece <= 5; ++piece) shapes.push_back(silhouette(artgen::paintPiece(piece)));
    for (int i = 1; i <= 5; ++i)
        for (int j = i + 1; j <= 5; ++j) {
            SCOPED_TRACE("pieces " + std::to_string(i) + " and " + std::to_string(j));
            EXPECT_LT(overlapRatio(shapes[static_cast<std::size_t>(i - 1)],
                                   shapes[static_cast<std::size_t>(j - 1)]),
                      0.8)
                << "their outlines are too alike";
            const artgen::Colour a = artgen::pieceColour(i), b = artgen::pieceColour(j);
            EXPECT_GT(distance(a, b), 80.0);
            EXPECT_GT(distance(deuteranope(a), deuteranope(b)), 30.0)
                << "alike to a red-green colour-blind eye";
        }
}

TEST(PlaceholderArt, FilesUnderResourcesAreWhatTheGeneratorMakes) {
    IMG_Init(IMG_INIT_PNG);
    std::vector<std::string> stale;
    std::size_t checked = 0;
    for (const artgen::Asset& asset : artgen::allAssets()) {
        std::string why;
        ++checked;
        if (!artgen::matchesAsset(asset, PELLMOOR_RESOURCES_DIR, why))
            stale.push_back(asset.path + ": " + why);
    }
    EXPECT_GT(checked, 400u);
    std::string list;
    for (std::size_t i = 0; i < stale.size() && i < 10; ++i) list += "\n  " + stale[i];
    EXPECT_TRUE(stale.empty()) << stale.size() << " files differ (write them again with "
                               << "`cmake --build build --target regenerate-art`):" << list;
}

class PlaceholderArtInGame : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        _searchPaths = files.getSearchPaths();
        files.setSearchPaths({std::string(PELLMOOR_RESOURCES_DIR) + "/"});
    }
    void TearDown() override {
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setSearchPaths(_searchPaths);
        EngineTest::TearDown();
    }

private:
    std::vector<std::string> _searchPaths;
};

TEST_F(PlaceholderArtInGame, EverySoundOfTheSoundTableAndEveryTrackHasAFile) {
    const char* const played[] = {"sound/clickbtn.mp3",
                                  "sound/openwin.mp3",
                                  "sound/getgoods.mp3",
                                  "sound/lightstar.mp3",
                                  "sound/lightstar1.mp3",
                                  "sound/countdown.mp3",
                                  "sound/selectitem.mp3",
                                  "sound/exchangeitem.mp3",
                                  "sound/clearitem.mp3",
                                  "sound/dropitem.mp3",
                                  "sound/createbomb.mp3",
                                  "sound/lineorvertical.mp3",
                                  "sound/rangebomb.mp3",
                                  "sound/launchbomb.mp3",
                                  "sound/colorbomb.ogg",
                                  "sound/launchprop.ogg",
                                  "sound/addtime.ogg",
                                  "sound/item_ptfx.mp3",
                                  "sound/item_ptmz.mp3",
                                  "sound/item_hxmz.mp3",
                                  "sound/item_xzfx.mp3",
                                  "sound/item_zdmz.mp3",
                                  "sound/item_zdfx.mp3",
                                  "sound/item_lineclear.mp3",
                                  "sound/item_rangeclear.mp3",
                                  "sound/item_1_range.mp3",
                                  "sound/item_2_range.mp3",
                                  "sound/item_3_range.mp3",
                                  "sound/item_4_range.mp3",
                                  "sound/item_5_range.mp3",
                                  "sound/item_line..mp3",
                                  "sound/useShield.mp3",
                                  "sound/useEncourage.mp3",
                                  "sound/useOtherProps.mp3",
                                  "sound/colorSwapColor.mp3",
                                  "sound/skill_1.mp3",
                                  "sound/skill_3.mp3",
                                  "sound/skill_4.mp3",
                                  "sound/skill_5.mp3",
                                  "sound/skill_6.mp3",
                                  "sound/skill_7.mp3",
                                  "sound/skill_8.mp3",
                                  "sound/checkpoint_gq.ogg",
                                  "sound/checkpoint_gz.ogg",
                                  "sound/fail_1.mp3",
                                  "sound/fail_2.mp3",
                                  "sound/victory.mp3",
                                  "sound/begin_skill.mp3",
                                  "sound/boss_fall.mp3",
                                  "sound/enemy_fall.mp3",
                                  "sound/forward.mp3",
                                  "sound/special_fall.mp3",
                                  "sound/quanjuntuji.mp3",
                                  "sound/openbox.mp3",
                                  "sound/strengthen.mp3",
                                  "sound/strengthen_1.mp3",
                                  "sound/skill_zg.mp3",
                                  "sound/skill_other.mp3",
                                  "sound/changepage.mp3",
                                  "sound/addgold.mp3",
                                  "sound/pmdead.mp3",
                                  "sound/appearorlavin.mp3",
                                  "sound/getgoldandexp.mp3",
                                  "sound/boxappeargold.mp3",
                                  "music/bg.mp3",
                                  "music/war.mp3",
                                  "music/talk.mp3"};
    for (const char* file : played) EXPECT_NE(engine::sdl::SdlAudio::resolveSoundFile(file), "") << file;
}

TEST_F(PlaceholderArtInGame, PieceAtlasesNameTheirFramesAndTheBitmapFontsMeasureFromTheirFiles) {
    for (int piece = 1; piece <= 5; ++piece) {
        const std::string id = std::to_string(piece);
        ASSERT_TRUE(
            engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/item_" + id + ".plist"));
        for (int frame = 1; frame <= 4; ++frame) {
            engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                "item_" + id + "_" + std::to_string(frame) + ".png");
            ASSERT_NE(f, nullptr) << "piece " << piece << " frame " << frame;
            EXPECT_EQ(f->getRect().size, engine::Size(72.f, 72.f));
            EXPECT_TRUE(f->getTexture()->hasImage());
        }
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance().hasSpriteFrame("item_" + id + "_5.png"))
            << "the frame list ends after the fourth";
    }
    for (const std::string font : {"num7", "num10"}) {
        const std::string fnt = "pellmoorUI/images/fnt/" + font + ".fnt";
        const std::string text = engine::FileUtils::getInstance().getStringFromFile(
            engine::FileUtils::getInstance().fullPathForFilename(fnt));
        int lineHeight = 0;
        ASSERT_EQ(std::sscanf(text.c_str() + text.find("lineHeight="), "lineHeight=%d", &lineHeight), 1);
        engine::Label* label = engine::Label::createWithBMFont(fnt, "-120");
        EXPECT_EQ(label->getContentSize().height, static_cast<float>(lineHeight)) << font;
        EXPECT_TRUE(engine::TextureCache::getInstance()
                        .addImage("pellmoorUI/images/fnt/" + font + ".png")
                        ->hasImage());
    }
}

}  // namespace
}  // namespace desktoptest

#endif  // PELLMOOR_HAVE_ARTGEN
