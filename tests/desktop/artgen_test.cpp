// The placeholder art: the five pieces can be told apart by shape as well as by colour, the
// files kept under Resources/ are the ones the generator makes, pictures have the shape the
// layouts show them at, every sound the game plays has a file, the atlases, bitmap fonts,
// particle files and chapter backgrounds load, the bar masks let the bars show, and no two
// dialogue portraits are the same picture. Needs no display.

#include <gtest/gtest.h>

#ifdef PELLMOOR_HAVE_ARTGEN

#include <SDL_image.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/res.h"
#include "assets.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/particle_system.h"
#include "engine/sdl_audio.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "output.h"
#include "support/engine_test.h"
#include "ui/goods_effect.h"

namespace desktoptest {
namespace {

// Reduces a picture to its outline: one flag a pixel, row by row, set where alpha is above one
// half. Colour plays no part, so two pieces painted differently but cut alike give the same mask.
std::vector<bool> silhouette(const artgen::Canvas& c) {
    std::vector<bool> mask(static_cast<std::size_t>(c.width() * c.height()));
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            mask[static_cast<std::size_t>(y * c.width() + x)] = c.at(x, y).a > 0.5f;
    return mask;
}

// Shared pixels divided by pixels covered by either mask, so 1 means the same outline and 0 no
// common pixel. With 60 shared and 100 covered in all the result is 0.6. Both masks must come from
// pictures of the same size, since they are compared index by index.
double overlapRatio(const std::vector<bool>& a, const std::vector<bool>& b) {
    double both = 0, either = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        both += a[i] && b[i];
        either += a[i] || b[i];
    }
    // Two blank masks count as identical, so blank pieces fail the shape test instead of dividing
    // by zero.
    return either > 0 ? both / either : 1.0;
}

// The colour a red-green colour-blind viewer (deuteranope) roughly sees.
artgen::Colour deuteranope(const artgen::Colour& c) {
    // The weights for each channel add up to 1, so greys stay as they are. Pure red becomes
    // (0.625, 0.7, 0) and pure green (0.375, 0.3, 0.3), much closer together than before.
    return {0.625f * c.r + 0.375f * c.g, 0.7f * c.r + 0.3f * c.g, 0.3f * c.g + 0.7f * c.b, c.a};
}

// Straight-line distance between two colours, scaled from channels of 0 to 1 up to 0 to 255. Black
// to white is about 442, the largest value for such channels. Alpha is left out, so a clear and an
// opaque pixel of one colour are at distance 0.
double distance(const artgen::Colour& a, const artgen::Colour& b) {
    return 255.0 *
           std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

TEST(PlaceholderArt, PiecesDifferPairwiseInShapeAndInColour) {
    std::vector<std::vector<bool>> shapes;
    // Pieces are numbered from 1 but stored from 0, hence the i - 1 and j - 1 below.
    for (int piece = 1; piece <= 5; ++piece) shapes.push_back(silhouette(artgen::paintPiece(piece)));
    for (int i = 1; i <= 5; ++i)
        for (int j = i + 1; j <= 5; ++j) {
            SCOPED_TRACE("pieces " + std::to_string(i) + " and " + std::to_string(j));
            EXPECT_LT(overlapRatio(shapes[static_cast<std::size_t>(i - 1)],
                                   shapes[static_cast<std::size_t>(j - 1)]),
                      0.8)
                << "their outlines are too alike";
            // The second limit is lower because the conversion pulls colours together: pure red
            // and pure green are about 361 apart before it and about 143 after.
            const artgen::Colour a = artgen::pieceColour(i), b = artgen::pieceColour(j);
            EXPECT_GT(distance(a, b), 80.0);
            EXPECT_GT(distance(deuteranope(a), deuteranope(b)), 30.0)
                << "alike to a red-green colour-blind eye";
        }
}

// Compares each generated asset with the file kept for it and gathers the mismatches, so that one
// run reports them together instead of stopping at the first.
TEST(PlaceholderArt, FilesUnderResourcesAreWhatTheGeneratorMakes) {
    IMG_Init(IMG_INIT_PNG);
    std::vector<std::string> stale;
    std::size_t checked = 0;
    for (const artgen::Asset& asset : artgen::allAssets()) {
        std::string why;
        ++checked;
        // On a mismatch, why carries the reason into the failure message.
        if (!artgen::matchesAsset(asset, PELLMOOR_RESOURCES_DIR, why))
            stale.push_back(asset.path + ": " + why);
    }
    // Without this floor, an empty or badly shortened asset list would pass, having nothing to
    // compare.
    EXPECT_GT(checked, 400u);
    std::string list;
    // Names at most ten files to keep the message readable; the full count is still printed in
    // front of them.
    for (std::size_t i = 0; i < stale.size() && i < 10; ++i) list += "\n  " + stale[i];
    EXPECT_TRUE(stale.empty()) << stale.size() << " files differ (write them again with "
                               << "`cmake --build build --target regenerate-art`):" << list;
}

// Runs the engine against the real resource folder, so the tests can use the same relative names
// as the game. File lookup and both caches are singletons shared with other tests, so what is
// changed here has to be undone afterwards.
class PlaceholderArtInGame : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileUtils& files = engine::FileUtils::getInstance();
        // Kept before the list is replaced, as TearDown needs the earlier paths to put back.
        _searchPaths = files.getSearchPaths();
        files.setSearchPaths({std::string(PELLMOOR_RESOURCES_DIR) + "/"});
    }
    void TearDown() override {
        // Emptying the caches keeps a later test from being served a frame or texture loaded here
        // instead of reading its own file.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::FileUtils::getInstance().setSearchPaths(_searchPaths);
        EngineTest::TearDown();
    }

private:
    std::vector<std::string> _searchPaths;
};

