// Touches, keys and custom events, fed through GLView as a front end would.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/glview.h"
#include "engine/node.h"
#include "engine/touch.h"
#include "support/engine_test.h"
#include "support/log_capture.h"

using namespace engine;
using testsupport::advanceFrames;

namespace {

EventDispatcher* dispatcher() {
    return Director::getInstance()->getEventDispatcher();
}

// Two 100 × 100 pads at the same place; "front" is drawn over "back".
class TouchTest : public testsupport::EngineTest {
protected:
    // The base class goes first, because makePad() adds to the scene. The z values 0 and 1 put
    // front above back whatever the order of creation.
    void SetUp() override {
        EngineTest::SetUp();
        back = makePad("back", 0);
        front = makePad("front", 1);
    }

    // The scene holds the pad once it is added. The returned pointer is only borrowed and goes
    // stale when the pad is removed and nothing else keeps it.
    Node* makePad(const std::string& name, int z) {
        Node* pad = Node::create();
        pad->setName(name);
        pad->setContentSize(Size(100.f, 100.f));
        pad->setPosition(Vec2(200.f, 300.f));
        scene()->addChild(pad, z);
        return pad;
    }

    // Records every phase the pad hears as "name:phase"; claims touches inside the pad.
    EventListenerTouchOneByOne* listen(Node* pad, bool swallow, bool claim = true) {
        // The phase is recorded before the hit test, so "began" in the list means the listener was
        // asked, not that it claimed the touch. Only returning true from onTouchBegan brings it
        // the later phases. The lambdas copy the name but read the pad's place at the time of the
        // touch.
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        const std::string name = pad->getName();
        l->onTouchBegan = [this, pad, name, claim](Touch* t, Event*) {
            heard.push_back(name + ":began");
            // getBoundingBox() is in the space of the pad's parent while the touch is in world
            // space, so the point is converted to the parent's space and not to the pad's own.
            const Vec2 p = pad->getParent()->convertToNodeSpace(t->getLocation());
            return claim && pad->getBoundingBox().containsPoint(p);
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { heard.push_back(name + ":cancelled"); };
        // The listener is tied to the pad: its turn follows the pad's draw order, and hiding,
        // pausing or destroying the pad affects it.
        dispatcher()->addEventListenerWithSceneGraphPriority(l, pad);
        return l;
    }

    Node* back = nullptr;
    Node* front = nullptr;
    std::vector<std::string> heard;
    // This point lies within both pads and the next one within neither. Tests that move or add
    // pads choose their own places with these two in mind.
    const Vec2 inside{250.f, 350.f};
    const Vec2 outside{50.f, 50.f};
};

using Heard = std::vector<std::string>;

TEST_F(TouchTest, OfTwoSwallowingListenersOnlyTheFrontMostGetsTheTouch) {
    listen(back, true);
    listen(front, true);
    // Two steps give two "moved" entries. The back pad is not even asked with "began", because the
    // front one claimed the touch and swallows it.
    testsupport::drag(inside, inside + Vec2(10.f, 0.f), 2);
    EXPECT_EQ(heard, (Heard{"front:began", "front:moved", "front:moved", "front:ended"}));
}

TEST_F(TouchTest, DrawOrderNotRegistrationOrderDecides) {
    // The front pad is registered first here, the reverse of the test above, so a dispatcher going
    // by registration would give itself away.
    listen(front, true);
    listen(back, true);
    scene()->reorderChild(back, 5);  // back is now drawn last, so it is front-most
    testsupport::tap(inside);
    EXPECT_EQ(heard, (Heard{"back:began", "back:ended"}));
}

TEST_F(TouchTest, NonSwallowingListenerLetsTheTouchThrough) {
    listen(back, true);
    listen(front, false);
    testsupport::tap(inside);
    // Both listeners claim the touch, and each phase runs through all claimers from front to back
    // before the next phase starts.
    EXPECT_EQ(heard, (Heard{"front:began", "back:began", "front:ended", "back:ended"}));
}

TEST_F(TouchTest, TouchNotClaimedGoesOnAndHearsNothingMore) {
    listen(back, true);
    // Swallowing takes effect only together with a claim. This listener would swallow but returns
    // false, so the touch goes on to back, and front hears neither the move nor the end.
    listen(front, true, /*claim=*/false);
    testsupport::drag(inside, inside + Vec2(5.f, 5.f), 1);
    EXPECT_EQ(heard, (Heard{"front:began", "back:began", "back:moved", "back:ended"}));
}

TEST_F(TouchTest, HiddenOrRemovedNodesGetNothing) {
    listen(back, true);
    listen(front, true);
    front->setVisible(false);
    testsupport::tap(inside);
    EXPECT_EQ(heard, (Heard{"back:began", "back:ended"}));

    heard.clear();
    Node* holder = Node::create();
    // With z 10 the holder is drawn above both pads, so its child would be asked first if it were
    // visible.
    scene()->addChild(holder, 10);
    Node* child = makePad("child", 0);
    child->removeFromParent();
    holder->addChild(child);
    listen(child, true);
    holder->setVisible(false);  // an invisible ancestor hides the child too
    testsupport::tap(inside);
    EXPECT_EQ(heard, (Heard{"back:began", "back:ended"}));

    heard.clear();
    // The scene's reference goes away with the removal. Without this second one the pad would be
    // destroyed, and the test would show nothing about a living node outside the scene.
    RefPtr<Node> keep(back);
    back->removeFromParent();  // still alive and still registered, but not in the running scene
    testsupport::tap(inside);
    EXPECT_TRUE(heard.empty());
}

TEST_F(TouchTest, MovesAndEndReachTheClaimerEvenOffItsNode) {
    listen(back, true);
    listen(front, true);
    testsupport::touchBegan(inside);
    // The hit test runs only in onTouchBegan. Once claimed, the touch belongs to the listener
    // wherever the finger or the pad goes.
    front->setPosition(Vec2(400.f, 600.f));  // the pad moves away; the finger stays its
    testsupport::touchMoved(outside);
    testsupport::touchEnded(outside);
    EXPECT_EQ(heard, (Heard{"front:began", "front:moved", "front:ended"}));
}

TEST_F(TouchTest, PausedNodeHearsNothingUntilResumed) {
    listen(front, true);
    // Pausing mutes the listener without unregistering it, so resume() is enough to bring it back.
    front->pause();
    testsupport::tap(inside);
    EXPECT_TRUE(heard.empty());
    front->resume();
    testsupport::tap(inside);
    EXPECT_EQ(heard, (Heard{"front:began", "front:ended"}));
}

TEST_F(TouchTest, FixedPrioritiesGoAroundTheSceneGraph) {
    listen(front, false);
    // These listeners return false so that none claims the touch and the whole chain gets asked.
    auto fixed = [this](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            heard.push_back(name);
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    fixed("plus2", 2);
    fixed("minus1", -1);
    fixed("plus1", 1);
    fixed("minus5", -5);
    // Negative priorities come first in rising order, then the listeners tied to nodes, then the
    // positive ones: -5, -1, front, 1, 2. The point misses the pad, but front is still asked and
    // records "began" before its hit test.
    testsupport::touchBegan(outside);
    EXPECT_EQ(heard, (Heard{"minus5", "minus1", "front:began", "plus1", "plus2"}));
}

TEST_F(TouchTest, ListenerRemovedDuringDispatchIsNotCalledAndOneAddedWaits) {
    EventListenerTouchOneByOne* backListener = listen(back, false);
    auto* first = EventListenerTouchOneByOne::create();
    EventListenerTouchOneByOne* added = nullptr;
    first->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("first");
        dispatcher()->removeEventListener(backListener);
        // The new listener is added on the first tap only. Without this check the second tap would
        // register one more.
        if (!added) {
            added = EventListenerTouchOneByOne::create();
            added->onTouchBegan = [&](Touch*, Event*) {
                heard.push_back("added");
                return false;
            };
            // Priority -2 comes before the running listener's -1, so the new one is out of turn
            // for the current touch whatever happens. The next tap finds it in its sorted place,
            // ahead of "first".
            dispatcher()->addEventListenerWithFixedPriority(added, -2);
        }
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(first, -1);
    testsupport::tap(inside);
    // The back pad's turn would have come after priority -1, but its listener was removed before
    // the dispatch got there.
    EXPECT_EQ(heard, (Heard{"first"}));
    heard.clear();
    testsupport::tap(inside);
    EXPECT_EQ(heard, (Heard{"added", "first"}));
}

TEST_F(TouchTest, NodeDestroyedWhileHoldingATouchIsForgotten) {
    listen(front, true);
    testsupport::touchBegan(inside);
    front->removeFromParent();  // the only owner lets go: node and listener are gone
    advanceFrames(1);
    // The finger is still down for the view, but its claimer no longer exists. The dispatcher must
    // drop the end of the touch rather than call into the dead listener.
    testsupport::touchEnded(inside);
    EXPECT_EQ(heard, (Heard{"front:began"}));
    EXPECT_EQ(dispatcher()->getListenerCount(), 0u);
}

TEST_F(TouchTest, EachFingerGoesToTheListenerThatClaimedIt) {
    Node* left = makePad("left", 0);
    left->setPosition(Vec2(0.f, 0.f));
    listen(left, true);
    listen(front, true);
    testsupport::touchBegan(inside, 1);
    // Front is above left, so it is asked about finger 2 as well. It records a second "began",
    // misses, and lets left claim the touch.
    testsupport::touchBegan(Vec2(50.f, 50.f), 2);
    // Claims are kept per finger: front holds finger 1 and hears nothing of finger 2 from here on.
    testsupport::touchMoved(Vec2(60.f, 60.f), 2);
    testsupport::touchEnded(inside, 1);
    testsupport::touchEnded(Vec2(60.f, 60.f), 2);
    EXPECT_EQ(heard,
              (Heard{"front:began", "front:began", "left:began", "left:moved", "front:ended", "left:ended"}));
}

TEST_F(TouchTest, SameListenerCannotBeRegisteredTwiceButItsCloneCan) {
    testsupport::LogCapture logs;
    EventListenerTouchOneByOne* l = listen(front, true);
    // The second registration is refused with a log line, and the listener stays tied to front.
    dispatcher()->addEventListenerWithSceneGraphPriority(l, back);
    EXPECT_EQ(logs.count("already registered"), 1);
    dispatcher()->addEventListenerWithSceneGraphPriority(l->clone(), back);
    // Hiding front silences the original, which leaves only the clone to answer the tap. Its
    // copied call-backs still test front's box, and that lies in the same place as back's.
    front->setVisible(false);
    testsupport::tap(inside);
    EXPECT_EQ(heard, (Heard{"front:began", "front:ended"}));  // the clone on back runs front's call-backs
    // A listener on a hidden node counts as registered although it gets no touches.
    EXPECT_EQ(dispatcher()->getListenerCount(), 2u);
}

// --- Touch coordinates ----------------------------------------------------------------------------

TEST_F(TouchTest, PixelsAreConvertedThroughTheDesignResolution) {
    Director* director = Director::getInstance();
    director->setFrameSize(720.f, 1600.f);
    // NO_BORDER takes the larger of the two ratios, so that the design covers the whole frame: 720
    // / 640 = 1.125 against 1600 / 1136 = 1.408. The height decides and the width overflows.
    director->setDesignResolutionSize(640.f, 1136.f, ResolutionPolicy::NO_BORDER);
    std::vector<Vec2> locations, deltas, starts;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        locations.push_back(t->getLocation());
        // The touch has to be claimed, or onTouchMoved would not run and the lists below would
        // stay short.
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        locations.push_back(t->getLocation());
        deltas.push_back(t->getDelta());
        starts.push_back(t->getStartLocation());
    };
    // A fixed priority ties the listener to no node, so neither the draw order nor any pad's place
    // has a say in this test.
    dispatcher()->addEventListenerWithFixedPriority(l, 1);

    // scale = 1600 / 1136 = 100/71; the design's 640 units take 640 × 100/71 = 901.4 px of the
    // 720 px width, so 90.7 px overflow each side. Pixel (360, 800) is the centre: (320, 568).
    // Pixel (0, 0) is the top left of the screen: x = (0 + 90.70) × 71/100 = 64.4, y = 1136.
    GLView* view = director->getOpenGLView();
    // The view takes arrays of ids and coordinates with a count. For a single finger the address
    // of one variable serves as an array of length 1.
    const intptr_t id = 3;
    const float cx = 360.f, cy = 800.f, lx = 0.f, ly = 0.f;
    view->handleTouchesBegin(1, &id, &cx, &cy);
    view->handleTouchesMove(1, &id, &lx, &ly);
    // The checks below index into the lists, so the test must stop here if a phase did not arrive.
    ASSERT_EQ(locations.size(), 2u);
    EXPECT_NEAR(locations[0].x, 320.f, 1e-3f);
    EXPECT_NEAR(locations[0].y, 568.f, 1e-3f);
    EXPECT_NEAR(locations[1].x, 64.4f, 1e-3f);
    EXPECT_NEAR(locations[1].y, 1136.f, 1e-3f);
    EXPECT_NEAR(deltas[0].x, 64.4f - 320.f, 1e-3f);
    // Pixels count down from the top while design units count up from the bottom. Moving from the
    // centre to the top edge is therefore 1136 - 568 = +568.
    EXPECT_NEAR(deltas[0].y, 568.f, 1e-3f);
    // The start stays at the point where the finger went down; only the location and the delta
    // follow the move.
    EXPECT_NEAR(starts[0].x, 320.f, 1e-3f);
}

TEST_F(TouchTest, BadRawTouchesAreIgnoredWithALogLine) {
    testsupport::LogCapture logs;
    listen(front, true);
    testsupport::touchMoved(inside, 9);  // never began
    testsupport::touchBegan(inside, 1);
    testsupport::touchBegan(inside, 1);  // already down
    testsupport::touchEnded(inside, 1);
    EXPECT_EQ(logs.count("is not down"), 1);
    EXPECT_EQ(logs.count("already down"), 1);
    EXPECT_EQ(heard, (Heard{"front:began", "front:ended"}));
    // The refused second begin must not count as another finger, or one would remain here after
    // the single end.
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getActiveTouchCount(), 0u);
}

TEST_F(TouchTest, CancellingAllTouchesTellsTheClaimers) {
    listen(front, true);
    testsupport::touchBegan(inside);
    // The claimer hears "cancelled" in place of "ended", so it can tell a broken-off touch from a
    // finished one. The view forgets its fingers as well.
    Director::getInstance()->getOpenGLView()->cancelAllTouches();
    EXPECT_EQ(heard, (Heard{"front:began", "front:cancelled"}));
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getActiveTouchCount(), 0u);
}

