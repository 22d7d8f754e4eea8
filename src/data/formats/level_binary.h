#pragma once
// The binary level file: 286 signed 32-bit little-endian integers (1144 bytes), no header.
// Where each value sits, and how the packed cell, fence and enemy codes are laid out.
// Shared by the game's level reader and the level tool, so both read a file the same way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace datafile {

// --- Size of a level file ---
constexpr int kLevelWordCount = 286;             // integers in a level file
constexpr std::size_t kLevelByteSize = 4 * 286;  // bytes in a level file (1144)
constexpr int kBoardSide = 8;                    // the puzzle board is 8 x 8 cells
constexpr int kBoardCells = 64;                  // cells of the puzzle board
constexpr int kWaveColumns = 8;                  // the enemy board is 8 columns ...
constexpr int kWaveRows = 3;                     // ... by 3 rows
constexpr int kWaveCells = 24;                   // cells of one wave
constexpr int kWaveCount = 3;                    // waves in a level
constexpr int kTargetCount = 3;                  // target slots
constexpr int kPieceColours = 5;                 // spawn weights, one per colour slot
constexpr int kSpawnBuffCount = 3;               // spawn-buff entries

// --- Index of each value in the file ---
enum LevelIndex : int {
    kHeaderIndex = 0,        // header value, no behaviour depends on it
    kAvatarIndex = 1,        // picture number of the level's node on the world map
    kTargetKindsIndex = 2,   // 3 target kinds
    kTargetValuesIndex = 5,  // 3 target amounts (collect: piece x 10000 + count)
    kLimitKindIndex = 8,     // 1 moves, 2 seconds
    kLimitValueIndex = 9,    // moves or seconds available
    kSpareIndex = 10,        // spare value, no behaviour depends on it
    kItemWeightsIndex = 11,  // 5 spawn weights of colours 1..5
    kStarScoresIndex = 16,   // 3 scores for one, two and three stars
    kBuffWeightsIndex = 19,  // 3 spawn buffs: buff x 1000 + chance in thousandths
    kCellCodesIndex = 22,    // 64 cell codes, row by row from the top
    kTopFencesIndex = 86,    // 64 fence codes on the top edge of each cell
    kLeftFencesIndex = 150,  // 64 fence codes on the left edge of each cell
    kWaveCodesIndex = 214,   // 3 waves of 24 enemy codes, wave 1 first
};

using LevelWords = std::array<int32_t, kLevelWordCount>;

// --- Bytes and integers ---
// The integers of a file image: the first 286 little-endian integers; a short image leaves the
// missing integers 0 (callers decide whether a short file is acceptable).
LevelWords wordsFromBytes(const uint8_t* data, std::size_t size);
std::vector<uint8_t> bytesFromWords(const LevelWords& words);  // exactly 1144 bytes

// --- Puzzle cell code: bit fields, lowest bit first ---
struct CellFields {
    unsigned blockKind = 0;     // bits 0-1: 0 open, 1 road block, 2 river, 3 river with a ferry
    unsigned chainCount = 0;    // bits 2-3: chain layers on the cell's piece
    unsigned fogCount = 0;      // bits 4-6: fog layers
    unsigned iceCount = 0;      // bits 7-8: ice layers
    unsigned counterValue = 0;  // bits 9-11: above 0, the cell starts with a wooden crate of that many layers
    unsigned itemId = 0;        // bits 12-15: starting piece, 0 random, 15 left empty
    unsigned itemBuff = 0;      // bits 16-19: special power of the starting and refilled pieces
    unsigned highBits = 0;      // bits 20-31, unused by the game (kept so a file survives a round trip)
};
CellFields decodeCell(uint32_t code);
uint32_t encodeCell(const CellFields& fields);  // each field is masked to its width

// --- Fence code: the strength is the low three bits, 0 = no fence ---
constexpr unsigned fenceStrength(uint32_t code) {
    return code & 7u;
}

// --- Enemy code of one wave cell ---
struct WaveFields {
    unsigned kind = 0;      // bits 0-3: enemy kind 1..11; 0 and 15 empty
    unsigned skillId = 0;   // bits 4-9: skill id, 0 none
    unsigned size = 0;      // bits 10-11: the enemy covers size x size cells
    unsigned bossId = 0;    // bits 12-17: boss record, 0 none
    unsigned level = 0;     // bits 18-23: enemy level in the hit-point formula
    unsigned highBits = 0;  // bits 24-31, unused by the game
};
WaveFields decodeWave(uint32_t code);
uint32_t encodeWave(const WaveFields& fields);  // each field is masked to its width

// --- Field widths, for writers that must reject values that do not fit ---
constexpr unsigned kBlockKindMax = 3, kChainMax = 3, kFogMax = 7, kIceMax = 3, kCounterMax = 7,
                   kItemIdMax = 15, kItemBuffMax = 15, kCellHighMax = 0xFFF;
constexpr unsigned kKindMax = 15, kSkillMax = 63, kSizeMax = 3, kBossMax = 63, kEnemyLevelMax = 63,
                   kWaveHighMax = 0xFF;

// --- Decoded amounts of packed header values ---
constexpr int kCollectPieceFactor = 10000;  // collect target: piece x 10000 + count
constexpr int kSpawnBuffFactor = 1000;      // spawn buff: buff x 1000 + chance in thousandths

}  // namespace datafile
