// Actions on a running scene, stepped by real frames of 1/60 s.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/node.h"
#include "support/engine_test.h"
#include "support/log_capture.h"

using namespace engine;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;

namespace {

// Runs actions on nodes of a live scene and checks positions, call-backs and frame numbers against
// times worked out by hand. A test adds nodes, starts actions and then advances frames; nothing
// moves in between, so values can be read at an exact frame. Most motions run at 60 units per
// second, which makes one unit per frame. Call-backs report through locals captured by reference,
// often storing frameNow(), the director's frame count, which the tests expect to start from zero.
uint64_t frameNow() {
    return Director::getInstance()->getTotalFrames();
}

// Counts its destructions, so a test can see that a removed node was really freed.
class CountedNode : public Node {
public:
    // The counter belongs to the test and must outlive the node, since the destructor writes
    // through this pointer.
    explicit CountedNode(int* destroyed) : _destroyed(destroyed) {}
    ~CountedNode() override { ++*_destroyed; }
    // autorelease gives up the creating reference, so a node added to the scene is kept by its
    // parent and is freed once removed. The destruction counts below depend on that.
    static CountedNode* create(int* destroyed) {
        auto* n = new CountedNode(destroyed);
        n->init();
        n->autorelease();
        return n;
    }

private:
    int* _destroyed;
};

class ActionsTest : public testsupport::EngineTest {
protected:
    // The scene keeps the node, not the caller: a test that takes it out and still uses it must
    // hold a reference of its own.
    Node* addNode(const Vec2& position = Vec2::ZERO) {
        Node* n = Node::create();
        n->setPosition(position);
        scene()->addChild(n);
        return n;
    }
};

TEST_F(ActionsTest, SequenceOfMoveDelayScaleAndCallbackEndsOnItsFrameAndCallsBackOnce) {
    Node* piece = addNode();
    std::vector<uint64_t> calls;
    // The members end at 0.12, 0.18 and 0.28 s, none of them on a frame boundary, so each
    // hand-over falls inside a frame.
    piece->runAction(Sequence::create(MoveTo::create(0.12f, Vec2(100.f, 50.f)), DelayTime::create(0.06f),
                                      ScaleTo::create(0.1f, 2.f),
                                      CallFunc::create([&] { calls.push_back(frameNow()); })));

    advanceFrames(7);  // 7/60 = 0.1167 s < 0.12 s: still on the way
    EXPECT_LT(piece->getPositionX(), 100.f);
    EXPECT_GT(piece->getPositionX(), 90.f);
    advanceFrames(1);  // 8/60 = 0.1333 s: the move is over, exactly at its target
    EXPECT_EQ(piece->getPosition(), Vec2(100.f, 50.f));
    EXPECT_EQ(piece->getScale(), 1.f);

    advanceFrames(2);  // 10/60 = 0.1667 s: still waiting
    EXPECT_EQ(piece->getScale(), 1.f);
    advanceFrames(1);  // 11/60 = 0.1833 s: the scale began with the 0.0033 s past the delay
    // Time left over from one member goes to the next: 0.1833 - 0.18 = 0.0033 s of a 0.1 s scale
    // gives about 1.033. If leftovers were dropped, the scale would still be 1 here and the
    // sequence would end late.
    EXPECT_NEAR(piece->getScale(), 1.f + (11.f / 60.f - 0.18f) / 0.1f, 1e-4f);

    advanceFrames(5);  // 16/60 = 0.2667 s < 0.28 s
    EXPECT_TRUE(calls.empty());
    advanceFrames(1);  // 17/60 = 0.2833 s
    ASSERT_EQ(calls.size(), 1u);
    // 0.28 s is 16.8 frames, so the end is first reached in frame 17.
    EXPECT_EQ(calls[0], 17u);
    EXPECT_EQ(piece->getScale(), 2.f);

    // Half a second more would show a second call or a sequence that is never taken off the node.
    advanceFrames(30);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(piece->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(piece->getPosition(), Vec2(100.f, 50.f));
}

// The frame on which a call-back after members of these durations fires: the first frame by
// which their sum has elapsed. Sums that fall exactly on a frame must not slip a frame through
// float rounding of 1/60.
struct CallbackFrameCase {
    std::vector<float> durations;
    // Counted from 1, as an action started between frames gets its first step in frame 1.
    uint64_t frame;
};

class SequenceCallbackFrame : public ActionsTest, public ::testing::WithParamInterface<CallbackFrameCase> {};

TEST_P(SequenceCallbackFrame, FiresOnTheFrameWhereTheTimeHasElapsed) {
    Node* node = addNode();
    std::vector<FiniteTimeAction*> members;
    for (float d : GetParam().durations) members.push_back(DelayTime::create(d));
    std::vector<uint64_t> calls;
    members.push_back(CallFunc::create([&] { calls.push_back(frameNow()); }));
    // The vector form of create takes a list built at run time; with no durations the call-back is
    // the only member.
    node->runAction(Sequence::create(members));
    // The 20 extra frames let a late call show up with its wrong frame number, and a repeated one
    // fail the count.
    advanceFrames(static_cast<int>(GetParam().frame) + 20);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], GetParam().frame);
}