TEST_F(PlaceholderArtInGame, EverySoundOfTheSoundTableAndEveryTrackHasAFile) {
    // This list is written out by hand and not read from the game's table, so a sound added to the
    // game needs a line here too before the test covers it. The double dot in
    // "sound/item_line..mp3" is part of the name looked up.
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
    // An empty answer means that no file was found. The check does not stop the test, so the
    // missing sounds are listed in a single run.
    for (const char* file : played) EXPECT_NE(engine::sdl::SdlAudio::resolveSoundFile(file), "") << file;
}

TEST_F(PlaceholderArtInGame, PieceAtlasesNameTheirFramesAndTheBitmapFontsMeasureFromTheirFiles) {
    for (int piece = 1; piece <= 5; ++piece) {
        const std::string id = std::to_string(piece);
        // The piece's own animation and the glow of a special piece of its colour.
        for (const std::string atlas : {"item_", "itemEffect_"}) {
            // For piece 3 this gives "item_3_" and "itemEffect_3_", so the frames looked up are
            // "item_3_1.png" to "item_3_4.png" and likewise for the glow.
            const std::string prefix = atlas + id + "_";
            ASSERT_TRUE(engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile("res/" + atlas + id +
                                                                                        ".plist"));
            for (int frame = 1; frame <= 4; ++frame) {
                engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance().getSpriteFrameByName(
                    prefix + std::to_string(frame) + ".png");
                // Has to stop the test here, because the next lines go through the pointer.
                ASSERT_NE(f, nullptr) << prefix << " frame " << frame;
                EXPECT_EQ(f->getRect().size, engine::Size(72.f, 72.f));
                // A frame can be named in the atlas while its picture failed to load, so the
                // texture is checked as well as the rectangle.
                EXPECT_TRUE(f->getTexture()->hasImage());
            }
            EXPECT_FALSE(engine::SpriteFrameCache::getInstance().hasSpriteFrame(prefix + "5.png"))
                << "the frame list ends after the fourth";
        }
    }
    for (const std::string font : {"num7", "num10"}) {
        const std::string fnt = "pellmoorUI/images/fnt/" + font + ".fnt";
        const std::string text = engine::FileUtils::getInstance().getStringFromFile(
            engine::FileUtils::getInstance().fullPathForFilename(fnt));
        int lineHeight = 0;
        ASSERT_EQ(std::sscanf(text.c_str() + text.find("lineHeight="), "lineHeight=%d", &lineHeight), 1);
        engine::Label* label = engine::Label::createWithBMFont(fnt, "-120");
        // The text is a single line, so its height must equal the line height stated in the font
        // file. A label that measured itself in some other way would differ.
        EXPECT_EQ(label->getContentSize().height, static_cast<float>(lineHeight)) << font;
        // The metrics above come from the .fnt file alone, so the picture with the glyphs is
        // checked separately.
        EXPECT_TRUE(engine::TextureCache::getInstance()
                        .addImage("pellmoorUI/images/fnt/" + font + ".png")
                        ->hasImage());
    }
}

