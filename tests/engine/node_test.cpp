// The node tree: draw order, lookup, transforms, cascading, life cycle and safe changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/director.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "support/engine_test.h"
#include "support/log_capture.h"

using namespace engine;
using testsupport::advanceFrames;

namespace {

using Log = std::vector<std::string>;

// Logs what it draws and its life-cycle calls; optional hooks let a test change the tree from
// inside them.
class Probe : public Node {
public:
    // The log is borrowed, not owned, and must outlive the probe. NodeTest keeps it as a member,
    // which is still there while TearDown takes the tree apart.
    Probe(std::string name, Log* log) : _log(log) { setName(std::move(name)); }
    // The new probe belongs to the autorelease pool. A parent or a RefPtr has to take a reference
    // before the pool is drained, or the probe is gone.
    static Probe* create(const std::string& name, Log* log) {
        auto* p = new Probe(name, log);
        p->init();
        p->autorelease();
        return p;
    }
    // Names are appended as the walk reaches the probes, so the order in the log is the draw
    // order.
    void draw(Renderer&, const AffineTransform& world, uint8_t opacity, const Color3B&) override {
        _log->push_back(getName());
        lastWorld = world;
        lastOpacity = opacity;
    }
    // The base class runs first and takes the children in, so a child's line comes before its
    // parent's and the hook finds the subtree already entered. The hook comes last because it may
    // remove this very node.
    void onEnter() override {
        Node::onEnter();
        _log->push_back(getName() + ".enter");
        if (onEnterHook) onEnterHook(this);
    }
    // Same order as in onEnter: the children have exited by the time this probe logs and calls its
    // hook.
    void onExit() override {
        Node::onExit();
        _log->push_back(getName() + ".exit");
        if (onExitHook) onExitHook(this);
    }

    // Empty until a test sets them. They stay set, so a probe that enters the scene twice runs its
    // hook twice.
    std::function<void(Probe*)> onEnterHook, onExitHook;
    // Values of the latest draw call; they are stale after a change until another frame is drawn.
    AffineTransform lastWorld;
    uint8_t lastOpacity = 0;

private:
    Log* _log;
};

class NodeTest : public testsupport::EngineTest {
protected:
    // A renderer that walks the tree (and draws nothing): the headless one skips the walk.
    void SetUp() override {
        EngineTest::SetUp();
        // Done after the base SetUp so that this renderer is the one that stays in place.
        Director::getInstance()->setRenderer(std::make_unique<Renderer>());
    }
    Probe* probe(const std::string& name) { return Probe::create(name, &log); }
    // Clearing first drops the enter lines left by building the tree, and a single frame lists
    // each drawn probe once.
    Log drawn() {
        log.clear();
        advanceFrames(1);
        return log;
    }
    // One log shared by all probes, so the order of calls between different nodes can be read from
    // it.
    Log log;
};

// Rotation goes through sine and cosine, which leave small rounding errors, so exact comparison
// would be too strict.
void expectNear(const Vec2& got, const Vec2& want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
}

// --- Draw order -----------------------------------------------------------------------------------

TEST_F(NodeTest, ChildrenDrawByZThenArrivalAroundTheirParent) {
    Probe* root = probe("root");
    scene()->addChild(root);
    root->addChild(probe("a0"));
    root->addChild(probe("b-1"), -1);
    root->addChild(probe("c2"), 2);
    root->addChild(probe("d0"));
    root->addChild(probe("e-1"), -1);
    // Children with a negative z come before the parent and those from 0 up after it; equal z
    // keeps the order of adding.
    EXPECT_EQ(drawn(), (Log{"b-1", "e-1", "root", "a0", "d0", "c2"}));

    root->reorderChild(root->getChildByName("a0"), 0);  // same z, arrives again: now after d0
    // Changing z on the child itself must re-sort its parent's list too. With -5 it moves from
    // last place to first.
    root->getChildByName("c2")->setLocalZOrder(-5);
    EXPECT_EQ(drawn(), (Log{"c2", "b-1", "e-1", "root", "d0", "a0"}));
    std::vector<std::string> names;
    // getChildren must agree with the draw order, leaving out the parent.
    for (Node* n : root->getChildren()) names.push_back(n->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"c2", "b-1", "e-1", "d0", "a0"}));
}