// No members and a zero delay both give frame 1, because even an action without length needs one
// step to run. Three times 0.1 s is exactly 18 frames, a sum that rounding could push to 19.
INSTANTIATE_TEST_SUITE_P(
    Durations, SequenceCallbackFrame,
    ::testing::Values(CallbackFrameCase{{0.12f, 0.06f}, 11},  // 0.18 s = 10.8 frames
                      CallbackFrameCase{{}, 1}, CallbackFrameCase{{0.f}, 1}, CallbackFrameCase{{0.05f}, 3},
                      CallbackFrameCase{{0.05f, 0.05f}, 6}, CallbackFrameCase{{0.1f, 0.1f, 0.1f}, 18},
                      CallbackFrameCase{{1.f / 60.f, 1.f / 60.f}, 2}, CallbackFrameCase{{0.5f, 0.5f}, 60}));

TEST_F(ActionsTest, SeveralMembersCanFinishInOneFrameInOrder) {
    Node* node = addNode();
    std::vector<int> order;
    // The two timed members last 0.003 s together, well under one frame of 0.0167 s, so a single
    // step has to pass through all five members.
    node->runAction(Sequence::create(CallFunc::create([&] { order.push_back(1); }), DelayTime::create(0.001f),
                                     CallFunc::create([&] { order.push_back(2); }),
                                     MoveBy::create(0.002f, Vec2(5, 0)),
                                     CallFunc::create([&] { order.push_back(3); })));
    advanceFrames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(node->getPosition(), Vec2(5.f, 0.f));
}

TEST_F(ActionsTest, RepeatForeverKeepsGoingAfterHundredSeconds) {
    Node* node = addNode();
    int ticks = 0;
    node->runAction(
        RepeatForever::create(Sequence::create(DelayTime::create(0.3f), CallFunc::create([&] { ++ticks; }))));
    Action* spin = node->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));

    advanceSeconds(100.0);
    // Each lap is exactly 18 frames, so errors would add up: laps of 19 frames would give only 315
    // ticks in these 6000 frames.
    EXPECT_EQ(ticks, 333);  // 0.3 s × 333 = 99.9 s; the next falls at 100.2 s
    EXPECT_FALSE(spin->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    const float before = node->getRotation();
    advanceSeconds(0.4);
    // 90 degrees a second for 0.4 s is 36. Taking the difference leaves the angle reached in the
    // first 100 s out of the check.
    EXPECT_NEAR(node->getRotation() - before, 36.f, 0.01f);
    EXPECT_EQ(ticks, 334);  // the one at 100.2 s
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestMember) {
    Node* node = addNode();
    std::vector<uint64_t> done;
    // The members end on frames 6, 12 and 30. The call-back must wait for the last, while the
    // shorter ones hold their end values.
    node->runAction(Sequence::create(Spawn::create(MoveTo::create(0.1f, Vec2(10.f, 0.f)),
                                                   ScaleTo::create(0.5f, 3.f), FadeTo::create(0.2f, 0)),
                                     CallFunc::create([&] { done.push_back(frameNow()); })));
    advanceFrames(6);  // 0.1 s
    EXPECT_EQ(node->getPosition(), Vec2(10.f, 0.f));
    EXPECT_LT(node->getScale(), 3.f);
    EXPECT_GT(node->getOpacity(), 0);
    advanceFrames(6);  // 0.2 s
    EXPECT_EQ(node->getOpacity(), 0);
    advanceFrames(17);  // 29 frames
    EXPECT_TRUE(done.empty());
    EXPECT_LT(node->getScale(), 3.f);
    advanceFrames(1);  // 30 frames = 0.5 s
    EXPECT_EQ(node->getScale(), 3.f);
    EXPECT_EQ(done, (std::vector<uint64_t>{30}));
}

