#pragma once
// The small value types the economy windows are opened with.

// Where the gold-pack window was asked for; no behaviour of the window depends on it.
enum class BuyGoldShowFrom : int {
    WorldMap = 1,
    Battle = 2,
};

// Where the pack window was opened from; it decides what follows a purchase.
enum class BUYGIFTSOURCE : int {
    PackageList = 1,  // the world map's pack list
    WorldMap = 2,     // a newly unlocked level's gift, or the exit-time offer
    Award = 3,        // the award window after a won level
};

// Gift ids: 2, 3, 4 are packs 1, 2, 3; 9 is the one-off offer. Any other value shows no pack.
enum class GIFTID : int {
    Pack1 = 2,
    Pack2 = 3,
    Pack3 = 4,
    OneOff = 9,
};

// What the exit window confirms in the battle scene.
enum class ExitType : int {
    Restart = 1,  // the level's start window again
    Quit = 2,     // back to the world map
};
