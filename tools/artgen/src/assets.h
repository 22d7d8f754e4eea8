#pragma once
// The placeholder art and sound of the game: every file the generator writes under Resources/,
// by its path there, with the function that makes it. Pictures use the names the game asks for
// wherever the game names them; the rest (buttons, frames, windows) form a small kit under
// pellmoorUI/images/kit/ for the layouts to use.

#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "sound.h"

namespace artgen {

struct Asset {
    enum class Kind { Picture, Text, Sound };
    std::string path;  // relative to Resources/, '/'-separated
    Kind kind = Kind::Picture;
    std::function<Canvas()> picture;    // Kind::Picture, written as PNG
    std::function<std::string()> text;  // Kind::Text (atlas plists, bitmap-font .fnt files)
    std::function<Sound()> sound;       // Kind::Sound, written as WAV
};

std::vector<Asset> allAssets();  // in a fixed order, no path twice

// --- The pieces, shared with the tests that check they can be told apart --------------------
constexpr int kPieceSize = 72;                                       // pixels = design units: one board cell
Colour pieceColour(int piece);                                       // pieces 1..5
Sdf pieceShape(int piece, float size, float scale = 1.f);            // centred in a size x size square
Canvas paintPiece(int piece, float pulse = 0.f, float shine = 0.f);  // pulse and shine 0..1

// --- Pictures the groups share (square ones are size x size pixels) ---------------------------
Canvas paintMonster(int kind, int size);  // an ordinary enemy, kinds 1..5 each its own body
Canvas paintHostage(int size);            // a captive in a bubble
Canvas paintCage(int size);
Canvas paintStorehouse(int size);
Canvas paintBarricade(int size);
Canvas paintBoss(int model);                   // 216 x 216: a crowned monster with its model number
Canvas shrinkTo(const Canvas& big, int size);  // a square picture box-filtered down to size
Canvas paintRoundIcon(int size, const Colour& colour);
Canvas paintPropIcon(int prop, int size);  // props 1..6
Canvas paintEnergyIcon(int size);
Canvas paintGoldIcon(int size);
Canvas paintExperienceIcon(int size);
Canvas paintGlow(int size, const Colour& colour);              // a soft round glow fading out to the edge
Canvas paintRays(int size);                                    // twelve light rays from the centre
Canvas paintBar(int width, int height, const Colour& colour);  // a rounded, shaded bar
Canvas paintWindowFrame(int size, const Colour& inside, const Colour& border);

// --- Groups (each appends its files) ----------------------------------------------------------
void addBoardArt(std::vector<Asset>& out);      // pieces, specials, obstacles, covers, board
void addBattleArt(std::vector<Asset>& out);     // enemies, bosses, bars, targets, effects
void addInterfaceArt(std::vector<Asset>& out);  // icons, stars, banners, buttons, windows, fonts
void addScreenArt(std::vector<Asset>& out);     // loading screen, map, level windows, battle header
void addMapArt(std::vector<Asset>& out);        // the map's locked level
void addStoreArt(std::vector<Asset>& out);      // tabs of the store and strengthening, the upgrade badge
void addPortraitArt(std::vector<Asset>& out);   // the guide girl, dialogue portraits, info panels
void addEffectArt(std::vector<Asset>& out);     // layout effects, enemy layouts, particles, atlases
void addBoardEffectArt(std::vector<Asset>& out);  // the board's effect layouts and their pictures
void addSounds(std::vector<Asset>& out);        // every sound of the sound table and the music

// --- Helpers for the groups -------------------------------------------------------------------
Asset picture(std::string path, std::function<Canvas()> make);
Asset textFile(std::string path, std::function<std::string()> make);
Asset soundFile(std::string path, std::function<Sound()> make);

struct AtlasFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
};
// A TexturePacker (format 2) property list naming frames of one texture next to it.
std::string atlasPlist(const std::string& textureFile, int textureWidth, int textureHeight,
                       const std::vector<AtlasFrame>& frames);
// Frames laid side by side in one texture, with its plist: "<base>.plist" and "<base>_anim.png".
// Frames are named prefix + 1, 2, ... + ".png".
void addAtlas(std::vector<Asset>& out, const std::string& base, const std::string& prefix, int frameWidth,
              int frameHeight, int frames, std::function<Canvas(int frame)> paintFrame);

// A text banner: bold letters with a dark outline on a transparent picture just large enough.
Canvas banner(const std::string& text, float px, const Colour& colour, int width, int height);
// A rounded button face with a bevel and an optional label.
Canvas buttonFace(int width, int height, const Colour& colour, const std::string& label = "");
// A gold, grey or other five-pointed star.
Canvas starPicture(int size, const Colour& colour);
// One frame of a generic burst effect (a ring that grows and fades over the frames).
Canvas burstFrame(int size, int frame, int frames, const Colour& colour);

}  // namespace artgen
