// Every file the game asks for by name is shipped under Resources/: the pictures, fonts, particle
// files, skeletons and included layouts that the layouts name; the textures of the atlases, particle
// files, skeletons and bitmap fonts; each sound of the sound table and each music track; and the pictures
// the code builds from its own tables (the loading screen's preload list, chapters, levels,
// bosses, skills, dialogue portraits, props, pieces). A missing picture still runs (the desktop
// draws a placeholder box), which is exactly why nothing else would notice it.

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_application.h"
#include "foundation/global.h"
#include "app/loading.h"
#include "foundation/sound_mgr.h"
#include "battle/enemy_item.h"
#include "board/board.h"
#include "data/sys.h"
#include "data/sys_dialogue.h"
#include "data/sys_map.h"
#include "data/formats/catalogue_json.h"
#include "engine/file_utils.h"
#include "engine/sprite_frame.h"
#include "engine/value.h"
#include "scene/level_targets.h"
#include "shipped_content.h"
#include "support/temp_dir.h"
#include "ui/goods_effect.h"

namespace {

namespace fs = std::filesystem;

// File name -> the first place that asks for it (for the failure message).
using Wanted = std::map<std::string, std::string>;

// Drops empty names, so readers can return "" for "names nothing" without a test at each call.
// emplace leaves an existing entry alone, which is what keeps the first asker.
void want(Wanted& wanted, const std::string& file, const std::string& askedBy) {
    if (!file.empty()) wanted.emplace(file, askedBy);
}

// Keeps the trailing slash, so the result can be put straight before a file name: "res/grid.png"
// gives "res/", and a name without a slash gives "".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Files under Resources/ with this extension, as the game names them ('/'-separated, relative).
std::vector<std::string> shippedFiles(const std::string& extension) {
    // The extension is compared with its dot and its case, so callers pass ".plist". Directory
    // iteration has no fixed order, so which file is recorded as the first asker may differ
    // between machines.
    std::vector<std::string> out;
    const fs::path root(PELLMOOR_RESOURCES_DIR);
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            out.push_back(entry.path().lexically_relative(root).generic_string());
    return out;
}

// The game finds files through the root and the start-up search paths, and so does this check.
class ShippedFiles : public contenttest::ShippedResourcesTest {
protected:
    // The base fixture is set up first, then the game's own search paths are added. Without them a
    // name such as "images/StoryView_skip.png", which is found through pellmoorUI/, would be
    // reported as missing.
    void SetUp() override {
        ShippedResourcesTest::SetUp();
        for (const std::string& path : GameApplication::searchPaths())
            engine::FileUtils::getInstance().addSearchPath(path);
    }

    // Returns the list as text and raises no failure itself, so a test can pass in a name known to
    // be absent and look at the answer. The map keeps the list in order of file name.
    static std::string missingOf(const Wanted& wanted) {
        std::string list;
        for (const auto& [file, askedBy] : wanted)
            if (!engine::FileUtils::getInstance().isFileExist(file))
                list += "\n  " + file + "  (" + askedBy + ")";
        return list;
    }

