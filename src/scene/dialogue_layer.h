#pragma once
// The in-level dialogue before a battle: the level's lines as speech bubbles, at most two on
// screen, each leaving at frame 129 of its timeline and calling the next in at frame 64; a
// touch moves them on, the skip button ends it. Its end starts the battle's debut.

#include <deque>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"

class CTDialogueBox;
class SysDialogue;

namespace engine {
class Frame;
}

class DialogueLayer : public engine::Layer {
public:
    using engine::Layer::init;  // the plain init stays reachable

    static constexpr int kEnterFrame = 64;   // the box is in: the next may come
    static constexpr int kLeaveFrame = 129;  // the box has left
    static constexpr int kBattleMusic = 2;

    static DialogueLayer* create(int chapter, int positionInChapter);  // null when the level has no lines
    bool init(int chapter, int positionInChapter);
    ~DialogueLayer() override;

    void load();  // the next record's box, if any
    void update(float dt) override;
    void menuSkipCallback(engine::Ref* sender);
    void onTouchReleased();  // moves the dialogue on, or ends it after the last record

    bool allLoaded() const { return _index >= _records.size(); }
    std::size_t queued() const { return _queue.size(); }
    bool hasEnded() const { return _ended; }

private:
    void onBoxEvent(CTDialogueBox* box, engine::Frame* frame);
    void end();

    std::vector<engine::RefPtr<SysDialogue>> _records;
    std::size_t _index = 0;
    std::deque<engine::RefPtr<CTDialogueBox>> _queue;  // oldest first
    bool _ended = false;
};
