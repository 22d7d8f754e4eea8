#pragma once
// What the enemy board sees of the battle scene: the puzzle board it strikes and the scene it
// is shown in, answered by the live boards of one BoardView.

#include <memory>

#include "battle/battle_links.h"

class BoardView;

namespace board_view_links {

std::unique_ptr<BoardUnderAttack> makePuzzleLink(BoardView& view);
std::unique_ptr<BattleStage> makeStageLink(BoardView& view);

}  // namespace board_view_links
