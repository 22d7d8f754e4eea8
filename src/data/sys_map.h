#pragma once
// A level's static description, read from its binary level file "data/map_C-P.dat"
// (C = chapter, P = position in the chapter), and the decoders of its packed codes:
// SysMapGrid for a puzzle cell, SysMapGridFence for a fence. Enemy codes: data/sys_enemy_grid.h.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ref.h"

class SysMap : public engine::Ref {
public:
    // --- Creation (auto-released; null when the level cannot be used) ---
    // Reads the file of levelId through the search paths. A missing file or one shorter than
    // 1144 bytes gives null and one log line (path, size found); of a longer file the first
    // 1144 bytes are read and one line is logged. sourceChapter is stored unchanged.
    static SysMap* create(int sourceChapter, int levelId);
    // The same from a file image already in memory; nameForLog names it in log lines.
    static SysMap* createWithData(int sourceChapter, int levelId, const std::vector<uint8_t>& bytes,
                                  const std::string& nameForLog);
    // "data/map_" + chapter + "-" + position + ".dat" for levelId ("data/map_1-0.dat" outside 1..52).
    static std::string getLevelFilePath(int levelId);

    // --- Lookups ---
    // Piece id standing for colour slot i: 0 below 1, i above 5, realItemIds[i - 1] for 1..5.
    int getRealItemId(int i) const;

    bool init(int sourceChapter, int levelId, const std::vector<uint8_t>& bytes,
              const std::string& nameForLog);

    // --- Identity ---
    int levelId = 0;        // the level asked for, 1..52
    int sourceChapter = 0;  // first argument of create

    // --- Fields of the file, in file order ---
    int headerValue = 0;                   // copied by the board, no behaviour depends on it
    int avatarId = 0;                      // world-map node picture "UItex/main/target_<n>.png"
    std::array<int, 3> targetKinds{};      // 0 = slot unused
    std::array<int, 3> targetValues{};     // amount; collect targets: piece x 10000 + count
    int limitKind = 0;                     // 1 moves, 2 seconds
    int limitValue = 0;                    // moves or seconds available
    int spareValue = 0;                    // no behaviour depends on it
    std::array<int, 5> itemWeights{};      // spawn weights of colour slots 1..5
    std::array<int, 3> starScores{};       // scores for one, two and three stars
    std::array<int, 3> buffWeights{};      // spawn buffs: buff x 1000 + chance in thousandths
    std::array<int, 64> cellCodes{};       // SysMapGrid codes, index = row x 8 + column, row 0 on top
    std::array<int, 64> topFenceCodes{};   // SysMapGridFence codes on each cell's top edge
    std::array<int, 64> leftFenceCodes{};  // SysMapGridFence codes on each cell's left edge
    std::array<int, 72> waveCodes{};       // SysEnemyGrid codes: three waves of 24, wave 1 first

    // --- Derived fields ---
    std::array<int, 5> realItemIds{};          // piece id of colour slots 1..5: always 1..5
    std::array<int, 3> targetItemIds{};        // collect targets (value above 10000): the piece id
    std::array<int, 3> targetItemCounts{};     // collect targets (value above 10000): the count
    std::array<int, 3> targetValuesCopy{};     // a second copy of targetValues
    std::array<int, 3> buffIds{};              // each buffWeights entry / 1000
    std::array<int, 3> buffWeightsPerMille{};  // each buffWeights entry % 1000
};

// One puzzle cell's starting state, decoded from its cell code.
class SysMapGrid : public engine::Ref {
public:
    static SysMapGrid* create(unsigned code);  // auto-released
    bool init(unsigned code);

    unsigned blockKind = 0;     // 0 open, 1 road block, 2 river, 3 river with a ferry crossing
    unsigned chainCount = 0;    // chain layers on the cell's piece
    unsigned fogCount = 0;      // fog layers over the cell
    unsigned iceCount = 0;      // ice layers on the cell
    unsigned counterValue = 0;  // above 0: the cell starts with a wooden crate (piece 11) of this many layers
    unsigned itemId = 0;        // starting piece: 0 random fill, 15 left empty, else that piece id
    unsigned itemBuff = 0;      // special power of the starting piece and of pieces refilled here
};

// One fence, decoded from its fence code.
class SysMapGridFence : public engine::Ref {
public:
    static SysMapGridFence* create(unsigned code);  // auto-released
    bool init(unsigned code);

    unsigned strength = 0;  // hits the fence takes; 0 = no fence
};
