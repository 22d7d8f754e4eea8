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

// Draws uniformly in [0, range] from the generator the way GNU libstdc++'s
// uniform_int_distribution does (the game's traces and balance were made with it), written out
// so that every C++ library draws the same numbers for one seed: the browser's maps them otherwise.
uint64_t drawUpTo(std::minstd_rand0& generator, uint64_t range) {
    constexpr uint64_t kLow = std::minstd_rand0::min();
    constexpr uint64_t kSpan = std::minstd_rand0::max() - std::minstd_rand0::min();
    if (range < kSpan) {
        // Scaled down, with the top values that would favour some results thrown away.
        const uint64_t buckets = range + 1;
        const uint64_t scaling = kSpan / buckets;
        const uint64_t past = buckets * scaling;
        uint64_t drawn = 0;
        do {
            drawn = generator() - kLow;
        } while (drawn >= past);
        return drawn / scaling;
    }
    if (range == kSpan) return generator() - kLow;
    // Wider than one draw: a high part drawn first, then the low part added; retried on overflow.
    uint64_t drawn = 0, high = 0;
    do {
        high = (kSpan + 1) * drawUpTo(generator, range / (kSpan + 1));
        drawn = high + (generator() - kLow);
    } while (drawn > range || drawn < high);
    return drawn;
}

}  // namespace

int random(int low, int high) {
    if (high < low) return low;
    const auto range = static_cast<uint64_t>(static_cast<int64_t>(high) - static_cast<int64_t>(low));
    return static_cast<int>(static_cast<int64_t>(low) +
                            static_cast<int64_t>(drawUpTo(seededSources().uniform, range)));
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
