#pragma once
// StrengthenGuide: the guide inside the strengthening window, shown while
// "isFirstPopStrengthen" is set. It walks through three touches - the piece tabs (B), the
// strengthen button (A), the close button (C) - each time moving the mask's hole, its frame, the
// finger and the girl's words on. Touches inside the current rectangle reach the window; all
// others are swallowed. After the third it clears the flag, saves the profile, goes away and
// runs the window's completion callback. The window's guide step counter holds its progress.

#include "engine/node.h"
#include "engine/types.h"

class PopStrengthenWin;

namespace engine {
class ClippingNode;
class Scale9Sprite;
class Sprite;
class Touch;
}  // namespace engine

class StrengthenGuide : public engine::Node {
public:
    using engine::Node::init;

    // --- Numbers (design units, seconds; the window's space) ---
    static const engine::Rect kRectB;  // step 1
    static const engine::Rect kRectA;  // step 2
    static const engine::Rect kRectC;  // step 3
    static const engine::Vec2 kGuidePos;
    static const engine::Vec2 kFingerStart;
    static const engine::Vec2 kFingerAtA;
    static const engine::Vec2 kFingerAtC;
    static constexpr float kFingerAngleAtC = 55.f;
    static constexpr float kFingerMoveSeconds = 0.2f;
    static constexpr int kZOrder = 100;  // over everything the window holds

    // --- Creation ---
    // Adds the guide to the window (named "strengthenGuide") when "isFirstPopStrengthen" is set
    // and it is not shown yet; null otherwise.
    static StrengthenGuide* show(PopStrengthenWin* window);
    bool init(PopStrengthenWin* window);

    // --- Touches ---
    bool onTouchBegan(engine::Touch* touch);  // true swallows

    // --- Looking at it ---
    int getStep() const;  // 1..3, the window's counter
    const engine::Rect& currentRect() const;
    engine::ClippingNode* getMask() const { return _mask; }
    engine::Node* getGuideNode() const { return _guideNode; }
    engine::Sprite* getFinger() const { return _finger; }
    engine::Scale9Sprite* getFrame() const { return _frame; }

private:
    void moveHoleTo(const engine::Rect& rect);
    void finish();

    PopStrengthenWin* _window = nullptr;  // the parent
    engine::ClippingNode* _mask = nullptr;
    engine::Node* _guideNode = nullptr;
    engine::Sprite* _finger = nullptr;
    engine::Scale9Sprite* _frame = nullptr;
};
