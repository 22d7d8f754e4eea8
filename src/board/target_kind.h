#pragma once
// The kinds of level target and, in one table, what each one counts, how the display writes it
// and the picture it shows. Level files store a kind as its number (0: an unused slot).

#include <string>

enum class TargetKind : int {
    None = 0,
    Enemies = 1,         // defeat the ordinary enemies
    Bosses = 2,          // defeat the bosses
    Captives = 3,        // keep the captives alive until the end
    Cages = 4,           // break the cages
    Pieces = 5,          // collect pieces of one colour
    Granaries = 6,       // clear the granaries on the board
    Crates = 7,          // break the wooden crates
    Fog = 8,             // clear the fog from the cells
    EnemyGranaries = 9,  // take the granaries on the enemy board
};

// Where a target's figures come from.
enum class TargetCounter {
    EnemiesLeft,     // the enemy board's counter for the kind
    EnemiesAtStart,  // that counter when loading finished
    Stored,          // the figure the level stores for the slot
    PiecesLeft,      // pieces of the colour still to collect
    PiecesStored,    // pieces of the colour the level asks for
    GranariesLeft,
    GranariesTotal,
    FogLeft,
    FogTotal,
};

// How the display writes a target's figures.
enum class TargetFormat {
    Count,         // "5": the amount alone
    Fraction,      // "3/8": the amount over the start
    DoneFraction,  // "5/8": what is done of the start
};

struct TargetKindInfo {
    TargetKind kind = TargetKind::None;
    TargetCounter amount = TargetCounter::EnemiesLeft;  // what the display shows and the level waits on
    TargetCounter start = TargetCounter::EnemiesAtStart;  // what it counts down from
    TargetFormat format = TargetFormat::Count;
    const char* picture = "";  // under "target/"; the pieces' kind shows its piece instead
    bool doneAtZero = true;    // met once the amount reaches 0 (captives: never counted down)
    bool halfWayBox = false;   // as the first target, half-way through it the reward box may drop
};

// Where one target slot stands: its kind, the amount it shows now and the figure it counts
// down from.
struct TargetFigures {
    TargetKind kind = TargetKind::None;
    int amount = 0;
    int start = 0;
};

// The kind of a stored number; None for 0 and for numbers that are no kind.
TargetKind targetKindOf(int stored);
// The table's row for a kind; the row of None for None.
const TargetKindInfo& targetKindInfo(TargetKind kind);
// "target/enemy_1.png", "target/item_<piece>.png", ...; "" for None.
std::string targetPicture(TargetKind kind, int pieceId);
// The display's text for an amount and its start.
std::string targetAmountText(TargetFormat format, int amount, int start);
