// Timelines of layouts: when frame events, clip ends and the last-frame call-back fire on the
// simulated clock, what key frames set, and what call-backs may do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action_timeline.h"
#include "engine/director.h"
#include "engine/layout.h"
#include "engine/layout_loader.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "layout_fixture.h"
#include "support/director_helpers.h"
#include "support/log_capture.h"

using namespace engine;
using testsupport::advanceFrames;
using testsupport::LogCapture;

namespace {

// One frame event as the listener saw it. The node's name is copied at that moment, so the record
// stays valid if the node is later removed.
struct Fired {
    std::string event;
    std::string node;
    int frameIndex;
    int atFrame;  // frames run since play began when it fired
};

// Base for the timeline tests: load() hooks recording listeners onto a timeline, run() moves the
// clock, and the tests compare what was recorded with the frame numbers in the layout files.
class TimelineTest : public testsupport::ContentTest {
protected:
    // Loads a layout and its timeline, adds the tree to the scene and runs the timeline on it.
    ActionTimeline* load(const std::string& path) {
        node = LayoutLoader::createNode(path);
        ActionTimeline* timeline = LayoutLoader::createTimeline(path);
        // ADD_FAILURE is used because the ASSERT macros return without a value and cannot stand in
        // a function that returns a pointer.
        if (!node || !timeline) {
            ADD_FAILURE() << "cannot load " << path;
            return timeline;
        }
        scene()->addChild(node);
        // Ties the timeline to the tree, where its tracks and events look up their nodes by name.
        // Each test then chooses the frames to play.
        node->runAction(timeline);
        // Tests that need another reaction set their own function after load(), which takes the
        // place of this one.
        timeline->setFrameEventCallFunc([this](Frame* frame) {
            auto* event = dynamic_cast<EventFrame*>(frame);
            ASSERT_NE(event, nullptr);
            fired.push_back({event->getEvent(), frame->getNode() ? frame->getNode()->getName() : "",
                             frame->getFrameIndex(), framesRun});
        });
        timeline->setLastFrameCallFunc([this] { lastFrames.push_back(framesRun); });
        return timeline;
    }
    // The counter goes up before the step, so a call-back fired inside the step records the number
    // of that step: an event on the first frame run reads 1. The counter knows nothing of pauses
    // or restarts, and frames advanced by other means are not in it.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ++framesRun;
            advanceFrames(1);
        }
    }

    Node* node = nullptr;
    int framesRun = 0;
    std::vector<Fired> fired;
    std::vector<int> lastFrames;
};

// --- The dialogue box: events at frames 64 and 129 on "layer" ----------------------------------

TEST_F(TimelineTest, DialogueEventsFireAtTheSimulatedTimeOfTheirFrames) {
    ActionTimeline* timeline = load("dialog/leftDramaAnimotion.csb");
    timeline->gotoFrameAndPlay(0, false);

    // One frame short of the first event, which pins it to step 64 exactly; the 140 frames after
    // it reach step 203, well past the end at 130.
    run(63);
    EXPECT_TRUE(fired.empty()) << "nothing before 64/60 s";
    run(140);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].event, "loadNext");
    EXPECT_EQ(fired[0].node, "layer");
    EXPECT_EQ(fired[0].frameIndex, 64);
    EXPECT_EQ(fired[0].atFrame, 64);
    EXPECT_EQ(fired[1].event, "boxGone");
    EXPECT_EQ(fired[1].node, "layer");
    EXPECT_EQ(fired[1].frameIndex, 129);
    EXPECT_EQ(fired[1].atFrame, 129);
}

TEST_F(TimelineTest, LastFrameCallbackFiresOnceAndPlayingStopsOnTheLastFrame) {
    ActionTimeline* timeline = load("dialog/leftDramaAnimotion.csb");
    timeline->gotoFrameAndPlay(0, false);
    // More than three times the length of the timeline, so a second end or a repeated event would
    // have time to show.
    run(400);
    ASSERT_EQ(lastFrames.size(), 1u);
    EXPECT_EQ(lastFrames[0], 130);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 130);
    EXPECT_EQ(fired.size(), 2u) << "events do not repeat once the range is over";
}