    // Success, or a failure naming each missing file and what asks for it.
    static ::testing::AssertionResult allShipped(const Wanted& wanted) {
        const std::string missing = missingOf(wanted);
        if (missing.empty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "missing under Resources/ (asked for by):" << missing;
    }
};

// --- Layouts ------------------------------------------------------------------------------------

// Picture keys of a node; with "atlas" they name sprite frames, not files.
const char* const kPictureKeys[] = {"picture", "normal", "pressed", "disabled", "backgroundPicture"};

// An absent key and a value that is not a string both give "", which want() then drops. The value
// passed in must be a JSON object, since FindMember works on objects only; callers check that
// first.
std::string stringAt(const rapidjson::Value& object, const char* key) {
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsString() ? it->value.GetString() : "";
}

bool flagAt(const rapidjson::Value& object, const char* key) {
    const auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsBool() && it->value.GetBool();
}

// Walks the node tree depth first and gathers file names into `wanted`. A value that is not an
// object is skipped, which also ends the recursion for a malformed stencil or child.
void collectNodeFiles(const rapidjson::Value& node, const std::string& layout, Wanted& wanted) {
    if (!node.IsObject()) return;
    // The atlas flag excuses only the picture keys. The node's font, its file and its children are
    // still collected.
    if (!flagAt(node, "atlas"))
        for (const char* key : kPictureKeys) want(wanted, stringAt(node, key), layout);
    // A font is a file when it names one (".fnt", ".ttf"); otherwise a system font.
    const std::string font = stringAt(node, "font");
    // The length test leaves out a bare ".fnt" or ".ttf", which has an extension but no name. A
    // font name without either ending is taken as a system font and asks for no file.
    if (font.size() > 4 && (font.ends_with(".fnt") || font.ends_with(".ttf"))) want(wanted, font, layout);
    const std::string type = stringAt(node, "type");
    if (type == "File" || type == "Particle" || type == "Skeleton")
        want(wanted, stringAt(node, "file"), layout);
    // A stencil hangs beside the children and is a node of its own, with pictures and possibly
    // children, so it goes through the same walk. HasMember has to come before operator[], which
    // must not be used for an absent key.
    if (node.HasMember("stencil")) collectNodeFiles(node["stencil"], layout, wanted);
    if (node.HasMember("children") && node["children"].IsArray())
        for (const auto& child : node["children"].GetArray()) collectNodeFiles(child, layout, wanted);
}

void collectTimelineFiles(const rapidjson::Value& timeline, const std::string& layout, Wanted& wanted) {
    if (!timeline.IsObject() || !timeline.HasMember("tracks") || !timeline["tracks"].IsArray()) return;
    for (const auto& track : timeline["tracks"].GetArray()) {
        // Only tracks that change the picture can bring in new files, and in an atlas track the
        // values are frame names. The frame values of other properties are not file names.
        if (!track.IsObject() || stringAt(track, "property") != "picture" || flagAt(track, "atlas")) continue;
        if (!track.HasMember("frames") || !track["frames"].IsArray()) continue;
        for (const auto& frame : track["frames"].GetArray())
            if (frame.IsObject()) want(wanted, stringAt(frame, "value"), layout);
    }
}

TEST_F(ShippedFiles, EveryFileALayoutNamesIsShipped) {
    Wanted wanted;
    const std::vector<std::string> layouts = shippedFiles(".csb");
    // With no layouts found, the loop below would not run and the test would pass without checking
    // a thing. The empty-list and count assertions in the other tests guard against the same.
    ASSERT_FALSE(layouts.empty()) << "no layouts under " << PELLMOOR_RESOURCES_DIR;
    for (const std::string& layout : layouts) {
        rapidjson::Document doc;
        doc.Parse(engine::FileUtils::getInstance().getStringFromFile(layout).c_str());
        ASSERT_FALSE(doc.HasParseError()) << layout << " is not JSON";
        // Has to hold before doc["root"] is read, since operator[] needs a key that exists. Being
        // an ASSERT, it ends the test at the first broken layout.
        ASSERT_TRUE(doc.IsObject() && doc.HasMember("root")) << layout << " has no root";
        collectNodeFiles(doc["root"], layout, wanted);
        if (doc.HasMember("timeline")) collectTimelineFiles(doc["timeline"], layout, wanted);
    }
    EXPECT_TRUE(allShipped(wanted));
}

// --- Atlases, particle files and bitmap fonts -----------------------------------------------------

// The texture a property list names: an atlas in its metadata, a particle file at the top level;
// a bare file name is next to the list. "" for none (a particle file may draw plain dots).
std::string textureOfPlist(const std::string& plist) {
    const engine::ValueMap dict = engine::FileUtils::getInstance().getValueMapFromFile(plist);
    // A particle file has no metadata, and the lookup must then give an empty string so that the
    // top-level key is tried next. This counts on at() of a ValueMap answering an absent key with
    // an empty value, where std::map would throw.
    std::string texture = dict.at("metadata").asValueMap().at("textureFileName").asString();
    if (texture.empty()) texture = dict.at("textureFileName").asString();
    // A name with a slash is taken as it stands; a bare one gets the folder of the list.
    // "res/item_1.plist" naming "item_1_anim.png" gives "res/item_1_anim.png". An empty name
    // returns early, or it would turn into a bare folder.
    if (texture.empty() || texture.find('/') != std::string::npos) return texture;
    return folderOf(plist) + texture;
}

// The page pictures of a bitmap font ("page id=0 file=\"num7.png\""), next to the .fnt file.
std::vector<std::string> pagesOfFont(const std::string& fnt) {
    std::vector<std::string> pages;
    const std::string text = engine::FileUtils::getInstance().getStringFromFile(fnt);
    const std::string key = "file=\"";
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
        // Steps past the key before reading the name, and the next search starts from there, so
        // the loop moves on and finds the pages in file order. The name runs up to the closing
        // quote.
        at += key.size();
        pages.push_back(folderOf(fnt) + text.substr(at, text.find('"', at) - at));
    }
    return pages;
}

// The picture a skeleton file (JSON with a "picture" at the top) draws; "" for other JSON files.
std::string pictureOfSkeleton(const std::string& json) {
    rapidjson::Document doc;
    doc.Parse(engine::FileUtils::getInstance().getStringFromFile(json).c_str());
    // The parse check comes first because a document that failed to parse cannot be read as an
    // object. Catalogues are shipped as .json too; one without a top-level "picture" string gives
    // "" and asks for nothing.
    return !doc.HasParseError() && doc.IsObject() ? stringAt(doc, "picture") : "";
}

TEST_F(ShippedFiles, EveryTextureOfAnAtlasParticleFileSkeletonOrBitmapFontIsShipped) {
    Wanted wanted;
    for (const std::string& plist : shippedFiles(".plist")) want(wanted, textureOfPlist(plist), plist);
    for (const std::string& json : shippedFiles(".json")) want(wanted, pictureOfSkeleton(json), json);
    const std::vector<std::string> fonts = shippedFiles(".fnt");
    ASSERT_FALSE(fonts.empty());
    for (const std::string& fnt : fonts) {
        const std::vector<std::string> pages = pagesOfFont(fnt);
        // A .fnt whose pages were not recognised would add nothing to `wanted` and slip through,
        // so an empty page list is a failure of its own.
        EXPECT_FALSE(pages.empty()) << fnt << " names no page";
        for (const std::string& page : pages) want(wanted, page, fnt);
    }
    EXPECT_TRUE(allShipped(wanted));
}

// The check reads what it checks, and names a file that is not there.
TEST_F(ShippedFiles, TheReadersFindWhatTheFilesNameAndAMissingFileIsNamed) {
    // One absent and one shipped file go in together: the first must be listed with its asker and
    // the second must not, which shows that missingOf() neither reports everything nor nothing.
    // The two spaces before the bracket are part of its format.
    const std::string missing =
        missingOf({{"res/no_such_picture.png", "a test"}, {"res/grid.png", "a test"}});
    EXPECT_NE(missing.find("res/no_such_picture.png  (a test)"), std::string::npos) << missing;
    EXPECT_EQ(missing.find("res/grid.png"), std::string::npos) << missing;
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist("images/StoryView_chapterDia_1.png"))
        << "found through the search path pellmoorUI/";
    EXPECT_EQ(textureOfPlist("res/item_1.plist"), "res/item_1_anim.png");
    EXPECT_EQ(textureOfPlist("Plist/text.plist"), "") << "a plist that is neither atlas nor particle file";
    EXPECT_EQ(pictureOfSkeleton("pellmoorUI/M3_Scene_4_FX_Cloud.json"),
              "pellmoorUI/images/M3_Scene_4_FX_Cloud.png");
    EXPECT_EQ(pictureOfSkeleton("data/itemInfo.json"), "") << "a catalogue is not a skeleton";
    EXPECT_EQ(pagesOfFont("pellmoorUI/images/fnt/num7.fnt"),
              std::vector<std::string>{"pellmoorUI/images/fnt/num7.png"});
}

