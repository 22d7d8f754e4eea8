/*
 * Supplies what the popup windows share: loading a layout, changing its nodes by name, the dark
 * mask, the opening and closing animations and the button handling. initWidget has to come first,
 * since it sets _animRoot, which openPop and runShrink animate. A button's touch passes through
 * pressBehaviour and buttonEnded to runShrink, which calls the virtual btConfirmCallBack or
 * btBackCallBack at its end. Unless overridden, both end in closePopWin, which takes the window
 * off the PublicPopWin list and announces the closing.
 */
#include "ui/base_ui.h"

#include <algorithm>

#include "base/game_custom_event.h"
#include "foundation/sound_mgr.h"
#include "engine/action.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "engine/image_view.h"
#include "engine/label.h"
#include "engine/layout_loader.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/text.h"
#include "ui/public_pop_win.h"

using namespace engine;

namespace {
constexpr int kSoundOpenWin = 3;
constexpr float kPopStartScale = 0.6f;
constexpr uint8_t kPopStartOpacity = 125;
}  // namespace

// Searches depth first, a node before its children, and returns the first match. If a name occurs
// twice, the later node in that order is never reached.
Node* getNodeForName(Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (Node* child : node->getChildren()) {
        if (Node* found = getNodeForName(child, name)) return found;
    }
    return nullptr;
}

BaseUI::BaseUI() = default;
BaseUI::~BaseUI() = default;

bool BaseUI::init() {
    if (!Layer::init()) return false;
    _size = Director::getInstance()->getVisibleSize();
    return true;
}

// --- Layout ---------------------------------------------------------------------------------------

bool BaseUI::initWidget(const char* name, int z) {
    return initWidget(name, z, Node::INVALID_TAG);
}

bool BaseUI::initWidget(const char* name, int z, int tag) {
    // The name "PopVictory" becomes "pellmoorUI/PopVictory.csb".
    const std::string path = std::string("pellmoorUI/") + (name ? name : "") + ".csb";
    Node* root = LayoutLoader::createNode(path);
    if (!root) return false;  // the loader has logged the path
    // getLayoutRoot finds the layout again by this name, whatever the file called it.
    root->setName("root");
    // Only the first child is animated. A layout without children leaves this null, which openPop,
    // runShrink and buttonEnded each handle.
    _animRoot = root->getChildren().empty() ? nullptr : root->getChildren().front();
    addChild(root, z, tag);
    return true;
}

Node* BaseUI::getLayoutRoot() const {
    return getChildByName("root");
}

// --- Lookups and helpers ----------------------------------------------------------------------------

Node* BaseUI::getWidgetByName(const std::string& name) {
    return getNodeForName(this, name);
}

Node* BaseUI::seekNodeByName(Node* node, const std::string& name) {
    return getNodeForName(node, name);
}

void BaseUI::setValue(const std::string& name, const std::string& text) {
    // A missing node is null, and a dynamic_cast of null gives null, so an unknown name falls
    // through all branches and changes nothing. The other setters here work the same way.
    Node* node = getWidgetByName(name);
    if (auto* bm = dynamic_cast<TextBMFont*>(node)) {
        bm->setString(text);
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        label->setString(text);
    } else if (auto* plain = dynamic_cast<Text*>(node)) {
        plain->setString(text);  // layouts made by hand sometimes use a plain label
    }
}

std::string BaseUI::getValue(const std::string& name) {
    Node* node = getWidgetByName(name);
    if (auto* bm = dynamic_cast<TextBMFont*>(node)) return bm->getString();
    if (auto* label = dynamic_cast<Label*>(node)) return label->getString();
    if (auto* plain = dynamic_cast<Text*>(node)) return plain->getString();
    return "";
}

// Does the same as setValue but tries the plain text type first; either can be used on any of the
// three label types.
void BaseUI::setTextValue(const std::string& name, const std::string& text) {
    Node* node = getWidgetByName(name);
    if (auto* plain = dynamic_cast<Text*>(node)) {
        plain->setString(text);
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        label->setString(text);
    } else if (auto* bm = dynamic_cast<TextBMFont*>(node)) {
        bm->setString(text);
    }
}

void BaseUI::visible(const std::string& name, bool shown) {
    if (Node* node = getWidgetByName(name)) node->setVisible(shown);
}

void BaseUI::enabled(const std::string& name, bool on) {
    // Only widgets can be enabled; another kind of node with this name is left as it is.
    if (auto* widget = dynamic_cast<Widget*>(getWidgetByName(name))) widget->setEnabled(on);
}

void BaseUI::setPictureOf(Node* node, const std::string& file) {
    if (auto* image = dynamic_cast<ImageView*>(node)) {
        image->loadTexture(file);
    } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setTexture(file);
    } else if (auto* button = dynamic_cast<Button*>(node)) {
        button->loadTextureNormal(file);
    }
}

void BaseUI::setPicture(const std::string& name, const std::string& file) {
    setPictureOf(getWidgetByName(name), file);
}

Point BaseUI::getPos() const {
    // Centred across and a little above the middle: a visible size of 720 by 1280 gives 360 and
    // about 711.
    return Point(_size.width * 0.5f, _size.height * 5.f / 9.f);
}

// --- Showing and hiding -------------------------------------------------------------------------------

void BaseUI::addMask() {
    // Starts fully transparent and fades to kMaskOpacity in 0.3 seconds.
    _mask = LayerColor::create(Color4B(0, 0, 0, 0));
    _mask->setPosition(Director::getInstance()->getVisibleOrigin());
    _mask->runAction(FadeTo::create(0.3f, kMaskOpacity));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claiming each touch, together with swallowing, keeps it from reaching what lies behind the
    // window.
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _mask);
    // At z 0 the mask lies below a layout added at z 1, so the window's own content is not
    // darkened.
    addChild(_mask, 0);
}

