#pragma once
// What the level windows show about a level's targets and awards: the target texts and piece
// names of "target/targets.plist", the amounts counted from the level description, the target
// pictures, and the awards of a won level scaled by its stars.

#include <string>

class SysMap;

namespace level_targets {

constexpr int kSlots = 3;  // target slots 1..3

// --- Texts of "target/targets.plist" ("" when missing) ---
std::string targetText(int kind);    // key "target" + kind
std::string pieceName(int pieceId);  // entry pieceId (1-based) of "race"

// --- Slots of a level ---
int targetCount(const SysMap& map);             // slots with a kind (the used slots come first)
int targetKind(const SysMap& map, int slot);    // kind of slot 1..3, 0 when unused
int targetItemId(const SysMap& map, int slot);  // piece of a collect target (kind 5)
// The amount shown for a slot, counted from the three waves and the 64 cells.
int targetAmount(const SysMap& map, int slot);
// "value/count" for kind 3, the amount alone for the other kinds.
std::string targetAmountText(const SysMap& map, int slot);
// "target/enemy_1.png", "target/item_<piece>.png", ... for a slot; "" when unused.
std::string targetPicture(const SysMap& map, int slot);
// Enemies in the three waves whose kind passes the test.
int countEnemies(const SysMap& map, bool (*kindMatches)(unsigned kind));
// Texts the start window and the target window print for a slot.
std::string startWindowText(const SysMap& map, int slot);
std::string targetWindowText(const SysMap& map, int slot);

// --- Awards of a won level ---
// The share of the full award for a star count: 1.0, 0.8, 0.6 for 3, 2, 1 stars, else 0.
float starShare(int stars);
int goldAward(int levelId, int stars);  // full gold x share, truncated toward zero
int expAward(int levelId, int stars);   // full experience x share, truncated toward zero

}  // namespace level_targets
