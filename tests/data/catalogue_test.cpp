// The catalogue registry Sys and the other JSON readers: what they read from well-formed files,
// the hero pieces' attack and upgrade tables, and empty results from files that are missing or
// do not parse.

#include <gtest/gtest.h>

#include "data/sys.h"
#include "data/sys_dialogue.h"
#include "data/sys_enemy_grid.h"
#include "data/sys_level_info.h"
#include "data_test_support.h"
#include "support/log_capture.h"

namespace {

// --- myCeil and the attack formula ---

TEST(MyCeil, StepsToTheNextMark) {
    struct Case {
        int a, b, expected;
    };
    // The cases fit one rule: the result is the next number above a that ends in 0 or in b. So 12
    // with 5 gives 15, 15 with 5 moves on to 20, and 3 with 2 gives 10 because 10 comes before 12.
    // A b of 1 or 9 gives 0, and a negative a behaves like 0, since -3 with 5 gives 5 and not 0.
    const Case cases[] = {
        {12, 5, 15}, {15, 5, 20}, {0, 5, 5},   {14, 5, 15}, {19, 5, 20}, {3, 2, 10},
        {1, 2, 2},   {17, 8, 18}, {18, 8, 20}, {12, 1, 0},  {12, 9, 0},  {-3, 5, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(myCeil(c.a, c.b), c.expected) << c.a << ", " << c.b;
}

TEST(SysPieceHurts, BaseHundredOverTheTenRanks) {
    // Index rank - 1 holds the attack for that rank. Rank 1 already adds 5 to the base, and the
    // gain per rank keeps growing, from 4 between ranks 1 and 2 to 94 between ranks 9 and 10.
    const int expected[] = {105, 109, 118, 137, 161, 195, 239, 298, 377, 471};
    for (int rank = 1; rank <= 10; ++rank)
        EXPECT_EQ(SysPiece::getHurts(100, rank), expected[rank - 1]) << rank;
}

TEST(SysPieceHurts, SmallBasesAndNoRank) {
    EXPECT_EQ(SysPiece::getHurts(20, 2), 29);  // 20 / 150 + 2 = 2.13 -> 3 -> 5; 20 + 5 + 4
    EXPECT_EQ(SysPiece::getHurts(10, 1), 15);
    // A rank below 1 gives 0, not the plain base attack.
    EXPECT_EQ(SysPiece::getHurts(100, 0), 0);
    EXPECT_EQ(SysPiece::getHurts(100, -4), 0);
}

// --- Hero pieces ---

class SysPieceTest : public datatest::TempDataTest {};

TEST_F(SysPieceTest, NewPieceStartsAtRankOne) {
    // Two records with different attacks show that the lookup goes by id: taking the first record
    // would give 20 instead of 100.
    dir.write("data/itemInfo.json", R"([{"id": 1, "atk": 20}, {"id": 2, "atk": 100}])");
    SysPiece* piece = SysPiece::create(2);
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->id, 2);
    EXPECT_EQ(piece->rank, 1);
    EXPECT_EQ(piece->starLevel, 1);
    EXPECT_EQ(piece->baseAtk, 100);
    EXPECT_EQ(piece->hurts, 100);  // the base attack itself, not getHurts(100, 1)
    EXPECT_EQ(piece->expCost, 50);
    EXPECT_EQ(piece->goldCost, 200);
    // The preview is the formula's value for rank 2. As a new piece starts at the plain 100 and
    // not at 105, its first upgrade gains 9, while the table alone would suggest 4.
    EXPECT_EQ(piece->getUpGradedHurts(), 109);
}

TEST_F(SysPieceTest, UpgradesFollowTheCostTable) {
    struct Step {
        int rank, expCost, goldCost;
    };
    // Each row holds the rank just reached and the costs the piece shows from then on. A new piece
    // shows 50 and 200, and after its first upgrade 120 and 560. Ranks 9 and 10 share a row's
    // values, so the last upgrade leaves the costs as they are.
    const Step steps[] = {{2, 120, 560},    {3, 215, 1160},   {4, 400, 2400},
                          {5, 715, 4790},   {6, 1200, 9000},  {7, 1950, 16300},
                          {8, 2800, 26000}, {9, 3900, 39900}, {10, 3900, 39900}};
    // The base attack is passed in, so this test needs no item file.
    SysPiece* piece = SysPiece::create(1, 100);
    ASSERT_NE(piece, nullptr);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.rank);
        piece->upGrade();
        EXPECT_EQ(piece->rank, s.rank);
        EXPECT_EQ(piece->starLevel, s.rank);
        EXPECT_EQ(piece->hurts, SysPiece::getHurts(100, s.rank));
        EXPECT_EQ(piece->expCost, s.expCost);
        EXPECT_EQ(piece->goldCost, s.goldCost);
    }
    EXPECT_EQ(piece->hurts, 471);
    EXPECT_EQ(piece->getUpGradedHurts(), 471);  // nothing above rank 10
    // One more upgrade at rank 10 must change nothing: rank, attack and costs all stay.
    piece->upGrade();
    EXPECT_EQ(piece->rank, 10);
    EXPECT_EQ(piece->hurts, 471);
    EXPECT_EQ(piece->expCost, 3900);
    EXPECT_EQ(piece->goldCost, 39900);
}

