/*
 * Keeps one pair of generators for the whole process and sends both draw functions through a check
 * of the seeded flag, so an earlier explicit seed is kept.
 */
#include "board/random.h"

#include <random>

#include "engine/clock.h"

namespace {

constexpr uint64_t kMinStdModulus = 2147483647ULL;  // 2^31 - 1

struct RandomSources {
    std::minstd_rand0 uniform{1};
    uint64_t lcg48 = 0x1234ABCD330EULL;  // 48-bit state
    bool seeded = false;
};

RandomSources& sources() {
    static RandomSources s;
    return s;
}

void seedSources(RandomSources& s, uint64_t seed) {
    uint64_t uniformSeed = seed % kMinStdModulus;
    // Zero is a fixed point of a purely multiplicative generator, so seeds such as 0 and
    // 2147483647 start from 1.
    if (uniformSeed == 0) uniformSeed = 1;
    s.uniform.seed(static_cast<std::minstd_rand0::result_type>(uniformSeed));
    // The classic 48-bit seeding: the seed's low 32 bits above the fixed low word 0x330E.
    s.lcg48 = ((seed & 0xFFFFFFFFULL) << 16) | 0x330EULL;
    s.seeded = true;
}

RandomSources& seededSources() {
    RandomSources& s = sources();
    if (!s.seeded) seedSources(s, static_cast<uint64_t>(engine::wallClockNow() * 1000.0));
    return s;
}

}  // namespace

int random(int low, int high) {
    if (high < low) return low;
    std::uniform_int_distribution<int> dist(low, high);
    return dist(seededSources().uniform);
}

int shuffleRandom() {
    RandomSources& s = seededSources();
    // The product may wrap at 64 bits without harm, since the mask keeps only the low 48.
    s.lcg48 = (s.lcg48 * 0x5DEECE66DULL + 0xBULL) & ((1ULL << 48) - 1);
    return static_cast<int>(s.lcg48 >> 17);
}

void seedRandom(uint64_t seed) {
    seedSources(sources(), seed);
}
