/*
 * Turns a level description into the texts, amounts, pictures and awards that the level windows
 * show. Slot functions go through targetKind(), which answers 0 for an unused or out-of-range
 * slot, and the others rely on that before they index the map's arrays. Amounts are counted afresh
 * from the wave and cell codes on each call, with no stored state; only the target texts are
 * cached. Target kinds and enemy kinds are separate numberings: target kind 2, for example, counts
 * enemies of kind 11.
 */
#include "scene/level_targets.h"

#include <cstdio>

#include "board/target_kind.h"
#include "data/sys_enemy_grid.h"
#include "data/sys_level_info.h"
#include "data/sys_map.h"
#include "engine/file_utils.h"
#include "engine/ref.h"

using namespace engine;

namespace level_targets {

namespace {
constexpr const char* kTargetsFile = "target/targets.plist";

const ValueMap& targetsPlist() {
    // Read once: the texts are static content.
    static const ValueMap texts = FileUtils::getInstance().getValueMapFromFile(kTargetsFile);
    return texts;
}

bool isEmptyKind(unsigned kind) {
    return kind == 0 || kind == 15;
}
// Leaves kinds 1 to 5 and those from 12 up, except 15; 6 to 11 each have a test of their own
// below.
bool isPlainEnemy(unsigned kind) {
    return !isEmptyKind(kind) && (kind < 6 || kind > 11);
}
bool isBoss(unsigned kind) {
    return kind == 11;
}
bool isCaptive(unsigned kind) {
    return kind == 6 || kind == 7;
}
bool isKind8(unsigned kind) {
    return kind == 8;
}
bool isKind9(unsigned kind) {
    return kind == 9;
}
bool isKind10(unsigned kind) {
    return kind == 10;
}

bool validSlot(int slot) {
    return slot >= 1 && slot <= kSlots;
}

// matches is a plain function pointer, so the lambdas passed in must not capture anything. A code
// for which no grid can be created is not counted.
int countCells(const SysMap& map, bool (*matches)(const SysMapGrid&)) {
    int n = 0;
    for (int code : map.cellCodes) {
        RefPtr<SysMapGrid> grid(SysMapGrid::create(static_cast<unsigned>(code)));
        if (grid && matches(*grid)) ++n;
    }
    return n;
}
}  // namespace

std::string targetText(int kind) {
    return targetsPlist().at("target" + std::to_string(kind)).asString();
}

std::string pieceName(int pieceId) {
    const ValueVector& race = targetsPlist().at("race").asValueVector();
    // Ids start at 1 while the list starts at 0: id 1 reads entry 0, and with five entries id 6
    // gives an empty name.
    if (pieceId < 1 || pieceId > static_cast<int>(race.size())) return "";
    return race[static_cast<std::size_t>(pieceId - 1)].asString();
}

int targetCount(const SysMap& map) {
    int n = 0;
    for (int kind : map.targetKinds) n += kind != 0 ? 1 : 0;
    return n;
}

int targetKind(const SysMap& map, int slot) {
    return validSlot(slot) ? map.targetKinds[static_cast<std::size_t>(slot - 1)] : 0;
}

int targetItemId(const SysMap& map, int slot) {
    return validSlot(slot) ? map.targetItemIds[static_cast<std::size_t>(slot - 1)] : 0;
}

int countEnemies(const SysMap& map, bool (*kindMatches)(unsigned kind)) {
    int n = 0;
    for (int code : map.waveCodes) {
        RefPtr<SysEnemyGrid> enemy(SysEnemyGrid::create(static_cast<unsigned>(code)));
        if (enemy && kindMatches(enemy->kind)) ++n;
    }
    return n;
}

int targetAmount(const SysMap& map, int slot) {
    // For slot 0 this wraps to a huge index, but targetKind() then returns 0 and the default case
    // is taken, so i is read only for a valid slot.
    const std::size_t i = static_cast<std::size_t>(slot - 1);
    switch (targetKind(map, slot)) {
        case 1:
            return countEnemies(map, isPlainEnemy);
        case 2:
            return countEnemies(map, isBoss);
        case 3:
            return countEnemies(map, isCaptive);
        case 4:
            return countEnemies(map, isKind8);
        case 5:
            return map.targetItemCounts[i];
        case 6:
            return countCells(map, [](const SysMapGrid& g) { return g.itemId == 9; });
        case 7:
            return countEnemies(map, isKind10);
        case 8:
            return countCells(map, [](const SysMapGrid& g) { return g.fogCount >= 1; });
        case 9:
            return countEnemies(map, isKind9);
        default:
            return 0;
    }
}

std::string targetAmountText(const SysMap& map, int slot) {
    // Kind 3 proves the slot valid, so the index below is in range. A required value of 2 with 3
    // such enemies in the waves reads "2/3".
    if (targetKind(map, slot) == 3) {
        return std::to_string(map.targetValuesCopy[static_cast<std::size_t>(slot - 1)]) + "/" +
               std::to_string(targetAmount(map, slot));
    }
    return std::to_string(targetAmount(map, slot));
}

std::string targetPicture(const SysMap& map, int slot) {
    // The leading :: is needed: inside this namespace the bare name finds this function itself and
    // hides the global one.
    return ::targetPicture(targetKindOf(targetKind(map, slot)), targetItemId(map, slot));
}

std::string startWindowText(const SysMap& map, int slot) {
    const int kind = targetKind(map, slot);
    // The piece name follows directly, with no space added, so any gap must come from the target
    // text. An unknown piece leaves the text alone.
    if (kind == 5) return targetText(kind) + pieceName(targetItemId(map, slot));
    return targetText(kind);
}

std::string targetWindowText(const SysMap& map, int slot) {
    // The target texts are written whole for this panel; cutting them to a byte count (as the
    // texts of a two-byte-per-letter script once were) would leave half words like "feat the en".
    return startWindowText(map, slot);
}

float starShare(int stars) {
    switch (stars) {
        case 3:
            return 1.0f;
        case 2:
            return 0.8f;
        case 1:
            return 0.6f;
        default:
            return 0.f;
    }
}

int goldAward(int levelId, int stars) {
    // The cast drops the fraction: a full award of 33 at two stars is 26.4 and pays 26. As floats,
    // 0.8 and 0.6 lie slightly above their decimal values, so an exact result such as 100 x 0.8
    // doesn't slip to 79.
    return static_cast<int>(static_cast<double>(SysLevelInfo::getGoldAward(levelId)) * starShare(stars));
}

int expAward(int levelId, int stars) {
    return static_cast<int>(static_cast<double>(SysLevelInfo::getExpAward(levelId)) * starShare(stars));
}

}  // namespace level_targets
