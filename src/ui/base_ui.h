#pragma once
// BaseUI: every screen and pop-up window. A layer that loads one layout "pellmoorUI/<name>.csb",
// finds its widgets by node name, appears with a dimming mask and a short pop animation, and
// leaves with a shrink animation that ends in its back (or confirm) handler. Windows are opened
// and stacked by PublicPopWin (ui/public_pop_win.h).

#include <string>

#include "engine/layer.h"
#include "engine/types.h"
#include "engine/widget.h"

namespace engine {
class LayerColor;
class Ref;
}  // namespace engine

class BaseUI : public engine::Layer {
public:
    using TouchType = engine::Widget::TouchEventType;

    static constexpr uint8_t kMaskOpacity = 180;   // the dimming mask once faded in
    static constexpr float kPressedScale = 1.16f;  // a pressed button's icon and label

    BaseUI();
    ~BaseUI() override;
    bool init() override;

    // --- Layout ---
    // Loads "pellmoorUI/" + name + ".csb", names it "root", takes its first child as the anim
    // root and adds it at z (and tag). False (one log line) when the layout cannot be loaded.
    bool initWidget(const char* name, int z);
    bool initWidget(const char* name, int z, int tag);
    engine::Node* getLayoutRoot() const;  // the node named "root", or null before initWidget

    // --- Widget lookups (depth first from the window: the node, then each child in order) ---
    engine::Node* getWidgetByName(const std::string& name);
    static engine::Node* seekNodeByName(engine::Node* node, const std::string& name);
    template <class T>
    T* getWidget(const std::string& name) {  // null when absent or not a T
        return dynamic_cast<T*>(getWidgetByName(name));
    }

    // --- Widget helpers (a name that is not found does nothing) ---
    void setValue(const std::string& name, const std::string& text);      // bitmap-font label text
    std::string getValue(const std::string& name);                        // "" when not found
    void setTextValue(const std::string& name, const std::string& text);  // plain text label
    void visible(const std::string& name, bool shown);
    void enabled(const std::string& name, bool on);  // the widget hears touches or not
    // Shows a picture file on an image view, sprite or button named name.
    void setPicture(const std::string& name, const std::string& file);
    static void setPictureOf(engine::Node* node, const std::string& file);

    // --- Geometry ---
    virtual engine::Point getPos() const;  // (width x 0.5, height x 5/9) of the visible size
    virtual float getPosX() const { return getPos().x; }
    virtual float getPosY() const { return getPos().y; }
    virtual engine::Node* getAnimRoot() const { return _animRoot; }
    virtual void setAnimRoot(engine::Node* node) { _animRoot = node; }
    virtual engine::Point getVec() const { return _vec; }  // (0, 0): no origin point
    virtual void setVec(engine::Point origin) { _vec = origin; }
    const engine::Size& getWinSize() const { return _size; }  // visible size when built

    // --- Showing and hiding ---
    // Dimming mask that swallows every touch (fades to 180 in 0.3 s) and the pop animation.
    void openPop(bool mask, bool animate);
    void closePop();     // removes the mask, shrinks, then btBackCallBack
    void closePopWin();  // leaves the open-window list (if in it) and announces "CloseWinEvent"
    engine::LayerColor* getMask() const { return _mask; }  // null before openPop(true, ...)

    // --- Shared button behaviour (touch handlers for back and confirm buttons) ---
    void close(engine::Ref* sender, TouchType type);    // ends in btBackCallBack
    void confirm(engine::Ref* sender, TouchType type);  // ends in btConfirmCallBack
    // The press look of every window button: children at 1.16 while pressed inside, 1.0
    // otherwise. True when the touch ended (the action is due).
    static bool pressBehaviour(engine::Ref* sender, TouchType type);
    static void setChildrenScale(engine::Node* button, float scale);

    // --- Handlers windows override (both close the window by default) ---
    virtual void btConfirmCallBack();
    virtual void btBackCallBack();

protected:
    // The shrink of closePop and of the buttons, ending in then.
    void runShrink(const std::function<void()>& then);
    // The closing sounds, kinds 1 and 3.
    static void playCloseSounds();

private:
    void addMask();
    void buttonEnded(engine::Ref* sender, bool isConfirm);

    engine::Node* _animRoot = nullptr;    // a descendant, owned by the tree
    engine::LayerColor* _mask = nullptr;  // a child, owned by the tree
    engine::Point _vec;
    engine::Size _size;
};

// The same depth-first search as BaseUI::seekNodeByName, for code that holds no window.
engine::Node* getNodeForName(engine::Node* node, const std::string& name);