TEST_F(SysPieceTest, UpgradeToRankRunsTheUpgradesInBetween) {
    SysPiece* piece = SysPiece::create(3, 20);
    ASSERT_NE(piece, nullptr);
    // Going from rank 1 to 3 takes two upgrades, and the piece ends with the costs of rank 3 in
    // the table above. They are the same for base 20 as for base 100, so the costs do not depend
    // on the attack.
    piece->upGradeToRank(3);
    EXPECT_EQ(piece->rank, 3);
    EXPECT_EQ(piece->expCost, 215);
    EXPECT_EQ(piece->goldCost, 1160);
    EXPECT_EQ(piece->hurts, SysPiece::getHurts(20, 3));
    piece->upGradeToRank(2);  // never down
    EXPECT_EQ(piece->rank, 3);
    piece->upGradeToRank(99);  // never past 10
    EXPECT_EQ(piece->rank, 10);
}

// --- The registry ---

class SysRegistryTest : public datatest::TempDataTest {
protected:
    void writeCatalogues() {
        // Items 1 to 5 have an attack of 20 + id, so a mixed-up id shows in the value. Item 7
        // leaves a gap in the ids and lies beyond the last piece. The bare 7 among the enemies and
        // the keys left out of enemy 3 and skill 13 exercise the reader's handling of odd
        // elements.
        dir.write("data/itemInfo.json",
                  R"([{"id": 1, "atk": 21}, {"id": 2, "atk": 22}, {"id": 3, "atk": 23}, {"id": 4, "atk": 24},
                      {"id": 5, "atk": 25}, {"id": 7, "atk": 77}])");
        dir.write("data/enemyInfo.json", R"([{"id": 1, "baseBlood": 100}, {"id": 2, "baseBlood": 250}, 7,
                                              {"id": 3}])");
        dir.write("data/skillInfo.json",
                  R"([{"id": 4, "name": "Palm", "info": "Strikes down", "skillpic_id": 2, "cd": 3},
                      {"id": 13, "name": "Frost"}])");
    }
};