TEST_F(TimelineTest, KeyFramesMoveLinearlyBetweenTheirValues) {
    ActionTimeline* timeline = load("dialog/leftDramaAnimotion.csb");
    Node* layer = node->getChildByName("layer");
    ASSERT_NE(layer, nullptr);
    timeline->gotoFrameAndPlay(0, false);
    EXPECT_EQ(layer->getOpacity(), 0) << "frame 0 applies at once";
    EXPECT_FLOAT_EQ(layer->getPositionX(), -200.f);

    // Opacity goes from 0 to 255, and its middle of 127.5 is expected as 128. The position goes
    // from -200 to 40, with its middle at -80.
    run(5);  // frame 5: half way through both tweens
    EXPECT_EQ(layer->getOpacity(), 128);
    EXPECT_FLOAT_EQ(layer->getPositionX(), -80.f);
    run(20);  // past the last position key: it holds
    EXPECT_EQ(layer->getOpacity(), 255);
    EXPECT_FLOAT_EQ(layer->getPositionX(), 40.f);
    // 5 + 20 + 105 = 130, the last frame, where the layer has faded out again.
    run(105);  // frame 130
    EXPECT_EQ(layer->getOpacity(), 0);
}

TEST_F(TimelineTest, AStepOfManyFramesFiresEverythingInOrder) {
    ActionTimeline* timeline = load("dialog/leftDramaAnimotion.csb");
    timeline->gotoFrameAndPlay(0, false);
    // Goes round run(), so framesRun stays 0 and only frameIndex can show the order. The step is
    // 20 frames longer than the timeline; the surplus must neither repeat an event nor report the
    // end twice.
    Director::getInstance()->mainLoop(2.5f);  // 150 frames in one step
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].frameIndex, 64);
    EXPECT_EQ(fired[1].frameIndex, 129);
    EXPECT_EQ(lastFrames.size(), 1u);
    EXPECT_EQ(node->getChildByName("layer")->getOpacity(), 0);
}

// --- Clips ----------------------------------------------------------------------------------------

TEST_F(TimelineTest, AClipPlaysOnlyItsRange) {
    ActionTimeline* timeline = load("effects/enemy_7.csb");
    ASSERT_TRUE(timeline->IsAnimationInfoExists("attack"));
    EXPECT_EQ(timeline->getAnimationInfo("attack").startIndex, 40);
    EXPECT_EQ(timeline->getAnimationInfo("attack").endIndex, 90);
    int attackEnds = 0;
    // This call-back belongs to one clip and is separate from the last-frame call-back; both are
    // expected once when the clip ends.
    timeline->setAnimationEndCallFunc("attack", [&] { ++attackEnds; });

    // Play starts at the clip's first frame, not at 0, so times count from frame 40: the event at
    // 60 comes after 20 steps and the end at 90 after 50.
    timeline->play("attack", false);
    EXPECT_EQ(timeline->getCurrentFrame(), 40);
    run(20);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].event, "hit");
    EXPECT_EQ(fired[0].node, "Sprite_1");
    EXPECT_EQ(fired[0].atFrame, 20) << "frame 60 is 20 frames into the clip";
    run(100);
    EXPECT_EQ(lastFrames, std::vector<int>{50});
    EXPECT_EQ(attackEnds, 1);
    EXPECT_EQ(timeline->getCurrentFrame(), 90);
    EXPECT_FALSE(node->getChildByName("Sprite_1")->isVisible()) << "the step key at frame 85 hid it";
}