TEST_F(ActionsTest, RemoveSelfRemovesAndFreesTheNodeAndStopsItsActions) {
    int destroyed = 0;
    Node* node = CountedNode::create(&destroyed);
    scene()->addChild(node);
    bool after = false;
    // An endless action on the same node, which can only stop because the node is removed.
    node->runAction(RepeatForever::create(RotateBy::create(1.f, 360.f)));
    node->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(),
                                     CallFunc::create([&] { after = true; })));
    // 0.1 s is six frames: after five the node is still a child, and the sixth removes it.
    advanceFrames(5);
    EXPECT_EQ(scene()->getChildrenCount(), 1u);
    advanceFrames(1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(after);  // instants later in the same step still run
    // Asks the manager and not the node, which is already freed.
    EXPECT_EQ(Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
    // More frames after the node is gone, so that anything still pointing at it would be used
    // here.
    advanceFrames(10);
}

TEST_F(ActionsTest, CallbackThatRemovesItsOwnNodeIsSafe) {
    int destroyed = 0;
    Node* node = CountedNode::create(&destroyed);
    scene()->addChild(node);
    // The node goes away in the first member, while its sequence still has a move to run and is
    // itself in the middle of a step.
    node->runAction(Sequence::create(CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                     MoveBy::create(0.5f, Vec2(10.f, 10.f))));
    // A second action on the same node, so the removal also empties a list of several actions
    // during the manager's pass.
    node->runAction(MoveBy::create(1.f, Vec2(1.f, 1.f)));
    advanceFrames(3);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(ActionsTest, RemovingWithoutCleanupPausesActionsUntilTheNodeIsBack) {
    Node* node = addNode();
    // Removal drops the parent's reference; this one keeps the node alive off the scene and
    // readable after the final removal.
    RefPtr<Node> keep(node);
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    advanceFrames(10);
    node->removeFromParentAndCleanup(false);
    advanceFrames(10);
    // At one unit per frame, the ten frames on the scene give 10 and the ten off it add nothing.
    // Back on the scene, the move goes on from there to 20 without catching up.
    EXPECT_NEAR(node->getPositionX(), 10.f, 1e-3f);
    scene()->addChild(node);
    advanceFrames(10);
    EXPECT_NEAR(node->getPositionX(), 20.f, 1e-3f);
    node->removeFromParent();  // with cleanup: the move is gone for good
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

struct ExactEndCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture. Calling it in the loop
    // creates each action just before it is run.
    FiniteTimeAction* (*make)();
    Vec2 start;
    Vec2 end;
};

TEST_F(ActionsTest, EasedAndCurvedMovesEndExactlyAtTheirTargets) {
    const ExactEndCase cases[] = {
        {"EaseElasticOut(MoveTo)",
         [] {
             // The cast fixes the lambda's return type. A lambda returning the derived pointer
             // would not convert to the function pointer type of make.
             return (FiniteTimeAction*)EaseElasticOut::create(MoveTo::create(0.4f, Vec2(123.456f, -78.9f)));
         },
         Vec2(3.3f, 7.7f), Vec2(123.456f, -78.9f)},
        {"EaseElasticOut(MoveTo, 0.45)",
         [] {
             return (FiniteTimeAction*)EaseElasticOut::create(MoveTo::create(0.37f, Vec2(0.1f, 0.3f)), 0.45f);
         },
         Vec2(100.f, 100.f), Vec2(0.1f, 0.3f)},
        {"EaseBackOut(MoveTo)",
         [] { return (FiniteTimeAction*)EaseBackOut::create(MoveTo::create(0.25f, Vec2(-5.5f, 9.25f))); },
         Vec2(0.7f, 0.9f), Vec2(-5.5f, 9.25f)},
        {"BezierTo",
         [] {
             return (FiniteTimeAction*)BezierTo::create(
                 0.3f, BezierConfig{Vec2(33.3f, 44.4f), Vec2(-20.f, 300.f), Vec2(90.f, 200.f)});
         },
         Vec2(0.1f, 0.2f), Vec2(33.3f, 44.4f)},
        {"EaseSineOut(BezierTo)",
         [] {
             return (FiniteTimeAction*)EaseSineOut::create(
                 BezierTo::create(0.55f, BezierConfig{Vec2(7.77f, 1.11f), Vec2(1, 2), Vec2(3, 4)}));
         },
         Vec2(0.3f, 0.6f), Vec2(7.77f, 1.11f)},
        {"BezierBy",
         [] {
             // The end point of a BezierBy is relative to the start, so the expected value is
             // written as the same float sum and not as a rounded literal.
             return (FiniteTimeAction*)BezierBy::create(
                 0.3f, BezierConfig{Vec2(10.7f, -3.3f), Vec2(5.f, 40.f), Vec2(8.f, 30.f)});
         },
         Vec2(1.1f, 2.2f), Vec2(1.1f, 2.2f) + Vec2(10.7f, -3.3f)},
    };
    for (const ExactEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        Node* node = addNode(c.start);
        node->runAction(c.make());
        // The longest case lasts 0.55 s, so one second is past the end of each of them.
        advanceSeconds(1.0);
        // No tolerance is given: the last step must land on the target itself, not on a curve
        // value a rounding error away.
        EXPECT_EQ(node->getPosition(), c.end);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, ElasticOutOvershootsOnTheWayThenSettlesExactly) {
    Node* node = addNode();
    node->runAction(EaseElasticOut::create(ScaleTo::create(0.5f, 1.7f)));
    float highest = 0.f;
    // 40 frames cover the 30 of the action and some rest after it. The overshoot exists only on
    // the way, so the scale is sampled in each frame.
    for (int i = 0; i < 40; ++i) {
        advanceFrames(1);
        highest = std::max(highest, node->getScale());
    }
    EXPECT_GT(highest, 1.7f);
    EXPECT_EQ(node->getScale(), 1.7f);
}

TEST_F(ActionsTest, StoppingByTagStopsOnlyThoseActions) {
    Node* node = addNode();
    Action* move = MoveBy::create(1.f, Vec2(60.f, 0.f));
    move->setTag(7);
    Action* fade = FadeTo::create(1.f, 0);
    fade->setTag(7);
    Action* spin = RotateBy::create(1.f, 60.f);
    spin->setTag(8);
    node->runAction(move);
    node->runAction(fade);
    node->runAction(spin);
    EXPECT_EQ(node->getActionByTag(8), spin);

    advanceFrames(6);
    node->stopActionByTag(7);  // the first with tag 7 only: the move
    advanceFrames(6);
    EXPECT_NEAR(node->getPositionX(), 6.f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 12.f, 1e-3f);
    // The fade must still be running: after 12 frames, 0.2 s, opacity is near 204, below the limit
    // of about 217.
    EXPECT_LT(node->getOpacity(), 255 * 0.85);
    EXPECT_EQ(node->getActionByTag(7), fade);

    // Tagged after it was started, since runAction returns the action. It is stopped before any
    // frame passes, which is why the scale is still 1 below.
    node->runAction(ScaleBy::create(1.f, 2.f))->setTag(7);
    node->stopAllActionsByTag(7);
    // Stopping a fade leaves the opacity where it was, so it is compared with this value and not
    // with 255.
    const uint8_t opacity = node->getOpacity();
    advanceFrames(6);
    EXPECT_EQ(node->getOpacity(), opacity);
    EXPECT_EQ(node->getScale(), 1.f);
    EXPECT_NEAR(node->getRotation(), 18.f, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, ActionStartedInsideAFrameFirstStepsInTheNextWithTheWholeDt) {
    Node* node = addNode();
    Node* other = addNode();
    other->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));  // between frames: steps in frame 1
    // A delay of 0 makes the timer fire in the next frame, so the move starts while that frame is
    // being processed.
    node->scheduleOnce([node](float) { node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f))); }, 0.f,
                       "start");
    advanceFrames(1);  // the timer ran during frame 1
    EXPECT_NEAR(other->getPositionX(), 1.f, 1e-4f);
    // Still 0 although the action was started in this frame. The next frame then gives it a whole
    // 1/60 s, one unit, as it gave other in frame 1.
    EXPECT_EQ(node->getPositionX(), 0.f);
    advanceFrames(1);
    EXPECT_NEAR(node->getPositionX(), 1.f, 1e-4f);

    // Started by a call-back of an action during frame 3: first steps in frame 4.
    Node* third = addNode();
    // This call-back was itself started between frames, so it runs in frame 3, during the
    // manager's own pass.
    node->runAction(CallFunc::create([third] { third->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f))); }));
    advanceFrames(1);
    EXPECT_EQ(third->getPositionX(), 0.f);
    advanceFrames(1);
    EXPECT_NEAR(third->getPositionX(), 1.f, 1e-4f);
}

