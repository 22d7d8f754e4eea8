/*
 * Builds layout nodes that carry their timeline as a tagged action, and plays them once or in a
 * loop, beside short frame and particle effects. createLayout attaches the timeline, and
 * playLayoutOnce and loopLayout find it again through timelineOf and start it. The one-shot
 * effects remove themselves when done, so a caller should not keep the returned pointer beyond
 * that without retaining the node.
 */
#include "battle/battle_art.h"

#include "app/res.h"
#include "engine/action.h"
#include "engine/animate.h"
#include "engine/layout_loader.h"
#include "engine/particle_system.h"
#include "engine/sprite.h"

// --- Layouts ----------------------------------------------------------------------------------------

engine::Node* createLayout(const std::string& path) {
    engine::Node* node = engine::LayoutLoader::createNode(path);
    if (!node) return nullptr;
    engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(path);
    // A layout without a timeline of its own gets an empty one, so timelineOf finds one on
    // whatever createLayout returns.
    if (!timeline) timeline = engine::ActionTimeline::create();
    timeline->setTag(kTimelineTag);
    node->setName(path);
    node->runAction(timeline);
    return node;
}

engine::ActionTimeline* timelineOf(const engine::Node* layout) {
    // The cast gives null if another kind of action carries the same tag.
    return layout ? dynamic_cast<engine::ActionTimeline*>(layout->getActionByTag(kTimelineTag)) : nullptr;
}

engine::Node* playLayoutOnce(engine::Node* parent, const std::string& path, engine::Point pos, int z,
                             std::function<void()> onLastFrame,
                             std::function<void(const engine::EventFrame&)> onEvent) {
    // A null parent leaves node null, and timelineOf passes that on, so both failures end in the
    // branch below.
    engine::Node* node = parent ? createLayout(path) : nullptr;
    engine::ActionTimeline* timeline = timelineOf(node);
    if (!timeline) {
        // Runs before this function returns, so the callback cannot count on the caller having
        // stored the result.
        if (onLastFrame) onLastFrame();
        return nullptr;
    }
    node->setPosition(pos);
    if (onEvent)
        timeline->setFrameEventCallFunc([onEvent](engine::Frame* frame) {
            if (auto* event = dynamic_cast<engine::EventFrame*>(frame)) onEvent(*event);
        });
    timeline->setLastFrameCallFunc([node, timeline, onLastFrame]() {
        timeline->clearLastFrameCallFunc();
        timeline->clearFrameEventCallFunc();
        if (onLastFrame) onLastFrame();
        node->removeFromParent();
    });
    parent->addChild(node, z);
    // Started last, with the callbacks set, so that an event on frame 0 is not missed.
    timeline->gotoFrameAndPlay(0, false);
    return node;
}

engine::Node* loopLayout(const std::string& path) {
    engine::Node* node = createLayout(path);
    // A missing layout passes through timelineOf as null and is returned as null.
    if (engine::ActionTimeline* timeline = timelineOf(node)) timeline->gotoFrameAndPlay(0, true);
    return node;
}

bool isEventAt(const engine::EventFrame& event, const char* node, int frame) {
    // The node test must stay ahead of getName(); an event without a node never matches.
    return event.getFrameIndex() == frame && event.getNode() && event.getNode()->getName() == node;
}

// --- One-shot effects -------------------------------------------------------------------------------

engine::Sprite* playFramesOnce(engine::Node* parent, const std::string& plist, const std::string& prefix,
                               float delay, engine::Point pos, int z) {
    const SpriteFrameList frames = Res::createFramesWithPList(plist, prefix);
    // An empty sprite stands in for missing frames, so the setup below needs no separate path.
    engine::Sprite* sprite = frames.empty()
                                 ? engine::Sprite::create()
                                 : engine::Sprite::createWithSpriteFrame(Res::getFirstFrame(frames));
    sprite->setPosition(pos);
    // One loop: 8 frames at 0.1 seconds last 0.8 seconds, after which RemoveSelf takes the sprite
    // away. No frames give null.
    engine::Animation* animation = Res::createAnimationWithFrames(frames, delay, 1);
    if (animation)
        sprite->runAction(
            engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create()));
    else
        sprite->runAction(engine::RemoveSelf::create());
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

engine::ParticleSystem* playParticlesOnce(engine::Node* parent, const std::string& file, engine::Point pos,
                                          float scale) {
    engine::ParticleSystem* burst = engine::ParticleSystem::create(file);
    burst->setPosition(pos);
    burst->setScale(scale);
    burst->setAutoRemoveOnFinish(true);
    if (parent) parent->addChild(burst);
    return burst;
}

// --- Helpers ----------------------------------------------------------------------------------------

engine::Point toNodeSpace(const engine::Node* node, engine::Point world) {
    // The result fits the node's transform at this moment; moving or scaling the node later makes
    // it stale.
    return node ? node->convertToNodeSpace(world) : world;
}
