// The in-level dialogue on entering a level that has lines and no stars yet.

#include <gtest/gtest.h>

#include "foundation/sound_mgr.h"
#include "battle/enemy_board.h"
#include "data/sys_dialogue.h"
#include "engine/file_utils.h"
#include "engine/text.h"
#include "player/user_data.h"
#include "scene/battle_fixture.h"
#include "scene/target_pop_win.h"
#include "support/temp_dir.h"
#include "world/ct_dialogue_box.h"
#include "scene/dialogue_layer.h"

using namespace engine;
using testsupport::advanceSeconds;
using testsupport::runUntil;
using testsupport::tap;

namespace {

// Builds one dialogue record as JSON, with scene 1 and figure 2 fixed. Name and text go in
// unescaped, so they must not contain quotes or backslashes.
std::string line(int mapId, int types, const char* name, const char* text) {
    return "{\"sceneId\": 1, \"mapId\": " + std::to_string(mapId) + ", \"types\": " + std::to_string(types) +
           ", \"figureId\": 2, \"name\": \"" + name + "\", \"talkInfo\": \"" + text + "\"}";
}

class DialogueTest : public testsupport::BattleTest {
protected:
    void SetUp() override {
        // The base fixture is set up first; the file and its search path then follow before any
        // test calls startLevel, so the lines can be found when the scene enters.
        BattleTest::SetUp();
        // Level 1 has one line, level 2 three; a line of another kind (3) is never shown.
        data.write("dialogue/dialogueInfo.json",
                   "[" + line(1, 1, "Captain", "To arms!") + "," + line(2, 1, "Captain", "They come.") + "," +
                       line(2, 2, "Scout", "Three of them.") + "," + line(2, 3, "Narrator", "(not shown)") +
                       "," + line(2, 1, "Captain", "Hold the line.") + "]");
        FileUtils::getInstance().addSearchPath(data.path(), true);
    }

