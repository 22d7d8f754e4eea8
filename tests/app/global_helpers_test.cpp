/*
 * Pins down the static helpers of Global: level numbering, star totals, lookup tables, the local
 * date, the cached level description and rich text read from JSON. Many of them read
 * Global::currMapId or the profile instead of taking arguments, so a test first sets the level or
 * writes a profile file and then calls the helper. That state is shared by the whole process,
 * which is why the fixtures put back the level, the cache and the file search paths after each
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/global.h"
#include "data/sys_map.h"
#include "engine/file_utils.h"
#include "engine/rich_text.h"
#include "engine/value.h"
#include "player/user_data.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"

namespace {

class GlobalHelpersTest : public ::testing::Test {
protected:
    // Global's state is static and would leak into the next test. purge drops the cached level
    // description, the level goes back to 1, and clearing the pool lets go of autoreleased objects
    // that no frame loop would collect here.
    void TearDown() override {
        Global::purge();
        Global::currMapId = 1;
        engine::AutoreleasePool::getInstance().clear();
    }
    // A profile whose stars are the digits of text, loaded (and snapshotted) from its file.
    UserData* profileWithStars(const std::string& text) {
        // The file has to be in place before sandbox.profile() is called, because the stars are
        // taken over when the profile is loaded.
        engine::ValueMap dict;
        dict["mapStar"] = text;
        engine::FileUtils::getInstance().writeValueMapToFile(dict, sandbox.profilePath());
        return sandbox.profile();
    }

    testsupport::ProfileSandbox sandbox;
};

TEST_F(GlobalHelpersTest, ChapterAndPositionTextOfTheCurrentLevel) {
    // The position is the level minus the last level of the chapter before: 12 - 10 gives 2-2, 37
    // - 22 gives 3-15, 52 - 37 gives 4-15. Levels 0 and 53 lie just outside the range and both
    // give 1-0.
    const std::vector<std::pair<int, std::string>> cases = {{1, "1-1"},  {10, "1-10"}, {12, "2-2"},
                                                            {23, "3-1"}, {37, "3-15"}, {52, "4-15"},
                                                            {0, "1-0"},  {53, "1-0"}};
    for (const auto& [level, text] : cases) {
        Global::currMapId = level;
        EXPECT_EQ(Global::getChapterAndCheckStr(), text) << "level " << level;
    }
}

TEST_F(GlobalHelpersTest, StarsInAChapterCountOnTheSnapshotThatEndsInsideChapter2) {
    UserData* profile = profileWithStars(
        "3333333333"
        "21");                   // chapter 1 whole, levels 11 and 12
    // Changes the profile but not the snapshot made at loading, so chapter 2 stays at 2 + 1 = 3
    // stars; counting this win would make it 6.
    profile->setMapStar(13, 3);  // won after the snapshot

    EXPECT_EQ(Global::getCurrStarsInChapter(1), 30);
    EXPECT_EQ(Global::getCurrStarsInChapter(2), 3);
    // The snapshot has 12 digits and chapter 3 starts at level 23, so there is nothing to add up.
    // Chapters 0 and 5 below do not exist and also give 0.
    EXPECT_EQ(Global::getCurrStarsInChapter(3), 0);
    EXPECT_EQ(Global::getCurrStarsInChapter(0), 0);
    EXPECT_EQ(Global::getCurrStarsInChapter(5), 0);
}

TEST_F(GlobalHelpersTest, ANewProfileHasNoStarsInAnyChapter) {
    sandbox.profile();
    for (int chapter = 1; chapter <= 4; ++chapter) EXPECT_EQ(Global::getCurrStarsInChapter(chapter), 0);
}

TEST_F(GlobalHelpersTest, StarBarPixelsPerStar) {
    // The bar's 492.55 pixels are divided by the stars a chapter can give, three a level: 10
    // levels make 30 and 16.418 pixels each, 12 levels make 36, 15 levels make 45. A chapter
    // outside 1 to 4 gives 0.
    EXPECT_NEAR(Global::getPiexPerStar(1), 16.418f, 0.001f);
    EXPECT_NEAR(Global::getPiexPerStar(2), 492.55f / 36.f, 0.001f);
    EXPECT_NEAR(Global::getPiexPerStar(4), 492.55f / 45.f, 0.001f);
    EXPECT_EQ(Global::getPiexPerStar(0), 0.f);
    EXPECT_EQ(Global::getPiexPerStar(5), 0.f);
}

TEST_F(GlobalHelpersTest, ChargeItemIdTable) {
    struct Case {
        int type, index, item;
    };
    // The cases sit at the edges of each type's index range, and 0 means no item. Type 2 takes
    // index 1 to item 4 and index 4 to item 7, while index 5 is past the end. Type 3 begins at
    // index 2, so its index 1 gives 0. Type 5 gives item 12 for index 0 and index 9 alike.
    const Case cases[] = {{1, 1, 1}, {1, 3, 3},  {1, 4, 0},  {1, 0, 0},  {2, 1, 4}, {2, 4, 7},
                          {2, 5, 0}, {3, 1, 0},  {3, 2, 8},  {3, 4, 10}, {3, 5, 0}, {4, 7, 11},
                          {4, 1, 0}, {5, 0, 12}, {5, 9, 12}, {6, 3, 13}, {7, 1, 0}, {0, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(Global::getChargeItemId(c.type, c.index), c.item) << c.type << "," << c.index;
}

TEST_F(GlobalHelpersTest, LevelLists) {
    std::vector<int> story, guide, ending;
    // Runs one step beyond both ends of the levels 1 to 52, so a helper that wrongly accepts 0 or
    // 53 shows up in its list.
    for (int id = 0; id <= 53; ++id) {
        if (Global::isNeedStoryWin(id)) story.push_back(id);
        if (Global::isNeedNewGuide(id)) guide.push_back(id);
        if (Global::isChapterEndingCheck(id)) ending.push_back(id);
    }
    // These are the first levels of the four chapters; the ending list below holds the last ones.
    EXPECT_EQ(story, (std::vector<int>{1, 11, 23, 38}));
    EXPECT_EQ(guide, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 24, 50}));
    EXPECT_EQ(ending, (std::vector<int>{10, 22, 37, 52}));
}

TEST_F(GlobalHelpersTest, SetCurrMapIdRefreshesTheStarsFromTheProfile) {
    // Levels 1 to 3 have 3, 2 and 1 stars. Choosing level 2 therefore gives 2 current stars, while
    // the next level is 4, the first without stars, and not simply 2 + 1.
    profileWithStars("321");
    Global::setCurrMapId(2);
    EXPECT_EQ(Global::currMapId, 2);
    EXPECT_EQ(Global::currMapStar, 2);
    EXPECT_EQ(Global::nextMapId, 4);
    EXPECT_EQ(Global::nextMapIdStars, 0);
}

TEST_F(GlobalHelpersTest, TodayIsTheLocalDateOfTheGamesClock) {
    const char* old = std::getenv("TZ");
    // Copied before TZ is changed, because setenv may invalidate the text getenv pointed to.
    // Afterwards old serves only to tell an unset variable from an empty one.
    const std::string saved = old ? old : "";
    const auto todayIn = [](const char* zone) {
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; without it a local time conversion may go on using
        // the previous zone.
        tzset();
        return Global::getToday();
    };
    sandbox.clock.set(1'800'043'200);  // 2027-01-15 20:00 UTC
    const int utc = todayIn("UTC0");
    // POSIX counts offsets westward, so -14 means ahead of UTC: 20:00 plus 14 hours is 10:00 on
    // the 16th.
    const int east = todayIn("EAST-14");  // fourteen hours ahead: already the next morning
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    EXPECT_EQ(utc, 20270115);
    EXPECT_EQ(east, 20270116);
}

// ---- Level descriptions ----------------------------------------------------------------------

class GlobalSysMapTest : public GlobalHelpersTest {
protected:
    void SetUp() override {
        // The search paths belong to a process-wide object, so they are kept here and put back in
        // TearDown.
        searchPaths = engine::FileUtils::getInstance().getSearchPaths();
        const std::string blank(1144, '\0');
        // Files are named by chapter and position, not by level id: 1-2 is level 2 and 2-1 is
        // level 11. Other levels get no file here.
        levels.write("data/map_1-2.dat", blank);
        levels.write("data/map_2-1.dat", blank);
        engine::FileUtils::getInstance().addSearchPath(levels.path(), true);
    }
    void TearDown() override {
        // This override hides the base version, which must still run to purge the cached
        // description.
        GlobalHelpersTest::TearDown();
        engine::FileUtils::getInstance().setSearchPaths(searchPaths);
    }
    testsupport::TempDir levels;
    std::vector<std::string> searchPaths;
};

TEST_F(GlobalSysMapTest, TheDescriptionIsCachedUntilAnotherLevelIsAskedFor) {
    Global::currMapId = 2;
    SysMap* first = Global::getSysMap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->levelId, 2);
    engine::AutoreleasePool::getInstance().clear();  // a frame ends: the cache keeps it alive
    EXPECT_EQ(Global::getSysMap(), first);
    // With the pool cleared, the one reference left is the cache's own; the repeated getSysMap
    // call added none.
    EXPECT_EQ(first->getReferenceCount(), 1u);

    Global::currMapId = 11;
    SysMap* second = Global::getSysMap();
    ASSERT_NE(second, nullptr);
    // Compared by id and not by pointer: the cache has moved on, so first may be freed and its
    // address used again.
    EXPECT_EQ(second->levelId, 11);
}

TEST_F(GlobalSysMapTest, ALevelWithoutItsFileHasNoDescription) {
    Global::currMapId = 3;
    EXPECT_EQ(Global::getSysMap(), nullptr);
    Global::currMapId = 2;
    EXPECT_NE(Global::getSysMap(), nullptr);
    Global::purge();
    Global::currMapId = 3;
    EXPECT_EQ(Global::getSysMap(), nullptr);
}

// ---- Rich text -------------------------------------------------------------------------------

class RichTextTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
};

TEST_F(RichTextTest, RunsAreReadInArrayOrderWithTheirStyle) {
    dir.write("tip.json", R"([
        {"tag": 1, "colorR": 255, "colorG": 200, "colorB": 0, "opacity": 128,
         "content": "Swap two pieces", "font": "fonts/round.ttf", "size": 24},
        {"tag": 2, "content": "to match three"},
        7
    ])");
    const std::vector<RichTextRun> runs = Global::getRTfromJson(dir.file("tip.json"));
    ASSERT_EQ(runs.size(), 2u) << "an element that is no object is skipped";
    EXPECT_EQ(runs[0].tag, 1);
    EXPECT_EQ(runs[0].color, engine::Color3B(255, 200, 0));
    EXPECT_EQ(runs[0].opacity, 128);
    EXPECT_EQ(runs[0].content, "Swap two pieces");
    EXPECT_EQ(runs[0].font, "fonts/round.ttf");
    EXPECT_EQ(runs[0].size, 24);
    EXPECT_EQ(runs[1].tag, 2);
    EXPECT_EQ(runs[1].content, "to match three");
    // The second run names neither colour nor opacity, so these are the defaults: white and fully
    // opaque.
    EXPECT_EQ(runs[1].color, engine::Color3B::WHITE);
    EXPECT_EQ(runs[1].opacity, 255);
}

TEST_F(RichTextTest, AMissingOrBrokenFileGivesAnEmptyText) {
    dir.write("broken.json", R"([{"tag": 1, "content": "cut off)");
    // Valid JSON, but the root is an object where an array of runs is expected, so it counts as
    // broken too.
    dir.write("object.json", R"({"tag": 1})");
    for (const std::string name : {"missing.json", "broken.json", "object.json"}) {
        // Created inside the loop so that each file's messages are counted on their own.
        testsupport::LogCapture log;
        EXPECT_TRUE(Global::getRTfromJson(dir.file(name)).empty()) << name;
        EXPECT_EQ(log.count(name), 1) << name;
    }
}

TEST_F(RichTextTest, TheTipBoxTextHasItsFixedSizeAndRunsInOrder) {
    dir.write("tip.json", R"([{"tag": 1, "content": "Swap ", "size": 24},
                              {"tag": 2, "colorR": 255, "colorG": 0, "colorB": 0, "content": "two", "size": 24}])");
    engine::RichText* text = Global::getRT(dir.file("tip.json"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getContentSize(), engine::Size(255.f, 85.f));
    EXPECT_FLOAT_EQ(text->getVerticalSpace(), -5.f);
    ASSERT_EQ(text->getElementCount(), 2u);
    // Runs are joined without a separator; the space comes from the end of the first run's
    // content.
    EXPECT_EQ(text->getPlainText(), "Swap two");
    EXPECT_EQ(text->getElement(1)->getColor(), engine::Color3B(255, 0, 0));

    testsupport::LogCapture log;
    engine::RichText* empty = Global::getRT(dir.file("missing.json"));
    ASSERT_NE(empty, nullptr) << "a missing file still gives a node, with no text";
    EXPECT_EQ(empty->getElementCount(), 0u);
    EXPECT_EQ(empty->getContentSize(), engine::Size(255.f, 85.f));
    // This fixture has no TearDown that clears the pool, so it is done here, after the last use of
    // both nodes.
    engine::AutoreleasePool::getInstance().clear();
}

}  // namespace
