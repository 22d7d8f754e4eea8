// The battle scene's banners and flying effects: the combo banner, the bonus-time banner, the
// bonus strike's arrow, and the no-moves banner.
#include "scene/board_view.h"

#include <cmath>
#include <string>

#include "foundation/res.h"
#include "foundation/sound_mgr.h"
#include "board/board.h"
#include "engine/action.h"
#include "engine/animate.h"
#include "engine/animation.h"
#include "engine/clipping_node.h"
#include "engine/layout_loader.h"
#include "engine/particle_system.h"
#include "engine/sprite_frame.h"
#include "scene/board_view_parts.h"

using namespace engine;
using board_view_parts::kSoundLaunchProp;
using board_view_parts::removePulse;

namespace {
constexpr int kSoundBonusTime = 59;
}  // namespace

// --- Banners and effects -------------------------------------------------------------------------

void BoardView::playComboAction(int combo) {
    // Combos below 4 get no banner. From there the picture number is the combo less 3, capped at
    // 4: 4 gives picture 1, 6 gives 3, and 7 or 20 both give 4.
    if (combo < 4) return;
    const int picture = combo >= 7 ? 4 : combo - 3;
    Sprite* banner = Sprite::create("UItex/board/combo_" + std::to_string(picture) + ".png");
    banner->setName("comboBanner");
    ParticleSystem* sparks = ParticleSystem::create("Plist/Particle_comboFont.plist");
    sparks->setPosition(banner->getContentSize().width * 0.5f, banner->getContentSize().height * 0.5f);
    banner->addChild(sparks);
    const float x = getWinSize().width * 0.5f;
    // Starts 52 below the bottom edge and leaves 52 above the top one. On a screen 960 high it
    // rests at about 603 (960 * 5 / 9 + 70). The whole run takes 0.32 + 0.96 + 0.2 = 1.48 s, and
    // then the banner removes itself.
    banner->setPosition(x, -52.f);
    banner->setOpacity(0);
    addChild(banner, 3);
    banner->runAction(Sequence::create(
        Spawn::create(MoveTo::create(0.32f, Vec2(x, getWinSize().height * 5.f / 9.f + 70.f)),
                      FadeIn::create(0.32f)),
        DelayTime::create(0.96f),
        Spawn::create(MoveTo::create(0.2f, Vec2(x, getWinSize().height + 52.f)), FadeOut::create(0.2f)),
        RemoveSelf::create()));
}

void BoardView::playBonusTimeAction(std::function<void()> done) {
    SoundMgr::getInstance()->stopBgMusic();
    SoundMgr::getInstance()->playSound(kSoundBonusTime);
    _bonusTime = true;
    // Takes away the pulsing copy of the moves or seconds counter, which is looked up under the
    // counter's parent rather than under the counter itself.
    if (Node* round = hudWidget("round")) removePulse(round->getParent());
    Sprite* banner = Sprite::create("UItex/board/bonustime.png");
    banner->setName("bonusTimeBanner");
    banner->setPosition(getWinSize().width * 0.5f + 20.f, getWinSize().height * 5.f / 9.f + 70.f);
    const Size size = banner->getContentSize();
    // The same picture serves as the clipping shape, so the turning light shows only within the
    // banner's outline. The clip sits at z-order -1, behind the banner's own picture.
    auto* stencil = Sprite::create("UItex/board/bonustime.png");
    stencil->setPosition(size.width * 0.5f, size.height * 0.5f);
    auto* clip = ClippingNode::create(stencil);
    Sprite* light = Sprite::create("UItex/board/guangdi.png");
    light->setPosition(size.width * 0.5f, size.height * 0.5f);
    light->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
    clip->addChild(light);
    banner->addChild(clip, -1);
    for (int i = 0; i < 7; ++i) {
        Sprite* sparkle = Sprite::create("UItex/board/xingxing.png");
        // Spreads seven sparkles over an ellipse around the banner, at 0 to 5.4 radians in steps
        // of 0.9, a little short of a full turn. The ellipse reaches the banner's sides and goes
        // slightly beyond its top and bottom.
        const float angle = static_cast<float>(i) * 0.9f;
        sparkle->setPosition(size.width * 0.5f + std::cos(angle) * size.width * 0.5f,
                             size.height * 0.5f + std::sin(angle) * size.height * 0.6f);
        sparkle->setOpacity(0);
        // The sparkles appear one after another: the first after 0.1 s, the fourth after 0.35 s,
        // the last after 0.6 s. Each settles at opacity 90 and stays faintly visible until the
        // banner is removed with its children.
        sparkle->runAction(Sequence::create(DelayTime::create(0.1f + 0.5f * static_cast<float>(i) / 6.f),
                                            FadeIn::create(0.2f), FadeTo::create(0.4f, 90)));
        banner->addChild(sparkle, 1);
    }
    banner->setScale(2.f);
    banner->setOpacity(0);
    addChild(banner, 5);
    // An empty std::function throws when called, so the callback is tested first.
    auto finish = [done] {
        if (done) done();
    };
    // done runs 0.05 + 0.1 + 1.6 + 0.2 = 1.95 s after the start, before RemoveSelf, so the banner
    // is still in the scene at that moment.
    banner->runAction(Sequence::create(Spawn::create(FadeIn::create(0.05f), ScaleTo::create(0.05f, 0.87f)),
                                       ScaleTo::create(0.1f, 1.f), DelayTime::create(1.6f),
                                       Spawn::create(FadeOut::create(0.2f), ScaleTo::create(0.2f, 1.24f)),
                                       CallFunc::create(finish), RemoveSelf::create()));
}

