/*
 * Holds one step of a guide: where the girl and the finger stand, what is lit and which cells may
 * move. A single direction is stored, that of the tip cell, and the helpers derive from it the
 * direction of other cells and the matching slide offset.
 */
#include "guide/new_guide_item.h"

#include "engine/log.h"

using namespace engine;

NewGuideItem* NewGuideItem::create(Point guidePos, const std::string& textFile, FingerType kind,
                                   Point fingerPos, float fingerAngle, Rect highlight,
                                   std::vector<int> litCells, std::vector<int> movableCells,
                                   MoveDirection direction, int tipCell, float unused) {
    return createAutoreleased<NewGuideItem>(guidePos, textFile, kind, fingerPos, fingerAngle, highlight,
                                            std::move(litCells), std::move(movableCells), direction, tipCell,
                                            unused);
}

bool NewGuideItem::init(Point guide, const std::string& text, FingerType fingerKind, Point finger,
                        float angle, Rect hole, std::vector<int> lit, std::vector<int> movable,
                        MoveDirection dir, int tip, float /*unused*/) {
    // Relies on the four kinds being consecutive, with these two as the lowest and highest; a new
    // kind outside them would be refused. The test comes before any field is written, so a refused
    // item keeps its defaults.
    if (fingerKind < FINGER_TOUCH_ANY || fingerKind > FINGER_RELEASE_ANY) {
        log("NewGuideItem: finger kind %d of %s is not 1..4", static_cast<int>(fingerKind), text.c_str());
        return false;
    }
    kind = fingerKind;
    guidePos = guide;
    textFile = text;
    fingerPos = finger;
    fingerAngle = angle;
    highlight = hole;
    litCells = std::move(lit);
    movableCells = std::move(movable);
    direction = dir;
    tipCell = tip;
    return true;
}

MoveDirection NewGuideItem::directionFor(int cell) const {
    // With tip cell 10 and MOVE_RIGHT, cell 10 gives MOVE_RIGHT and cell 11 gives MOVE_LEFT. The
    // cell is not looked up in movableCells, so callers check that themselves if it matters.
    return cell == tipCell ? direction : opposite(direction);
}

MoveDirection NewGuideItem::opposite(MoveDirection d) {
    switch (d) {
        case MOVE_UP:
            return MOVE_DOWN;
        case MOVE_DOWN:
            return MOVE_UP;
        case MOVE_RIGHT:
            return MOVE_LEFT;
        case MOVE_LEFT:
            return MOVE_RIGHT;
        default:
            // A value outside the four directions comes back unchanged, and slideOf turns it into
            // no movement.
            return d;
    }
}

Vec2 NewGuideItem::slideOf(MoveDirection d) {
    constexpr float kSlide = 72.f;  // one cell
    switch (d) {
        case MOVE_UP:
            // The y axis points up, so moving up is positive and moving down negative.
            return Vec2(0.f, kSlide);
        case MOVE_RIGHT:
            return Vec2(kSlide, 0.f);
        case MOVE_DOWN:
            return Vec2(0.f, -kSlide);
        case MOVE_LEFT:
            return Vec2(-kSlide, 0.f);
        default:
            return Vec2::ZERO;
    }
}