TEST_F(SysRegistryTest, PropsHaveTheirPrices) {
    struct Prop {
        int id, price, bundleCount, bundlePrice;
    };
    // Where there is a bundle it costs the same as its pieces bought singly: 5 at 3000 make 15000.
    // Prop 6 has none, which is written as count 0 and price 0.
    const Prop props[] = {{1, 3000, 5, 15000}, {2, 3000, 5, 15000}, {3, 5000, 5, 25000},
                          {4, 4000, 5, 20000}, {5, 4000, 5, 20000}, {6, 1000, 0, 0}};
    Sys* sys = Sys::getInstance();
    EXPECT_EQ(sys->getMaxPropsId(), 6);
    for (const Prop& p : props) {
        const SysProps* prop = sys->getPropsById(p.id);
        ASSERT_NE(prop, nullptr) << p.id;
        EXPECT_EQ(prop->id, p.id);
        EXPECT_EQ(prop->price, p.price);
        EXPECT_EQ(prop->bundleCount, p.bundleCount);
        EXPECT_EQ(prop->bundlePrice, p.bundlePrice);
    }
    // The ids just outside 1..6 give null, so callers have to check the result before using it.
    EXPECT_EQ(sys->getPropsById(0), nullptr);
    EXPECT_EQ(sys->getPropsById(7), nullptr);
}

TEST_F(SysRegistryTest, ListsFollowTheFiles) {
    writeCatalogues();
    Sys* sys = Sys::getInstance();
    ASSERT_EQ(sys->items.size(), 6u);
    // The list follows file order and not ids: with no item 6, the item with id 7 sits at index 5.
    EXPECT_EQ(sys->items[5]->id, 7);
    EXPECT_EQ(sys->items[5]->atk, 77);
    // The element that is no object is skipped; a missing key reads as 0.
    ASSERT_EQ(sys->enemyItems.size(), 3u);
    EXPECT_EQ(sys->getEnemyItem(2)->baseBlood, 250);
    // Enemy 3 is the fourth element of the file but the third entry of the list, and it must still
    // be found under its id.
    EXPECT_EQ(sys->getEnemyItem(3)->baseBlood, 0);
    EXPECT_EQ(sys->getEnemyItem(4), nullptr);
    EXPECT_EQ(sys->getEnemyItem(0), nullptr);
    ASSERT_EQ(sys->skillInfos.size(), 2u);
    const SysSkillInfo* palm = sys->getSkillInfoById(4);
    ASSERT_NE(palm, nullptr);
    EXPECT_EQ(palm->name, "Palm");
    EXPECT_EQ(palm->info, "Strikes down");
    EXPECT_EQ(palm->skillpic_id, 2);
    EXPECT_EQ(palm->cd, 3);
    const SysSkillInfo* frost = sys->getSkillInfoById(13);
    ASSERT_NE(frost, nullptr);
    // A missing text key reads as an empty string, as a missing number reads as 0.
    EXPECT_EQ(frost->info, "");
    EXPECT_EQ(frost->cd, 0);
    EXPECT_EQ(sys->getSkillInfoById(5), nullptr);
}

TEST_F(SysRegistryTest, PiecesTakeTheirBaseAttackFromTheItems) {
    writeCatalogues();
    Sys* sys = Sys::getInstance();
    // The item with id 7 does not raise this: there are five pieces however many items the file
    // lists.
    EXPECT_EQ(sys->getMaxPieceId(), 5);
    for (int id = 1; id <= 5; ++id) {
        const SysPiece* piece = sys->getPieceById(id);
        ASSERT_NE(piece, nullptr) << id;
        EXPECT_EQ(piece->id, id);
        EXPECT_EQ(piece->baseAtk, 20 + id);
        // A piece in the registry starts with its base attack as its damage, without the bonus of
        // rank 1.
        EXPECT_EQ(piece->hurts, 20 + id);
        EXPECT_EQ(piece->rank, 1);
    }
    EXPECT_EQ(sys->getPieceById(0), nullptr);
    EXPECT_EQ(sys->getPieceById(6), nullptr);
}

TEST_F(SysRegistryTest, IsBuiltOnceUntilDestroyed) {
    writeCatalogues();
    Sys* first = Sys::getInstance();
    EXPECT_EQ(Sys::getInstance(), first);
    // The upgrade marks the shared piece, so the rank of 1 read below can only come from a
    // registry built anew. After destroyInstance the pointer in first must not be used again.
    first->getPieceById(1)->upGrade();
    Sys::destroyInstance();
    EXPECT_EQ(Sys::getInstance()->getPieceById(1)->rank, 1);
}

