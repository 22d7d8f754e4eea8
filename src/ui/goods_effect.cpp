/*
 * Plays the flying pictures of a purchase and reports when they are gone. For each good, play
 * turns the world start point into the layer's space and adds a glow and a labelled picture there.
 * The pictures run side by side and share one counter, and the one that brings it to zero runs the
 * caller's callback. Glows and pictures remove themselves.
 */
#include "ui/goods_effect.h"

#include <memory>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/text.h"

using namespace engine;

namespace goods_effect {

namespace {

void addGlow(Node* layer, const Vec2& at) {
    Sprite* glow = Sprite::create(kGlowPicture);
    glow->setAnchorPoint(Vec2(0.51f, 0.46f));
    glow->setPosition(at);
    glow->setScale(0.3f);
    layer->addChild(glow);
    // The glow lasts 0.2 + 0.8 = 1 s and is gone before its picture, so it takes no part in the
    // counting.
    glow->runAction(Sequence::create(ScaleTo::create(0.2f, 0.6f),
                                     Spawn::create(ScaleTo::create(0.8f, 0.3f), FadeOut::create(0.8f)),
                                     RemoveSelf::create()));
}

void addPicture(Node* layer, const Good& good, const Vec2& at, const std::function<void()>& removed) {
    Sprite* picture = Sprite::create(good.picture);
    picture->setAnchorPoint(Vec2(0.5f, 0.5f));
    picture->setPosition(at);
    // Passes the picture's opacity on to the label, so the amount fades out with it.
    picture->setCascadeOpacityEnabled(true);
    TextBMFont* amount = TextBMFont::create("*" + std::to_string(good.amount), kAmountFont);
    amount->setAnchorPoint(Vec2(0.f, 0.5f));
    amount->setPosition(Vec2(picture->getContentSize().width * 0.5f, 0.f));
    amount->setName("amount");
    picture->addChild(amount);
    layer->addChild(picture);
    // The steps add up to 0.4 + 0.2 + 0.8 = 1.4 s, the value of kSeconds; change them together.
    picture->runAction(Sequence::create(DelayTime::create(0.4f), ScaleTo::create(0.2f, 1.5f),
                                        Spawn::create(MoveBy::create(0.8f, Vec2(0.f, 100.f)),
                                                      ScaleTo::create(0.8f, 0.7f), FadeOut::create(0.8f)),
                                        CallFuncN::create([removed](Node* self) {
                                            RefPtr<Node> keep(
                                                self);  // removed may close the window that holds the picture
                                            removed();
                                        }),
                                        RemoveSelf::create()));
}

}  // namespace

void play(Node* layer, const std::vector<Good>& goods, std::function<void()> afterLast) {
    // Callers must pass a layer: without one nothing is shown and afterLast is not run.
    if (!layer) return;
    // Each picture holds its own copy of oneRemoved, so the count has to be shared. With three
    // goods it goes 3, 2, 1, 0 and only the last step gets past the test.
    auto left = std::make_shared<std::size_t>(goods.size());
    auto done = std::make_shared<std::function<void()>>(std::move(afterLast));
    auto oneRemoved = [left, done] {
        if (*left == 0 || --*left > 0) return;
        if (*done) {
            // Taken out before the call, so it cannot run twice, and what it captured, such as a
            // window reference, is released afterwards.
            auto then = std::move(*done);
            *done = nullptr;
            then();
        }
    };
    if (goods.empty()) {
        layer->runAction(CallFunc::create([done] {
            if (*done) (*done)();
        }));
        return;
    }
    for (const Good& good : goods) {
        const Vec2 at = layer->convertToNodeSpace(good.start);
        addGlow(layer, at);
        addPicture(layer, good, at, oneRemoved);
    }
}

std::string propPicture(int prop) {
    return "UItex/prop/prop_" + std::to_string(prop) + ".png";
}

}  // namespace goods_effect
