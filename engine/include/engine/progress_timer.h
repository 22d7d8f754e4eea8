#pragma once
// ProgressTimer: shows a part of a sprite's picture by a percentage - a bar that grows from its
// midpoint along its change rate, or a radial sweep clockwise from twelve o'clock round the
// midpoint. Anchored at its centre; its content size is the sprite's. ProgressTo and
// ProgressFromTo move the percentage over time.

#include "engine/action.h"
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static ProgressTimer* create(Sprite* sprite);  // autoreleased; null sprite: shows nothing
    bool initWithSprite(Sprite* sprite);
    std::string getDescription() const override;

    // --- Setup -------------------------------------------------------------------------------
    void setSprite(Sprite* sprite);  // retained; the content size follows it
    Sprite* getSprite() const { return _sprite.get(); }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    // Where the bar grows from / the sweep turns round, in fractions of the content (0..1).
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return _midpoint; }
    // Per axis, 1 = that side grows with the percentage, 0 = it is always full: (1,0) fills
    // horizontally, (0,1) vertically. Bars only.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) { _reverseDirection = reverse; }  // radial: counter-clockwise
    bool isReverseDirection() const { return _reverseDirection; }

    // --- Percentage (0..100, clamped) ---------------------------------------------------------
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }

    // --- What shows --------------------------------------------------------------------------
    // Bars: the visible rectangle in node space (empty at 0 %).
    Rect getBarVisibleRect() const;
    // Radial: the outline of the visible sweep in node space (empty at 0 %, the whole content
    // rectangle at 100 %), not cut to the content rectangle.
    std::vector<Vec2> getRadialOutline() const;

    void draw(Renderer& renderer, const AffineTransform& world, uint8_t displayedOpacity,
              const Color3B& displayedColor) override;

private:
    RefPtr<Sprite> _sprite;
    Type _type = Type::RADIAL;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1.f, 1.f};
    bool _reverseDirection = false;
    float _percentage = 0.f;
};

// Moves a ProgressTimer's percentage from where it is to `percent` over the duration (seconds).
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);
    void startWithTarget(
        Node* target) override;  // a target that is not a ProgressTimer: nothing, one log line
    void update(float time) override;
    ProgressTo* clone() const override;

private:
    float _to = 0.f;
    float _from = 0.f;
};

// Moves a ProgressTimer's percentage from one value to another over the duration (seconds).
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool initWithDuration(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float time) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

private:
    float _from = 0.f;
    float _to = 0.f;
};

}  // namespace engine
