#pragma once
// NewGuideItem: one step of a level guide - where the girl stands and what she says, how the
// step is completed, where the finger points and how it slides, what the mask leaves clear
// (a highlight rectangle and board cells) and which swap the board allows meanwhile.

#include <string>
#include <vector>

#include "board/board_types.h"
#include "engine/ref.h"
#include "engine/types.h"

// How a step is completed.
enum FingerType : int {
    FINGER_TOUCH_ANY = 1,      // a touch anywhere (no finger is shown)
    FINGER_SWAP = 2,           // a swap on the board
    FINGER_TAP_HIGHLIGHT = 3,  // a tap inside the highlight, which also reaches the control under it
    FINGER_RELEASE_ANY = 4,    // releasing a touch anywhere
};

class NewGuideItem : public engine::Ref {
public:
    // --- Creation ---
    // The last float is carried by the step tables but means nothing. Null for a kind outside 1..4.
    static NewGuideItem* create(engine::Point guidePos, const std::string& textFile, FingerType kind,
                                engine::Point fingerPos, float fingerAngle, engine::Rect highlight,
                                std::vector<int> litCells, std::vector<int> movableCells,
                                MoveDirection direction, int tipCell, float unused);
    bool init(engine::Point guidePos, const std::string& textFile, FingerType kind, engine::Point fingerPos,
              float fingerAngle, engine::Rect highlight, std::vector<int> litCells,
              std::vector<int> movableCells, MoveDirection direction, int tipCell, float unused);

    // --- Queries ---
    bool hasHighlight() const { return !(highlight == engine::Rect::ZERO); }
    // The direction a movable cell may move: the step's direction for the tip cell, the opposite
    // for every other one.
    MoveDirection directionFor(int cell) const;
    static MoveDirection opposite(MoveDirection direction);  // 2<->6, 4<->8; others unchanged
    static engine::Vec2 slideOf(MoveDirection direction);    // the finger's 72-unit slide, zero for none

    // --- Fields, in declared order ---
    FingerType kind = FINGER_RELEASE_ANY;
    engine::Point guidePos;     // the guide node
    std::string textFile;       // the step's rich text, "newGuild/check_<level>_<step>.json"
    engine::Point fingerPos;    // the finger
    float fingerAngle = 0.f;    // degrees, clockwise
    engine::Rect highlight;     // cleared and framed; the zero rectangle means none
    std::vector<int> litCells;  // board cells 0..63 cleared as 72 x 72 squares round their centres
    std::vector<int> movableCells;
    MoveDirection direction = MOVE_NONE;  // 0, 2 up, 4 right, 6 down, 8 left
    int tipCell = 0;                      // the movable cell that moves in direction
};
