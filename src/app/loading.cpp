/*
 * Requests a fixed list of images from the texture cache and counts the call-backs, moving a
 * masked bar one equal step for each until the last one reveals the play button. init registers
 * the back key and calls loadRes, which places the layout, starts the logo, builds the bar and
 * only then makes the requests. _total and _loaded drive the progress, and _alive guards against
 * call-backs that outlive the layer. Releasing the play button asks Global for the world map.
 */
#include "app/loading.h"

#include <cstdio>

#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "engine/action.h"
#include "engine/action_instant.h"
#include "engine/action_interval.h"
#include "engine/action_timeline.h"
#include "engine/clipping_node.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/layout_loader.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/widget.h"

using namespace engine;

namespace {
constexpr const char* kLayout = "Loading";
constexpr const char* kLogoTimeline = "pellmoorUI/logoAnimotion.csb";
constexpr const char* kFirework = "Plist/MX_Firework_1.plist";
constexpr const char* kBarPicture = "pellmoorUI/images/Loading_img_Bar.png";
constexpr const char* kBarParticle = "pellmoorUI/images/Particle_loading_1.plist";
constexpr const char* kPlayButton = "Loading_img_btnPlay";
constexpr const char* kNoAtlas = "0";
const Vec2 kFireworkAt(503.f, 951.f);
constexpr float kFireworkScale = 0.2f;
constexpr int kFireworkZ = 5;
const Vec2 kBarParticleAt(407.3f, 17.32f);
constexpr int kLayoutZ = 2;
constexpr int kBarClipZ = 3;
constexpr float kMaskAlphaThreshold = 0.5f;
constexpr float kWiggleWait = 2.f;

const char* const kMovedDown[] = {"Loading_img_2", "logoAnimation"};
const char* const kMovedUp[] = {"Loading_img_btnPlay", "Loading_img_loading", "Loading_img_BarBg"};
const char* const kHiddenWhenLoaded[] = {"Loading_img_BarBg", "Loading_loadingBar", "Loading_img_Bar1",
                                         "Loading_img_loading"};

// One run of the preload list: prefix + counter + ".png", the counter written with `digits`
// digits (0: as it is).
struct PreloadRun {
    const char* prefix;
    std::vector<int> values;
    int digits = 0;
};

// Both ends are included: range(2, 10) gives nine values. A first above last gives an empty list.
std::vector<int> range(int first, int last) {
    std::vector<int> values;
    for (int n = first; n <= last; ++n) values.push_back(n);
    return values;
}

const std::vector<PreloadRun>& preloadRuns() {
    static const std::vector<PreloadRun> runs = {
        {"export/item/item_", range(1, 6)},
        {"export/checkpoint/newCheckPoint/effect_newgate_00", range(1, 14), 2},
        {"export/enemy/ShiHua/ShiHuaYanWu_", {1, 2, 4}},
        {"export/enemy/tiesuo/baozha_", range(1, 5)},
        {"export/enemy/tiesuo/liantiao_", {4}},
        {"export/enemy/tiesuo/suo_", {8}},
        {"export/enemy/ZhongZhang/ZhongZhan_", {1}},
        {"export/enemy/ZhongZhang/ZhongZhanWei_", range(1, 2)},
        {"export/enemyitem/boss_", range(1, 18)},
        {"export/enemyitem/enemy_7/mingnv_", range(2, 10), 2},
        {"export/item/DuShuiXiaoChu/dushuixiaochu_", range(1, 6)},
        {"export/item/item_0/bombEffect_", range(0, 7), 2},
        {"export/item/item_0/FengLinHuoShan_0", range(1, 9)},
        {"export/item/item_0/ZhuGongBodyEffect_000", range(1, 9)},
        {"export/walkon/images/faguang000", range(1, 7)},
    };
    return runs;
}
}  // namespace

