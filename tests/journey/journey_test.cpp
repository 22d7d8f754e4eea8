// The whole game as a player goes through it: launch with a fresh profile, the world map, and
// levels 1 to 52 in order, each opened from its node, played by the simulator's greedy bot with
// up to three continues, and tried again from the map when lost. Between attempts the profile is
// given the one energy point a start costs and the continue props the bot may spend: a real
// player would wait for the energy or buy them, and the journey tests the levels, not the shop.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "foundation/global.h"
#include "engine/file_utils.h"
#include "journey.h"
#include "player/user_data.h"
#include "support/fake_host.h"
#include "support/temp_dir.h"

namespace {

constexpr int kLastLevel = 52;
constexpr int kChapters = 4;
constexpr int kTries = 6;

class JourneyTest : public ::testing::Test {
protected:
    JourneyOptions optionsUpTo(int lastLevel) {
        JourneyOptions options;
        options.resources = PELLMOOR_RESOURCES_DIR;
        options.writable = profileDir.path();
        options.seed = 20261223;
        options.lastLevel = lastLevel;
        options.maxTries = kTries;
        options.report = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);  // a line as soon as its level is done, also into a log file
        };
        return options;
    }

    // Stars of levels 1..count as the profile saved on the disk holds them.
    std::vector<int> savedStars(int count) {
        engine::FileUtils& files = engine::FileUtils::getInstance();
        files.setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
        files.setWritablePath(profileDir.path());
        UserData::destroyInstance();
        std::vector<int> stars;
        for (int level = 1; level <= count; ++level)
            stars.push_back(UserData::getInstance()->getMapStar(level));
        UserData::destroyInstance();
        files.resetForTests();
        return stars;
    }

    testsupport::TempDir profileDir;
    testsupport::FakeHostScope host;
};

TEST_F(JourneyTest, EveryLevelIsWonFromTheMapAndTheProfileKeepsItsStars) {
    const JourneyResult result = playJourney(optionsUpTo(kLastLevel));
    std::printf("topped up between attempts: %d energy, %d continue props\n", result.energyAdded,
                result.propsAdded);

    // The levels played so far hold whether or not the journey got to the end.
    const std::vector<int> saved = savedStars(kLastLevel);
    for (const LevelRun& run : result.levels) {
        SCOPED_TRACE(levelRunLine(run));
        EXPECT_GE(run.tries, 1);
        EXPECT_LE(run.tries, kTries);
        EXPECT_LE(run.continues, 3 * run.tries);
        EXPECT_EQ(saved[static_cast<std::size_t>(run.level - 1)], run.stars);
        if (!run.won) continue;
        EXPECT_GE(run.stars, 1);
        EXPECT_LE(run.stars, 3);
        // A chapter's last level adds the next chapter's page; level 52 adds none.
        EXPECT_EQ(run.pagesAfter, Global::getCurrChapter(std::min(run.level + 1, kLastLevel)));
    }
    if (!result.stopped.empty()) FAIL() << result.stopped;

    ASSERT_EQ(result.levels.size(), static_cast<std::size_t>(kLastLevel));
    for (const LevelRun& run : result.levels) EXPECT_TRUE(run.won) << levelRunLine(run);
    EXPECT_EQ(result.chaptersShown, kChapters);
}

TEST_F(JourneyTest, TheSameSeedPlaysTheSameJourneyHoweverLongTheLoadingScreenTakes) {
    // From the play button on, the course of the game depends on the seed alone.
    auto journey = [this](uint64_t seed) {
        testsupport::TempDir dir;
        JourneyOptions options = optionsUpTo(2);
        options.writable = dir.path();
        options.seed = seed;
        options.report = {};
        JourneyResult result = playJourney(options);
        EXPECT_EQ(result.stopped, "");
        std::string lines;
        for (const LevelRun& run : result.levels) lines += levelRunLine(run) + "\n";
        return std::make_pair(result.framesPlayed, lines);
    };
    const auto first = journey(7);
    EXPECT_GT(first.first, 0u);
    EXPECT_EQ(journey(7), first);
    EXPECT_NE(journey(8).first, first.first);
}

TEST_F(JourneyTest, AnAttemptThatNeverEndsStopsTheJourneyWithOneLineNamingTheLevel) {
    JourneyOptions options = optionsUpTo(1);
    options.trySeconds = 3.0;  // level 1 cannot be decided this fast
    const JourneyResult result = playJourney(options);

    EXPECT_NE(result.stopped.find("level 1-1 (1): try 1 "), std::string::npos) << result.stopped;
    EXPECT_EQ(result.stopped.find('\n'), std::string::npos) << result.stopped;
    ASSERT_EQ(result.levels.size(), 1u);
    EXPECT_FALSE(result.levels[0].won);
    EXPECT_EQ(result.levels[0].tries, 1);
    EXPECT_EQ(savedStars(1), std::vector<int>{0});
}

}  // namespace