void BoardView::bonusAction(std::function<void()> arrived, Point worldPos) {
    SoundMgr::getInstance()->playSound(kSoundLaunchProp);
    Node* round = hudWidget("round");
    // The arrow starts at the moves counter, in world coordinates. Without a layout there is no
    // counter, and the view's own position is used.
    const Point from = round && round->getParent()
                           ? round->getParent()->convertToWorldSpace(round->getPosition())
                           : getPos();
    // The target is shifted by 35 right and up, and both the flight and the hit picture use the
    // shifted point.
    const Point to = worldPos + Vec2(35.f, 35.f);
    Node* arrow = LayoutLoader::createNode("export/item/item_0_11.csb");
    // An empty node stands in when the layout cannot be loaded. The flight still runs unseen, so
    // arrived is still called and the board is not left waiting.
    if (!arrow) arrow = Node::create();
    if (ActionTimeline* timeline = LayoutLoader::createTimeline("export/item/item_0_11.csb")) {
        arrow->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    // from and to are world points, while the arrow is a child of the effect layer, so both are
    // converted before use.
    arrow->setPosition(_effectLayer->convertToNodeSpace(from));
    arrow->setRotation(Board::getAngle(from, to) + 180.f);
    arrow->setScale(0.8f);
    _effectLayer->addChild(arrow, 10);
    // The callback captures the layer instead of the view. The arrow is its child, so the action
    // that runs the callback lives under that same layer.
    Node* layer = _effectLayer;
    arrow->runAction(Sequence::create(
        MoveTo::create(0.15f, _effectLayer->convertToNodeSpace(to)), CallFunc::create([layer, to, arrived] {
            SpriteFrameList frames = Res::createFramesWithPList("res/arrow_hit.plist", "arrow_hit_");
            if (!frames.empty()) {
                // The animation is built on the first hit and kept in the cache under this name,
                // so the strikes that follow reuse it.
                Animation* animation = AnimationCache::getInstance().getAnimation("xiaotx");
                if (!animation) {
                    animation = Res::createAnimationWithFrames(frames, 0.01f, 1);
                    AnimationCache::getInstance().addAnimation(animation, "xiaotx");
                }
                Sprite* hit = Sprite::createWithSpriteFrame(Res::getFirstFrame(frames));
                hit->setPosition(layer->convertToNodeSpace(to));
                layer->addChild(hit, 5);
                hit->runAction(Sequence::create(Animate::create(animation), RemoveSelf::create()));
            }
            // Called when the arrow lands, 0.15 s after launch, without waiting for the hit
            // animation. It is outside the frames check, so missing pictures do not hold it back.
            if (arrived) arrived();
        }),
        RemoveSelf::create()));
}

void BoardView::resetBoardAction(std::function<void()> done) {
    Sprite* banner = Sprite::createWithSpriteFrameName("nomove.png");
    banner->setName("noMoveBanner");
    banner->setPosition(getWinSize().width * 0.5f, getWinSize().height * 0.5f);
    banner->setOpacity(0);
    addChild(banner, 5);
    // done is called after 0.4 + 0.5 + 0.4 = 1.3 s, when the banner has faded out but is not yet
    // removed.
    banner->runAction(Sequence::create(
        Spawn::create(FadeIn::create(0.4f), ScaleTo::create(0.4f, 0.8f)), DelayTime::create(0.5f),
        Spawn::create(FadeOut::create(0.4f), ScaleTo::create(0.4f, 1.5f)), CallFunc::create([done] {
            if (done) done();
        }),
        RemoveSelf::create()));
}
