/*
 * Decides where a released drag settles: the current page's x position serves as the drag offset,
 * and pageAfterRelease turns it into a target at most one page away.
 */
#include "world/ct_page_view.h"

#include <algorithm>

CTPageView* CTPageView::create() {
    return engine::createAutoreleased<CTPageView>();
}

int CTPageView::pageAfterRelease(float offset, int current, int count, float width) {
    // A view 640 wide turns at min(320, 80) = 80 units, one 100 wide at 50.
    const float turn = std::min(width * 0.5f, kTurnDistance);
    if (offset <= -turn && current < count - 1) return current + 1;
    if (offset >= turn && current > 0) return current - 1;
    return current;  // not far enough, or the first or last page: it slides back
}

void CTPageView::handleReleaseLogic(const engine::Vec2& /*touchPoint*/) {
    engine::Layout* page = getPage(getCurrentPageIndex());
    if (!page) return;
    scrollToPage(pageAfterRelease(page->getPositionX(), getCurrentPageIndex(), getPageCount(),
                                  getContentSize().width));
}
