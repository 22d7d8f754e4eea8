/*
 * Plays a level's dialogue records in order, then hands over to the battle view. init() starts the
 * first box, that box's enter frame brings in the second, and from then on update() loads another
 * whenever fewer than two are queued. Frame events, touches and the skip button all finish through
 * end(), whose _ended flag turns later calls into no-ops.
 */
#include "scene/dialogue_layer.h"

#include <algorithm>

#include "foundation/global.h"
#include "foundation/sound_mgr.h"
#include "data/sys_dialogue.h"
#include "engine/button.h"
#include "engine/director.h"
#include "engine/event_dispatcher.h"
#include "engine/event_listener.h"
#include "scene/board_view.h"
#include "world/ct_dialogue_box.h"

using namespace engine;

DialogueLayer* DialogueLayer::create(int chapter, int positionInChapter) {
    return createAutoreleased<DialogueLayer>(chapter, positionInChapter);
}

DialogueLayer::~DialogueLayer() {
    SoundMgr::getInstance()->stopBgMusic();
    SoundMgr::getInstance()->playBgMusic(kBattleMusic);
}

bool DialogueLayer::init(int chapter, int positionInChapter) {
    if (!Layer::init()) return false;
    _records = SysDialogue::readJson(chapter, positionInChapter, true);
    if (_records.empty()) return false;

    Button* skip = Button::create("dialogue/skip.png", "dialogue/skip.png");
    skip->setName("skip");
    skip->setPosition(Vec2(500.f, 180.f));
    skip->addClickEventListener([this](Ref* sender) { menuSkipCallback(sender); });
    addChild(skip, 5);

    auto* dim = LayerColor::create(Color4B(0, 0, 0, 180));
    dim->setName("dim");
    auto* listener = EventListenerTouchOneByOne::create();
    // A touch the skip button doesn't take is claimed here, so nothing under the layer reacts to
    // it. onTouchEnded follows only because onTouchBegan returns true.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    listener->onTouchEnded = [this](Touch*, Event*) { onTouchReleased(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dim);
    addChild(dim, -1);

    load();
    return true;
}

void DialogueLayer::load() {
    if (allLoaded() || _ended) return;
    // _index counts the records taken up, so allLoaded() is true as soon as the last box starts.
    const std::size_t index = _index++;
    CTDialogueBox* box = CTDialogueBox::create(_records[index]);
    if (box) {
        _queue.emplace_back(box);
        addChild(box, static_cast<int>(index));
        box->play([this, box](Frame* frame) { onBoxEvent(box, frame); }, [box] { box->removeFromParent(); });
    }
    if (_index == 2) scheduleUpdate();
}

void DialogueLayer::onBoxEvent(CTDialogueBox* box, Frame* frame) {
    if (_ended || !frame) return;
    const int at = frame->getFrameIndex();
    if (at == kLeaveFrame && frame->getNode() && frame->getNode()->getName() == "layer") {
        // Erasing drops only the queue's reference; the layer's child list still holds the box
        // until its second play() callback removes it.
        auto it = std::find_if(_queue.begin(), _queue.end(), [box](const auto& b) { return b.get() == box; });
        if (it != _queue.end()) _queue.erase(it);
        if (allLoaded()) end();
        return;
    }
    if (at == kEnterFrame && _index == 1) load();
}

void DialogueLayer::update(float) {
    if (_queue.size() < 2 && !allLoaded()) load();
}

void DialogueLayer::onTouchReleased() {
    if (_ended) return;
    if (allLoaded()) {
        end();
        return;
    }
    // With two boxes up, the touch skips the waiting: the oldest jumps to its leave frame and the
    // newest to its enter frame.
    if (_queue.size() > 1) {
        if (ActionTimeline* oldest = _queue.front()->getTimeline())
            oldest->gotoFrameAndPlay(kLeaveFrame, false);
        if (ActionTimeline* newest = _queue.back()->getTimeline())
            newest->gotoFrameAndPlay(kEnterFrame, false);
    }
}

void DialogueLayer::menuSkipCallback(Ref*) {
    end();
}

void DialogueLayer::end() {
    if (_ended) return;
    _ended = true;
    unscheduleUpdate();
    // removeFromParent() may drop the last outside reference. keep also holds back the destructor,
    // and its music change, until debut() has returned.
    RefPtr<DialogueLayer> keep(this);
    removeFromParent();
    if (BoardView* view = Global::boardView) view->debut();
}
