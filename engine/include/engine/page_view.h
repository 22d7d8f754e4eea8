#pragma once
// PageView: a clipping panel whose pages (Layouts) stand side by side, one page width apart,
// and follow the finger horizontally. Touch is on from creation. On release, handleReleaseLogic
// decides: the current page moved left by the threshold or more turns to the next page, moved
// right by it or more to the previous one, else it slides back (the first and last pages slide
// back too). The threshold is half the view's width unless a custom one is set. Pages scroll to
// their place in kScrollSeconds; the TURNING event fires when a scroll ends on a page other
// than the one shown before it. Drags that start on a child widget turn pages too: the child
// is un-highlighted (and so gets CANCELED on release) once the finger has moved more than
// kChildFocusCancelOffset sideways.

#include <functional>
#include <vector>

#include "engine/layout.h"

namespace engine {

class PageView : public Layout {
public:
    enum class EventType { TURNING };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;
    static constexpr float kScrollSeconds = 0.2f;          // one scroll to a page, whatever the distance
    static constexpr float kChildFocusCancelOffset = 5.f;  // design units

    static PageView* create();  // autoreleased; clipping, touch on
    bool init() override;
    std::string getDescription() const override;

    // --- Pages ---------------------------------------------------------------------------------
    void addPage(Layout* page);                // at the end; null is ignored with a log line
    void insertPage(Layout* page, int index);  // index clamped to 0..count
    void removePage(Layout* page);
    void removePageAtIndex(int index);
    void removeAllPages();
    std::vector<Layout*> getPages() const;  // in order
    Layout* getPage(int index) const;       // null outside 0..count-1
    int getPageCount() const { return static_cast<int>(_pages.size()); }

    // --- Turning -------------------------------------------------------------------------------
    void scrollToPage(int index);         // animated; index clamped
    void setCurrentPageIndex(int index);  // at once, no event; index clamped
    int getCurrentPageIndex() const { return _currentPage; }
    int getCurPageIndex() const { return _currentPage; }
    bool isScrolling() const { return _scrolling; }
    void setCustomScrollThreshold(float threshold);  // design units; also switches to it
    float getCustomScrollThreshold() const { return _customScrollThreshold; }
    void setUsingCustomScrollThreshold(bool use) { _usingCustomThreshold = use; }
    bool isUsingCustomScrollThreshold() const { return _usingCustomThreshold; }
    void addEventListener(const ccPageViewCallback& callback) { _eventCallback = callback; }

    // --- Touch ---------------------------------------------------------------------------------
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;
    void onSizeChanged() override;

    // Gesture steps; subclasses may replace the release rule.
    virtual void handlePressLogic(Touch* touch);
    virtual void handleMoveLogic(Touch* touch);
    virtual void handleReleaseLogic(const Vec2& touchPoint);
    void scrollPages(
        float offset);  // moves the pages by offset (design units), kept within the first and last

private:
    void placePages();
    void scrollStep(float dt);
    void finishScroll();
    float restOffsetOf(int index) const;  // strip offset at which page `index` is in place

    std::vector<RefPtr<Layout>> _pages;  // also children, while the game leaves them there
    int _currentPage = 0;
    int _reportedPage = 0;     // the page the last TURNING event (or the start) reported
    float _stripOffset = 0.f;  // x of page 0
    bool _scrolling = false;
    float _scrollFrom = 0.f;
    float _scrollTo = 0.f;
    float _scrollElapsed = 0.f;
    float _customScrollThreshold = 0.f;
    bool _usingCustomThreshold = false;
    ccPageViewCallback _eventCallback;
};

}  // namespace engine
