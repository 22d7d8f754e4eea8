// Crafted levels played through the real battle scene where the board cannot go on as dealt:
// the game must still end in a result window, with nothing left holding the board.

#include <gtest/gtest.h>

#include <string>

#include "game_runner.h"
#include "sim/sim_fixture.h"

namespace {

// Every open cell holds an iced piece of two colours: no move now, and no arrangement of the
// movable pieces (there are none) can give one.
const char* const kIcedLevel =
    "limit moves 30\nweights 10 10 0 0 0\nstars 100 200 300\ntarget enemies 1\n\nboard\n"
    " 1i3 2i3 1i3 2i3 1i3 2i3 1i3 2i3\n 2i3 1i3 2i3 1i3 2i3 1i3 2i3 1i3\n"
    " 1i3 2i3 1i3 2i3 1i3 2i3 1i3 2i3\n 2i3 1i3 2i3 1i3 2i3 1i3 2i3 1i3\n"
    " 1i3 2i3 1i3 2i3 1i3 2i3 1i3 2i3\n 2i3 1i3 2i3 1i3 2i3 1i3 2i3 1i3\n"
    " 1i3 2i3 1i3 2i3 1i3 2i3 1i3 2i3\n 2i3 1i3 2i3 1i3 2i3 1i3 2i3 1i3\n"
    "\nwave 1\n . . . . . . . .\n . . . . . . . .\n . . . 1 . . . .\n";

class SimBoardFaultsTest : public simtest::SimTest {};

TEST_F(SimBoardFaultsTest, OpeningBoardThatCanNeverOfferAMoveEndsInTheFailureWindow) {
    const int level = installLevel(simtest::kPlainLevelName, kIcedLevel);
    GameSpec spec = makeGameSpec(7, level, 0);
    spec.maxSeconds = 60.0;
    const GameRecord r = playBotGame(stage(), spec);
    EXPECT_EQ(r.outcome, Outcome::Failure) << "the reshuffle finds no arrangement: the level is lost";
    EXPECT_LT(r.frames, 20u * 60u) << "as soon as the reshuffle has given up";
    for (const std::string& problem : r.problems) ADD_FAILURE() << problem;
    EXPECT_EQ(r.movesUsed, 0);
}

}  // namespace