// The enemies' landing dust: the atlases in anim/ name frames of a texture made here; every
// frame the game plays lies inside it.
TEST_F(PlaceholderArtInGame, LandingDustAtlasesFindEveryFrameInTheirTextures) {
    // The last column is the number of frames expected under each prefix; it must be changed along
    // with the atlas.
    const struct {
        const char* plist;
        const char* prefix;
        std::size_t frames;
    } atlases[] = {{"anim/item_fall.plist", "item_fall_", 8},
                   {"anim/specialItem_fall.plist", "specialItem_fall_", 12},
                   {"anim/boss_fall.plist", "boss_fall_", 10}};
    for (const auto& atlas : atlases) {
        SCOPED_TRACE(atlas.plist);
        const SpriteFrameList frames = Res::createFramesWithPList(atlas.plist, atlas.prefix);
        // Checked before the loop, since an empty list would otherwise pass without looking at a
        // single frame.
        ASSERT_EQ(frames.size(), atlas.frames);
        for (const auto& frame : frames) {
            const engine::Texture2D* texture = frame->getTexture();
            ASSERT_TRUE(texture && texture->hasImage());
            // The right and bottom edges may touch the texture's border but not cross it: in a
            // texture 512 wide, a frame at x = 448 may be at most 64 wide.
            EXPECT_LE(frame->getRect().getMaxX(), static_cast<float>(texture->getPixelsWide()));
            EXPECT_LE(frame->getRect().getMaxY(), static_cast<float>(texture->getPixelsHigh()));
        }
    }
}

// The chapter backgrounds keep the names the game asks for (".jpg") but hold PNG data, which
// keeps them exact; the engine reads a picture by what it holds, not by its name.
TEST_F(PlaceholderArtInGame, ChapterBackgroundsLoadWithTheScreenSize) {
    // The loading picture plus a map and a board background for each of the four chapters, nine
    // files in all.
    std::vector<std::string> backgrounds = {"pellmoorUI/images/Loading_img_2.jpg"};
    for (int chapter = 1; chapter <= 4; ++chapter) {
        backgrounds.push_back("pellmoorUI/images/MapView_img_bg" + std::to_string(chapter) + ".jpg");
        backgrounds.push_back("UItex/board/bg_" + std::to_string(chapter) + ".jpg");
    }
    for (const std::string& file : backgrounds) {
        engine::Texture2D* texture = engine::TextureCache::getInstance().addImage(file);
        ASSERT_NE(texture, nullptr) << file;
        // A texture object alone does not prove that the picture was read, so its image is checked
        // on top of the pointer.
        EXPECT_TRUE(texture->hasImage()) << file << " did not decode";
        EXPECT_EQ(texture->getContentSize(), engine::Size(640.f, 1136.f)) << file;
    }
}

TEST_F(PlaceholderArtInGame, ParticleFilesOfTheGameBurstAndEnd) {
    // Only the settings read from each file are examined; no particle is simulated. Each of the
    // four must be above zero: with no particles, rate or life nothing would be seen.
    for (const char* file :
         {"res/clear.plist", "Plist/yellow_succeed.plist", "Plist/Particle_comboFont.plist"}) {
        engine::ParticleSystem* burst = engine::ParticleSystem::create(file);
        ASSERT_NE(burst, nullptr) << file;
        EXPECT_GT(burst->getTotalParticles(), 0) << file;
        EXPECT_GT(burst->getEmissionRate(), 0.f) << file;
        EXPECT_GT(burst->getDuration(), 0.f) << file << " would burst for ever";
        EXPECT_GT(burst->getLife(), 0.f) << file;
    }
}

// The loading bar and the map's chest bar are clipped by these masks at alpha 0.5: the bar shows
// only where the mask is opaque, so the mask must be opaque along the whole bar.
TEST(PlaceholderArt, BarMasksAreOpaqueAlongTheBar) {
    for (const char* path :
         {"pellmoorUI/images/Loading_img_mask.png", "pellmoorUI/images/MapView_img_mask.png"}) {
        SCOPED_TRACE(path);
        artgen::Canvas mask;
        ASSERT_TRUE(artgen::Canvas::loadPng(std::string(PELLMOOR_RESOURCES_DIR) + "/" + path, mask));
        // The middle row is scanned from half the height inside each end, which leaves room for
        // round ends. For a mask 400 wide and 20 high that is x = 10 to 389.
        const int middle = mask.height() / 2;
        for (int x = mask.height() / 2; x < mask.width() - mask.height() / 2; ++x)
            ASSERT_GT(mask.at(x, middle).a, 0.5f) << "clear at x = " << x;
        // A plain opaque rectangle would pass the scan above, so the corner pixel has to be clear
        // as well.
        EXPECT_LT(mask.at(0, 0).a, 0.5f) << "the mask's corners are round, like the bar's";
    }
}

