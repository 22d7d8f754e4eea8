/*
 * Turns the number a level stores for a target into a kind, and the kind into its table row,
 * picture path and display text. Stored numbers go through targetKindOf first, which maps unknown
 * ones to None. The other lookups then index a constant table by kind, and a compile-time check
 * keeps the rows in the order of the enum. Nothing here changes at run time.
 */
#include "board/target_kind.h"

#include <array>

namespace {

using C = TargetCounter;
using F = TargetFormat;
using K = TargetKind;

// Has static storage, so targetKindInfo can return a reference to it.
constexpr TargetKindInfo kNone{};

// clang-format off
constexpr std::array<TargetKindInfo, 9> kKinds{{
    // kind               amount             start              format           picture        done   box
    {K::Enemies,          C::EnemiesLeft,    C::EnemiesAtStart, F::Count,        "enemy_1",     true,  true},
    {K::Bosses,           C::EnemiesLeft,    C::EnemiesAtStart, F::Count,        "enemy_boss",  true,  false},
    {K::Captives,         C::EnemiesAtStart, C::Stored,         F::Fraction,     "enemy_6",     false, false},
    {K::Cages,            C::EnemiesLeft,    C::EnemiesAtStart, F::Fraction,     "enemy_8",     true,  false},
    {K::Pieces,           C::PiecesLeft,     C::PiecesStored,   F::Count,        "",            true,  true},
    {K::Granaries,        C::GranariesLeft,  C::GranariesTotal, F::Fraction,     "item_9",      true,  true},
    {K::Crates,           C::EnemiesLeft,    C::EnemiesAtStart, F::Fraction,     "enemy_10",    true,  true},
    {K::Fog,              C::FogLeft,        C::FogTotal,       F::Fraction,     "fog_4",       true,  true},
    {K::EnemyGranaries,   C::EnemiesLeft,    C::EnemiesAtStart, F::DoneFraction, "enemy_9",     true,  false},
}};
// clang-format on

constexpr bool rowsInKindOrder() {
    // Row 0 must hold kind 1, row 1 kind 2 and so on; swapping two rows stops the build.
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (static_cast<std::size_t>(kKinds[i].kind) != i + 1) return false;
    return true;
}
static_assert(rowsInKindOrder(), "the row of kind n is row n - 1");

}  // namespace

TargetKind targetKindOf(int stored) {
    return stored >= 1 && stored <= static_cast<int>(kKinds.size()) ? static_cast<TargetKind>(stored) : K::None;
}

// The range is checked again because a TargetKind can be cast from any int; kind 9 reads row 8.
const TargetKindInfo& targetKindInfo(TargetKind kind) {
    const int n = static_cast<int>(kind);
    return n >= 1 && n <= static_cast<int>(kKinds.size()) ? kKinds[static_cast<std::size_t>(n - 1)] : kNone;
}

std::string targetPicture(TargetKind kind, int pieceId) {
    if (kind == K::None) return "";
    if (kind == K::Pieces) return "target/item_" + std::to_string(pieceId) + ".png";
    return std::string("target/") + targetKindInfo(kind).picture + ".png";
}

std::string targetAmountText(TargetFormat format, int amount, int start) {
    switch (format) {
        case F::Count:
            return std::to_string(amount);
        case F::Fraction:
            return std::to_string(amount) + "/" + std::to_string(start);
        case F::DoneFraction:
            // With 3 left of 8 this gives "5/8", where Fraction gives "3/8".
            return std::to_string(start - amount) + "/" + std::to_string(start);
    }
    // Reached only by a value outside the enum, which is written as a plain amount.
    return std::to_string(amount);
}
