// The effects the board plays, one family at a time: each node carries the shipped layout (or
// particle system) it names, runs that layout's own timeline, and goes at the layout's last frame
// (a loop stays until the board removes it). The game waits on some of those frames: the colour
// blast shakes the battle at frame 30 and takes its pieces at 60, a sweep beam starts the next
// segment at frame 15, the wave change brings the next wave at 60.
#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "board/map_grid.h"
#include "board/map_item.h"
#include "boards.h"
#include "engine/director.h"
#include "engine/particle_system.h"
#include "engine/text.h"
#include "support/board_fixture.h"
#include "support/director_helpers.h"

using boards::onMetal;
using testsupport::advanceFrames;
using testsupport::BoardTest;

namespace {

// Tests subtract two readings of this running total, so the frames spent before an effect began do
// not matter.
unsigned frameNow() {
    return engine::Director::getInstance()->getTotalFrames();
}

// The tests find an effect's node, check with isLoadedLayout that it came from the file, then play
// it out with expectEndsAtItsLastFrame. Effects sit in different parents (the board's own effect
// layer, the host's effect layers or the scene), so each test looks in the one it expects.
class BoardEffectsTest : public BoardTest {
protected:
    // The node is the shipped layout, not a stand-in: its timeline came from the file and a
    // node of the file's own tree is there.
    static ::testing::AssertionResult isLoadedLayout(engine::Node* node, const std::string& path,
                                                     const char* childOfTheFile) {
        // The order matters: the node and its timeline are ruled out as null before the later
        // checks dereference them. A result is returned instead of asserted, so the caller can
        // choose EXPECT or ASSERT and add its own message.
        if (!node) return ::testing::AssertionFailure() << "no node for " << path;
        engine::ActionTimeline* timeline = timelineOf(node);
        if (!timeline) return ::testing::AssertionFailure() << path << " runs no timeline";
        // The path is searched for inside the source, not compared with it, so a source with a
        // longer prefix still passes.
        if (timeline->getTimelineData().source.find(path) == std::string::npos)
            return ::testing::AssertionFailure()
                   << "the timeline came from " << timeline->getTimelineData().source;
        if (node->getChildByName("placeholder"))
            return ::testing::AssertionFailure() << path << " is a placeholder";
        if (!node->seekByName(childOfTheFile))
            return ::testing::AssertionFailure() << path << " has no node " << childOfTheFile;
        return ::testing::AssertionSuccess();
    }

    // Runs frames until the node has left its parent; the frames it took, or -1 after limit.
    static int framesUntilGone(engine::Node* node, int limit = 600) {
        // Leaving the parent may drop the last other reference, so this one keeps the node alive
        // for the getParent() call that follows.
        const engine::RefPtr<engine::Node> keep(node);
        // The parent is checked before a frame is run, so a node that is already detached gives 0.
        // One that leaves during the first frame gives 1.
        for (int frames = 0; frames <= limit; ++frames) {
            if (!node->getParent()) return frames;
            advanceFrames(1);
        }
        return -1;
    }

    // Plays a one-shot layout node to its end: it goes at its timeline's last frame, after as
    // many frames as the range is long.
    static void expectEndsAtItsLastFrame(engine::Node* node, const std::string& what) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(node, nullptr) << what;
        const engine::RefPtr<engine::Node> keep(node);
        const engine::RefPtr<engine::ActionTimeline> timeline(timelineOf(node));  // it leaves with the node
        ASSERT_NE(timeline, nullptr) << what;
        // Both ends are read before playing, because the effect may already be partway through. A
        // blast met at frame 31 of a range ending at 60 has to take 29 more frames, not 60.
        const int first = timeline->getCurrentFrame(), last = timeline->getEndFrame();
        const int frames = framesUntilGone(node);
        // One frame either way is accepted, so a range of 31..60 passes with 28, 29 or 30 frames.
        EXPECT_NEAR(frames, last - first, 1) << what << ": frames " << first << ".." << last;
        EXPECT_EQ(timeline->getCurrentFrame(), last)
            << what << " stopped at its last frame (from " << first << ")";
    }