TEST_F(NodeTest, InvisibleSubtreesAreNotDrawnAndOpacityCascadesWhereEnabled) {
    Probe* parent = probe("parent");
    Probe* child = probe("child");
    Probe* hidden = probe("hidden");
    scene()->addChild(parent);
    parent->addChild(child);
    parent->addChild(hidden);
    hidden->addChild(probe("under-hidden"));
    hidden->setVisible(false);
    parent->setOpacity(128);
    child->setOpacity(200);
    EXPECT_EQ(drawn(), (Log{"parent", "child"}));
    EXPECT_EQ(child->lastOpacity, 200);  // no cascading by default
    EXPECT_EQ(child->getDisplayedOpacity(), 200);

    parent->setCascadeOpacityEnabled(true);
    // Drawn for its side effect: lastOpacity is refreshed by a draw call and by nothing else.
    drawn();
    // Integer arithmetic: 25600 / 255 is cut to 100.
    EXPECT_EQ(child->lastOpacity, 200 * 128 / 255);
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 128, 0));
    child->setColor(Color3B(100, 255, 255));
    // Each channel is multiplied and divided by 255: 100 * 255, 255 * 128 and 255 * 0 give 100,
    // 128 and 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(100, 128, 0));
    // Removal drops the parent's reference and the pool was drained by the frames above, so
    // without this the child would be destroyed before the last check.
    RefPtr<Node> keep(child);
    child->removeFromParentAndCleanup(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);  // off the tree, only its own
}

// --- Lookup ---------------------------------------------------------------------------------------

TEST_F(NodeTest, LookupByNameTagAndDeepSearch) {
    Node* panel = Node::create();
    scene()->addChild(panel, 0, "panel");
    Node* row = Node::create();
    panel->addChild(row, 0, 42);
    Node* button = Node::create();
    row->addChild(button, 0, "Button_ok");
    Node* other = Node::create();
    // The same name is used at two levels on purpose, to tell a search of direct children from a
    // deep one.
    panel->addChild(other, 1, "Button_ok");

    EXPECT_EQ(scene()->getChildByName("panel"), panel);
    EXPECT_EQ(panel->getChildByTag(42), row);
    EXPECT_EQ(panel->getChildByName("Button_ok"), other);
    EXPECT_EQ(scene()->getChildByName("Button_ok"), nullptr);
    // row has z 0 and other has z 1, so row's subtree is searched first and the deeper button
    // wins.
    EXPECT_EQ(scene()->seekByName("Button_ok"), button);  // depth first, in draw order
    EXPECT_EQ(scene()->seekByName("missing"), nullptr);
    EXPECT_EQ(panel->getChildByName<Node*>("Button_ok"), other);

    int found = 0;
    // "//" searches at any depth, and returning false lets the search go on, so both buttons are
    // counted.
    scene()->enumerateChildren("//Button_ok", [&](Node*) {
        ++found;
        return false;
    });
    EXPECT_EQ(found, 2);
    found = 0;
    // The comma expression counts the match and then returns true, which ends the search.
    panel->enumerateChildren("Button_ok", [&](Node*) { return ++found, true; });
    EXPECT_EQ(found, 1);
}

// --- Transforms -----------------------------------------------------------------------------------