TEST(PlaceholderArt, NoTwoDialoguePortraitsAreTheSamePicture) {
    std::vector<int> figures;
    // Portrait numbers run from 1 to 14 and from 20 to 25. The gap is why the pictures are kept in
    // a map under their number and not in a vector.
    for (int n = 1; n <= 14; ++n) figures.push_back(n);
    for (int n = 20; n <= 25; ++n) figures.push_back(n);
    std::map<int, artgen::Canvas> portraits;
    for (const int figure : figures) {
        const std::string path =
            std::string(PELLMOOR_RESOURCES_DIR) + "/export/dialog/figure_" + std::to_string(figure) + ".png";
        // Indexing the map creates the empty canvas that loadPng then fills. A failed load ends
        // the test before that canvas could be compared.
        ASSERT_TRUE(artgen::Canvas::loadPng(path, portraits[figure])) << path;
    }
    for (std::size_t i = 0; i < figures.size(); ++i)
        for (std::size_t j = i + 1; j < figures.size(); ++j) {
            const artgen::Canvas& a = portraits[figures[i]];
            const artgen::Canvas& b = portraits[figures[j]];
            // Sizes must agree first, because the loop below reads both pictures at coordinates
            // taken from the first one.
            ASSERT_EQ(a.width(), b.width());
            ASSERT_EQ(a.height(), b.height());
            // Counts the pixels whose colours are clearly apart; slight differences of 40 or less
            // are ignored, and so is a difference in alpha alone.
            int differing = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) differing += distance(a.at(x, y), b.at(x, y)) > 40.0;
            // More than a twentieth of the picture must differ: for 200 x 300 pixels, at least
            // 3001 of the 60000.
            EXPECT_GT(differing, a.width() * a.height() / 20)
                << "portraits " << figures[i] << " and " << figures[j] << " look the same";
        }
}

// --- Pictures against the layouts that show them ---------------------------------------------------

struct LayoutUse {
    // The layout's path below the resource folder and the name of the node in it, used only to say
    // in the failure message where a picture is shown.
    std::string layout, node;
    float width = 0.f, height = 0.f;  // 0 when the node takes the picture's own size
    bool stretches = false;           // a nine-slice or a button face, made to be stretched
};

// Walks a layout's node tree and records under each picture's path the nodes that show it. The map
// is added to, not reset, so calls for several layouts build up one table, which the shape test
// then judges picture by picture.
void collectUses(const rapidjson::Value& node, const std::string& layout,
                 std::map<std::string, std::vector<LayoutUse>>& uses) {
    if (!node.IsObject()) return;
    // Gives an empty string for a key that is missing or not text. The membership test has to come
    // first, since rapidjson does not allow reading a missing member with [].
    const auto text = [&](const char* key) {
        return node.HasMember(key) && node[key].IsString() ? std::string(node[key].GetString())
                                                           : std::string();
    };
    // Pictures named by an atlas node are not recorded, but its children are still visited below.
    const bool atlas = node.HasMember("atlas") && node["atlas"].IsBool() && node["atlas"].GetBool();
    LayoutUse use{layout, text("name")};
    // Anything but a list of two leaves the size at 0 x 0, which later takes the picture out of
    // the shape check.
    if (node.HasMember("size") && node["size"].IsArray() && node["size"].Size() == 2) {
        use.width = node["size"][0].GetFloat();
        use.height = node["size"][1].GetFloat();
    }
    const std::string type = text("type");
    // The kit's pictures are made to stretch (see the generator's README), wherever they are used.
    const bool kit = text("picture").rfind("pellmoorUI/images/kit/", 0) == 0 ||
                     text("normal").rfind("pellmoorUI/images/kit/", 0) == 0;
    // The flag belongs to the node, not to one picture: a Button marks its normal, pressed and
    // disabled pictures alike.
    use.stretches = kit || type == "Button" || type == "Scale9" ||
                    (node.HasMember("scale9") && node["scale9"].IsBool() && node["scale9"].GetBool());
    // One node can show several pictures, and each gets its own record with the same size and
    // flag.
    for (const char* key : {"picture", "normal", "pressed", "disabled", "backgroundPicture"})
        if (!atlas && !text(key).empty()) uses[text(key)].push_back(use);
    if (node.HasMember("children") && node["children"].IsArray())
        for (const auto& child : node["children"].GetArray()) collectUses(child, layout, uses);
}

