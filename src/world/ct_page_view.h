#pragma once
// CTPageView: the world map's paged view of the chapters. A drag turns the page once the current
// page has moved far enough - half the view's width or kTurnDistance, whichever is smaller -
// whatever the engine's own threshold says; otherwise the page slides back.

#include "engine/page_view.h"

class CTPageView : public engine::PageView {
public:
    static constexpr float kTurnDistance = 80.f;  // design units

    static CTPageView* create();  // autoreleased

    // The page to settle on when a drag is released with the current page at offset x (design
    // units, negative = moved left) in a view of width units holding count pages.
    static int pageAfterRelease(float offset, int current, int count, float width);

    void handleReleaseLogic(const engine::Vec2& touchPoint) override;
};
