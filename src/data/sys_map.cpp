/*
 * Turns a level's bytes into the fields of one SysMap, and packed cell and fence codes into small
 * objects. create reads the file and passes the bytes to createWithData, whose init checks the
 * length, converts the bytes to words, copies each range of words to its field and then works out
 * the derived fields. init leaves cell and fence codes packed; a caller decodes one by giving it
 * to SysMapGrid::create or SysMapGridFence::create.
 */
#include "data/sys_map.h"

#include <algorithm>

#include "base/chapters.h"
#include "data/data_file.h"
#include "data/formats/level_binary.h"
#include "engine/log.h"

namespace {

// N is deduced from the destination, so the declared size of a field decides how many words it
// takes. Nothing here checks that first + N stays inside words.
template <std::size_t N>
void copyWords(const datafile::LevelWords& words, int first, std::array<int, N>& into) {
    std::copy_n(words.begin() + first, N, into.begin());
}

}  // namespace

std::string SysMap::getLevelFilePath(int levelId) {
    return "data/map_" + chapters::label(levelId) + ".dat";
}

SysMap* SysMap::create(int sourceChapter, int levelId) {
    const std::string path = getLevelFilePath(levelId);
    std::vector<uint8_t> bytes;
    std::string fullPath;
    std::uintmax_t size = 0;
    // A level file has a known size: a longer one is never read past it.
    if (!datareader::readBytes(path, datafile::kLevelByteSize, bytes, fullPath, size)) {
        engine::log("SysMap: level file %s not found (0 bytes), level %d cannot be played", path.c_str(),
                    levelId);
        return nullptr;
    }
    // size is the length of the file, while bytes was capped by the read. The longer-image check
    // in init therefore stays quiet for this path and the surplus is logged once.
    if (size > datafile::kLevelByteSize) {
        engine::log("SysMap: level file %s has %ju bytes, only the first %zu are read", fullPath.c_str(), size,
                    datafile::kLevelByteSize);
    }
    return createWithData(sourceChapter, levelId, bytes, fullPath);
}

SysMap* SysMap::createWithData(int sourceChapter, int levelId, const std::vector<uint8_t>& bytes,
                               const std::string& nameForLog) {
    return engine::createAutoreleased<SysMap>(sourceChapter, levelId, bytes, nameForLog);
}

bool SysMap::init(int sourceChapter_, int levelId_, const std::vector<uint8_t>& bytes,
                  const std::string& nameForLog) {
    using namespace datafile;
    // Checked before any field is written: an image of 1143 bytes is refused and the object keeps
    // its defaults.
    if (bytes.size() < kLevelByteSize) {
        engine::log(
            "SysMap: level file %s has %zu bytes, fewer than the %zu of a level; level %d cannot be played",
            nameForLog.c_str(), bytes.size(), kLevelByteSize, levelId_);
        return false;
    }
    if (bytes.size() > kLevelByteSize) {
        engine::log("SysMap: level file %s has %zu bytes, only the first %zu are read", nameForLog.c_str(),
                    bytes.size(), kLevelByteSize);
    }
    // The copies below take 22 words of single values and short lists, 3 x 64 grid codes and 72
    // wave codes: 286 words, or 1144 bytes at four bytes each.
    const LevelWords words = wordsFromBytes(bytes.data(), bytes.size());

    levelId = levelId_;
    sourceChapter = sourceChapter_;
    headerValue = words[kHeaderIndex];
    avatarId = words[kAvatarIndex];
    copyWords(words, kTargetKindsIndex, targetKinds);
    copyWords(words, kTargetValuesIndex, targetValues);
    targetValuesCopy = targetValues;
    limitKind = words[kLimitKindIndex];
    limitValue = words[kLimitValueIndex];
    spareValue = words[kSpareIndex];
    copyWords(words, kItemWeightsIndex, itemWeights);
    copyWords(words, kStarScoresIndex, starScores);
    copyWords(words, kBuffWeightsIndex, buffWeights);
    copyWords(words, kCellCodesIndex, cellCodes);
    copyWords(words, kTopFencesIndex, topFenceCodes);
    copyWords(words, kLeftFencesIndex, leftFenceCodes);
    copyWords(words, kWaveCodesIndex, waveCodes);

    for (int i = 0; i < kSpawnBuffCount; ++i) {
        // An entry of 12050 gives buff 12 with a chance of 50 thousandths; buffWeights itself
        // stays packed.
        buffIds[i] = buffWeights[i] / kSpawnBuffFactor;
        buffWeightsPerMille[i] = buffWeights[i] % kSpawnBuffFactor;
    }
    // Must be filled before the target loop, because getRealItemId reads it there.
    realItemIds = {1, 2, 3, 4, 5};
    targetItemIds = {0, 0, 0};
    targetItemCounts = {0, 0, 0};
    for (int i = 0; i < kTargetCount; ++i) {
        // The value alone decides, not targetKinds: 30025 becomes count 25 of the piece in slot 3,
        // while 10000 or less is a plain amount and leaves id and count at 0.
        if (targetValues[i] > kCollectPieceFactor) {
            targetItemCounts[i] = targetValues[i] % kCollectPieceFactor;
            targetItemIds[i] = getRealItemId(targetValues[i] / kCollectPieceFactor);
        }
    }
    return true;
}

// Slots count from 1 and the array from 0, hence the i - 1. Ids above 5 are not colour slots and
// pass through, so 11 gives 11.
int SysMap::getRealItemId(int i) const {
    if (i < 1) return 0;
    if (i > 5) return i;
    return realItemIds[i - 1];
}

SysMapGrid* SysMapGrid::create(unsigned code) {
    return engine::createAutoreleased<SysMapGrid>(code);
}

bool SysMapGrid::init(unsigned code) {
    const datafile::CellFields f = datafile::decodeCell(code);
    blockKind = f.blockKind;
    chainCount = f.chainCount;
    fogCount = f.fogCount;
    iceCount = f.iceCount;
    counterValue = f.counterValue;
    itemId = f.itemId;
    itemBuff = f.itemBuff;
    return true;
}

SysMapGridFence* SysMapGridFence::create(unsigned code) {
    return engine::createAutoreleased<SysMapGridFence>(code);
}

bool SysMapGridFence::init(unsigned code) {
    strength = datafile::fenceStrength(code);
    return true;
}