// --- Sounds -----------------------------------------------------------------------------------------

// The desktop plays the WAV namesake of a sound that is not shipped under its own name.
std::string wavNamesake(const std::string& file) {
    // Cuts at the last dot, so "a.b.mp3" becomes "a.b.wav". A name without a dot just gets the
    // ending added.
    const std::size_t dot = file.rfind('.');
    return (dot == std::string::npos ? file : file.substr(0, dot)) + ".wav";
}

TEST_F(ShippedFiles, EverySoundOfTheSoundTableAndEveryMusicTrackIsShipped) {
    std::vector<std::pair<std::string, std::string>> played;  // file, asked by
    // One sound type can have several files, and all of them are checked. Types outside 1 to 70
    // are not looked at, so the bound has to follow the table when it grows.
    for (SoundType type = 1; type <= 70; ++type)
        for (const std::string& file : SoundMgr::filesOf(type))
            played.emplace_back(file, "sound " + std::to_string(type));
    for (int track = 1; track <= 3; ++track)
        played.emplace_back(SoundMgr::musicFileOf(track), "music track " + std::to_string(track));
    // The three music tracks are added whatever the table holds, so 3 entries would mean no sounds
    // at all; a fourth shows that the table gave at least one.
    ASSERT_GT(played.size(), 3u) << "the sound table is empty";
    std::string missing;
    for (const auto& [file, askedBy] : played) {
        const engine::FileUtils& files = engine::FileUtils::getInstance();
        // A sound is missing only if both names fail: "x.mp3" passes when either "x.mp3" or
        // "x.wav" is found. That is why this test builds its own list and does not use
        // allShipped().
        if (!files.isFileExist(file) && !files.isFileExist(wavNamesake(file)))
            missing += "\n  " + file + "  (" + askedBy + ")";
    }
    EXPECT_TRUE(missing.empty()) << "sounds with no file of their name nor a .wav namesake:" << missing;
}

