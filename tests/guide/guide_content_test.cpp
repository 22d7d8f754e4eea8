// The guides' shipped content: every text the scripts and the guides name exists, says
// something, and fits the 255 x 85 box the guide node gives it; the guide node's layout has
// the nodes the game looks up.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/global.h"
#include "engine/action_timeline.h"
#include "engine/layout_loader.h"
#include "engine/rich_text.h"
#include "ui/guide_art.h"
#include "guide/new_guild.h"
#include "ui/window_fixture.h"

using namespace engine;

namespace {

class GuideContentTest : public testsupport::WindowTest {
protected:
    // A line's width without the spaces it ends in (an ASCII character is half the font size).
    static float inkWidth(RichText& text, const RichTextLine& line) {
        // back() on an empty vector is undefined, so a line without pieces is answered first.
        if (line.pieces.empty()) return 0.f;
        const RichTextPiece& last = line.pieces.back();
        // An element that is not text gives null here; no space width is then taken off and the
        // full extent is returned.
        auto* run = dynamic_cast<RichElementText*>(text.getElement(last.element));
        std::size_t spaces = 0;
        while (spaces < last.text.size() && last.text[last.text.size() - 1 - spaces] == ' ') ++spaces;
        const float space = run ? run->getFontSize() * 0.5f : 0.f;
        // Only spaces in the last piece are removed. A last piece "red " at x = 80, 40 wide and of
        // size 20, gives 80 + 40 - 10 = 110.
        return last.origin.x + last.size.width - static_cast<float>(spaces) * space;
    }

    // Every text file a guide shows: the level scripts' and the others'.
    static std::set<std::string> allTextFiles() {
        // These seven are listed by hand because the level scripts do not name them. A new guide
        // text outside the scripts has to be added here, or the checks below will skip it.
        std::set<std::string> files = {"newGuild/mainView_firstGame.json",
                                       "newGuild/mainView_firstPassChapter.json",
                                       "newGuild/popStrengthen_1.json",
                                       "newGuild/popStrengthen_2.json",
                                       "newGuild/popStrengthen_3.json",
                                       "newGuild/popStrengthen_4.json",
                                       "newGuild/popFail.json"};
        for (int level = 1; level <= Global::kLevelCount; ++level) {
            // Levels without a guide give null and are passed over, so a gap in the numbering is
            // not an error.
            NewGuild* guide = NewGuild::create(level);
            if (!guide) continue;
            // Run before stepsOf, so the level's steps are filled in when their text files are
            // collected.
            guide->initNewGuideData();
            for (const auto& step : guide->stepsOf(level)) files.insert(step->textFile);
        }
        return files;
    }
};

// The set keeps each name once, so the exact count also fails when two steps share a text or a
// script reuses one of the seven listed files.
TEST_F(GuideContentTest, TheScriptsNameOneTextPerStep) {
    const std::set<std::string> files = allTextFiles();
    EXPECT_EQ(files.size(), 27u + 7u);  // 27 steps over the 15 guided levels
    EXPECT_EQ(files.count("newGuild/check_1_2.json"), 1u);
    EXPECT_EQ(files.count("newGuild/check_50_2.json"), 1u);
}

TEST_F(GuideContentTest, EveryTextSaysSomethingInAFontAndSize) {
    for (const std::string& file : allTextFiles()) {
        SCOPED_TRACE(file);
        // An unreadable file shows up as an empty list, and the ASSERT then ends the whole test,
        // leaving the later files unchecked; the trace names the file it stopped at.
        const std::vector<RichTextRun> runs = Global::getRTfromJson(file);
        ASSERT_FALSE(runs.empty());
        std::string words;
        for (const RichTextRun& run : runs) {
            EXPECT_FALSE(run.font.empty());
            EXPECT_GT(run.size, 0);
            EXPECT_EQ(run.opacity, 255);
            words += run.content;
        }
        // Counts bytes over all runs together, so a text split into many short coloured runs still
        // passes.
        EXPECT_GE(words.size(), 20u) << words;
    }
}

TEST_F(GuideContentTest, EveryTextFitsTheGuideBox) {
    for (const std::string& file : allTextFiles()) {
        SCOPED_TRACE(file);
        RichText* text = Global::getRT(file);
        const Size box = text->getContentSize();
        ASSERT_EQ(box, Size(255.f, 85.f));
        ASSERT_FALSE(text->getLines().empty());
        for (const RichTextLine& line : text->getLines()) {
            // Spaces at a line's end may hang past the edge when it wraps; they are invisible, so
            // only the ink is held to the 255.
            EXPECT_LE(inkWidth(*text, line), box.width);
            // Heights count up from the bottom of the box, so top minus height is the line's lower
            // edge and a negative value means the text overflows.
            EXPECT_GE(line.top - line.height, 0.f) << "a line falls below the box";
        }
    }
}

// Checks the layout file and timeline by themselves first, then the node assembled from them. The
// names are looked up because a renamed node in the layout would still load without error.
TEST_F(GuideContentTest, TheGuideNodeHasTheGirlAndAPlaceForTheText) {
    Node* node = LayoutLoader::createNode(guide_art::kGuideNodeLayout);
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node->seekByName(guide_art::kGirlNode), nullptr);
    EXPECT_NE(node->seekByName("NG_text"), nullptr);
    ActionTimeline* girl = LayoutLoader::createTimeline(guide_art::kGirlTimeline);
    ASSERT_NE(girl, nullptr);
    EXPECT_GT(girl->getDuration(), 0) << "the girl's timeline loops something";

    Node* guide = guide_art::createGuideNode("newGuild/check_1_1.json");
    auto* text = guide->getChildByName<RichText*>(guide_art::kTextNode);
    ASSERT_NE(text, nullptr);
    EXPECT_GT(text->getElementCount(), 0u);
}

// A missing text still yields a box of the usual size, so callers get an object they can place.
// The text is tried first, while the normal resource paths are in force.
TEST_F(GuideContentTest, AMissingTextGivesAnEmptyBoxAndAMissingLayoutAPlainNodeWithTheText) {
    RichText* text = Global::getRT("newGuild/check_99_1.json");
    EXPECT_EQ(text->getElementCount(), 0u);
    EXPECT_EQ(text->getContentSize(), Size(255.f, 85.f));

    // FileUtils is shared, so from here on every load looks in the fixtures folder, where the
    // guide layout is not found. The check that follows asks only that the text node exists, not
    // what it says.
    FileUtils::getInstance().setSearchPaths({});
    FileUtils::getInstance().setDefaultResourceRootPath(PELLMOOR_FIXTURES_DIR);
    Node* guide = guide_art::createGuideNode("newGuild/check_1_1.json");
    ASSERT_NE(guide, nullptr);
    EXPECT_NE(guide->getChildByName(guide_art::kTextNode), nullptr);
}

}  // namespace