void BaseUI::openPop(bool mask, bool animate) {
    // An existing mask is kept, so calling this twice does not darken the screen twice.
    if (mask && !_mask) addMask();
    if (!_animRoot || !animate) return;
    SoundMgr::getInstance()->playSound(kSoundOpenWin);
    _animRoot->stopAllActions();
    // A set _vec is the point the window grows out of, and runShrink sends it back there. The
    // resting position must be read before the node is moved.
    if (_vec != Point()) {
        const Point home = _animRoot->getPosition();
        _animRoot->setScale(kPopStartScale);
        _animRoot->setPosition(_vec);
        _animRoot->runAction(
            Sequence::create(Spawn::create(ScaleTo::create(0.08f, 1.1f), MoveTo::create(0.08f, home)),
                             ScaleTo::create(0.05f, 1.f)));
    } else {
        _animRoot->setScale(kPopStartScale);
        _animRoot->setOpacity(kPopStartOpacity);
        // Overshoots on purpose: from 0.6 to 1.1 in 0.08 seconds, then back to 1 in 0.05.
        _animRoot->runAction(Sequence::create(
            Spawn::create(ScaleTo::create(0.08f, 1.1f), FadeIn::create(0.08f)), ScaleTo::create(0.05f, 1.f)));
    }
}

void BaseUI::playCloseSounds() {
    SoundMgr::getInstance()->playSound(Sound::Click);
    SoundMgr::getInstance()->playSound(kSoundOpenWin);
}

void BaseUI::runShrink(const std::function<void()>& then) {
    // The captured reference keeps the window alive until then has run, even if its owner lets go
    // of it during the animation.
    RefPtr<BaseUI> self(this);
    auto finish = CallFunc::create([self, then] { then(); });
    if (!_animRoot) {
        // Even without a node to animate, the callback goes through an action on the window itself
        // and is not called directly.
        runAction(finish);
        return;
    }
    // An opening animation still under way would pull against the shrinking one.
    _animRoot->stopAllActions();
    if (_vec != Point()) {
        _animRoot->runAction(
            Sequence::create(Spawn::create(ScaleTo::create(0.2f, 0.1f), MoveTo::create(0.2f, _vec)), finish));
    } else {
        // Swells for 0.08 seconds and shrinks for 0.12, so this closing lasts 0.2 seconds like the
        // one towards _vec.
        _animRoot->runAction(Sequence::create(
            ScaleTo::create(0.08f, 1.15f),
            Spawn::create(FadeTo::create(0.12f, 125), ScaleTo::create(0.12f, 0.35f)), finish));
    }
}

void BaseUI::closePop() {
    if (_mask) {
        _mask->removeFromParent();
        // Cleared because removal may destroy the mask, and because openPop tests this pointer
        // before adding a new one.
        _mask = nullptr;
    }
    playCloseSounds();
    runShrink([this] { btBackCallBack(); });
}

void BaseUI::closePopWin() {
    RefPtr<BaseUI> keep(this);  // the list may hold the last reference
    PublicPopWin::forgetWindow(this);
    GameCustomEvent::getInstance()->dispatch("CloseWinEvent", 0);
}

// --- Buttons ----------------------------------------------------------------------------------------

void BaseUI::setChildrenScale(Node* button, float scale) {
    if (!button) return;
    for (Node* child : button->getChildren()) child->setScale(scale);
}

// Turns raw touch events into a single answer: true only when the touch ends on a widget, so
// callers return at once on false. Along the way it scales the button's children, not the button,
// to show the press.
bool BaseUI::pressBehaviour(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (!button) return false;
    switch (type) {
        case TouchType::BEGAN:
            setChildrenScale(button, kPressedScale);
            return false;
        case TouchType::MOVED: {
            const bool inside = button->hitTest(button->getTouchMovePosition());
            // Sliding off the button shows it as released, and sliding back on shows it as pressed
            // again.
            setChildrenScale(button, inside ? kPressedScale : 1.f);
            return false;
        }
        case TouchType::CANCELED:
            setChildrenScale(button, 1.f);
            return false;
        case TouchType::ENDED:
            setChildrenScale(button, 1.f);
            return true;
    }
    return false;
}

void BaseUI::buttonEnded(Ref* sender, bool isConfirm) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (button) button->setTouchEnabled(false);  // a second tap must not close twice
    if (isConfirm && button && !button->getChildren().empty()) button->getChildren().front()->setScale(1.f);
    if (!_animRoot) {
        // Without anything to animate the handler still has to run, or the window never closes.
        if (isConfirm) {
            btConfirmCallBack();
        } else {
            btBackCallBack();
        }
        return;
    }
    // The sounds belong to the animated way out; the direct path above stays silent.
    playCloseSounds();
    if (isConfirm) {
        // The handler is virtual, so the subclass decides what happens once the window has shrunk.
        runShrink([this] { btConfirmCallBack(); });
    } else {
        runShrink([this] { btBackCallBack(); });
    }
}

void BaseUI::close(Ref* sender, TouchType type) {
    if (pressBehaviour(sender, type)) buttonEnded(sender, false);
}

void BaseUI::confirm(Ref* sender, TouchType type) {
    if (pressBehaviour(sender, type)) buttonEnded(sender, true);
}

void BaseUI::btConfirmCallBack() {
    closePopWin();
}

void BaseUI::btBackCallBack() {
    closePopWin();
}
