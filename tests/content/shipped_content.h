#pragma once
// The shipped levels of all four chapters, compiled from their texts, with the decoding the
// content tests share; and a fixture that reads data files from the shipped Resources/.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/formats/level_binary.h"

namespace contenttest {

// One level as its text compiles.
struct ShippedLevel {
    int id = 0;
    std::string label;  // "C-P", the name of its text and level file
    std::string text;
    bool compiled = false;
    datafile::LevelWords words{};

    datafile::CellFields cell(int pos) const;               // board cell 0..63, row 0 at the top
    datafile::WaveFields enemy(int wave, int pos) const;    // wave 0..2, enemy cell 0..23
    int reachableWaves() const;                             // waves up to the first empty one
    unsigned loadedKind(int wave, int pos) const;           // the enemy kind the game loads, 0 empty
    int countEnemies(bool (*isKind)(unsigned kind)) const;  // in the reachable waves
    int targetValue(int kind) const;                        // value of the first slot of that kind, -1 none
};

std::string levelTextPath(const std::string& label);  // content/levels/<label>.txt
const std::vector<ShippedLevel>& shippedLevels();     // levels 1..52 in order, read once

// Data files are the shipped ones under Resources/.
class ShippedResourcesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace contenttest
