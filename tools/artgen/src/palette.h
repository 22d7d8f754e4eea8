#pragma once
// The one palette of the placeholder art: every named colour the pictures share, so that a gold
// coin, a gold star and a gold title are the same gold and a button face is the same green on
// every screen.

#include "canvas.h"

namespace artgen {

inline constexpr Colour kWhite = rgb(255, 255, 255);
inline constexpr Colour kGold = rgb(250, 196, 40);
inline constexpr Colour kDarkGold = rgb(120, 80, 10);
inline constexpr Colour kGreen = rgb(70, 170, 60);
inline constexpr Colour kBlue = rgb(50, 120, 210);
inline constexpr Colour kOrange = rgb(235, 140, 30);
inline constexpr Colour kRed = rgb(210, 60, 50);
inline constexpr Colour kParchment = rgb(246, 232, 196);
inline constexpr Colour kWood = rgb(120, 78, 42);
inline constexpr Colour kNight = rgb(34, 30, 52);

// Button faces under white labels: deep enough for 4.5 : 1 (the blue and the red ones are kBlue
// and kRed).
inline constexpr Colour kGreenFace = rgb(40, 125, 40);
inline constexpr Colour kOrangeFace = rgb(190, 95, 15);
inline constexpr Colour kGreyFace = rgb(140, 140, 150);

// The board's cells, light and dark in turn.
inline constexpr Colour kCellLight = rgb(236, 226, 196);
inline constexpr Colour kCellDark = rgb(214, 201, 166);

// The five pieces, after Okabe and Ito's set for colour-blind readers; their shapes tell them
// apart too.
inline constexpr Colour kPieceColours[5] = {rgb(213, 94, 0), rgb(240, 200, 40), rgb(0, 158, 115),
                                            rgb(86, 180, 233), rgb(204, 121, 167)};

}  // namespace artgen