// A picture every node shows at a size of its own should have that shape (within 8 %) and at
// least 90 % of that many pixels, or it is squashed or blurred; where nodes differ, the largest
// counts. Pictures some node shows at their own size, or stretches by design, are what they are.
TEST(PlaceholderArt, PicturesHaveTheShapeTheLayoutsShowThemAt) {
    namespace fs = std::filesystem;
    std::map<std::string, std::vector<LayoutUse>> uses;
    const fs::path root(PELLMOOR_RESOURCES_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // The layouts carry the extension .csb but are parsed as JSON text; other files in the
        // tree are passed over.
        if (!entry.is_regular_file() || entry.path().extension() != ".csb") continue;
        const std::string layout = entry.path().lexically_relative(root).generic_string();
        rapidjson::Document doc;
        doc.Parse(engine::FileUtils::getInstance().getStringFromFile(entry.path().string()).c_str());
        // A file that does not parse to an object with a "root" member adds nothing.
        if (doc.IsObject() && doc.HasMember("root")) collectUses(doc["root"], layout, uses);
    }
    // Guards against a wrong folder or a changed format, where the rest would have no layout to
    // judge.
    ASSERT_FALSE(uses.empty());
    // The code shows some pictures too: the flying currency icons at their own size, and every
    // piece's card in the strengthening window's large picture.
    for (const char* icon :
         {goods_effect::kGoldPicture, goods_effect::kEnergyPicture, goods_effect::kExpPicture})
        uses[icon].push_back({"the code", "goods_effect"});
    const std::string firstCard = "popWin/strengthen/PopStrengthen_piece_1.png";
    // Goes through a copy, so adding to the table inside the loop cannot disturb the iteration.
    // Pieces 2 to 5 take over the size at which the layout's PopTarget_pieceImg node shows piece
    // 1.
    for (const LayoutUse& use : std::vector<LayoutUse>(uses[firstCard]))
        if (use.node == "PopTarget_pieceImg")
            for (int piece = 2; piece <= 5; ++piece)
                uses["popWin/strengthen/PopStrengthen_piece_" + std::to_string(piece) + ".png"].push_back(
                    use);
    // Only pictures the generator makes are judged; others named in layouts are skipped below.
    std::set<std::string> made;
    for (const artgen::Asset& asset : artgen::allAssets())
        if (asset.kind == artgen::Asset::Kind::Picture) made.insert(asset.path);
    IMG_Init(IMG_INIT_PNG);
    std::string wrong;
    int checked = 0;
    for (const auto& [picture, shownBy] : uses) {
        if (!made.count(picture)) continue;
        // A single node that stretches the picture or gives it no size is enough to excuse it.
        const bool fixed = std::all_of(shownBy.begin(), shownBy.end(), [](const LayoutUse& u) {
            return u.width > 0.f && u.height > 0.f && !u.stretches;
        });
        if (!fixed) continue;
        // Largest means by area: of 100 x 50 and 80 x 80 the second is taken, with 6400 against
        // 5000.
        const LayoutUse& largest = *std::max_element(
            shownBy.begin(), shownBy.end(),
            [](const auto& a, const auto& b) { return a.width * a.height < b.width * b.height; });
        artgen::Canvas canvas;
        ASSERT_TRUE(artgen::Canvas::loadPng((root / picture).string(), canvas)) << picture;
        ++checked;
        const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
        // The picture's width-to-height ratio over the node's, 1 when they agree. A 200 x 100
        // picture shown at 110 x 50 gives 2.0 / 2.2, about 0.91, which is more than 0.08 off and
        // is reported.
        const float shape = (w / h) / (largest.width / largest.height);
        // Width and height are each held to the 90 % limit: a node of 100 x 50 needs at least 90 x
        // 45. A picture larger than its node passes if the shape fits.
        if (std::fabs(shape - 1.f) > 0.08f || w < 0.9f * largest.width || h < 0.9f * largest.height)
            wrong += "\n  " + picture + " is " + std::to_string(canvas.width()) + "x" +
                     std::to_string(canvas.height()) + ", shown at " +
                     std::to_string(static_cast<int>(largest.width)) + "x" +
                     std::to_string(static_cast<int>(largest.height)) + " by " + largest.node + " of " +
                     largest.layout;
    }
    // If the filters above let no picture through, the list of wrong ones would be empty for lack
    // of work, so that case fails here.
    EXPECT_GT(checked, 0) << "no picture of the generator is shown at a fixed size";
    EXPECT_TRUE(wrong.empty()) << "pictures of another shape than their nodes:" << wrong;
}

}  // namespace
}  // namespace desktoptest

#endif  // PELLMOOR_HAVE_ARTGEN
