/*
 * Builds sprites and animations from numbered frames of a plist. The frame list is the common
 * input of the other helpers, and an empty one, from a missing plist or prefix, comes out of them
 * as null, which callers must expect.
 */
#include "foundation/res.h"

#include "engine/animate.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sprite.h"

SpriteFrameList Res::createFramesWithPList(const std::string& plist, const std::string& prefix) {
    if (!engine::FileUtils::getInstance().isFileExist(plist)) {
        engine::log("Res::createFramesWithPList: %s not found", plist.c_str());
        return {};
    }
    auto& cache = engine::SpriteFrameCache::getInstance();
    cache.addSpriteFramesWithFile(plist);
    SpriteFrameList frames;
    // Numbering starts at 1 and ends at the first gap: with frames 1, 2 and 4 present, the list
    // holds two. The names are looked up in the shared cache, so frames loaded from another plist
    // count too.
    for (int n = 1;; ++n) {
        const std::string name = prefix + std::to_string(n) + ".png";
        if (!cache.hasSpriteFrame(name)) break;
        frames.emplace_back(cache.getSpriteFrameByName(name));
    }
    return frames;
}

engine::SpriteFrame* Res::getFirstFrame(const SpriteFrameList& frames) {
    return frames.empty() ? nullptr : frames.front().get();
}

engine::Animation* Res::createAnimationWithFrames(const SpriteFrameList& frames, float delay,
                                                  unsigned loops) {
    if (frames.empty()) return nullptr;
    std::vector<engine::SpriteFrame*> raw;
    raw.reserve(frames.size());
    for (const auto& frame : frames) raw.push_back(frame.get());
    return engine::Animation::createWithSpriteFrames(raw, delay, loops);
}

engine::Animate* Res::createAnimateWithFrames(const SpriteFrameList& frames, const char* name, float delay,
                                              unsigned loops) {
    if (!name) {
        engine::Animation* animation = createAnimationWithFrames(frames, delay, loops);
        return animation ? engine::Animate::create(animation) : nullptr;
    }
    auto& cache = engine::AnimationCache::getInstance();
    // Once a name is cached, the frames, delay and loops passed here are ignored, so a variant
    // with another delay needs its own name.
    if (!cache.hasAnimation(name)) {
        engine::Animation* animation = createAnimationWithFrames(frames, delay, loops);
        // A failed build is not cached, so a later call with frames can still fill the name.
        if (!animation) return nullptr;
        cache.addAnimation(animation, name);
    }
    return engine::Animate::create(cache.getAnimation(name));
}

engine::Sprite* Res::createSpriteWithFrames(const SpriteFrameList& frames) {
    engine::SpriteFrame* first = getFirstFrame(frames);
    return first ? engine::Sprite::createWithSpriteFrame(first) : nullptr;
}
