#pragma once
// The board's two random sources, shared with the battle:
//  - random(low, high): uniform integers from one process-wide minimal-standard generator
//    (multiplier 16807, modulus 2^31 - 1);
//  - shuffleRandom(): the 31-bit draws of a 48-bit linear congruential generator, used by the
//    Fisher-Yates shuffles (board reshuffle, poison spread).
// Both start from one seed given through seedRandom; a game that never seeds them is seeded
// on first use from the engine's wall clock.

#include <cstdint>
#include <utility>
#include <vector>

// --- Drawing ---
int random(int low, int high);  // uniform in [low, high]; low when high < low
int shuffleRandom();            // 0 .. 2^31 - 1

// --- Seeding ---
void seedRandom(uint64_t seed);  // reseeds both sources; the same seed gives the same game

// Fisher-Yates shuffle: from the back, each index drawn as shuffleRandom() modulo the size left.
template <class T>
void shuffleList(std::vector<T>& list) {
    for (std::size_t left = list.size(); left > 1; --left) {
        const std::size_t pick = static_cast<std::size_t>(shuffleRandom()) % left;
        std::swap(list[left - 1], list[pick]);
    }
}