// --- Keys -----------------------------------------------------------------------------------------

TEST_F(TouchTest, BackKeyIsCodeSixAndReachesRunningListeners) {
    EXPECT_EQ(static_cast<int>(EventKeyboard::KeyCode::KEY_BACK), 6);
    std::vector<std::string> keys;
    auto* l = EventListenerKeyboard::create();
    // The codes are written out as numbers, so a change of the enumerator's value would show in
    // the expected texts too.
    l->onKeyPressed = [&](EventKeyboard::KeyCode k, Event*) {
        keys.push_back("down " + std::to_string(static_cast<int>(k)));
    };
    l->onKeyReleased = [&](EventKeyboard::KeyCode k, Event*) {
        keys.push_back("up " + std::to_string(static_cast<int>(k)));
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, front);
    testsupport::pressBackKey();
    EXPECT_EQ(keys, (std::vector<std::string>{"down 6", "up 6"}));

    // Pausing the node silences its key listener just as it does a touch listener, so the list
    // keeps its 2 entries.
    front->pause();
    testsupport::pressBackKey();
    EXPECT_EQ(keys.size(), 2u);
}

TEST_F(TouchTest, StopPropagationEndsTheKeyEvent) {
    int first = 0, second = 0;
    auto* a = EventListenerKeyboard::create();
    a->onKeyReleased = [&](EventKeyboard::KeyCode, Event* e) {
        ++first;
        // Front's listener runs first, as with touches. Stopping here keeps the release from
        // back's listener, though it would otherwise hear the same event.
        e->stopPropagation();
    };
    auto* b = EventListenerKeyboard::create();
    b->onKeyReleased = [&](EventKeyboard::KeyCode, Event*) { ++second; };
    dispatcher()->addEventListenerWithSceneGraphPriority(a, front);
    dispatcher()->addEventListenerWithSceneGraphPriority(b, back);
    // This sends a press and a release. Neither listener sets onKeyPressed, so only the release is
    // counted.
    testsupport::pressBackKey();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

// --- Custom events --------------------------------------------------------------------------------

TEST_F(TouchTest, CustomEventsReachListenersOfTheirNameWithUserData) {
    std::vector<std::string> got;
    int payload = 42;
    dispatcher()->addCustomEventListener("MapBoardAllActionFinished", [&](EventCustom* e) {
        // User data travels as an untyped pointer, so sender and receiver must agree on the type.
        // Here both use int.
        got.push_back(e->getEventName() + "=" + std::to_string(*static_cast<int*>(e->getUserData())));
    });
    dispatcher()->addCustomEventListener("other", [&](EventCustom*) { got.push_back("other"); });
    // Delivery happens within this call. That is why the address of a local variable will do and
    // the result can be checked on the next line.
    dispatcher()->dispatchCustomEvent("MapBoardAllActionFinished", &payload);
    EXPECT_EQ(got, (std::vector<std::string>{"MapBoardAllActionFinished=42"}));

    dispatcher()->removeCustomEventListeners("MapBoardAllActionFinished");
    dispatcher()->dispatchCustomEvent("MapBoardAllActionFinished", &payload);
    EXPECT_EQ(got.size(), 1u);
    // Removal by name takes away the listeners of that name and leaves those of other names alone.
    EXPECT_TRUE(dispatcher()->hasEventListener("other"));
}

TEST_F(TouchTest, CustomListenerRemovedDuringDeliveryIsNotCalledAfterwards) {
    std::vector<int> calls;
    // It is declared before the first listener because that call-back names it, and captured by
    // reference because it gets its value only further down.
    EventListenerCustom* second = nullptr;
    dispatcher()->addCustomEventListener("e", [&](EventCustom*) {
        calls.push_back(1);
        dispatcher()->removeEventListener(second);
        // Dispatching from inside a call-back is allowed and sees the removal.
        dispatcher()->dispatchCustomEvent("nested");
    });
    second = dispatcher()->addCustomEventListener("e", [&](EventCustom*) { calls.push_back(2); });
    dispatcher()->addCustomEventListener("e", [&](EventCustom*) { calls.push_back(3); });
    dispatcher()->addCustomEventListener("nested", [&](EventCustom*) { calls.push_back(9); });
    // The first call-back notes 1, removes the second listener and sends "nested", which notes 9
    // before the first one returns. The outer round then skips the removed listener and goes on to
    // note 3.
    dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(calls, (std::vector<int>{1, 9, 3}));
}

TEST_F(TouchTest, DisabledDispatcherAndDisabledListenerHearNothing) {
    int calls = 0;
    EventListenerCustom* l = dispatcher()->addCustomEventListener("e", [&](EventCustom*) { ++calls; });
    // An event sent while the dispatcher is off is dropped, not queued: switching it on again
    // delivers nothing late. Of the three events sent, only the last finds both dispatcher and
    // listener enabled, hence 1 call.
    dispatcher()->setEnabled(false);
    dispatcher()->dispatchCustomEvent("e");
    dispatcher()->setEnabled(true);
    l->setEnabled(false);
    dispatcher()->dispatchCustomEvent("e");
    l->setEnabled(true);
    dispatcher()->dispatchCustomEvent("e");
    EXPECT_EQ(calls, 1);
}

}  // namespace
