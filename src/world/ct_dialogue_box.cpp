/*
 * Turns one dialogue record into a bubble node. init copies the side, figure, name and text out of
 * the record, builds the layout and its timeline for that side, and lets loadRes fill the layout's
 * named nodes. The box holds the timeline until play runs it on the layout node; after that it
 * keeps a plain pointer, so a second call of play does nothing.
 */
#include "world/ct_dialogue_box.h"

#include "data/sys_dialogue.h"
#include "engine/director.h"
#include "engine/layout_loader.h"
#include "engine/text.h"
#include "ui/base_ui.h"

using namespace engine;

CTDialogueBox* CTDialogueBox::create(SysDialogue* record) {
    return createAutoreleased<CTDialogueBox>(record);
}

std::string CTDialogueBox::layoutFor(int side) {
    return side == 1 ? "export/dialog/leftDramaAnimotion.csb" : "export/dialog/rightDramaAnimotion.csb";
}

bool CTDialogueBox::init(SysDialogue* record) {
    if (!record || !Node::init()) return false;
    // Any type but 1 counts as side 2, so a 0 or a 3 enters from the right.
    _side = record->types == 1 ? 1 : 2;
    _figure = record->figureId;
    _name = record->name;
    _text = record->talkInfo;
    const std::string layout = layoutFor(_side);
    _box = LayoutLoader::createNode(layout);
    if (!_box) return false;
    addChild(_box);
    _timeline = LayoutLoader::createTimeline(layout);
    if (_side == 1) {
        setPosition(0.f, kBoxY);
    } else {
        setPosition(Director::getInstance()->getVisibleSize().width, kBoxY);
    }
    loadRes();
    return true;
}

void CTDialogueBox::loadRes() {
    if (Node* role = getNodeForName(_box, "role")) {
        BaseUI::setPictureOf(role, "export/dialog/figure_" + std::to_string(_figure) + ".png");
        role->setPositionY(role->getPositionY() - kRoleDrop);
    }
    if (auto* text = dynamic_cast<Text*>(getNodeForName(_box, "drama_txt"))) text->setString(_text);
    if (auto* name = dynamic_cast<Text*>(getNodeForName(_box, "name_txt"))) name->setString(_name);
}

void CTDialogueBox::play(const std::function<void(Frame*)>& onFrameEvent,
                         const std::function<void()>& onLastFrame) {
    if (!_timeline || !_box) return;
    _running = _timeline.get();
    // This must come before the box drops its reference below, because the running action is then
    // what keeps the timeline alive.
    _box->runAction(_running);
    _timeline = nullptr;  // the call-backs may point at this box: no cycle through it
    _running->setFrameEventCallFunc(onFrameEvent);
    _running->setLastFrameCallFunc(onLastFrame);
    _running->gotoFrameAndPlay(0, false);
}