// --- Files that are missing or do not parse ---

const char* const kBadTexts[] = {"", "not json", "[{\"id\": 1,", R"({"id": 1, "atk": 5})", "[[[[[[[[[[[[[["};

// Takes a bad text as parameter, but can also serve plain TEST_F cases, as long as these do not
// call GetParam, which is valid only in a TEST_P.
class BadCatalogueTest : public datatest::TempDataTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Every data file of this folder holds the same bad text.
    void writeEverywhere(const std::string& text) {
        for (const char* name : {"data/itemInfo.json", "data/enemyInfo.json", "data/skillInfo.json",
                                 "data/bossInfo.json", "data/bossname.json", "data/checkpointInfo.json",
                                 "data/target_name.json", "dialogue/dialogueInfo.json",
                                 "sceneDialogue/sceneDialogue1.json", "sceneStory/sceneStory1.json"}) {
            dir.write(name, text);
        }
    }
};

TEST_P(BadCatalogueTest, GivesEmptyResultsAndOneLineNamingTheFile) {
    writeEverywhere(GetParam());
    // The capture has to start before the first getInstance call, because building the registry is
    // what reads the three files and logs their failures.
    testsupport::LogCapture log;
    Sys* sys = Sys::getInstance();
    EXPECT_TRUE(sys->items.empty());
    EXPECT_TRUE(sys->enemyItems.empty());
    EXPECT_TRUE(sys->skillInfos.empty());
    // Pieces exist even when no items could be read; only their base attack falls back to 0.
    EXPECT_EQ(sys->getPieceById(1)->baseAtk, 0);
    EXPECT_EQ(sys->getMaxPropsId(), 6);  // built in code, not read
    // Items feed both the item list and the pieces, yet the failure may be logged only once.
    EXPECT_EQ(log.count("data/itemInfo.json"), 1);
    EXPECT_EQ(log.count("data/enemyInfo.json"), 1);
    EXPECT_EQ(log.count("data/skillInfo.json"), 1);

    // Drops the registry's lines, so the counts below cover only the readers that follow.
    log.clear();
    EXPECT_EQ(SysEnemyGrid::getBossInfo(1).baseHp, 0);
    EXPECT_TRUE(SysLevelInfo::getBossNames(1, 2).empty());
    // One reward call is enough here: a second one would be expected to read the file again, as
    // the title file shows below, and break the count of 1.
    EXPECT_EQ(SysLevelInfo::getGoldAward(1), 0);
    EXPECT_EQ(SysLevelInfo::getCheckName(1), "checkName not found!");
    std::array<int, 5> levels{};
    EXPECT_FALSE(SysLevelInfo::getRecommendedLevels(1, levels));
    EXPECT_TRUE(SysDialogue::readJson(1, 1, false).empty());
    EXPECT_TRUE(SysSceneDialogue::getSysSceneDialogue(1).empty());
    EXPECT_TRUE(SysSceneStroy::getSysSceneStroy(1).empty());
    // The title file is not in this list because it is expected twice.
    for (const char* name :
         {"data/bossInfo.json", "data/bossname.json", "data/checkpointInfo.json",
          "dialogue/dialogueInfo.json", "sceneDialogue/sceneDialogue1.json", "sceneStory/sceneStory1.json"}) {
        EXPECT_EQ(log.count(name), 1) << name;
    }
    EXPECT_EQ(log.count("data/target_name.json"), 2);  // read by both title calls
}

// Runs the test once per text: an empty file, plain words, an array cut short, an object in place
// of the array, and brackets that are never closed.
INSTANTIATE_TEST_SUITE_P(Texts, BadCatalogueTest, ::testing::ValuesIn(kBadTexts));