TEST_F(TimelineTest, ALoopingClipStartsAgainAndReportsEveryLoopEnd) {
    ActionTimeline* timeline = load("effects/enemy_7.csb");
    Node* sprite = node->getChildByName("Sprite_1");
    timeline->play("root", true);

    run(20);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 0.8f);
    // Brings the total to 119 = 2 × 40 + 39, which is the end frame of the third loop.
    run(99);
    // Frames 0..39 are 40 frames: the end frame 39 is reached at 39, 79 and 119.
    EXPECT_EQ(lastFrames, (std::vector<int>{39, 79, 119}));
    EXPECT_TRUE(fired.empty()) << "the hit of the attack clip is outside this range";
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 39);
    // Going from the end frame back to the start takes a step of its own, which is why a loop over
    // 0..39 lasts 40 steps and not 39.
    run(1);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
}

TEST_F(TimelineTest, AnUnknownClipPlaysNothingAndSaysSo) {
    ActionTimeline* timeline = load("effects/enemy_7.csb");
    // Created after load(), so only lines written by play() are counted.
    LogCapture log;
    timeline->play("dance", false);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(log.count("dance"), 1);
    EXPECT_EQ(log.lines().size(), 1u);
}

// --- Jumps, pauses, ranges --------------------------------------------------------------------------

TEST_F(TimelineTest, GotoFrameAndPauseShowsTheFrameWithoutEvents) {
    ActionTimeline* timeline = load("dialog/leftDramaAnimotion.csb");
    // Frame 64 carries the "loadNext" event. Jumping there applies the key frames, as the opacity
    // shows, but fires nothing.
    timeline->gotoFrameAndPause(64);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 64);
    EXPECT_EQ(node->getChildByName("layer")->getOpacity(), 255);
    run(100);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(lastFrames.empty());
    EXPECT_EQ(timeline->getCurrentFrame(), 64);
}

TEST_F(TimelineTest, PauseHoldsTheClockAndResumeGoesOn) {
    ActionTimeline* timeline = load("dialog/leftDramaAnimotion.csb");
    timeline->gotoFrameAndPlay(0, false);
    run(30);
    timeline->pause();
    // The frames run during the pause still raise framesRun, though the timeline stands still;
    // hence 30 + 100 + 34 = 164 below.
    run(100);
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_TRUE(fired.empty());
    timeline->resume();
    run(34);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].atFrame, 164) << "64 frames of playing: 30 before the pause, 34 after";
}

TEST_F(TimelineTest, FramesOutsideTheTimelineAreClampedWithOneLogLine) {
    ActionTimeline* timeline = load("dialog/leftDramaAnimotion.csb");
    LogCapture log;
    // The end of 500 is cut to the last frame, 130, leaving 30 steps to play. The event at 64 lies
    // before the start and stays silent; the one at 129 is met on the way.
    timeline->gotoFrameAndPlay(100, 500, false);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(timeline->getStartFrame(), 100);
    EXPECT_EQ(timeline->getEndFrame(), 130);
    run(30);
    EXPECT_EQ(lastFrames, std::vector<int>{30});
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].event, "boxGone");
}

TEST_F(TimelineTest, TheSingleArgumentFormLoopsToTheLastFrameAsCocosDoes) {
    ActionTimeline* timeline = load("effects/addHpAnimotion.csb");
    timeline->gotoFrameAndPlay(0);
    // Frames 0..40 make 41 steps a loop, so the end is reached at 40, 40 + 41 = 81 and 81 + 41 =
    // 122, and step 123 is back at frame 0.
    run(41 * 3);
    EXPECT_EQ(lastFrames, (std::vector<int>{40, 81, 122}));
    EXPECT_TRUE(timeline->isPlaying());
}

TEST_F(TimelineTest, TimeSpeedScalesThePace) {
    ActionTimeline* timeline = load("dialog/leftDramaAnimotion.csb");
    // Set before play starts, so it must survive the jump to frame 0. At double speed, 32 steps
    // cover 64 frames.
    timeline->setTimeSpeed(2.f);
    timeline->gotoFrameAndPlay(0, false);
    run(32);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].frameIndex, 64);
    EXPECT_EQ(fired[0].atFrame, 32);
}

// --- Call-backs that change things ------------------------------------------------------------------