// --- Pictures the code builds from its tables --------------------------------------------------------

// Files the code loads by a fixed name.
const char* const kFixedNames[] = {
    "res/clear.plist",
    "Plist/yellow_succeed.plist",
    "Plist/Particle_comboFont.plist",
    "Plist/Particle_StrengthFont_1.plist",
    "Plist/MX_Firework_1.plist",
    "Plist/xiaoguailizi-a.plist",
    "pellmoorUI/images/Particle_loading_1.plist",
    "res/arrow_hit.plist",
    "res/item_color.plist",
    "anim/item_fall.plist",
    "anim/specialItem_fall.plist",
    "anim/boss_fall.plist",
    "pellmoorUI/M3_Scene_4_FX_Cloud.json",
    "res/grid.png",
    "res/shadow.png",
    "res/arrow.png",
    "res/num.png",
    "res/red_mask.png",
    "res/people_die_word.png",
    "res/item_9_award.png",
    "res/enemyItem_9_award.png",
    "res/road_pass.png",
    "res/buffeffect1.png",
    "res/buffeffect2.png",
    "res/buff_dietime_bg.png",
    "res/map_border_line_l.png",
    "res/map_border_line_s.png",
    "res/map_border_corner_out.png",
    "res/map_border_corner_in.png",
    "UItex/board/board_bg.png",
    "UItex/board/czqg.png",
    "UItex/board/nameBg.png",
    "UItex/board/bonustime.png",
    "UItex/board/guangdi.png",
    "UItex/board/xingxing.png",
    "UItex/board/tip.png",
    "UItex/board/propTip1.png",
    "UItex/board/propTip2.png",
    "UItex/board/buyPropSuccess.png",
    "UItex/common/checkPointShining.png",
    "UItex/wait/wait.png",
    "UItex/wait/pic.png",
    "pellmoorUI/images/Loading_img_Bar.png",
    "pellmoorUI/images/MapView_img_6.png",
    "pellmoorUI/images/MapView_img_24.png",
    "pellmoorUI/images/MapView_img_28.png",
    "pellmoorUI/images/BoardView_img_star.png",
    "pellmoorUI/images/BoardView_img_star_grey.png",
    "pellmoorUI/images/BoardView_wave_dark.png",
    "pellmoorUI/images/BoardView_wave_ligth.png",
    "pellmoorUI/images/PopVictory_img_star.png",
    "pellmoorUI/images/PopVictory_img_starGrey.png",
    "pellmoorUI/images/PopSetting_img_on.png",
    "pellmoorUI/images/PopSetting_img_off.png",
    "pellmoorUI/images/PopSetting_img_btnQuit.png",
    "pellmoorUI/images/PopSetting_img_btnAgain.png",
    "pellmoorUI/images/PopSetting_img_title2.png",
    "pellmoorUI/images/PopStore_img_get.png",
    "pellmoorUI/images/PopBuyPackage_img_5.png",
    "pellmoorUI/images/PopBuyPackage_img_51.png",
    "pellmoorUI/images/store/buy.png",
    "pellmoorUI/images/store/PopBuyPackageList_img_2.png",
    "pellmoorUI/images/store/PopBuyPackageList_img_4.png",
    "pellmoorUI/images/store/PopBuyPackageList_img_BZ.png",
    "pellmoorUI/images/store/PopBuyPackageList_img_ZG.png",
    "pellmoorUI/images/NewGuide_finger.png",
    "pellmoorUI/images/StoryView_zhezhao.png",
    "pellmoorUI/images/Package_2/pice_1.png",
    "images/StoryView_skip.png",
    "dialogue/skip.png",
    "target/enemy_1.png",
    "target/enemy_boss.png",
    "target/enemy_6.png",
    "target/enemy_8.png",
    "target/enemy_9.png",
    "target/enemy_10.png",
    "target/item_9.png",
    "target/fog_4.png",
    goods_effect::kGoldPicture,
    goods_effect::kEnergyPicture,
    goods_effect::kExpPicture,
    goods_effect::kGlowPicture,
    goods_effect::kAmountFont,
    "pellmoorUI/images/fnt/num10.fnt",
    "newGuild/NewGuide_finger.png",
    "newGuild/softFrame.png",
    "UItex/comfirm/buySuccess.png",
};

