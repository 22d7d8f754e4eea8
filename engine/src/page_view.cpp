/*
 * Lays the pages side by side in one horizontal strip and turns them by drag or by a timed scroll.
 * The strip's state is _stripOffset, the x of page 0, and placePages() has to follow each change
 * to it before the pages move. A press halts a running scroll, moves shift the strip, and a
 * release picks the page to settle on and starts scrollToPage(). The scheduled steps end in
 * finishScroll(), which sends TURNING if the settled page differs from _reportedPage.
 */
#include "engine/page_view.h"

#include <algorithm>
#include <cmath>

#include "action_support.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

namespace engine {
namespace {

const char* const kScrollKey = "PageView.scroll";

}  // namespace

PageView* PageView::create() {
    return createAutoreleased<PageView>();
}

// Clipping matters because the neighbouring pages lie just outside the view's bounds and would
// otherwise be drawn beside it.
bool PageView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

std::string PageView::getDescription() const {
    return "<PageView | Tag = " + std::to_string(getTag()) + ", Name = " + getName() +
           ", Page = " + std::to_string(_currentPage) + "/" + std::to_string(_pages.size()) + ">";
}

// --- Pages ------------------------------------------------------------------------------------

void PageView::addPage(Layout* page) {
    insertPage(page, getPageCount());
}

void PageView::insertPage(Layout* page, int index) {
    if (!page) {
        log("PageView::insertPage: null page; not added to %s", getDescription().c_str());
        return;
    }
    if (std::any_of(_pages.begin(), _pages.end(),
                    [page](const RefPtr<Layout>& p) { return p.get() == page; })) {
        log("PageView::insertPage: %s is already a page", page->getDescription().c_str());
        return;
    }
    // Out-of-range indices land at the nearest end: with three pages, 9 becomes 3 and appends, -1
    // becomes 0.
    index = std::clamp(index, 0, getPageCount());
    _pages.insert(_pages.begin() + index, RefPtr<Layout>(page));
    // A page that already has a parent stays where it is and is still listed and positioned as a
    // page.
    if (!page->getParent()) addChild(page);
    placePages();
}

void PageView::removePage(Layout* page) {
    auto it = std::find_if(_pages.begin(), _pages.end(),
                           [page](const RefPtr<Layout>& p) { return p.get() == page; });
    if (it == _pages.end()) return;
    // The list may hold the last reference, so this one keeps the page alive through removeChild()
    // below.
    RefPtr<Layout> keep = *it;
    _pages.erase(it);
    if (keep->getParent() == this) removeChild(keep.get());
    // The max keeps the index at 0 once the list is empty. Removing the last of three pages while
    // page 2 is current gives last = 1, and both indices move down to 1.
    const int last = std::max(0, getPageCount() - 1);
    _currentPage = std::min(_currentPage, last);
    _reportedPage = std::min(_reportedPage, last);
    _stripOffset = restOffsetOf(_currentPage);
    placePages();
}

void PageView::removePageAtIndex(int index) {
    if (Layout* page = getPage(index)) removePage(page);
}

void PageView::removeAllPages() {
    while (!_pages.empty()) removePage(_pages.back().get());
}

std::vector<Layout*> PageView::getPages() const {
    std::vector<Layout*> pages;
    pages.reserve(_pages.size());
    for (const auto& page : _pages) pages.push_back(page.get());
    return pages;
}

Layout* PageView::getPage(int index) const {
    return index >= 0 && index < getPageCount() ? _pages[static_cast<std::size_t>(index)].get() : nullptr;
}

// Page 2 in a view 300 wide rests at -600: the strip has moved left by two widths, which puts that
// page at x = 0.
float PageView::restOffsetOf(int index) const {
    return -static_cast<float>(index) * getContentSize().width;
}

void PageView::placePages() {
    const float width = getContentSize().width;
    for (std::size_t i = 0; i < _pages.size(); ++i)
        _pages[i]->setPosition(_stripOffset + width * static_cast<float>(i), 0.f);
}

void PageView::onSizeChanged() {
    // During a scroll the offset belongs to scrollStep(), so it is snapped to the current page
    // just when none is running.
    if (!_scrolling) _stripOffset = restOffsetOf(_currentPage);
    placePages();
}

// --- Turning ----------------------------------------------------------------------------------

void PageView::setCustomScrollThreshold(float threshold) {
    // Negative values and NaN both fail the comparison and become 0.
    _customScrollThreshold = threshold > 0.f ? threshold : 0.f;
    // From now on the half-width default is out of use, even when the threshold is 0.
    _usingCustomThreshold = true;
}

// Jumps without animation. Setting _reportedPage along with _currentPage means that no TURNING
// event follows.
void PageView::setCurrentPageIndex(int index) {
    if (_pages.empty()) return;
    _scrolling = false;
    unschedule(kScrollKey);
    _currentPage = std::clamp(index, 0, getPageCount() - 1);
    _reportedPage = _currentPage;
    _stripOffset = restOffsetOf(_currentPage);
    placePages();
}

void PageView::scrollToPage(int index) {
    if (_pages.empty()) return;
    _currentPage = std::clamp(index, 0, getPageCount() - 1);
    // The scroll starts from wherever the strip is, so a half-dragged page glides on without a
    // jump. _currentPage already names the target, while _reportedPage keeps the old page until
    // the scroll ends.
    _scrollFrom = _stripOffset;
    _scrollTo = restOffsetOf(_currentPage);
    _scrollElapsed = 0.f;
    _scrolling = true;
    schedule([this](float dt) { scrollStep(dt); }, kScrollKey);
}

void PageView::scrollStep(float dt) {
    _scrollElapsed += dt;
    // The tolerance keeps float rounding in the summed dt from costing one more frame.
    if (_scrollElapsed >= kScrollSeconds - static_cast<float>(kTimeTolerance)) {
        finishScroll();
        return;
    }
    _stripOffset = detail::lerp(_scrollFrom, _scrollTo, _scrollElapsed / kScrollSeconds);
    placePages();
}

void PageView::finishScroll() {
    _scrolling = false;
    unschedule(kScrollKey);
    _stripOffset = _scrollTo;
    placePages();
    // A drag that springs back to the same page ends here without an event.
    if (_currentPage == _reportedPage) return;
    _reportedPage = _currentPage;
    if (_eventCallback) {
        // The callback may release this view or replace _eventCallback, so both the view and a
        // copy of the callback are held until it returns.
        RefPtr<PageView> keep(this);
        const ccPageViewCallback callback = _eventCallback;
        callback(this, EventType::TURNING);
    }
}

void PageView::scrollPages(float offset) {
    if (_pages.empty()) return;
    // With three pages 300 wide the offset stays within -600 and 0, so the strip can't be dragged
    // past its first or last page.
    _stripOffset = std::clamp(_stripOffset + offset, restOffsetOf(getPageCount() - 1), 0.f);
    placePages();
}

// --- Gestures ---------------------------------------------------------------------------------

void PageView::handlePressLogic(Touch* /*touch*/) {
    // The finger takes the pages where they are; the page to settle on is decided on release.
    if (_scrolling) {
        // Left scheduled, the next step would pull the strip away from the finger. _currentPage
        // still names the interrupted scroll's target, and the release measures from that page.
        _scrolling = false;
        unschedule(kScrollKey);
    }
}

void PageView::handleMoveLogic(Touch* touch) {
    scrollPages(touch->getLocation().x - touch->getPreviousLocation().x);
}

// Measures how far the current page lies from x = 0. At width 300 the default boundary is 150: a
// page at -160 turns forward, one at -100 springs back. A release turns by at most one page, and
// at either end the strip returns to the current one.
void PageView::handleReleaseLogic(const Vec2& /*touchPoint*/) {
    Layout* page = getPage(_currentPage);
    if (!page) return;
    const float location = page->getPositionX();
    const float boundary = _usingCustomThreshold ? _customScrollThreshold : getContentSize().width * 0.5f;
    if (location <= -boundary && _currentPage < getPageCount() - 1)
        scrollToPage(_currentPage + 1);
    else if (location >= boundary && _currentPage > 0)
        scrollToPage(_currentPage - 1);
    else
        scrollToPage(_currentPage);
}

bool PageView::onTouchBegan(Touch* touch, Event* event) {
    RefPtr<PageView> keep(this);
    const bool taken = Layout::onTouchBegan(touch, event);
    // A touch that the base class refuses leaves a running scroll alone.
    if (taken) handlePressLogic(touch);
    return taken;
}

void PageView::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<PageView> keep(this);
    Layout::onTouchMoved(touch, event);
    handleMoveLogic(touch);
}

void PageView::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<PageView> keep(this);
    Layout::onTouchEnded(touch, event);
    handleReleaseLogic(touch->getLocation());
}

void PageView::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<PageView> keep(this);
    Layout::onTouchCancelled(touch, event);
    // A cancelled touch settles like an ended one; otherwise the strip would stay between two
    // pages.
    handleReleaseLogic(touch->getLocation());
}

void PageView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    switch (event) {
        case TouchEventType::BEGAN:
            handlePressLogic(touch);
            break;
        case TouchEventType::MOVED:
            // The distance is taken from where the touch began, so small jitters leave the child
            // highlighted and the strip still. Once past the limit, each move adds just its own
            // increment.
            if (std::fabs(sender->getTouchBeganPosition().x - touch->getLocation().x) >
                kChildFocusCancelOffset) {
                sender->setHighlighted(false);
                handleMoveLogic(touch);
            }
            break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED:
            handleReleaseLogic(touch->getLocation());
            break;
    }
}

}  // namespace engine
