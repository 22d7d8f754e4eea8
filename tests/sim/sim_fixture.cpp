/*
 * Writes level texts and brings a simulated game up on them. installLevel stores a text in the
 * test's own folder, installs it there and drops the current stage; the next stage() call builds a
 * new one over that folder, and enterLevel runs it into the battle. A stage reference taken before
 * an install is therefore dead after it.
 */
#include "sim/sim_fixture.h"

#include "foundation/global.h"
#include "scene/board_view.h"
#include "scene/target_pop_win.h"
#include "ui/public_pop_win.h"

namespace simtest {

std::string levelText(int moves, const std::vector<int>& pieces, const std::string& frontRow) {
    int enemies = 0;
    // Counts the character '1', not tokens: ". . 1l63 1l63 1l63 . . ." gives 3, but a second 1
    // inside a token would count as another enemy.
    for (char c : frontRow) enemies += c == '1' ? 1 : 0;
    std::string text = "limit moves " + std::to_string(moves) +
                       "\nweights 10 10 10 10 10\nstars 1000 2000 3000\ntarget enemies " +
                       std::to_string(enemies) + "\n\nboard\n";
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int piece = pieces[static_cast<std::size_t>(row * 8 + column)];
            text += ' ';
            text += piece == 0 ? std::string(".") : std::to_string(piece);
        }
        text += "\n";
    }
    return text + "\nwave 1\n . . . . . . . .\n . . . . . . . .\n " + frontRow + "\n";
}

std::string levelWithPieces(const std::vector<int>& pieces) {
    return levelText(30, pieces);
}

int SimTest::installLevel(const std::string& name, const std::string& text) {
    levels.write(name + ".txt", text);
    std::string error;
    const int level = installUncheckedLevelFile(levels.file(name + ".txt"), levels.path(), error);
    EXPECT_NE(level, 0) << error;
    _stage.reset();
    return level;
}

SimStage& SimTest::stage() {
    if (!_stage) _stage = std::make_unique<SimStage>(PELLMOOR_SIM_RESOURCES, levels.path());
    return *_stage;
}

bool SimTest::enterLevel(int level, uint64_t seed) {
    SimStage& s = stage();
    s.beginGame(seed);
    Global::setCurrMapId(level);
    Global::changeScene(2, 0);
    // Bounded, so a board that never fills gives false instead of a hang.
    for (int frame = 0; frame < 600; ++frame) {
        for (const auto& win : PublicPopWin::getOpenWins())
            if (dynamic_cast<TargetPopWin*>(win.get())) return true;
        s.frame();
    }
    return false;
}

}  // namespace simtest
