/*
 * Turns level texts into packed words once per process, then answers questions about enemies and
 * targets by decoding those words on each call. The enemy queries build on one another: enemy
 * decodes a raw code, loadedKind remaps it, reachableWaves looks for the first wave with nothing
 * loaded, and countEnemies combines the two. The fixture resets the shared file reader before and
 * after a test and drops the Sys singleton, so that tests do not inherit that state from each
 * other.
 */
#include "shipped_content.h"

#include <algorithm>

#include "foundation/global.h"
#include "data/sys.h"
#include "engine/file_utils.h"
#include "engine/ref.h"
#include "leveltool/level_text.h"

namespace contenttest {

using namespace datafile;

CellFields ShippedLevel::cell(int pos) const {
    return decodeCell(static_cast<uint32_t>(words[kCellCodesIndex + pos]));
}

WaveFields ShippedLevel::enemy(int wave, int pos) const {
    return decodeWave(static_cast<uint32_t>(words[kWaveCodesIndex + wave * kWaveCells + pos]));
}

// Raw 15 counts as empty, 5 becomes 1 and 6 becomes 7; other kinds, such as 11, pass through.
unsigned ShippedLevel::loadedKind(int wave, int pos) const {
    const unsigned kind = enemy(wave, pos).kind;
    if (kind == 15) return 0;
    return kind == 5 ? 1 : kind == 6 ? 7 : kind;
}

int ShippedLevel::reachableWaves() const {
    int waves = 0;
    for (; waves < kWaveCount; ++waves) {
        // An empty wave ends the count even when later ones hold enemies: filled, empty, filled
        // gives 1.
        bool any = false;
        for (int pos = 0; pos < kWaveCells; ++pos) any = any || loadedKind(waves, pos) != 0;
        if (!any) break;
    }
    return waves;
}

int ShippedLevel::countEnemies(bool (*isKind)(unsigned kind)) const {
    int count = 0;
    for (int wave = 0; wave < reachableWaves(); ++wave) {
        for (int pos = 0; pos < kWaveCells; ++pos) {
            const unsigned kind = loadedKind(wave, pos);
            if (kind != 0 && isKind(kind)) ++count;
        }
    }
    return count;
}

int ShippedLevel::targetValue(int kind) const {
    for (int slot = 0; slot < kTargetCount; ++slot) {
        if (words[kTargetKindsIndex + slot] == kind) return words[kTargetValuesIndex + slot];
    }
    return -1;
}

std::string levelTextPath(const std::string& label) {
    return std::string(PELLMOOR_LEVEL_TEXTS) + "/" + label + ".txt";
}

const std::vector<ShippedLevel>& shippedLevels() {
    static const std::vector<ShippedLevel> levels = [] {
        std::vector<ShippedLevel> all;
        auto& files = engine::FileUtils::getInstance();
        for (int id = 1; id <= Global::kLevelCount; ++id) {
            ShippedLevel level;
            level.id = id;
            level.label = Global::getSpecificChapterAndCheckStr(id);
            level.text = files.getStringFromFile(levelTextPath(level.label));
            std::vector<leveltool::TextError> errors;
            // A level with an empty text or a failed compile still joins the list, so index id - 1
            // holds level id; check compiled before using words.
            level.compiled = !level.text.empty() && leveltool::compileLevel(level.text, level.words, errors);
            all.push_back(level);
        }
        return all;
    }();
    return levels;
}

void ShippedResourcesTest::SetUp() {
    engine::FileUtils::getInstance().resetForTests();
    engine::FileUtils::getInstance().setDefaultResourceRootPath(PELLMOOR_RESOURCES_DIR);
}

void ShippedResourcesTest::TearDown() {
    Sys::destroyInstance();
    engine::AutoreleasePool::getInstance().clear();
    engine::FileUtils::getInstance().resetForTests();
}

}  // namespace contenttest