TEST_F(NodeTest, TransformsFollowPositionAnchorScaleAndClockwiseRotation) {
    Node* board = Node::create();
    board->setContentSize(Size(200.f, 100.f));
    board->setAnchorPoint(Vec2(0.5f, 0.5f));
    board->setPosition(Vec2(300.f, 400.f));
    scene()->addChild(board);
    // The anchor (the centre) sits at the position.
    expectNear(board->convertToWorldSpace(Vec2(100.f, 50.f)), Vec2(300.f, 400.f));
    // The corner lies half the size away from the anchor: 300 - 100 and 400 - 50.
    expectNear(board->convertToWorldSpace(Vec2(0.f, 0.f)), Vec2(200.f, 350.f));
    EXPECT_EQ(board->getBoundingBox(), Rect(200.f, 350.f, 200.f, 100.f));

    board->setScale(2.f, 0.5f);
    // Scaling happens around the anchor: 300 - 100 * 2 = 100 and 400 - 50 * 0.5 = 375.
    expectNear(board->convertToWorldSpace(Vec2(0.f, 0.f)), Vec2(100.f, 375.f));
    // Back to 1 so that the rotation is checked by itself.
    board->setScale(1.f);
    board->setRotation(90.f);  // clockwise: the node's +x now points down the screen
    // The point is 100 to the right of the anchor; a clockwise quarter turn puts it 100 below, at
    // 400 - 100.
    expectNear(board->convertToWorldSpace(Vec2(200.f, 50.f)), Vec2(300.f, 300.f));
    // The box is that of the turned node, so width and height change places: x from 300 - 50, y
    // from 400 - 100.
    EXPECT_EQ(board->getBoundingBox(), Rect(250.f, 300.f, 100.f, 200.f));

    Node* piece = Node::create();
    piece->setPosition(Vec2(150.f, 50.f));
    board->addChild(piece);
    const Vec2 world = piece->convertToWorldSpace(Vec2::ZERO);
    // The piece sits 50 to the right of the board's anchor, which the turn makes 50 below it.
    expectNear(world, Vec2(300.f, 350.f));
    expectNear(board->convertToNodeSpace(world), Vec2(150.f, 50.f));
    // The AR calls measure from the anchor and not from the corner: 150 - 100 and 50 - 50.
    expectNear(board->convertToNodeSpaceAR(world), Vec2(50.f, 0.f));
    expectNear(board->convertToWorldSpaceAR(Vec2(50.f, 0.f)), world);
    expectNear(piece->convertToNodeSpace(Vec2(300.f, 350.f)), Vec2::ZERO);
}

TEST_F(NodeTest, DrawHookGetsTheWorldTransform) {
    Probe* outer = probe("outer");
    outer->setPosition(Vec2(10.f, 20.f));
    outer->setScale(2.f);
    Probe* inner = probe("inner");
    inner->setPosition(Vec2(5.f, 5.f));
    scene()->addChild(outer);
    outer->addChild(inner);
    drawn();
    // The inner offset comes first, then the outer scale and position: (1 + 5, 0 + 5) * 2 + (10,
    // 20) = (22, 30).
    expectNear(inner->lastWorld.apply(Vec2(1.f, 0.f)), Vec2(22.f, 30.f));
    EXPECT_EQ(inner->lastWorld, inner->getNodeToWorldTransform());
}

// --- Life cycle and safe changes ---------------------------------------------------------------

TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    Probe* parent = probe("p");
    // Added while the parent is off the scene, so the child does not enter until the parent does.
    parent->addChild(probe("c"));
    scene()->addChild(parent);
    EXPECT_EQ(log, (Log{"c.enter", "p.enter"}));
    log.clear();
    parent->removeFromParent();
    EXPECT_EQ(log, (Log{"c.exit", "p.exit"}));  // each logs after its base class walked the children
}

TEST_F(NodeTest, CallbacksMayChangeTheChildrenWhileTheTreeIsWalked) {
    Probe* parent = probe("parent");
    Probe* a = probe("a");
    Probe* b = probe("b");
    Probe* c = probe("c");
    parent->addChild(a);
    parent->addChild(b);
    parent->addChild(c);
    a->onEnterHook = [](Probe* self) { self->removeFromParent(); };  // leaves while entering
    // The new child arrives while the parent's children are being entered, and it must end up
    // running like the others.
    b->onEnterHook = [&](Probe*) { parent->addChild(probe("late")); };
    scene()->addChild(parent);
    EXPECT_EQ(parent->getChildrenCount(), 3u);  // b, c, late
    EXPECT_EQ(parent->getChildByName("a"), nullptr);
    EXPECT_TRUE(parent->getChildByName("late")->isRunning());

    // Exiting b removes c, a sibling not yet walked: c exits once, is not walked again.
    b->onExitHook = [&](Probe*) { parent->removeChild(c); };
    log.clear();
    // The raw pointers stay valid after this because no frame has run yet, so the pool still holds
    // its references.
    parent->removeFromParent();
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.exit"), 1);
    EXPECT_EQ(parent->getChildrenCount(), 2u);

    // removeAllChildren while a child's exit adds one back.
    scene()->addChild(parent);
    b->onExitHook = [&](Probe*) { parent->addChild(probe("phoenix")); };
    // Coming back to the scene ran b's enter hook again and added another "late". These children
    // all go; "phoenix", added during the removal, is the one that stays.
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_TRUE(parent->getChildByName("phoenix")->isRunning());
    // Further frames drain the pool and walk the tree once more, which would bring out a pointer
    // left to a removed node.
    advanceFrames(2);
}

