// The world map's own pictures beyond the shared kit: the look of a level that is not open yet.

#include "assets.h"

namespace artgen {

namespace {

// A level not yet reached: the node's round face in slate grey with a padlock on it, so that it
// cannot be taken for an open level (which is blue) even without colour.
Canvas lockedNode(int size) {
    Canvas c = paintRoundIcon(size, rgb(120, 124, 132));
    const float s = static_cast<float>(size), m = s / 2;
    c.fill(shape::outline(shape::circle(m, m, m * 0.75f), 3.f), rgb(200, 200, 205, 0.6f));
    const Colour steel = rgb(60, 62, 70), face = rgb(235, 225, 190);
    // The shackle, then the body over its feet, then the keyhole.
    c.fill(shape::outline(shape::box(m, m - s * 0.08f, s * 0.13f, s * 0.16f, s * 0.13f), s * 0.07f), steel);
    c.fill(shape::box(m, m + s * 0.12f, s * 0.21f, s * 0.15f, s * 0.04f), steel);
    c.fill(shape::box(m, m + s * 0.12f, s * 0.17f, s * 0.11f, s * 0.03f), face);
    c.fill(shape::circle(m, m + s * 0.09f, s * 0.04f), steel);
    c.fill(shape::box(m, m + s * 0.16f, s * 0.018f, s * 0.05f), steel);
    return c;
}

}  // namespace

void addMapArt(std::vector<Asset>& out) {
    out.push_back(picture("pellmoorUI/images/MapView_img_locked.png", [] { return lockedNode(80); }));
}

}  // namespace artgen
