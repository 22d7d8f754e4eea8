#pragma once
// One speech bubble of the in-level dialogue: a portrait, the speaker's name and a line of
// text, sliding in from the left (side 1) or the right along its layout's timeline.

#include <functional>
#include <string>

#include "engine/action_timeline.h"
#include "engine/node.h"
#include "engine/ref.h"

class SysDialogue;

class CTDialogueBox : public engine::Node {
public:
    using engine::Node::init;  // the plain init stays reachable

    static constexpr float kBoxY = 700.f;
    static constexpr float kRoleDrop = 20.f;  // the portrait sits this much lower than laid out

    static CTDialogueBox* create(SysDialogue* record);  // null for a null record or a missing layout
    bool init(SysDialogue* record);
    void loadRes();  // portrait, name and text into the box's layout

    // Runs the box's timeline on its layout from frame 0 with the given call-backs. The running
    // timeline belongs to the action manager; the box only points at it from then on.
    void play(const std::function<void(engine::Frame*)>& onFrameEvent,
              const std::function<void()>& onLastFrame);
    engine::ActionTimeline* getTimeline() const { return _running ? _running : _timeline.get(); }
    engine::Node* getBoxNode() const { return _box; }
    int getSide() const { return _side; }
    static std::string layoutFor(int side);  // the layout file of a side

private:
    int _side = 1;
    int _figure = 0;
    std::string _name;
    std::string _text;
    engine::Node* _box = nullptr;                      // a child
    engine::RefPtr<engine::ActionTimeline> _timeline;  // until it runs
    engine::ActionTimeline* _running = nullptr;
};