// Writes no files at all, so each reader meets a missing file instead of a bad one.
TEST_F(BadCatalogueTest, MissingFilesGiveEmptyResultsAndOneLineEach) {
    testsupport::LogCapture log;
    Sys* sys = Sys::getInstance();
    EXPECT_TRUE(sys->items.empty());
    EXPECT_TRUE(sys->skillInfos.empty());
    EXPECT_EQ(log.count("data/itemInfo.json"), 1);
    EXPECT_EQ(log.count("data/enemyInfo.json"), 1);
    EXPECT_EQ(log.count("data/skillInfo.json"), 1);
    log.clear();
    // The record returned in place of a missing boss carries this placeholder name, so it can be
    // told from one that was read.
    EXPECT_EQ(SysEnemyGrid::getBossInfo(2).headName, "headName init");
    EXPECT_EQ(SysLevelInfo::getExpAward(3), 0);
    EXPECT_TRUE(SysSceneStroy::getSysSceneStroy(4).empty());
    // Three calls on three missing files give three lines in total, so this also rules out extra
    // messages that do not name a file.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_TRUE(log.contains("sceneStory/sceneStory4.json"));
}

// --- Boss names, rewards, titles ---

class LevelInfoTest : public datatest::TempDataTest {};

TEST_F(LevelInfoTest, BossNamesOfOneLevelInFileOrder) {
    // The chapter is sceneId and the level is mapId, and both must match. The second record has
    // the two numbers swapped, so mixing up the arguments would return it.
    dir.write("data/bossname.json", R"([
        {"mapId": 2, "sceneId": 1, "name": "Grell"},
        {"mapId": 1, "sceneId": 2, "name": "Wrong chapter"},
        {"mapId": 2, "sceneId": 1, "name": "Grell's hound"},
        {"mapId": 3, "sceneId": 1, "name": "Wrong level"}
    ])");
    EXPECT_EQ(SysLevelInfo::getBossNames(1, 2), (std::vector<std::string>{"Grell", "Grell's hound"}));
    EXPECT_TRUE(SysLevelInfo::getBossNames(2, 2).empty());
}

TEST_F(LevelInfoTest, RewardOfLevelNIsAtPositionNPlusOne) {
    // Level 1 reads index 2, so the first two records belong to no level. The string at index 3
    // keeps its place: level 2 gets 0, and level 3 still finds 160 at index 4.
    dir.write("data/checkpointInfo.json", R"([
        {"gold": 1, "exp": 1}, {"gold": 2, "exp": 2},
        {"gold": 100, "exp": 50}, "not an object", {"gold": 160, "exp": 70}
    ])");
    EXPECT_EQ(SysLevelInfo::getGoldAward(1), 100);
    EXPECT_EQ(SysLevelInfo::getExpAward(1), 50);
    EXPECT_EQ(SysLevelInfo::getGoldAward(2), 0);  // its element is not an object
    EXPECT_EQ(SysLevelInfo::getGoldAward(3), 160);
    EXPECT_EQ(SysLevelInfo::getExpAward(3), 70);
    // Level 0 would land on index 1 and level -1 on index 0, where there is gold to be read, so
    // levels below 1 have to be turned away before the lookup.
    EXPECT_EQ(SysLevelInfo::getGoldAward(0), 0);
    EXPECT_EQ(SysLevelInfo::getGoldAward(-1), 0);
    EXPECT_EQ(SysLevelInfo::getGoldAward(4), 0);  // no such element
}

