#pragma once
// Instant actions: visibility, placement, call-backs and removal. Each happens in one step.

#include <functional>

#include "engine/action.h"
#include "engine/types.h"

namespace engine {

class Show : public ActionInstant {  // makes the target visible
public:
    static Show* create();
    void update(float time) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;  // Hide
};

class Hide : public ActionInstant {  // makes the target invisible
public:
    static Hide* create();
    void update(float time) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // Show
};

class ToggleVisibility : public ActionInstant {  // flips the target's visibility
public:
    static ToggleVisibility* create();
    void update(float time) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
};

class Place : public ActionInstant {  // sets the target's position
public:
    static Place* create(const Vec2& position);
    bool initWithPosition(const Vec2& position);
    void update(float time) override;
    Place* clone() const override;

private:
    Vec2 _position;
};

class RemoveSelf : public ActionInstant {  // removes the target from its parent
public:
    static RemoveSelf* create(bool isNeedCleanUp = true);  // cleanup stops the target's actions
    bool init(bool isNeedCleanUp);
    void update(float time) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;

private:
    bool _isNeedCleanUp = true;
};

class CallFunc : public ActionInstant {  // calls a function once
public:
    static CallFunc* create(const std::function<void()>& func);
    bool initWithFunction(const std::function<void()>& func);
    virtual void execute();
    void update(float time) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;

private:
    std::function<void()> _function;
};

class CallFuncN : public ActionInstant {  // calls a function with the target once
public:
    static CallFuncN* create(const std::function<void(Node*)>& func);
    bool initWithFunction(const std::function<void(Node*)>& func);
    void update(float time) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;

private:
    std::function<void(Node*)> _function;
};

}  // namespace engine
