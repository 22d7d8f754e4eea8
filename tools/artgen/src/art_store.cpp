// Tabs of the store and the strengthening window, and the strengthening window's upgrade badge.
// Tab names are small white text, so a tab face stays dark from top to bottom: no bright bevel
// or shine behind the letters.

#include "assets.h"

namespace artgen {

namespace {

// A deep, nearly flat face with a darker rim, so that white 16-pixel text reads at 4.5 : 1.
Canvas tabFace(int width, int height, const Colour& colour) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float r = std::min(w, h) * 0.25f;
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), darker(colour, 0.55f));
    c.fill(shape::box(w / 2, h / 2 - 1.f, w / 2 - 3.5f, h / 2 - 4.f, r - 2.f),
           paint::vertical(lighter(colour, 0.1f), darker(colour, 0.2f), 3.f, h - 4.f));
    return c;
}

// The red dot on a piece's tab: an upward arrow says "this piece can go up a level now".
Canvas upgradeBadge(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s / 2;
    c.fill(shape::circle(m, m, m - 0.5f), rgb(120, 20, 20));
    c.fill(shape::circle(m, m, m - 2.f), rgb(200, 40, 35));
    const Colour white = rgb(255, 255, 255);
    c.fill(shape::polygon({{m, s * 0.18f}, {s * 0.8f, s * 0.5f}, {s * 0.2f, s * 0.5f}}), white);
    c.fill(shape::box(m, s * 0.64f, s * 0.11f, s * 0.18f, 0.f), white);
    return c;
}

}  // namespace

void addStoreArt(std::vector<Asset>& out) {
    out.push_back(picture("pellmoorUI/images/kit/tab_green.png", [] { return tabFace(120, 56, rgb(24, 80, 30)); }));
    out.push_back(picture("pellmoorUI/images/kit/tab_grey.png", [] { return tabFace(120, 56, rgb(80, 80, 92)); }));
    out.push_back(picture("pellmoorUI/images/kit/tab_orange.png", [] { return tabFace(120, 56, rgb(150, 70, 10)); }));
    out.push_back(picture("pellmoorUI/images/kit/badge_upgrade.png", [] { return upgradeBadge(28); }));
}

}  // namespace artgen