TEST_F(ActionsTest, PausedNodeHoldsItsActionsAndNewOnesUntilResumed) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    advanceFrames(6);
    node->pause();
    // Started while the node is paused, so it must wait too; after resume both actions gain just
    // the six frames that follow.
    node->runAction(RotateBy::create(1.f, 60.f));
    advanceFrames(6);
    EXPECT_NEAR(node->getPositionX(), 6.f, 1e-3f);
    EXPECT_EQ(node->getRotation(), 0.f);
    node->resume();
    advanceFrames(6);
    EXPECT_NEAR(node->getPositionX(), 12.f, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 6.f, 1e-3f);
}

TEST_F(ActionsTest, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Node* node = addNode();
    std::vector<float> seen;
    // MoveBy is relative to where each round begins, so the rounds end at 10, 20 and 30. A repeat
    // that kept the first start point would see 10 three times.
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Vec2(10.f, 0.f)),
                         CallFuncN::create([&](Node* n) { seen.push_back(n->getPositionX()); })),
        3));
    advanceSeconds(1.0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_NEAR(seen[0], 10.f, 1e-4f);
    EXPECT_NEAR(seen[1], 20.f, 1e-4f);
    EXPECT_NEAR(seen[2], 30.f, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, InstantCallbacksRunOnceInsideEveryComposite) {
    Node* node = addNode();
    int inSpawn = 0, inRepeat = 0, alone = 0, inEase = 0;
    // The spawn goes on for 30 frames after its call-back has run, so a call-back fired at each
    // step would count far more than once.
    node->runAction(Spawn::create(DelayTime::create(0.5f), CallFunc::create([&] { ++inSpawn; })));
    // Four rounds of no length: each must run, although none of them uses up any time.
    node->runAction(Repeat::create(CallFunc::create([&] { ++inRepeat; }), 4));
    node->runAction(CallFunc::create([&] { ++alone; }));
    node->runAction(
        EaseSineIn::create(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++inEase; }))));
    advanceSeconds(1.0);
    EXPECT_EQ(inSpawn, 1);
    EXPECT_EQ(inRepeat, 4);
    EXPECT_EQ(alone, 1);
    EXPECT_EQ(inEase, 1);
}