TEST_F(TimelineTest, RemovingTheNodeAtTheLastFrameIsSafe) {
    ActionTimeline* timeline = load("effects/addHpAnimotion.csb");
    // Takes the place of the function set by load(), so it has to record the frame itself before
    // it removes the node.
    timeline->setLastFrameCallFunc([this] {
        lastFrames.push_back(framesRun);
        node->removeFromParent();
    });
    timeline->gotoFrameAndPlay(0, true);
    // Play loops, so a timeline that kept running would add ends at 81, 122 and 163 within these
    // 200 frames.
    run(200);
    EXPECT_EQ(lastFrames, std::vector<int>{40}) << "a node that left the scene stops its timeline";
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(TimelineTest, AnEventCallbackMayRestartThePlay) {
    ActionTimeline* timeline = load("dialog/leftDramaAnimotion.csb");
    timeline->setFrameEventCallFunc([&](Frame* frame) {
        fired.push_back({static_cast<EventFrame*>(frame)->getEvent(), "", frame->getFrameIndex(), framesRun});
        // Restarts on the first event only; without the size check each pass would restart at 64
        // and never reach 129. The restart happens at step 64, so the later events come at 64 + 64
        // = 128 and 64 + 129 = 193.
        if (fired.size() == 1) timeline->gotoFrameAndPlay(0, false);
    });
    timeline->gotoFrameAndPlay(0, false);
    run(200);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[0].atFrame, 64);
    EXPECT_EQ(fired[1].atFrame, 128) << "the restart from frame 0 reaches 64 again 64 frames later";
    EXPECT_EQ(fired[1].event, "loadNext");
    EXPECT_EQ(fired[2].atFrame, 193);
    EXPECT_EQ(fired[2].event, "boxGone");
}

TEST_F(TimelineTest, ClearedCallbacksAreNotCalled) {
    ActionTimeline* timeline = load("dialog/leftDramaAnimotion.csb");
    // load() has already set both functions, so there is something to clear here.
    timeline->clearFrameEventCallFunc();
    timeline->clearLastFrameCallFunc();
    timeline->gotoFrameAndPlay(0, false);
    run(200);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(lastFrames.empty());
}

// --- Binding to the tree ------------------------------------------------------------------------------

TEST_F(TimelineTest, TheRootNameStandsForTheNodeEvenAfterRenaming) {
    // The track and one event use the name the root has in the file, "effect"; the other event
    // names no node at all. Both events are expected to report the root.
    write("root_track.csb", R"({
        "root": { "type": "Node", "name": "effect" },
        "timeline": { "duration": 10,
            "tracks": [ { "node": "effect", "property": "rotation",
                          "frames": [ { "frame": 0, "value": 0 }, { "frame": 10, "value": 90 } ] } ],
            "events": [ { "frame": 10, "node": "effect", "event": "done" }, { "frame": 10, "event": "alsoDone" } ] } })");
    node = LayoutLoader::createNode("root_track.csb");
    ActionTimeline* timeline = LayoutLoader::createTimeline("root_track.csb");
    ASSERT_TRUE(node && timeline);
    // Renamed before runAction, so at the moment of binding no node in the tree is called "effect"
    // any more.
    node->setName("enemyItemSprite");
    scene()->addChild(node);
    node->runAction(timeline);
    std::vector<Node*> eventNodes;
    timeline->setFrameEventCallFunc([&](Frame* frame) { eventNodes.push_back(frame->getNode()); });
    timeline->gotoFrameAndPlay(0, false);
    // Half of the ten frames, so half of the 90 degrees; the second half lands on frame 10, where
    // both events fire.
    run(5);
    EXPECT_FLOAT_EQ(node->getRotation(), 45.f);
    run(5);
    EXPECT_EQ(eventNodes, (std::vector<Node*>{node, node}));
}

