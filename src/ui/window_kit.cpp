/*
 * Gives the windows their shared button wiring, press looks, host-dependent pictures, world
 * positions and one-line animation starts. The functions keep no state of their own: scene tags,
 * host switches and node transforms are read afresh on each call. Missing widgets, nodes or
 * timelines end in a quiet no-op, a zero vector, false or null, so callers need few checks.
 */
#include "ui/window_kit.h"

#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "engine/action_timeline.h"
#include "engine/director.h"
#include "engine/layout_loader.h"
#include "engine/node.h"
#include "engine/scene.h"
#include "ui/effects.h"

using namespace engine;

namespace {
constexpr int kWorldMapTag = 1;
constexpr int kBattleTag = 2;
constexpr float kOfferButtonScale = 1.15f;

// With no running scene the result is INVALID_TAG, so both scene checks below answer false.
int runningSceneTag() {
    Scene* scene = Director::getInstance()->getRunningScene();
    return scene ? scene->getTag() : Node::INVALID_TAG;
}

// "pellmoorUI/PopStrengthen_error_1.csb" -> "PopStrengthen_error_1"
std::string baseNameOf(const std::string& path) {
    // The folder part is cut before the dot is searched, so a dot in a folder name does no harm:
    // "ui.v2/box" gives "box", not "ui".
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}
}  // namespace

namespace window_kit {

void wire(BaseUI& win, const std::string& name, const Widget::ccWidgetTouchCallback& handler) {
    auto* widget = win.getWidget<Widget>(name);
    if (!widget) return;
    widget->setTouchEnabled(true);
    widget->addTouchEventListener(handler);
}

bool offerPress(Ref* sender, BaseUI::TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (!button) return false;
    // A finger that slides off the button drops the look and one that slides back restores it.
    // Release and cancel both count as not held, so the scales are reset before the result is
    // returned.
    const bool held = type == BaseUI::TouchType::BEGAN ||
                      (type == BaseUI::TouchType::MOVED && button->hitTest(button->getTouchMovePosition()));
    button->setScale(held ? kOfferButtonScale : 1.f);
    BaseUI::setChildrenScale(button, held ? BaseUI::kPressedScale : 1.f);
    return type == BaseUI::TouchType::ENDED;
}

bool releasedWithClick(Ref* sender, BaseUI::TouchType type) {
    if (!BaseUI::pressBehaviour(sender, type)) return false;
    SoundMgr::getInstance()->playSound(Sound::Click);
    return true;
}

std::string buyButtonPicture() {
    // Only the value 1 selects the first picture; every other value falls to the ordinary one.
    return Global::setAuditVer.load() == 1 ? "pellmoorUI/images/PopBuyPackage_img_51.png"
                                           : "pellmoorUI/images/PopBuyPackage_img_5.png";
}

bool isPayFontHidden() {
    return Global::isShowPayFont.load() == 2;
}

Vec2 worldCentre(Node* node) {
    if (!node) return Vec2();
    const Size size = node->getContentSize();
    // The point is given in the node's own space, so the conversion applies the scale and position
    // of the node and its parents. An 80 by 40 node converts (40, 20).
    return node->convertToWorldSpace(Vec2(size.width * 0.5f, size.height * 0.5f));
}

Vec2 worldOrigin(Node* node) {
    return node ? node->convertToWorldSpace(Vec2()) : Vec2();
}

bool isWorldMapRunning() {
    return runningSceneTag() == kWorldMapTag;
}

bool isBattleRunning() {
    return runningSceneTag() == kBattleTag;
}

Node* playLayoutOnce(Node* parent, const std::string& path, const Vec2& position, int z) {
    Node* effect = world_fx::playOnce(parent, path, position, z);
    if (effect) effect->setName(baseNameOf(path));
    return effect;
}

bool loopTimeline(Node* node, const std::string& path, int first, int last) {
    return world_fx::playRange(node, path, first, last, true) != nullptr;
}

bool loopWholeTimeline(Node* node, const std::string& path) {
    // The null check on the node comes first, so nothing is loaded when there is nothing to play
    // it on.
    if (!node) return false;
    ActionTimeline* timeline = LayoutLoader::createTimeline(path);
    if (!timeline) return false;
    node->runAction(timeline);
    timeline->gotoFrameAndPlay(0, true);
    return true;
}

}  // namespace window_kit