// Joins three sources: the fixed names, the loading screen's own list, and numbered series whose
// bounds are written out here. Count-down pictures start at 0, combos and stars at 1. A name found
// in several of them is checked once.
TEST_F(ShippedFiles, EveryPictureTheCodeNamesIsShipped) {
    Wanted wanted;
    for (const char* name : kFixedNames) want(wanted, name, "the code");
    for (const std::string& name : Loading::preloadList())
        want(wanted, name, "the loading screen's preload list");
    for (int k = 0; k <= 3; ++k)
        want(wanted, "UItex/board/CountTime" + std::to_string(k) + ".png", "count-down");
    for (int k = 1; k <= 4; ++k) want(wanted, "UItex/board/combo_" + std::to_string(k) + ".png", "combos");
    for (int k = 1; k <= 3; ++k) want(wanted, "UItex/main/star" + std::to_string(k) + ".png", "map stars");
    EXPECT_TRUE(allShipped(wanted));
}

TEST_F(ShippedFiles, EveryPictureOfAChapterAndALevelIsShipped) {
    Wanted wanted;
    // The level id runs on through the chapters, while k starts again at 1 in each. If the first
    // chapter had 10 levels, the first level of the second would be k = 1 with id = 11.
    int id = 1;
    for (int chapter = 1; chapter <= Global::kChapterCount; ++chapter) {
        const std::string c = std::to_string(chapter);
        const std::string inChapter = "chapter " + c;
        want(wanted, "UItex/board/bg_" + c + ".jpg", inChapter);
        want(wanted, "pellmoorUI/images/MapView_img_bg" + c + ".jpg", inChapter);
        want(wanted, "UItex/main/chapterName_" + c + ".png", inChapter);
        want(wanted, "pellmoorUI/images/StoryView_chapterDia_" + c + ".png", inChapter);
        const int levels = Global::getChapterCheckPointNum(chapter);
        // A chapter with no levels would skip its loop and leave its pictures unchecked, so a
        // count of 0 stops the test.
        ASSERT_GT(levels, 0) << inChapter;
        for (int k = 1; k <= levels; ++k, ++id) {
            const std::string label = Global::getSpecificChapterAndCheckStr(id);
            const std::string level = "level " + label;
            want(wanted, "popWin/checkTitle/" + label + ".png", level);
            want(wanted, "popWin/checkName/" + label + ".png", level);
            // The map is looked up by the running id, the dialogue below by the level's number
            // within its chapter. Mixing them up would go unnoticed in chapter 1, where the two
            // are equal.
            SysMap* map = SysMap::create(chapter, id);
            ASSERT_NE(map, nullptr) << level;
            want(wanted, "UItex/main/target_" + std::to_string(map->avatarId) + ".png", level);
            // All three slots are asked for, whether or not the level uses them. An empty picture
            // name is dropped by want().
            for (int slot = 1; slot <= 3; ++slot)
                want(wanted, level_targets::targetPicture(*map, slot), level);
            for (const auto& line : SysDialogue::readJson(chapter, k, false))
                want(wanted, "export/dialog/figure_" + std::to_string(line->figureId) + ".png", level);
        }
    }
    EXPECT_TRUE(allShipped(wanted));
}