TEST_F(TimelineTest, NamesThatMatchNothingAreReportedOnceAndSkipped) {
    // "ghost" is named by a track and by an event, but one log line is expected for both. The
    // event on "layer" shows that the rest of the timeline still plays.
    write("ghost.csb", R"({
        "root": { "type": "Node", "name": "box", "children": [ { "type": "Node", "name": "layer" } ] },
        "timeline": { "duration": 20,
            "tracks": [ { "node": "ghost", "property": "opacity", "frames": [ { "frame": 0, "value": 10 } ] } ],
            "events": [ { "frame": 5, "node": "ghost", "event": "boo" }, { "frame": 6, "node": "layer", "event": "ok" } ] } })");
    node = LayoutLoader::createNode("ghost.csb");
    ActionTimeline* timeline = LayoutLoader::createTimeline("ghost.csb");
    ASSERT_TRUE(node && timeline);
    scene()->addChild(node);
    // Opened just before runAction, because names are matched against the tree there and not when
    // the file is read.
    LogCapture log;
    node->runAction(timeline);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("'ghost'"), 1);
    std::vector<std::string> events;
    timeline->setFrameEventCallFunc(
        [&](Frame* frame) { events.push_back(static_cast<EventFrame*>(frame)->getEvent()); });
    timeline->gotoFrameAndPlay(0, false);
    run(30);
    EXPECT_EQ(events, std::vector<std::string>{"ok"});
}

TEST_F(TimelineTest, ATimelineOfANodeOutsideTheRunningSceneWaits) {
    node = LayoutLoader::createNode("dialog/leftDramaAnimotion.csb");
    ActionTimeline* timeline = LayoutLoader::createTimeline("dialog/leftDramaAnimotion.csb");
    ASSERT_TRUE(node && timeline);
    // The node has no parent yet, so this reference holds it through the 100 frames run before
    // addChild.
    RefPtr<Node> keep(node);
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, false);
    run(100);
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    // The clock starts from frame 0 only now: the 100 frames spent outside the scene are not made
    // up, and 64 more lead to frame 64.
    scene()->addChild(node);
    run(64);
    EXPECT_EQ(timeline->getCurrentFrame(), 64);
}

TEST_F(TimelineTest, AFileWithoutTimelineGivesAnEmptyOneThatEndsAtOnce) {
    write("plain.csb", R"({ "root": { "type": "Sprite", "name": "s" } })");
    node = LayoutLoader::createNode("plain.csb");
    // Opened before createTimeline: a layout without a timeline is an ordinary case and must not
    // log.
    LogCapture log;
    ActionTimeline* timeline = LayoutLoader::createTimeline("plain.csb");
    ASSERT_TRUE(node && timeline);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(timeline->getDuration(), 0);
    scene()->addChild(node);
    node->runAction(timeline);
    int ends = 0;
    timeline->setLastFrameCallFunc([&] { ++ends; });
    // Start and end are both frame 0. The end must still be reported, so that code waiting for it
    // goes on, and only once over the five frames.
    timeline->gotoFrameAndPlay(0, false);
    advanceFrames(5);
    EXPECT_EQ(ends, 1);
}

TEST_F(TimelineTest, ACloneHasTheClipsButNotTheCallbacks) {
    ActionTimeline* timeline = load("effects/enemy_7.csb");
    ActionTimeline* copy = timeline->clone();
    EXPECT_TRUE(copy->IsAnimationInfoExists("root"));
    EXPECT_EQ(copy->getDuration(), 90);
    Node* other = LayoutLoader::createNode("effects/enemy_7.csb");
    scene()->addChild(other);
    // The copy is bound to a second tree from the same layout, so both trees have a "Sprite_1" and
    // the test can tell which one was animated.
    other->runAction(copy);
    copy->play("attack", false);
    // The clip takes 50 steps and passes its "hit" event after 20, so a listener carried over from
    // the original would have filled fired.
    run(60);
    EXPECT_TRUE(fired.empty()) << "the original's listener is not the copy's";
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_FALSE(other->getChildByName("Sprite_1")->isVisible());
    EXPECT_TRUE(node->getChildByName("Sprite_1")->isVisible()) << "the copy animates its own tree";
}

}  // namespace
