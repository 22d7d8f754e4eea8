#pragma once
// SimTest: a simulator stage over the shipped Resources, plus a private folder for levels a test
// writes as text (installed where the game reads level C-P before the shipped one). Level 14
// (2-4) has neither an in-level dialogue nor a guide, so a crafted level there starts at once.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level_file.h"
#include "sim_stage.h"
#include "support/temp_dir.h"

namespace simtest {

constexpr int kPlainLevel = 14;  // 2-4
constexpr const char* kPlainLevelName = "2-4";

// A level text: `moves` moves, the 64 pieces row by row from the top (0 a random one), and the
// front row of its one wave as level tokens ("1" a weak enemy); its target is every enemy.
std::string levelText(int moves, const std::vector<int>& pieces,
                      const std::string& frontRow = ". . . 1 . . . .");
std::string levelWithPieces(const std::vector<int>& pieces);  // 30 moves, one weak enemy

class SimTest : public ::testing::Test {
protected:
    // Writes the text as level `name` ("2-4") and makes the stage read it; returns its id.
    int installLevel(const std::string& name, const std::string& text);
    SimStage& stage();  // the stage, reading the installed levels
    // Enters the battle scene of a level and runs frames until its board has filled (the
    // target window is up); false when it never does.
    bool enterLevel(int level, uint64_t seed);

    testsupport::TempDir levels;

private:
    std::unique_ptr<SimStage> _stage;
};

}  // namespace simtest