TEST_F(LevelInfoTest, TitlesAndRecommendedLevels) {
    dir.write("data/target_name.json", R"([
        {"id": 7, "checkName": "Fog on the Fen", "level": 12345},
        {"id": 7, "checkName": "Second record", "level": 99999},
        {"id": 8, "checkName": "Fenced Fields", "level": 3}
    ])");
    EXPECT_EQ(SysLevelInfo::getCheckName(7), "Fog on the Fen");  // the first record wins
    EXPECT_EQ(SysLevelInfo::getCheckName(9), "checkName not found!");
    std::array<int, 5> levels{};
    ASSERT_TRUE(SysLevelInfo::getRecommendedLevels(7, levels));
    // The number is split into its decimal digits, highest first: 12345 gives 1, 2, 3, 4, 5.
    EXPECT_EQ(levels, (std::array<int, 5>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(SysLevelInfo::getRecommendedLevels(8, levels));
    // Shorter numbers are filled with zeros on the left, so 3 ends up in the last place.
    EXPECT_EQ(levels, (std::array<int, 5>{0, 0, 0, 0, 3}));
    EXPECT_FALSE(SysLevelInfo::getRecommendedLevels(9, levels));
}

// --- Dialogue and story ---

class DialogueTest : public datatest::TempDataTest {};

TEST_F(DialogueTest, LinesOfOneLevelWithAndWithoutTheTypeFilter) {
    // The third record differs in its chapter only, and the second has type 3, which the filter
    // must drop.
    dir.write("dialogue/dialogueInfo.json", R"([
        {"figureId": 1, "types": 1, "sceneId": 1, "mapId": 4, "talkInfo": "Hold the line!", "name": "Aldric"},
        {"figureId": 2, "types": 3, "sceneId": 1, "mapId": 4, "talkInfo": "Later.", "name": "Mira"},
        {"figureId": 3, "types": 2, "sceneId": 2, "mapId": 4, "talkInfo": "Other chapter.", "name": "X"},
        {"figureId": 4, "types": 2, "sceneId": 1, "mapId": 4, "talkInfo": "Free them.", "name": "Mira"}
    ])");
    const auto all = SysDialogue::readJson(1, 4, false);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->talkInfo, "Hold the line!");
    EXPECT_EQ(all[0]->name, "Aldric");
    EXPECT_EQ(all[0]->figureId, 1);
    EXPECT_EQ(all[1]->types, 3);
    EXPECT_EQ(all[2]->sceneId, 1);
    EXPECT_EQ(all[2]->mapId, 4);
    // Types 1 and 2 pass the filter and type 3 does not, which leaves figures 1 and 4 in file
    // order.
    const auto spoken = SysDialogue::readJson(1, 4, true);
    ASSERT_EQ(spoken.size(), 2u);
    EXPECT_EQ(spoken[0]->figureId, 1);
    EXPECT_EQ(spoken[1]->figureId, 4);
    // The caller's list holds the only reference once the pool drains.
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(spoken[1]->getReferenceCount(), 1u);
}

TEST_F(DialogueTest, SceneFilesReadIdsWrittenAsStrings) {
    dir.write("sceneDialogue/sceneDialogue2.json",
              R"([{"id": "1", "talkInfo": "The reeds whisper."}, {"id": 2, "talkInfo": "Plain number."},
                  {"id": "x", "talkInfo": "Not a number."}])");
    dir.write("sceneStory/sceneStory3.json",
              R"([{"id": "5", "figureId": "12", "talkInfo": "Smoke rises."}])");
    const auto lines = SysSceneDialogue::getSysSceneDialogue(2);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]->id, 1);
    // The records have no such key: the number is the one the file was asked for by.
    EXPECT_EQ(lines[0]->fileNo, 2);
    EXPECT_EQ(lines[0]->talkInfo, "The reeds whisper.");
    EXPECT_EQ(lines[1]->id, 2);
    // Text that is no number reads as 0, and the line is kept instead of being skipped.
    EXPECT_EQ(lines[2]->id, 0);
    const auto story = SysSceneStroy::getSysSceneStroy(3);
    ASSERT_EQ(story.size(), 1u);
    EXPECT_EQ(story[0]->id, 5);
    EXPECT_EQ(story[0]->figureId, 12);
    EXPECT_EQ(story[0]->fileNo, 3);
    EXPECT_EQ(story[0]->talkInfo, "Smoke rises.");
}

}  // namespace