TEST_F(ShippedFiles, EveryPictureOfTheCataloguesIsShipped) {
    Wanted wanted;
    const Sys* sys = Sys::getInstance();
    ASSERT_GT(sys->getMaxPropsId(), 0);
    ASSERT_GT(sys->getMaxPieceId(), 0);
    // Ids are taken as running from 1 to the highest without a gap, so an unused number in between
    // would still ask for its pictures.
    for (int prop = 1; prop <= sys->getMaxPropsId(); ++prop)
        want(wanted, goods_effect::propPicture(prop), "prop " + std::to_string(prop));
    for (int piece = 1; piece <= sys->getMaxPieceId(); ++piece) {
        const std::string p = std::to_string(piece), askedBy = "piece " + p;
        for (const std::string& name :
             {"res/item_" + p + ".png", "res/item_" + p + ".plist", "res/itemEffect_" + p + ".plist",
              "target/item_" + p + ".png", "popWin/strengthen/PopStrengthen_piece_" + p + ".png",
              "popWin/strengthen/pieceName_" + p + ".png"})
            want(wanted, name, askedBy);
    }
    // Several skills may share a picture number. The file is then checked once and a failure names
    // the first of those skills.
    for (const auto& skill : sys->skillInfos)
        want(wanted, "enemyInfo/skill_" + std::to_string(skill->skillpic_id) + ".png",
             "skill " + std::to_string(skill->id));
    const std::string bossFile = "data/bossInfo.json";
    const auto bosses =
        datafile::parseBossInfo(engine::FileUtils::getInstance().getStringFromFile(bossFile), bossFile);
    ASSERT_FALSE(bosses.empty()) << bossFile;
    // A boss has separate numbers for its looks and its name: modId leads to the portrait and the
    // layout, nameId to the two name pictures. The id serves only to say which record asked.
    for (const datafile::BossRecord& boss : bosses) {
        const std::string askedBy = "boss " + std::to_string(boss.id);
        want(wanted, "enemyInfo/boss_" + std::to_string(boss.modId) + ".png", askedBy);
        want(wanted, "export/enemyitem/boss_" + std::to_string(boss.modId) + ".csb", askedBy);
        want(wanted, "enemyInfo/bossname_" + std::to_string(boss.nameId) + ".png", askedBy);
        want(wanted, "enemyInfo/bossnameob_" + std::to_string(boss.nameId) + ".png", askedBy);
    }
    EXPECT_TRUE(allShipped(wanted));
}

// --- Layouts, particle files and pictures the code names ---------------------------------------------

// Every whole file name written as a string in the game's sources ("export/item/item_0_9.csb"),
// with the file and line that names it. Pieces of names put together in code ("item_" + id +
// ".png", prefix + "1.png") are left out here: the tables below list what they make.
Wanted namesInSources(const std::string& sourceRoot) {
    // Before the opening quote, spaces aside, there must be the start of the line or a character
    // other than "+"; after the closing quote no "+" may follow. So prefix + "1.png" is refused
    // for the plus before it. Group 2 is the bare name, which is what gets recorded. The
    // expression is static because compiling it is costly and it serves every line read.
    static const std::regex kName(
        R"re((^|[^+ ]) *"([A-Za-z0-9_][A-Za-z0-9_/.\-]*\.(csb|plist|png|jpg|fnt))"(?! *\+))re");
    Wanted wanted;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(sourceRoot) / "src")) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        std::ifstream in(entry.path());
        const std::string where = entry.path().lexically_relative(sourceRoot).generic_string();
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            const std::size_t comment = line.find("//");
            // The line is cut at the first "//", so names mentioned in a comment are not demanded.
            // Line numbers count from 1, as editors show them.
            const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
            // The iterator finds several names on one line, and they all get the same "path:line"
            // as their asker. A name used in many places keeps the first one met.
            for (std::sregex_iterator m(code.begin(), code.end(), kName), end; m != end; ++m)
                want(wanted, (*m)[2], where + ":" + std::to_string(number));
        }
    }
    return wanted;
}

