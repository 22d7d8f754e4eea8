#pragma once
// Bringing a board to a state the way play does, through the board's own operations: the limit
// spent one unit at a time or given as a plus piece gives it (each step refreshes the limit
// display as in play), and a reward box offered to the next board of level 1.

#include "foundation/global.h"
#include "board/board.h"

namespace testsupport {

inline void setLimitTo(Board& board, int value) {
    while (board.state().limitValue > value && board.state().limitValue > 0) board.subLimitValue();
    if (board.state().limitValue < value) board.addLimitValueAndUpdate(value - board.state().limitValue);
}

// The host's offers as they stand while a board of level 1 is built: gift 3 for its half-way
// box, or none.
inline void offerRewardBox(bool offered) {
    if (offered) {
        Global::setPointPackageParams("123");  // level 1, kind 2 (the half-way box), gift 3
    } else {
        Global::clearPointPackageParams();
    }
}

}  // namespace testsupport