    // Null before the battle scene exists and again once the dialogue has left it, so the tests
    // use it to see whether a dialogue is running.
    DialogueLayer* dialogue() const {
        return Global::boardView ? getNodeForNameOfType<DialogueLayer>(Global::boardView) : nullptr;
    }
    // Despite its name it matches by type alone and looks at direct children, not deeper. The
    // first match in child order is returned.
    template <class T>
    static T* getNodeForNameOfType(Node* root) {
        for (Node* child : root->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // False while there is no battle scene, so it can be polled from the start of a level.
    bool enemiesCameIn() const {
        return Global::boardView && Global::boardView->getEnemyBoard()->state().debutFinished;
    }

    // A member, so the directory lasts as long as the test that reads its dialogue file.
    testsupport::TempDir data;
};

TEST_F(DialogueTest, SingleLineShowsItsBubbleAndTheFirstTouchStartsTheBattle) {
    startLevel(1);
    DialogueLayer* layer = dialogue();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getLocalZOrder(), 11);
    // Track 3 is requested while the dialogue runs and track 2 once it is over; a level without
    // dialogue requests 2 from the start.
    EXPECT_EQ(SoundMgr::getInstance()->getRequestedTrack(), 3);
    ASSERT_EQ(layer->queued(), 1u);
    EXPECT_TRUE(layer->allLoaded());
    // 2 seconds are 120 frames, short of the 130 after which the test below finds a lone bubble's
    // dialogue ended. The layer is therefore still up, and the enemies must not have come in.
    advanceSeconds(2.0);
    EXPECT_FALSE(enemiesCameIn());  // the battle waits for the dialogue

    tap(Vec2(320.f, 400.f));
    EXPECT_EQ(dialogue(), nullptr);
    EXPECT_EQ(SoundMgr::getInstance()->getRequestedTrack(), 2);
    EXPECT_TRUE(runUntil([this] { return openWin<TargetPopWin>() != nullptr; }, 10.0));
}

TEST_F(DialogueTest, PassedLevelPlaysNoDialogue) {
    sandbox.profile()->setMapStar(1, 1);
    startLevel(1);
    EXPECT_EQ(dialogue(), nullptr);
    EXPECT_EQ(SoundMgr::getInstance()->getRequestedTrack(), 2);
    EXPECT_TRUE(runUntil([this] { return openWin<TargetPopWin>() != nullptr; }, 10.0));
}

TEST_F(DialogueTest, BubblesComeTwoAtATimeAndLeaveAtTheirFrames) {
    // The star belongs to level 1. Level 2 has none, so its dialogue still plays.
    sandbox.profile()->setMapStar(1, 1);
    startLevel(2);
    DialogueLayer* layer = dialogue();
    ASSERT_NE(layer, nullptr);
    // Keeps the layer alive after it is removed from the scene, since hasEnded and getParent are
    // read afterwards.
    RefPtr<DialogueLayer> keep(layer);
    ASSERT_EQ(layer->queued(), 1u);
    // startLevel has already run one frame, so this reaches frame 59, before the second bubble is
    // due. The next 8 frames lead to 67, past the mark at 64.
    advanceSeconds(58.0 / 60.0);
    EXPECT_EQ(layer->queued(), 1u);
    advanceSeconds(8.0 / 60.0);  // past frame 64 of the first bubble: the second comes in
    EXPECT_EQ(layer->queued(), 2u);
    EXPECT_FALSE(layer->allLoaded());

    // A touch sends the oldest away and brings the newest to its middle; the third follows.
    tap(Vec2(320.f, 400.f));
    advanceSeconds(3.0 / 60.0);
    // Still two after the touch: one bubble has gone and the third line has come in. allLoaded is
    // now true although the file has four lines for this level, because the one of kind 3 is left
    // out.
    EXPECT_EQ(layer->queued(), 2u);
    EXPECT_TRUE(layer->allLoaded());
    EXPECT_FALSE(layer->hasEnded());

    // Every line loaded: the next touch ends it.
    tap(Vec2(320.f, 400.f));
    EXPECT_TRUE(layer->hasEnded());
    EXPECT_EQ(layer->getParent(), nullptr);
}

TEST_F(DialogueTest, LastBubbleLeavingEndsTheDialogueOnItsOwn) {
    startLevel(1);
    DialogueLayer* layer = dialogue();
    ASSERT_NE(layer, nullptr);
    RefPtr<DialogueLayer> keep(layer);
    advanceSeconds(130.0 / 60.0);
    EXPECT_TRUE(layer->hasEnded());
    // No touch was made, so the enemies coming in shows that a dialogue that ends by itself also
    // releases the battle.
    EXPECT_TRUE(runUntil([this] { return enemiesCameIn(); }, 10.0));
}

TEST_F(DialogueTest, SkipEndsTheDialogueAndTheBattleStarts) {
    sandbox.profile()->setMapStar(1, 1);
    startLevel(2);
    DialogueLayer* layer = dialogue();
    ASSERT_NE(layer, nullptr);
    // Pressed while later lines are still waiting: skipping drops them all, whereas a touch
    // elsewhere would bring the next bubble.
    tap(worldCentre(layer->getChildByName("skip")));
    EXPECT_EQ(dialogue(), nullptr);
    EXPECT_TRUE(runUntil([this] { return openWin<TargetPopWin>() != nullptr; }, 10.0));
}

TEST_F(DialogueTest, BubbleSidesAndContents) {
    RefPtr<SysDialogue> left(new SysDialogue());
    left->release();  // the RefPtr holds the only reference
    left->types = 1;
    left->figureId = 4;
    left->name = "Captain";
    left->talkInfo = "To arms!";
    CTDialogueBox* box = CTDialogueBox::create(left);
    ASSERT_NE(box, nullptr);
    // Kind 1 stands at the left edge, x = 0, and kind 2 at the right edge, x = the visible width;
    // both are at height 700.
    EXPECT_EQ(box->getPosition(), Vec2(0.f, 700.f));
    EXPECT_EQ(dynamic_cast<Text*>(getNodeForName(box, "name_txt"))->getString(), "Captain");
    EXPECT_EQ(dynamic_cast<Text*>(getNodeForName(box, "drama_txt"))->getString(), "To arms!");
    RefPtr<SysDialogue> right(new SysDialogue());
    right->release();
    right->types = 2;
    CTDialogueBox* other = CTDialogueBox::create(right);
    EXPECT_EQ(other->getPosition(), Vec2(Director::getInstance()->getVisibleSize().width, 700.f));
    // Without a line there is no box: create answers null, so a caller has to check the result.
    EXPECT_EQ(CTDialogueBox::create(nullptr), nullptr);
}

}  // namespace