TEST_F(ActionsTest, NullSequenceMemberIsSkippedWithOneLogLine) {
    testsupport::LogCapture logs;
    Node* node = addNode();
    FiniteTimeAction* missing = nullptr;
    bool called = false;
    node->runAction(Sequence::create(MoveBy::create(0.05f, Vec2(3.f, 0.f)), missing,
                                     CallFunc::create([&] { called = true; })));
    // Members are counted from 0, so the null in second place is number 1. The line is already
    // there before the first frame.
    EXPECT_EQ(logs.count("member 1 is null"), 1);
    // 0.05 s is three frames; the call-back behind the gap shows that the rest of the sequence was
    // kept.
    advanceFrames(3);
    EXPECT_TRUE(called);
    EXPECT_EQ(node->getPositionX(), 3.f);
}

TEST_F(ActionsTest, OrbitCameraTurnsTheCardEdgeOnAndBack) {
    Node* card = addNode();
    std::vector<float> atSwap;
    // The first turn goes from 0 to 90 degrees and the second from 270 to 360. The cosine is 0 at
    // both 90 and 270, so the jump in angle while edge-on cannot be seen.
    card->runAction(
        Sequence::create(OrbitCamera::create(0.2f, 1, 0, 0, 90, 0, 0),
                         CallFuncN::create([&](Node* n) { atSwap.push_back(n->getOrbitFactorX()); }),
                         OrbitCamera::create(0.2f, 1, 0, 270, 90, 0, 0)));
    advanceFrames(6);  // half way through the first turn: cos 45°
    EXPECT_NEAR(card->getOrbitFactorX(), 0.7071f, 1e-3f);
    advanceSeconds(1.0);
    ASSERT_EQ(atSwap.size(), 1u);
    // A float cosine of 90 degrees comes out slightly off zero, so this exact comparison needs the
    // end of the turn to give a true 0.
    EXPECT_EQ(atSwap[0], 0.f);
    EXPECT_EQ(card->getOrbitFactorX(), 1.f);
    EXPECT_EQ(card->getOrbitFactorY(), 1.f);
    // The squash shows in the transform: the card's right edge sits at its anchor while edge-on.
    card->setOrbitFactors(0.f, 1.f);
    card->setContentSize(Size(100.f, 50.f));
    EXPECT_EQ(card->getBoundingBox().size.width, 0.f);
}

