/*
 * Matches timeline events, plays an atlas's numbered frames once on a sprite that removes itself,
 * and converts world points for callers that may have no node.
 */
#include "battle/battle_art.h"

#include "foundation/res.h"
#include "engine/action.h"
#include "engine/animate.h"
#include "engine/sprite.h"

// --- Layouts ----------------------------------------------------------------------------------------

bool isEventAt(const engine::EventFrame& event, const char* node, int frame) {
    // An event without a node matches nothing.
    return event.getFrameIndex() == frame && event.getNode() && event.getNode()->getName() == node;
}

// --- One-shot effects -------------------------------------------------------------------------------

engine::Sprite* playFramesOnce(engine::Node* parent, const std::string& plist, const std::string& prefix,
                               float delay, engine::Point pos, int z) {
    const SpriteFrameList frames = Res::createFramesWithPList(plist, prefix);
    // Without frames an empty sprite takes the same path, so the caller gets a sprite to use
    // either way.
    engine::Sprite* sprite = frames.empty()
                                 ? engine::Sprite::create()
                                 : engine::Sprite::createWithSpriteFrame(Res::getFirstFrame(frames));
    sprite->setPosition(pos);
    engine::Animation* animation = Res::createAnimationWithFrames(frames, delay, 1);
    // With no animation to wait for, RemoveSelf is the sprite's sole action.
    if (animation)
        sprite->runAction(
            engine::Sequence::create(engine::Animate::create(animation), engine::RemoveSelf::create()));
    else
        sprite->runAction(engine::RemoveSelf::create());
    // With a null parent the sprite is returned unattached.
    if (parent) parent->addChild(sprite, z);
    return sprite;
}

// --- Helpers ----------------------------------------------------------------------------------------

engine::Point toNodeSpace(const engine::Node* node, engine::Point world) {
    return node ? node->convertToNodeSpace(world) : world;
}
