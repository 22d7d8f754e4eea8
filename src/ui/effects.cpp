/*
 * Plays layout timelines on nodes and chains what follows to their end. playOnce and playRange
 * hand a waiting atEnd to after when loading fails, so a flow does not stall on a missing layout.
 * The waiting is done by actions of the nodes, so it lasts only as long as the node that carries
 * it.
 */
#include "ui/effects.h"

#include "engine/action.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/action_timeline.h"
#include "engine/layout_loader.h"

using namespace engine;

namespace world_fx {

// Nothing runs when node is null or then is empty. Even without a delay, then is run as an action
// and not called directly, so the caller finishes first.
void after(Node* node, float seconds, std::function<void()> then) {
    if (!node || !then) return;
    if (seconds <= 0.f) {
        node->runAction(CallFunc::create(std::move(then)));
        return;
    }
    node->runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create(std::move(then))));
}

Node* playOnce(Node* parent, const std::string& path, const Vec2& position, int z,
               std::function<void()> atEnd) {
    // Without a parent there is no node to carry atEnd, so it is not run.
    if (!parent) return nullptr;
    Node* effect = LayoutLoader::createNode(path);
    ActionTimeline* timeline = effect ? LayoutLoader::createTimeline(path) : nullptr;
    if (!effect || !timeline) {
        after(parent, 0.f, std::move(atEnd));
        return nullptr;
    }
    effect->setPosition(position);
    parent->addChild(effect, z);
    effect->runAction(timeline);
    // A range played once reaches its last frame once. The effect is alive while its timeline
    // steps; atEnd may remove its parent, so it is held for the rest of the call-back.
    timeline->setLastFrameCallFunc([effect, atEnd] {
        RefPtr<Node> keep(effect);
        if (atEnd) atEnd();
        keep->removeFromParent();
    });
    // Started last, so the end call-back is in place before the first frame plays.
    timeline->gotoFrameAndPlay(0, false);
    return effect;
}

Node* playLoop(Node* parent, const std::string& path, const Vec2& position, int z, const std::string& name) {
    if (!parent) return nullptr;
    Node* effect = LayoutLoader::createNode(path);
    if (!effect) return nullptr;
    effect->setPosition(position);
    effect->setName(name);
    parent->addChild(effect, z);
    // Without a timeline the layout stays as a still picture and is still returned.
    if (ActionTimeline* timeline = LayoutLoader::createTimeline(path)) {
        effect->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    return effect;
}

ActionTimeline* playRange(Node* node, const std::string& path, int first, int last, bool loop,
                          std::function<void()> atEnd) {
    if (!node) return nullptr;
    ActionTimeline* timeline = LayoutLoader::createTimeline(path);
    if (!timeline) {
        after(node, 0.f, std::move(atEnd));
        return nullptr;
    }
    node->runAction(timeline);
    // A loop has no final pass, so atEnd is ignored when loop is true.
    if (atEnd && !loop) {
        timeline->setLastFrameCallFunc(atEnd);  // a range played once ends once
    }
    timeline->gotoFrameAndPlay(first, last, loop);
    return timeline;
}

}  // namespace world_fx
