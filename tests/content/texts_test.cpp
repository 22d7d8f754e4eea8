// What the windows, the map and the story show about the levels: titles that match the level
// texts, boss names for every boss, rewards and recommended hero levels that rise through the
// game, and chapter stories and level dialogues that the readers can read.

#include <gtest/gtest.h>

#include <array>
#include <numeric>

#include "foundation/global.h"
#include "data/sys_dialogue.h"
#include "data/sys_level_info.h"
#include "data/formats/catalogue_json.h"
#include "engine/file_utils.h"
#include "shipped_content.h"

namespace {

using contenttest::ShippedLevel;
using contenttest::shippedLevels;

class ShippedTexts : public contenttest::ShippedResourcesTest {};

// Kind 11 is a boss. Each match adds 1, since a bool converts to 0 or 1, and a boss placed behind
// an empty wave is not counted.
int bossCount(const ShippedLevel& l) {
    int bosses = 0;
    for (int wave = 0; wave < l.reachableWaves(); ++wave) {
        for (int pos = 0; pos < datafile::kWaveCells; ++pos) bosses += l.loadedKind(wave, pos) == 11;
    }
    return bosses;
}

// A level text starts with "# C-P Title"; the windows show the title from target_name.json.
TEST_F(ShippedTexts, TitlesMatchTheLevelTextsAndEveryBossHasAName) {
    for (const ShippedLevel& l : shippedLevels()) {
        SCOPED_TRACE(l.label);
        const std::string heading = "# " + l.label + " ";
        // A fatal check, because the substr below throws when the text is shorter than the
        // heading.
        ASSERT_EQ(l.text.compare(0, heading.size(), heading), 0) << "the text does not start with its label";
        // For "# 2-4 Title" the heading is 6 characters and the newline is at 11, so 5 characters
        // remain: "Title". Without a newline, find gives npos and substr takes the rest.
        const std::string title = l.text.substr(heading.size(), l.text.find('\n') - heading.size());
        EXPECT_EQ(SysLevelInfo::getCheckName(l.id), title);
        const auto names =
            SysLevelInfo::getBossNames(Global::getCurrChapter(l.id), Global::getCheckIdInChapter(l.id));
        EXPECT_EQ(static_cast<int>(names.size()), bossCount(l)) << "one name per boss of the level";
    }
}

TEST_F(ShippedTexts, RewardsAndRecommendedLevelsRiseThroughTheGame) {
    // previousDigits is not reset between chapters, so level 11 is compared with level 10 too.
    // Starting from 0 lets the first level and the first chapter pass with any positive value.
    int first = 1, previousMean = 0, previousDigits = 0;
    for (int chapter = 1; chapter <= Global::kChapterCount; ++chapter) {
        SCOPED_TRACE(chapter);
        // Chapter 1 has 10 levels, giving 1 to 10; chapter 2 has 12 and starts at 11, giving 11 to
        // 22.
        const int last = first + Global::getChapterCheckPointNum(chapter) - 1;
        int sum = 0, best = 0;
        for (int id = first; id <= last; ++id) {
            sum += SysLevelInfo::getGoldAward(id);
            // best leaves out the last level, which has to beat it strictly below.
            if (id < last) best = std::max(best, SysLevelInfo::getGoldAward(id));
            std::array<int, 5> levels{};
            ASSERT_TRUE(SysLevelInfo::getRecommendedLevels(id, levels)) << id;
            const int digits = std::accumulate(levels.begin(), levels.end(), 0);
            // Only the sum of the five levels must not fall: 3,1,1,1,1 followed by 2,2,1,1,1
            // passes with 7 both times.
            EXPECT_GE(digits, previousDigits)
                << "level " << id << " recommends weaker pieces than the one before";
            previousDigits = digits;
        }
        // Integer division drops the fraction, so the whole-number mean must rise from chapter to
        // chapter: means of 105.5 and 105.9 both become 105 and fail.
        const int mean = sum / (last - first + 1);
        EXPECT_GT(mean, previousMean) << "a chapter pays more than the one before";
        EXPECT_GT(SysLevelInfo::getGoldAward(last), best) << "the chapter's last level pays most";
        previousMean = mean;
        first = last + 1;
    }
}

TEST_F(ShippedTexts, EveryChapterHasItsStoryAndClosingDialogue) {
    for (int chapter = 1; chapter <= Global::kChapterCount; ++chapter) {
        SCOPED_TRACE(chapter);
        const auto story = SysSceneStroy::getSysSceneStroy(chapter);
        ASSERT_FALSE(story.empty()) << "sceneStory/sceneStory" << chapter
                                    << ".json is missing or does not parse";
        for (std::size_t i = 0; i < story.size(); ++i) {
            // Ids count from 1 in list order, so a gap, a duplicate or a swapped entry fails here.
            EXPECT_EQ(story[i]->id, static_cast<int>(i) + 1);
            EXPECT_EQ(story[i]->fileNo, chapter);
            EXPECT_FALSE(story[i]->talkInfo.empty());
        }
        const auto closing = SysSceneDialogue::getSysSceneDialogue(chapter);
        ASSERT_FALSE(closing.empty())
            << "sceneDialogue/sceneDialogue" << chapter << ".json is missing or does not parse";
        for (std::size_t i = 0; i < closing.size(); ++i) {
            EXPECT_EQ(closing[i]->id, static_cast<int>(i) + 1);
            EXPECT_FALSE(closing[i]->talkInfo.empty());
        }
    }
}

// The first level of every chapter and every boss level open a story beat with dialogue.
TEST_F(ShippedTexts, StoryBeatLevelsHaveDialogue) {
    for (const ShippedLevel& l : shippedLevels()) {
        const int chapter = Global::getCurrChapter(l.id), position = Global::getCheckIdInChapter(l.id);
        // A later level without a boss is passed over; level 11 stays because its position is 1.
        if (position != 1 && bossCount(l) == 0) continue;
        SCOPED_TRACE(l.label);
        const auto lines = SysDialogue::readJson(chapter, position, true);
        EXPECT_GE(lines.size(), 2u) << "a story beat needs at least an exchange";
    }
}

TEST_F(ShippedTexts, EveryDialogueLineBelongsToALevelAndHasASpeaker) {
    const std::string json = engine::FileUtils::getInstance().getStringFromFile("dialogue/dialogueInfo.json");
    const auto lines = datafile::parseDialogues(json, "dialogue/dialogueInfo.json");
    ASSERT_FALSE(lines.empty()) << "dialogue/dialogueInfo.json is missing or does not parse";
    for (const auto& line : lines) {
        SCOPED_TRACE(line.talkInfo);
        // Fatal, since the size lookup below gives -1 for a chapter outside 1 to 4. For chapter 2
        // the position may run from 1 to 12.
        ASSERT_TRUE(line.sceneId >= 1 && line.sceneId <= Global::kChapterCount) << line.sceneId;
        EXPECT_TRUE(line.mapId >= 1 && line.mapId <= Global::getChapterCheckPointNum(line.sceneId))
            << line.mapId;
        EXPECT_TRUE(line.types == 1 || line.types == 2) << "only sides 1 and 2 are ever shown";
        EXPECT_GT(line.figureId, 0);
        EXPECT_FALSE(line.name.empty());
        EXPECT_FALSE(line.talkInfo.empty());
    }
}

}  // namespace