    // Effect nodes are named after their layout's path, so the path is the key. This looks only in
    // the board's own effect layer; the row flash and the wave change are in host.effects, and
    // what plays on the enemy side is in host.enemyEffects.
    engine::Node* effect(const char* path) const { return board->state().effectLayer->getChildByName(path); }
};

TEST_F(BoardEffectsTest, ALineClearFlashesItsRowAndBurstsEachPiece) {
    // Cells are numbered row by row, eight to a row, so 27 and 28 share the row 24 to 31 that the
    // clear takes. The final false leaves the loop unstarted, so nothing falls in while the
    // effects play.
    layOut(onMetal({{27, "1r"}, {28, "2"}}), {}, false);
    cell(27)->clear(0);
    engine::Node* flash = host.effects->getChildByName("export/item/item_0_7.csb");
    EXPECT_TRUE(isLoadedLayout(flash, "export/item/item_0_7.csb", "Sprite_1"));
    engine::Node* burst = nullptr;
    // Bursts share one name, so the position is compared as well to get the one over cell 28 and
    // not the one over the cleared cell.
    for (engine::Node* child : board->state().effectLayer->getChildren())
        if (child->getName() == "export/item/item_0_9.csb" && child->getPosition() == cell(28)->getPosition())
            burst = child;
    EXPECT_TRUE(isLoadedLayout(burst, "export/item/item_0_9.csb", "burst")) << "the neighbour the row took";
    expectEndsAtItsLastFrame(flash, "the row's flash");
    expectEndsAtItsLastFrame(burst, "a piece's burst");
}

TEST_F(BoardEffectsTest, AThreeByThreeClearFlashesItsBlock) {
    layOut(onMetal({{27, "1b"}}), {}, false);
    cell(27)->clear(0);
    engine::Node* flash = effect("export/item/item_0_8.csb");
    EXPECT_TRUE(isLoadedLayout(flash, "export/item/item_0_8.csb", "Sprite_1"));
    // The flash is centred on the cleared cell, so its position tells which block it belongs to.
    EXPECT_EQ(flash->getPosition(), cell(27)->getPosition());
    expectEndsAtItsLastFrame(flash, "the 3 x 3 flash");
}

TEST_F(BoardEffectsTest, AColourBlastShakesAtFrameThirtyAndTakesItsPiecesAtItsLastFrame) {
    // Cells 9 and 50 share neither row nor column with 27 and lie outside the block around it, so
    // only a blast that picks pieces by their kind can reach them.
    layOut(onMetal({{27, "1o"}, {9, "1"}, {50, "1"}}), {}, false);
    const unsigned start = frameNow();
    board->colourBlast(cell(27), 1);
    engine::Node* blast = effect("export/item/item_0_10.csb");
    ASSERT_TRUE(isLoadedLayout(blast, "export/item/item_0_10.csb", "shockwave"));
    const engine::Point sceneAt = host.scene->getPosition();
    // 29 frames and then 2 more put one check on each side of frame 30, so the test does not
    // depend on the exact frame in which the shake first moves the scene.
    advanceFrames(29);
    EXPECT_EQ(host.scene->getPosition(), sceneAt) << "still before frame 30";
    advanceFrames(2);
    EXPECT_NE(host.scene->getPosition(), sceneAt) << "the shake began at frame 30";
    EXPECT_NE(piece(9), nullptr) << "the pieces wait for the last frame";
    expectEndsAtItsLastFrame(blast, "the colour blast");
    // Counted from the call itself: the 31 frames run above plus the 29 or so the helper needed to
    // reach the end.
    EXPECT_NEAR(static_cast<int>(frameNow() - start), 60, 1);
    EXPECT_EQ(piece(9), nullptr);
    EXPECT_EQ(piece(50), nullptr);
}