std::vector<std::string> Loading::preloadList() {
    std::vector<std::string> names;
    for (const PreloadRun& run : preloadRuns()) {
        for (const int n : run.values) {
            char counter[16];
            // The width is a minimum padded with zeros: with 2 digits 1 becomes "01" and 14 stays
            // "14", so the second run starts at effect_newgate_0001.png. Width 0 pads nothing.
            std::snprintf(counter, sizeof counter, "%0*d", run.digits, n);
            names.push_back(std::string(run.prefix) + counter + ".png");
        }
    }
    return names;
}

// --- Creation -------------------------------------------------------------------------------------

Scene* Loading::scene() {
    Loading* layer = create();
    if (!layer) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

Loading* Loading::create() {
    return createAutoreleased<Loading>();
}

Loading::Loading() = default;

// Pending call-backs hold a weak pointer to this flag, so they find it false or gone and leave the
// dead layer alone.
Loading::~Loading() {
    *_alive = false;
}

bool Loading::init() {
    if (!BaseUI::init()) return false;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) { onKeyReleased(key, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    loadRes();
    return true;
}

void Loading::loadRes() {
    initWidget(kLayout, kLayoutZ);  // without it the images still load and the bar still counts
    // Under the NO_BORDER policy part of the design height can be cut off, and this is the part
    // lost at the bottom. A dy of 30 lowers the logo by 30 and raises the button and bar by 30,
    // which keeps both inside the visible area; 0 moves nothing.
    const float dy = Director::getInstance()->getVisibleOrigin().y;
    for (const char* name : kMovedDown) {
        if (Node* node = getWidgetByName(name)) node->setPositionY(node->getPositionY() - dy);
    }
    for (const char* name : kMovedUp) {
        if (Node* node = getWidgetByName(name)) node->setPositionY(node->getPositionY() + dy);
    }
    playLogo();
    if (auto* play = getWidget<Widget>(kPlayButton)) {
        play->setTouchEnabled(true);
        play->addTouchEventListener([this](Ref* sender, TouchType type) { onEnterGame(sender, type); });
        // Transparent and at scale 0 until showPlayButton fades it in and grows it to full size.
        play->setOpacity(0);
        play->setScale(0.f);
    }
    intiLoadingBar();

    // Weak, so that a pending request does not keep the flag alive. The call-back touches this
    // only after the flag is found true.
    const std::weak_ptr<bool> alive = _alive;
    for (const std::string& name : preloadList()) {
        ++_total;
        TextureCache::getInstance().addImageAsync(name, [this, alive](Texture2D* texture) {
            if (const auto flag = alive.lock(); flag && *flag) imgCallBack(texture, kNoAtlas);
        });
    }
}

void Loading::playLogo() {
    Node* logo = getWidgetByName("logoAnimation");
    ActionTimeline* timeline = logo ? LayoutLoader::createTimeline(kLogoTimeline) : nullptr;
    if (!timeline) return;
    logo->runAction(timeline);
    // The firework is added to the logo when the timeline reaches its last frame, and it removes
    // itself once it has burnt out. The timeline plays once, without looping.
    timeline->setLastFrameCallFunc([logo] {
        ParticleSystem* firework = ParticleSystem::create(kFirework);
        firework->setPosition(kFireworkAt);
        firework->setScale(kFireworkScale);
        firework->setAutoRemoveOnFinish(true);
        logo->addChild(firework, kFireworkZ);
    });
    timeline->gotoFrameAndPlay(0, kLogoLastFrame, false);
}

void Loading::intiLoadingBar() {
    Node* barBackground = getWidgetByName("Loading_img_BarBg");
    if (!barBackground) {
        log("Loading: the layout has no Loading_img_BarBg; the bar is not shown");
        return;
    }
    // The layout carries the mask as a hidden picture. As the stencil it must be drawn (a hidden
    // stencil lets nothing through), and only there, not over the bar's background.
    const RefPtr<Node> mask(getWidgetByName("Loading_Mask"));
    if (mask) {
        // The RefPtr holds the mask after its parent lets go of it, until the clipping node takes
        // it as its stencil.
        mask->removeFromParent();
        mask->setVisible(true);
    } else {
        log("Loading: the layout has no Loading_Mask; the bar is not clipped");
    }
    ClippingNode* clip = ClippingNode::create(mask.get());
    clip->setInverted(false);
    // Not inverted, the bar shows only where the mask's alpha is above the threshold of one half.
    clip->setAlphaThreshold(kMaskAlphaThreshold);
    clip->setPosition(0.f, 0.f);
    clip->setName("loadingBarClip");
    barBackground->addChild(clip, kBarClipZ);
    _bar = Sprite::create(kBarPicture);
    _bar->setName("loadingBar");
    _bar->setPosition(kBarStartX, kBarY);
    clip->addChild(_bar);
    // A child of the bar, so the sparkle travels along with it.
    ParticleSystem* sparkle = ParticleSystem::create(kBarParticle);
    sparkle->setPosition(kBarParticleAt);
    _bar->addChild(sparkle);
}

// --- Loading ------------------------------------------------------------------------------------------

void Loading::imgCallBack(Texture2D* /*texture*/, const std::string& name) {
    if (name != kNoAtlas) SpriteFrameCache::getInstance().addSpriteFramesWithFile(name + ".plist");
    ++_loaded;
    if (_loaded < _total) {
        // The list has 99 images, so a step is 479.5 / 99, about 4.84 units. The first 98
        // call-backs take the bar from -200 to about 274.7, and the last one goes to
        // showPlayButton instead.
        mUpdate(kBarTravel / static_cast<float>(_total));
        return;
    }
    // Tested for equality, so a call beyond the total does not start the button's actions a second
    // time.
    if (_loaded == _total) showPlayButton();
}

void Loading::mUpdate(float step) {
    if (!_bar) return;
    // Checked before the step is added, so a single step may still carry the bar a little past its
    // end.
    if (_bar->getPositionX() >= kBarEndX) {
        log("stop");
        return;
    }
    _bar->setPositionX(_bar->getPositionX() + step);
}

void Loading::showPlayButton() {
    // The last image brings no step of its own, so the bar is put exactly at its end here.
    if (_bar) _bar->setPositionX(kBarEndX);
    if (Node* play = getWidgetByName(kPlayButton)) {
        play->runAction(Sequence::create(
            Spawn::create(FadeIn::create(kPlayAppearSeconds), ScaleTo::create(kPlayAppearSeconds, 1.f)),
            CallFuncN::create([](Node* button) {
                // An endless action never finishes as a step of a sequence, so it is started on
                // the button once the appearance is over. One round is a 2 s wait and 0.68 s of
                // swinging, ending upright.
                button->runAction(RepeatForever::create(
                    Sequence::create(DelayTime::create(kWiggleWait), RotateTo::create(0.08f, -8.f),
                                     RotateTo::create(0.24f, 8.f), RotateTo::create(0.24f, -8.f),
                                     RotateTo::create(0.12f, 0.f))));
            })));
    }
    // Run on the layer itself, so the action goes with the layer and this stays valid inside it.
    // The widgets are hidden, not removed, which leaves _bar pointing at a live sprite.
    runAction(Sequence::create(DelayTime::create(kHideBarDelay), CallFunc::create([this] {
                                   for (const char* name : kHiddenWhenLoaded) visible(name, false);
                               })));
}

// --- Input -----------------------------------------------------------------------------------------------

void Loading::onEnterGame(Ref* sender, TouchType type) {
    if (type != TouchType::ENDED || _entering) return;
    _entering = true;  // a second tap while the map is on its way changes nothing
    if (auto* button = dynamic_cast<Widget*>(sender)) button->setTouchEnabled(false);
    // The delay leaves the button's release visible for a moment. Then changeScene gets 1 for the
    // world map and 0 for the chapter.
    runAction(Sequence::create(DelayTime::create(kEnterDelay), CallFunc::create([] {
                                   SoundMgr::getInstance()->playSound(Sound::Click);
                                   Global::changeScene(1, 0);
                               })));
}

void Loading::onKeyReleased(EventKeyboard::KeyCode key, Event*) {
    if (key == EventKeyboard::KeyCode::KEY_BACK) Global::onPressReturn();
}