TEST_F(NodeTest, ActionsRemovingSiblingsDuringOneStepAreSafe) {
    // Each node's action removes the next node; the actions of the removed ones must not run.
    std::vector<Node*> nodes;
    // Adds 1 for each removing action and 100 for each action of a removed node, so 3 means that
    // three removals ran and nothing else did.
    int ran = 0;
    for (int i = 0; i < 6; ++i) {
        nodes.push_back(Node::create());
        scene()->addChild(nodes.back());
    }
    for (int i = 0; i < 6; i += 2) {
        Node* next = nodes[i + 1];
        // Started before the action of the node it removes, so that one is still waiting in the
        // same step when its node goes.
        nodes[i]->runAction(CallFunc::create([next, &ran] {
            ++ran;
            next->removeFromParent();
        }));
        next->runAction(CallFunc::create([&ran] { ran += 100; }));
    }
    advanceFrames(1);  // the pool drained in this frame held the last reference of the removed nodes
    advanceFrames(2);
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(scene()->getChildrenCount(), 3u);
}

TEST_F(NodeTest, SceneRemovedInsideAnActionOfItsChildIsSafe) {
    Node* holder = Node::create();
    scene()->addChild(holder);
    Node* leaf = Node::create();
    holder->addChild(leaf);
    bool after = false;
    // The first call takes the leaf off the scene along with its holder while the leaf's own
    // sequence is being stepped. Sequence and target have to stay alive until the step ends.
    leaf->runAction(Sequence::create(CallFunc::create([holder] { holder->removeFromParent(); }),
                                     CallFunc::create([&after] { after = true; })));
    advanceFrames(3);
    // Neither call takes any time, so the second one follows the first in spite of the removal.
    EXPECT_TRUE(after);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
}

TEST_F(NodeTest, BadTreeChangesAreRefusedWithOneLogLine) {
    testsupport::LogCapture logs;
    Node* parent = Node::create();
    Node* child = Node::create();
    scene()->addChild(parent);
    parent->addChild(child);
    parent->addChild(child);  // already has a parent
    child->addChild(parent);  // has a parent too
    Node* loose = Node::create();
    loose->addChild(loose);  // itself
    scene()->addChild(nullptr);
    parent->removeChildByName("nope");
    // One line for each refused change: the second add, the parent under its child, the node under
    // itself, the null child and the unknown name.
    EXPECT_EQ(logs.lines().size(), 5u);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(loose->getChildrenCount(), 0u);

    Node* root = Node::create();
    Node* mid = Node::create();
    root->addChild(mid);
    logs.clear();
    // root has no parent, so the check for an existing parent cannot be what refuses it, as it
    // could with parent above. That is why the line is looked up by the word "ancestors".
    mid->addChild(root);  // an ancestor
    EXPECT_EQ(logs.count("ancestors"), 1);
    EXPECT_EQ(mid->getChildrenCount(), 0u);
}

TEST_F(NodeTest, UserObjectIsRetainedUntilReplaced) {
    Node* node = Node::create();
    Node* payload = Node::create();
    node->setUserObject(payload);
    // One reference belongs to the pool and one to the node.
    EXPECT_EQ(payload->getReferenceCount(), 2u);
    // Taken before the slot is cleared, so the count goes from 2 to 3 and back to 2.
    RefPtr<Node> keep(payload);
    node->setUserObject(nullptr);
    EXPECT_EQ(payload->getReferenceCount(), 2u);  // the pool and keep
    int data = 7;
    // User data is a bare pointer handed back as it was given; an int has no reference count to
    // hold it by.
    node->setUserData(&data);
    EXPECT_EQ(*static_cast<int*>(node->getUserData()), 7);
}

}  // namespace