TEST_F(BoardEffectsTest, ASweepBeamStartsTheNextSegmentAtFrameFifteenAndBlastsLandOnTheEnemyBoard) {
    layOut(boards::kQuiet, {}, false);
    // Read before the extra lock is taken, so the comparison after the last beam shows that the
    // sweep gave back that one lock and no other.
    const int locks = board->state().opLockCount;
    board->setOpLock();  // as the sweep's start takes them
    board->pauseLoop();
    // Three cells make two segments: 24 to 31 along the row, then 31 to 7 up the last column. Cell
    // 25 lies on the first, so its piece shows when that segment is cleared.
    board->showPairEffectAll({24, 31, 7});
    engine::Node* first = effect("export/item/item_0_4.csb");
    ASSERT_TRUE(isLoadedLayout(first, "export/item/item_0_4.csb", "beam"));
    const engine::RefPtr<engine::Node> keep(first);
    // The beam is stretched to reach from one end of its segment to the other; a scale of 1 spans
    // 557 units.
    EXPECT_FLOAT_EQ(first->getScaleX(), cell(24)->getPosition().distance(cell(31)->getPosition()) / 557.f);
    advanceFrames(14);
    EXPECT_EQ(board->state().effectLayer->getChildrenCount(), 1u);
    EXPECT_NE(piece(25), nullptr) << "the segment is cleared at frame 15";
    advanceFrames(1);
    EXPECT_EQ(piece(25), nullptr);
    engine::Node* second = nullptr;
    // Both beams carry the same name and the first is still playing, so the second is found by
    // leaving the first out.
    for (engine::Node* child : board->state().effectLayer->getChildren())
        if (child != first && child->getName() == "export/item/item_0_4.csb") second = child;
    EXPECT_TRUE(isLoadedLayout(second, "export/item/item_0_4.csb", "beam")) << "the next segment";
    expectEndsAtItsLastFrame(first, "the first beam");
    // The second beam has already played part of its range while the first finished, which the
    // helper allows for by counting from the current frame.
    expectEndsAtItsLastFrame(second, "the second beam");
    EXPECT_EQ(board->state().opLockCount, locks) << "the last segment released the sweep";
    EXPECT_FALSE(board->isLoopLocked());

    board->showEffectAllOnEnemyBoard();
    // At 60 frames a second this is one second and one frame, so a blast due exactly at the second
    // has been added.
    advanceFrames(61);
    engine::Node* blast = host.enemyEffects->getChildByName("export/item/item_0_12.csb");
    EXPECT_TRUE(isLoadedLayout(blast, "export/item/item_0_12.csb", "shockwave"))
        << "the first of nine after 1 s";
    expectEndsAtItsLastFrame(blast, "a blast on the enemy board");
}

TEST_F(BoardEffectsTest, TheWaveChangeBringsTheNextWaveAtItsLastFrame) {
    layOut(boards::kQuiet, {}, false);
    board->setWaveReady(false);
    board->walkOn();
    engine::Node* march = host.effects->getChildByName("export/walkon/TransitionAnimotion.csb");
    ASSERT_TRUE(isLoadedLayout(march, "export/walkon/TransitionAnimotion.csb", "Sprite_1"));
    EXPECT_EQ(timelineOf(march)->getEndFrame(), 60);
    expectEndsAtItsLastFrame(march, "the march");
    // The host records calls by name, so the count also fails if the march asks for the next wave
    // twice.
    EXPECT_EQ(host.count("advanceWave"), 1);
    EXPECT_EQ(host.effects->getChildByName("walkOnShade"), nullptr);
}