// Names the code puts together from its own numbers, with what asks for them.
Wanted namesTheCodeBuilds() {
    Wanted wanted;
    for (const char* effect : {"item/XiaoChuEffect_JinShu", "enemy/XiaoChuEffect_BingKuai"})
        want(wanted, std::string("export/") + effect + ".csb", "a cell's cover breaking");
    for (int direction = 1; direction <= 4; ++direction)
        want(wanted, "export/enemy/DuShuiFenLie_" + std::to_string(direction) + ".csb",
             "the poison's spread");
    // A code of 0 means that this kind has no banner, so no picture is wanted. The enemy skills
    // below follow the same rule.
    for (int kind = 0; kind <= 9; ++kind)
        if (const int code = Board::pairBannerCode(kind))
            want(wanted, "UItex/board/name_" + std::to_string(code) + ".png", "a combination's banner");
    for (EnemySkill skill = 1; skill <= 42; ++skill)
        if (const int code = EnemyItem::getTypeBySkill(skill))
            want(wanted, "UItex/board/name_" + std::to_string(code) + ".png", "an enemy skill's banner");
    for (int colour = 1; colour <= 5; ++colour) {
        const std::string c = std::to_string(colour);
        // The numbers of these layouts have gaps: 2 and 3 are not asked for, hence a list and not
        // a counted loop.
        for (const char* part : {"_1", "_4", "_5", "_6", "_7"})
            want(wanted, "export/item/item_" + c + part + ".csb", "the shots of piece " + c);
    }
    for (int n = 1; n <= 4; ++n)
        want(wanted, "export/hp/reduceHpAnimotion_" + std::to_string(n) + ".csb",
             "an enemy's lost hit points");
    for (int chapter = 1; chapter <= Global::kChapterCount; ++chapter)
        want(wanted, "pellmoorUI/images/StatGame_img_chapterBg_" + std::to_string(chapter) + ".png",
             "the level windows' header in chapter " + std::to_string(chapter));
    return wanted;
}

// Sprite-frame names of every shipped atlas: a name the code shows as a frame ("nomove.png")
// is there when an atlas holds it.
std::set<std::string> framesOfShippedAtlases() {
    std::set<std::string> frames;
    for (const std::string& plist : shippedFiles(".plist")) {
        const engine::ValueMap dict = engine::FileUtils::getInstance().getValueMapFromFile(plist);
        const auto found = dict.find("frames");
        // Particle files are property lists too but have no frame table, so a list without a
        // "frames" map is passed over. Only the names are kept, since the caller just asks whether
        // a name exists.
        if (found == dict.end() || found->second.getType() != engine::Value::Type::MAP) continue;
        for (const auto& [name, frame] : found->second.asValueMap()) frames.insert(name);
    }
    return frames;
}

TEST_F(ShippedFiles, EveryLayoutParticleFileAndPictureTheCodeNamesIsShipped) {
    Wanted wanted = namesInSources(PELLMOOR_SOURCE_DIR);
    // These names are known to stand in the sources. If the folder were wrong or the expression
    // stopped matching, few or no names would be collected and the final check would pass for the
    // wrong reason.
    ASSERT_GT(wanted.count("export/item/grid_border.csb"), 0u) << "the sources were read";
    ASSERT_GT(wanted.count("res/clear.plist"), 0u);
    // Names already found in the sources keep their file and line as the asker, because want()
    // does not overwrite.
    for (const auto& [file, askedBy] : namesTheCodeBuilds()) want(wanted, file, askedBy);
    const std::set<std::string> frames = framesOfShippedAtlases();
    ASSERT_GT(frames.count("nomove.png"), 0u) << "the no-moves banner is a frame of res/nomove.plist";
    // Names that are atlas frames are taken out, since they have no file of their own. erase()
    // invalidates the current iterator and returns the next one, so the step forward is made in
    // the body and not in the loop header.
    for (auto it = wanted.begin(); it != wanted.end();)
        it = frames.count(it->first) ? wanted.erase(it) : std::next(it);
    EXPECT_TRUE(allShipped(wanted));
}

// The reading of the sources finds whole names and skips the pieces of built ones.
TEST_F(ShippedFiles, TheSourceReadingTakesWholeNamesOnly) {
    const testsupport::TempDir sources;
    sources.write("src/a/effects.cpp",
                  "play(\"export/item/item_0_9.csb\");\n"
                  "show(\"res/item_\" + id + \".png\");\n"
                  "show(prefix + \"1.png\");\n"
                  "// \"res/in_a_comment.png\"\n"
                  "load(\"Plist/a.plist\"); load(\"res/b.png\");\n");
    const Wanted wanted = namesInSources(sources.path());
    // Of the five lines, the first gives one name and the last gives two. The second and third
    // hold only pieces joined with "+", and the fourth is a comment.
    EXPECT_EQ(wanted.size(), 3u);
    EXPECT_EQ(wanted.count("export/item/item_0_9.csb"), 1u);
    EXPECT_EQ(wanted.at("Plist/a.plist"), "src/a/effects.cpp:5");
    EXPECT_EQ(wanted.count("res/b.png"), 1u);
}

}  // namespace
