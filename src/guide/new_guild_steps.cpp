// The script of every guided level. Positions are design units; oy is the y of the screen's
// visible origin, for steps that point at the top bar or the prop buttons, which the battle
// scene moves by it.

#include <string>

#include "guide/new_guild.h"

using namespace engine;

namespace {

struct StepRow {
    int level;
    Point guidePos;
    FingerType kind;
    Point fingerPos;
    float fingerAngle;
    Rect highlight;
    std::vector<int> litCells;
    std::vector<int> movableCells;
    MoveDirection direction;
    int tipCell;
};

std::vector<StepRow> stepRows(float oy) {
    const Rect none = Rect::ZERO;
    constexpr FingerType kSwap = FINGER_SWAP;
    constexpr FingerType kTap = FINGER_TAP_HIGHLIGHT;
    constexpr FingerType kRelease = FINGER_RELEASE_ANY;
    return {
        // Level 1: the first swap, then the top bar.
        {1, {317, 690}, kSwap, {262, 554}, 158, none, {20, 28, 36, 44}, {20, 28, 36}, MOVE_DOWN, 20},
        {1, {317, 690}, kRelease, {170, 1013 - oy}, 0, {0, 984 - oy, 640, 152}, {}, {}, MOVE_RIGHT, 0},
        // Level 2: shown at the boss's first attack (the game pauses).
        {2, {336, 330}, kRelease, {321, 480}, 42, {0, 645, 640, 300}, {}, {}, MOVE_NONE, 0},
        // Level 3: the big enemy.
        {3, {330, 633}, kRelease, {313, 764}, 49, {248, 868, 144, 144}, {}, {}, MOVE_NONE, 0},
        // Level 4: the captives, a swap, the shield prop and the captive it goes on.
        {4, {346, 555}, kRelease, {187, 878}, 0, none, {0}, {}, MOVE_DOWN, 0},
        {4, {297, 359}, kSwap, {349, 555}, 94, none, {13, 21, 22, 23}, {13, 21}, MOVE_DOWN, 13},
        {4, {335, 526}, kTap, {315, 216}, -134, {250, oy, 90, 90}, {}, {}, MOVE_DOWN, 0},
        {4, {335, 530}, kTap, {187, 878}, 0, {100, 940, 72, 72}, {}, {}, MOVE_DOWN, 0},
        // Level 5: four in a line, then the line piece.
        {5, {264, 859}, kSwap, {360, 564}, -128, none, {19, 27, 28, 35, 43}, {27, 28}, MOVE_LEFT, 28},
        {5, {264, 859}, kSwap, {370, 520}, -30, none, {10, 11, 12, 19}, {11, 19}, MOVE_UP, 19},
        // Level 6: five in a line, the colour piece, the colour prop.
        {6, {264, 859}, kSwap, {360, 491}, -128, none, {19, 27, 35, 43, 51, 36}, {35, 36}, MOVE_LEFT, 36},
        {6, {264, 865}, kSwap, {360, 636}, -128, none, {19, 20}, {19, 20}, MOVE_LEFT, 20},
        {6, {335, 526}, kTap, {394, oy + 226}, -134, {340, oy, 90, 90}, {}, {}, MOVE_DOWN, 0},
        // Level 7: the target bar.
        {7, {330, 600}, kRelease, {72, 924 - oy}, 0, {0, 984 - oy, 306, 80}, {}, {}, MOVE_RIGHT, 0},
        // Level 8: the attack prop.
        {8, {330, 526}, kTap, {577, oy + 226}, -134, {530, oy, 90, 90}, {}, {}, MOVE_DOWN, 0},
        // Level 9: the wooden barricade, then a swap.
        {9, {439, 442}, kRelease, {392, 865}, 78, {462, 869, 76, 144}, {}, {}, MOVE_UP, 0},
        {9, {355, 231}, kSwap, {358, 534}, 41, none, {4, 12, 20, 11}, {11, 12}, MOVE_LEFT, 12},
        // Level 10: two special pieces swapped together.
        {10, {336, 797}, kSwap, {303, 560}, -120, none, {27, 28}, {27, 28}, MOVE_RIGHT, 27},
        // Level 11: the cursed piece, then the swap that clears it.
        {11, {290, 283}, kRelease, {294, 624}, -60, none, {9}, {}, MOVE_NONE, 0},
        {11, {465, 275}, kSwap, {265, 544}, -53, none, {1, 9, 17, 25}, {17, 25}, MOVE_DOWN, 17},
        // Level 13: the poison pool, a swap under it, then the boss when his wave has entered.
        {13, {344, 235}, kRelease, {446, 440}, 0, none, {11, 19, 27, 12, 20, 28}, {}, MOVE_NONE, 0},
        {13, {323, 724}, kSwap, {520, 483}, -120, none, {36, 37, 38, 39}, {38, 39}, MOVE_RIGHT, 38},
        {13, {342, 623}, kRelease, {369, 800}, 13, {248, 868, 144, 144}, {}, {}, MOVE_NONE, 0},
        // Level 15: the fenced lanes.
        {15, {325, 240}, kRelease, {-20, -20}, 0, none, {18, 26, 34, 21, 29, 37}, {}, MOVE_NONE, 0},
        // Level 24: the poison on the board, at the boss's first attack.
        {24, {325, 900}, kRelease, {167, 295}, -90, none, {48}, {}, MOVE_NONE, 0},
        // Level 50: the frozen row, then the swap above the thin ice.
        {50, {342, 285}, kRelease, {-20, -20}, 0, none, {24, 25, 26, 27, 28, 29, 30, 31}, {}, MOVE_NONE, 0},
        {50, {342, 285}, kSwap, {325, 460}, 4, none, {18, 19, 20, 21}, {18, 19}, MOVE_LEFT, 19},
    };
}

std::string textFileOf(int level, int step) {
    return "newGuild/check_" + std::to_string(level) + "_" + std::to_string(step) + ".json";
}

}  // namespace

void NewGuild::initNewGuideData() {
    _steps.clear();
    for (StepRow& row : stepRows(_visibleOrigin.y)) {
        auto& list = _steps[row.level];
        const int step = static_cast<int>(list.size()) + 1;
        NewGuideItem* item =
            NewGuideItem::create(row.guidePos, textFileOf(row.level, step), row.kind, row.fingerPos,
                                 row.fingerAngle, row.highlight, std::move(row.litCells),
                                 std::move(row.movableCells), row.direction, row.tipCell, 0.f);
        if (item) list.emplace_back(item);
    }
}