TEST_F(BoardEffectsTest, ARescuedCaptivePlaysItsAttackClipThenItsLabelShowsPlusOneThousand) {
    layOut(boards::kQuiet, {}, false);
    board->playEnemyBeRescued(engine::Point(320.f, 900.f));
    engine::Node* captive = host.scene->getChildByName("export/enemyitem/enemy/enemy_7.csb");
    ASSERT_TRUE(isLoadedLayout(captive, "export/enemyitem/enemy/enemy_7.csb", "body"));
    EXPECT_EQ(captive->getLocalZOrder(), 99);
    engine::ActionTimeline* clip = timelineOf(captive);
    const engine::AnimationInfo& attack = clip->getAnimationInfo("attack");
    // An empty clip would make the range checks below meaningless, so the attack must have some
    // length first.
    ASSERT_GT(attack.endIndex, attack.startIndex);
    EXPECT_EQ(clip->getStartFrame(), attack.startIndex) << "the attack clip, not the whole layout";
    EXPECT_EQ(clip->getEndFrame(), attack.endIndex);
    expectEndsAtItsLastFrame(captive, "the captive's attack");
    // Looked up only after the captive has gone, because the label follows its clip.
    engine::Node* plus = host.enemyEffects->getChildByName("export/hp/addHpAnimotion.csb");
    ASSERT_TRUE(isLoadedLayout(plus, "export/hp/addHpAnimotion.csb", "BitmapFontLabel_1"));
    auto* label = dynamic_cast<engine::TextBMFont*>(plus->seekByName("BitmapFontLabel_1"));
    ASSERT_NE(label, nullptr) << "a real label";
    EXPECT_EQ(label->getString(), "+1000");
    // The score is read on both sides of the label's run: 0 while "+1000" is showing and 1000 once
    // it has gone. Adding the points at the rescue itself would fail here.
    EXPECT_EQ(board->state().score, 0);
    expectEndsAtItsLastFrame(plus, "the label");
    EXPECT_EQ(board->state().score, 1000) << "counted at the label's last frame";
}

TEST_F(BoardEffectsTest, AHintOrASelectionLoopsItsBorderUntilTheBoardTakesItAway) {
    layOut(boards::kQuiet, {}, false);
    cell(27)->highlight(0);
    // The border goes by a name of its own, not by its layout's path. The selection below uses the
    // same layout, so only the names tell the two apart.
    engine::Node* hint = board->state().effectLayer->getChildByName("grid_board_0");
    ASSERT_TRUE(isLoadedLayout(hint, "export/item/grid_border.csb", "border"));
    engine::ActionTimeline* timeline = timelineOf(hint);
    EXPECT_TRUE(timeline->isLoop());
    const engine::RefPtr<engine::Node> keep(hint);
    // Five frames past a whole round, a looping timeline should stand near frame 5; the bound of
    // 10 below leaves some slack.
    advanceFrames(timeline->getDuration() + 5);
    EXPECT_EQ(hint->getParent(), board->state().effectLayer) << "still there after a whole round";
    EXPECT_LT(timeline->getCurrentFrame(), 10) << "and round again";
    board->removeHint();
    EXPECT_EQ(hint->getParent(), nullptr);

    cell(20)->setSelected(true);
    engine::Node* selection = board->state().effectLayer->getChildByName("selection");
    EXPECT_TRUE(isLoadedLayout(selection, "export/item/grid_border.csb", "border"));
}

TEST_F(BoardEffectsTest, TheWinOverlayPlaysTheCharacterAndItsParticlesUntilTapped) {
    layOut(boards::kQuiet, {}, false);
    board->showGameDoneEffect();
    engine::Node* mask = host.scene->getChildByName("mask");
    ASSERT_NE(mask, nullptr);
    engine::Node* hero = mask->getChildByName("pellmoorUI/XiaoOrlavin.csb");
    EXPECT_TRUE(isLoadedLayout(hero, "pellmoorUI/XiaoOrlavin.csb", "XO_body"));
    EXPECT_TRUE(timelineOf(hero)->isLoop());
    auto* sparks = dynamic_cast<engine::ParticleSystem*>(mask->getChildByName("Plist/yellow_succeed.plist"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getSourceFile(), "Plist/yellow_succeed.plist");
    advanceFrames(10);
    EXPECT_GT(sparks->getParticleCount(), 0);
    const engine::RefPtr<engine::ParticleSystem> keep(sparks);
    // The particles may take up to the helper's default limit of 600 frames to go; -1 would mean
    // they were still attached after that.
    EXPECT_NE(framesUntilGone(sparks), -1) << "the burst ends by itself";
    EXPECT_NE(hero->getParent(), nullptr) << "the character stays until the tap";
    // The character is a child of the mask, so taking the mask out of the scene takes the
    // character with it.
    testsupport::tap(engine::Point(320.f, 300.f));
    EXPECT_EQ(host.scene->getChildByName("mask"), nullptr);
}

}  // namespace