TEST_F(ActionsTest, ReverseAndCloneGiveIndependentActions) {
    Node* node = addNode(Vec2(10.f, 10.f));
    MoveBy* there = MoveBy::create(0.1f, Vec2(20.f, -5.f));
    // x goes 10, 30, 10, 30 and y goes 10, 5, 10, 5. The third leg is a clone because one action
    // object cannot be run twice at the same time.
    node->runAction(Sequence::create(there, there->reverse(), there->clone()));
    advanceSeconds(0.5);
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-4f);
    EXPECT_NEAR(node->getPositionY(), 5.f, 1e-4f);

    // Opened only now, so the single line counted below can come only from the reverse call.
    testsupport::LogCapture logs;
    // A MoveTo knows only its absolute target, not where it will start, so there is no reverse to
    // build: the result is null and one line is logged.
    EXPECT_EQ(MoveTo::create(1.f, Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(logs.lines().size(), 1u);
}

TEST_F(ActionsTest, SameActionObjectCannotRunTwice) {
    testsupport::LogCapture logs;
    Node* a = addNode();
    Node* b = addNode();
    Action* move = MoveBy::create(1.f, Vec2(60.f, 0.f));
    a->runAction(move);
    b->runAction(move);
    EXPECT_EQ(logs.count("already running"), 1);
    advanceFrames(6);
    // The refused second start must leave the first alone: a has moved six frames' worth and b not
    // at all.
    EXPECT_NEAR(a->getPositionX(), 6.f, 1e-3f);
    EXPECT_EQ(b->getPositionX(), 0.f);
}

TEST_F(ActionsTest, FadeTintAndRotateToReachTheirValues) {
    Node* node = addNode();
    node->setRotation(350.f);
    node->runAction(
        Spawn::create(FadeOut::create(0.3f), TintTo::create(0.3f, 10, 20, 30), RotateTo::create(0.3f, 10.f)));
    advanceFrames(9);  // half way: the rotation went the short way (through 360)
    // From 350 to 10 the short way is +20, so half way is 360; the long way, -340, would be at
    // 180.
    EXPECT_NEAR(node->getRotation(), 360.f, 1e-3f);
    advanceFrames(9);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
    // The end is the 10 that was asked for, not the 370 that the short way adds up to.
    EXPECT_EQ(node->getRotation(), 10.f);
}

TEST_F(ActionsTest, SpeedScalesTheStepOfItsAction) {
    Node* node = addNode();
    node->runAction(Speed::create(MoveBy::create(1.f, Vec2(60.f, 0.f)), 2.f));
    advanceFrames(15);
    // 15 frames are 0.25 s, which speed 2 turns into 0.5 s of the move, half of its 60 units. The
    // one-second move is therefore over after 30 frames.
    EXPECT_NEAR(node->getPositionX(), 30.f, 1e-3f);
    advanceFrames(15);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionX(), 60.f, 1e-3f);
}

}  // namespace
