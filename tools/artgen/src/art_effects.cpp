// Effects and the pictures of the effect layouts: beams and blasts of the special pieces, the
// pieces' shots at the enemies (each in its piece's colour), enemy skills on the board, the
// shield, the march to the next wave; the enemies and bosses their layouts show; the glow of a
// special piece and the landing dust as atlases; and the particle files the code plays.

#include <cmath>
#include <cstdio>

#include "assets.h"
#include "palette.h"

namespace artgen {
namespace {

// Turns a number into text for file names such as "res/enemy_3.png" and for the integer entry of
// the particle lists.
std::string n(int v) {
    return std::to_string(v);
}
float f(int v) {
    return static_cast<float>(v);
}

// A beam across: bright core, coloured glow, faded ends. Horizontal when width > height.
Canvas beam(int width, int height, const Colour& colour) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    // One routine serves both directions by naming the axes once. A 600 x 48 canvas and a 48 x 600
    // one both give thick 48 and length 600; a square counts as horizontal.
    const bool across = width >= height;
    const float thick = across ? h : w, length = across ? w : h;
    // These two pick the coordinate that runs along the beam and the one that crosses it, so the
    // paint function below needs no test for direction.
    const auto along = [=](float x, float y) { return across ? x : y; };
    const auto side = [=](float x, float y) { return across ? y : x; };
    // Opacity factor that climbs from 0 at either end to 1 over 12% of the length: for a beam of
    // 600 the ramp is 72 pixels, so t = 36 gives 0.5.
    const auto fade = [=](float t) { return std::min(1.f, std::min(t, length - t) / (length * 0.12f)); };
    c.fill(shape::box(w / 2, h / 2, w / 2, h / 2), [=](float x, float y) {
        // d is 0 on the centre line and 1 at the long edges: with thick 48, a pixel at 36 across
        // gives 12 / 24 = 0.5.
        const float d = std::fabs(side(x, y) - thick / 2) / (thick / 2);
        // The tint is complete at d = 0.625, before the edge, while the opacity falls with the
        // square of d. At d = 0.5 the mix is 0.8 and the opacity 0.75 x 0.9 = 0.675, still to be
        // multiplied by the end fade.
        return withAlpha(mix(lighter(colour, 0.85f), colour, std::min(1.f, d * 1.6f)),
                         (1.f - d * d) * 0.9f * fade(along(x, y)));
    });
    return c;
}

Canvas blast(int size, const Colour& colour) {
    Canvas c(size, size);
    const float m = f(size) / 2;
    // The gradient ends in the same colour at zero opacity, so the glow dies out at the rim and
    // shows no hard edge.
    c.fill(shape::circle(m, m, m - 1.f),
           paint::radial(m, m, m, withAlpha(lighter(colour, 0.9f), 0.95f), withAlpha(colour, 0.f)));
    c.fill(shape::outline(shape::circle(m, m, m * 0.82f), m * 0.06f), withAlpha(lighter(colour, 0.4f), 0.8f));
    // Twelve rays 30 degrees apart, from 35% to 90% of the radius. For a size of 96 they run from
    // 16.8 to 43.2 pixels out. The constant 0.5 in the thickness keeps the rays of small blasts
    // visible: 1.7 at size 96 against 5 at size 360.
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i * M_PI / 6.0);
        c.fill(shape::segment({m + std::cos(a) * m * 0.35f, m + std::sin(a) * m * 0.35f},
                              {m + std::cos(a) * m * 0.9f, m + std::sin(a) * m * 0.9f}, m * 0.025f + 0.5f),
               withAlpha(lighter(colour, 0.7f), 0.7f));
    }
    return c;
}

// A piece's shot: a small copy of its shape with a glow, so the shot tells its piece too.
Canvas shot(int piece, int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height), r = std::min(w, h) / 2;
    const Colour colour = pieceColour(piece);
    // Only a canvas taller than wide gets a tail. At 48 x 110, r is 24 and the tail spans about 26
    // to 108 down the canvas, fading towards the bottom; it is drawn first so that the head covers
    // its top.
    if (height > width)
        c.fill(shape::box(w / 2, h / 2 + r * 0.5f, r * 0.5f, h / 2 - r * 0.6f, r * 0.5f),
               paint::vertical(withAlpha(colour, 0.9f), withAlpha(colour, 0.f), r, h));
    // The head sits in the top square of the canvas, its centre at height r. In a square canvas
    // that is the middle, so the same line serves both forms.
    c.fill(shape::circle(w / 2, r, r),
           paint::radial(w / 2, r, r, withAlpha(lighter(colour, 0.7f), 0.9f), withAlpha(colour, 0.f)));
    // The face is 1.3 r wide, not 2 r, to leave a rim of glow round it: 31.2 of 48 pixels.
    const float size = r * 1.3f;
    const Sdf face = pieceShape(piece, size);
    // Offsets that centre the face on the glow. At 48 x 48 both are 24 - 15.6 = 8.4; the fill
    // below subtracts them from each sample point, which moves the shape right and down by that
    // much.
    const float dx = w / 2 - size / 2, dy = r - size / 2;
    c.fill([=](float x, float y) { return face(x - dx, y - dy); }, lighter(colour, 0.2f));
    return c;
}

// An enemy skill's mark over a cell.
Canvas skillMark(const std::string& kind, int size) {
    // The kind is matched by its text, and a name that matches no branch ends in the last one and
    // gets the curse picture. Most measures are fractions of the size, but some corner radii and
    // line widths are plain pixels and do not grow with it.
    Canvas c(size, size);
    const float s = f(size), m = s / 2;
    if (kind == "heavy") {  // iron: a grey slab with rivets
        c.fill(shape::box(m, m, s * 0.42f, s * 0.42f, 8.f), rgb(120, 126, 138, 0.9f));
        c.fill(shape::outline(shape::box(m, m, s * 0.42f, s * 0.42f, 8.f), 4.f), rgb(60, 64, 72));
        // 0.22 and 0.78 lie equally far from the middle, so the two loops put one rivet in each
        // corner of the slab, which itself spans 0.08 to 0.92.
        for (const float x : {0.22f, 0.78f})
            for (const float y : {0.22f, 0.78f})
                c.fill(shape::circle(s * x, s * y, s * 0.04f), rgb(220, 224, 230));
    } else if (kind == "palm") {  // a palm print
        c.fill(shape::box(m, s * 0.6f, s * 0.24f, s * 0.22f, s * 0.1f), rgb(230, 150, 80, 0.85f));
        // Four fingers at -0.18, -0.06, 0.06 and 0.18 of the size from the middle. They reach down
        // to 0.42 while the palm starts at 0.38, so no gap opens between them.
        for (int i = 0; i < 4; ++i)
            c.fill(shape::box(m - s * 0.18f + f(i) * s * 0.12f, s * 0.28f, s * 0.045f, s * 0.14f, s * 0.045f),
                   rgb(230, 150, 80, 0.85f));
    } else if (kind == "grass") {  // grass blades growing over the cell
        // Seven blades with their roots at 0.14 to 0.86 of the width. The remainder i % 3 leans
        // the tips left, upright and right in turn and varies the red part of the colour between
        // 70, 80 and 90.
        for (int i = 0; i < 7; ++i) {
            const float x = s * (0.14f + 0.12f * f(i));
            c.fill(shape::polygon({{x - s * 0.05f, s * 0.92f},
                                   {x + s * 0.02f * f(i % 3 - 1), s * 0.3f},
                                   {x + s * 0.05f, s * 0.92f}}),
                   rgb(70 + 10 * (i % 3), 160, 60, 0.9f));
        }
    } else if (kind == "poison") {  // a green splash
        c.fill(shape::ellipse(m, m + s * 0.1f, s * 0.4f, s * 0.28f), rgb(140, 210, 60, 0.8f));
        c.fill(shape::circle(m - s * 0.2f, m - s * 0.2f, s * 0.08f), rgb(140, 210, 60, 0.8f));
        c.fill(shape::circle(m + s * 0.25f, m - s * 0.15f, s * 0.06f), rgb(140, 210, 60, 0.8f));
    } else if (kind == "freeze") {  // an ice crystal
        // Each segment passes through the centre and so makes two opposite arms; three of them, at
        // 30, 90 and 150 degrees, give the six arms of the crystal.
        for (int i = 0; i < 3; ++i) {
            const float a = static_cast<float>(i * M_PI / 3.0 + M_PI / 6.0);
            c.fill(shape::segment({m - std::cos(a) * s * 0.4f, m - std::sin(a) * s * 0.4f},
                                  {m + std::cos(a) * s * 0.4f, m + std::sin(a) * s * 0.4f}, s * 0.05f),
                   rgb(200, 240, 255, 0.95f));
        }
        c.fill(shape::outline(shape::polygon(shape::regularPoints(m, m, s * 0.42f, 6, 0.f)), 3.f),
               rgb(150, 210, 250, 0.8f));
    } else if (kind == "petrify") {  // cracked stone
        c.fill(shape::polygon(shape::regularPoints(m, m, s * 0.44f, 7, 10.f)), rgb(150, 140, 130, 0.9f));
        // Both cracks end at the centre, so together they read as one bent line across the stone.
        c.fill(shape::segment({s * 0.3f, s * 0.25f}, {m, m}, 2.f), rgb(80, 70, 60));
        c.fill(shape::segment({m, m}, {s * 0.7f, s * 0.62f}, 2.f), rgb(80, 70, 60));
    } else if (kind == "chain") {  // a padlock
        // The shackle is a full rounded ring drawn before the body. It spans 0.18 to 0.54 of the
        // height and the body starts at 0.42, which hides its lower part.
        c.fill(shape::outline(shape::box(m, s * 0.36f, s * 0.16f, s * 0.18f, s * 0.16f), s * 0.06f),
               rgb(170, 175, 190));
        c.fill(shape::box(m, s * 0.62f, s * 0.28f, s * 0.2f, 6.f), rgb(120, 124, 140));
        c.fill(shape::circle(m, s * 0.6f, s * 0.05f), rgb(40, 40, 50));
    } else {  // curse: a purple eye in a ring
        c.fill(shape::outline(shape::circle(m, m, s * 0.4f), s * 0.06f), rgb(170, 80, 200, 0.9f));
        c.fill(shape::ellipse(m, m, s * 0.24f, s * 0.12f), rgb(230, 200, 255, 0.9f));
        c.fill(shape::circle(m, m, s * 0.07f), rgb(90, 20, 110));
    }
    return c;
}

Canvas shield(int size) {
    Canvas c(size, size);
    const float m = f(size) / 2;
    // Almost clear in the middle (0.05) and denser at the rim (0.55), so that whatever stands
    // behind the shield stays visible.
    c.fill(shape::circle(m, m, m - 2.f),
           paint::radial(m, m, m, rgb(140, 200, 255, 0.05f), rgb(120, 190, 255, 0.55f)));
    c.fill(shape::outline(shape::circle(m, m, m - 3.f), 3.f), rgb(200, 235, 255, 0.9f));
    c.fill(shape::ellipse(m - m * 0.35f, m - m * 0.45f, m * 0.22f, m * 0.1f), rgb(255, 255, 255, 0.6f));
    return c;
}

Canvas attackTip(int size) {
    Canvas c(size, size);
    const float s = f(size), m = s / 2;
    const Sdf mark = shape::polygon({{m, s * 0.06f}, {s * 0.94f, s * 0.88f}, {s * 0.06f, s * 0.88f}});
    // The grown triangle has to come first: only its extra 2 pixels then show, as a dark edge. The
    // margin of 0.06 leaves 3.6 pixels at size 60; below a size of about 34 the edge would no
    // longer fit the canvas.
    c.fill(shape::grow(mark, 2.f), rgb(90, 10, 10));
    c.fill(mark, rgb(240, 70, 50));
    // The mark sits a little below the middle, where the triangle is wide enough to hold it.
    c.text("!", s * 0.5f, m, s * 0.58f, kWhite);
    return c;
}

Canvas splinters(int size, const Colour& colour) {
    Canvas c(size, size);
    const float m = f(size) / 2;
    for (int i = 0; i < 8; ++i) {
        // Eight steps of 45 degrees, turned by 0.3 radians (about 17 degrees) so that no splinter
        // lies exactly on an axis.
        const float a = static_cast<float>(i * M_PI / 4.0 + 0.3);
        const Point at{m + std::cos(a) * m * 0.6f, m + std::sin(a) * m * 0.6f};
        // A diamond round the point, 0.24 m wide and 0.16 m high. It keeps this upright position
        // at each angle; only its place turns.
        c.fill(shape::polygon({{at.x - m * 0.12f, at.y},
                               {at.x, at.y - m * 0.08f},
                               {at.x + m * 0.12f, at.y},
                               {at.x, at.y + m * 0.08f}}),
               colour);
    }
    c.fill(shape::outline(shape::circle(m, m, m * 0.4f), m * 0.06f), withAlpha(lighter(colour, 0.5f), 0.7f));
    return c;
}

Canvas fire(int size) {
    Canvas c(size, size);
    const float s = f(size), m = s / 2;
    // The side flames come first and the tall middle one last, so that it stands in front of them.
    for (const auto& [dx, scale] :
         std::vector<std::pair<float, float>>{{-0.2f, 0.7f}, {0.2f, 0.75f}, {0.f, 1.f}}) {
        // The scale sets height and width together, while the base stays at 0.92 for each flame:
        // scale 1 puts the tip at 0.15 of the size, 0.7 at 0.405. A scale under about 0.47 would
        // drop the tip below the shoulders at 0.6 and turn the outline inside out.
        const float x = m + dx * s, top = s * (1.f - 0.85f * scale);
        c.fill(shape::polygon({{x, top},
                               {x + s * 0.2f * scale, s * 0.6f},
                               {x + s * 0.14f * scale, s * 0.92f},
                               {x - s * 0.14f * scale, s * 0.92f},
                               {x - s * 0.2f * scale, s * 0.6f}}),
               paint::vertical(rgb(255, 230, 90, 0.95f), rgb(230, 70, 10, 0.9f), top, s * 0.92f));
    }
    return c;
}

Canvas streak(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    // The tail is clear at its tip on the left and solid at three quarters of the width: at width
    // 120, x = 45 gives half opacity.
    c.fill(shape::polygon({{0.f, h / 2}, {w * 0.75f, h * 0.15f}, {w * 0.75f, h * 0.85f}}),
           [=](float x, float) { return rgb(255, 230, 120, std::min(1.f, x / (w * 0.75f))); });
    // The head spans 82 to 110 at 120 x 40, so it covers the blunt end of the tail at 90.
    c.fill(shape::circle(w * 0.8f, h / 2, h * 0.35f), rgb(255, 255, 220));
    return c;
}

Canvas forwardBanner() {
    Canvas c(480, 140);
    // The points are plain pixels of the 480 x 140 canvas, and so are those of the inner line and
    // the text's centre; a new size means changing them together.
    c.fill(shape::polygon(
               {{0.f, 70.f}, {40.f, 20.f}, {440.f, 20.f}, {480.f, 70.f}, {440.f, 120.f}, {40.f, 120.f}}),
           rgb(120, 30, 30, 0.92f));
    c.fill(shape::outline(
               shape::polygon(
                   {{8.f, 70.f}, {44.f, 26.f}, {436.f, 26.f}, {472.f, 70.f}, {436.f, 114.f}, {44.f, 114.f}}),
               3.f),
           rgb(250, 196, 40));
    c.text("Forward!", 60.f, 240.f, 70.f, rgb(255, 230, 120), rgb(60, 10, 0), 3);
    return c;
}

// --- Particle files -------------------------------------------------------------------------------

struct ParticleLook {
    // The looks below are filled by position, so the order of these fields is part of their
    // meaning. A float put in between would shift the values after it without an error from the
    // compiler.
    float angleVariance, duration, emissionRate, gravityY, lifespan, speed, speedVariance, startSize, endSize;
    int maxParticles;
    Colour start, finish;
};

std::string real(float v) {
    // Two decimals are kept, so a channel of 200 out of 255 is written as 0.78. The size passed to
    // snprintf bounds the text, and the decimal point follows the C locale of the process.
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// A particle property list: colours, sizes and motion, no texture (particles are drawn as dots).
std::string particlePlist(const ParticleLook& p) {
    // The values are complete XML elements, and the vector keeps them in the order written. Not
    // all come from the look: the angle of 90 and the source spread of 6 are fixed, the lifespan
    // varies by a quarter and the start size by a fifth (18 gives 3.60).
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"angle", "<real>90.0</real>"},
        {"angleVariance", "<real>" + real(p.angleVariance) + "</real>"},
        {"duration", "<real>" + real(p.duration) + "</real>"},
        {"emissionRate", "<real>" + real(p.emissionRate) + "</real>"},
        {"finishColorAlpha", "<real>" + real(p.finish.a) + "</real>"},
        {"finishColorBlue", "<real>" + real(p.finish.b) + "</real>"},
        {"finishColorGreen", "<real>" + real(p.finish.g) + "</real>"},
        {"finishColorRed", "<real>" + real(p.finish.r) + "</real>"},
        {"finishParticleSize", "<real>" + real(p.endSize) + "</real>"},
        {"finishParticleSizeVariance", "<real>0.0</real>"},
        {"gravityx", "<real>0.0</real>"},
        {"gravityy", "<real>" + real(p.gravityY) + "</real>"},
        {"maxParticles", "<integer>" + n(p.maxParticles) + "</integer>"},
        {"particleLifespan", "<real>" + real(p.lifespan) + "</real>"},
        {"particleLifespanVariance", "<real>" + real(p.lifespan * 0.25f) + "</real>"},
        {"positionType", "<integer>0</integer>"},
        {"sourcePositionVariancex", "<real>6.0</real>"},
        {"sourcePositionVariancey", "<real>6.0</real>"},
        {"speed", "<real>" + real(p.speed) + "</real>"},
        {"speedVariance", "<real>" + real(p.speedVariance) + "</real>"},
        {"startColorAlpha", "<real>" + real(p.start.a) + "</real>"},
        {"startColorBlue", "<real>" + real(p.start.b) + "</real>"},
        {"startColorGreen", "<real>" + real(p.start.g) + "</real>"},
        {"startColorRed", "<real>" + real(p.start.r) + "</real>"},
        {"startParticleSize", "<real>" + real(p.startSize) + "</real>"},
        {"startParticleSizeVariance", "<real>" + real(p.startSize * 0.2f) + "</real>"},
        {"textureFileName", "<string></string>"},
    };
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) xml += "\t<key>" + key + "</key>\n\t" + value + "\n";
    return xml + "</dict>\n</plist>\n";
}

// A texture of frames side by side for an atlas that names them already (its plist is kept).
Asset frameStrip(const std::string& path, int frameSize, int frames, const Colour& colour) {
    // Captured by value, so the paint function owns its size, count and colour after this call has
    // returned.
    return picture(path, [=] {
        // Frame i starts at i * frameSize, so 8 frames of 96 make a sheet of 768 x 96. The size
        // and count must agree with the frames named in the kept plist, or it would cut the sheet
        // in the wrong places.
        Canvas sheet(frameSize * frames, frameSize);
        for (int i = 0; i < frames; ++i)
            sheet.draw(burstFrame(frameSize, i, frames, colour), i * frameSize, 0);
        return sheet;
    });
}

// The idle glow of a special piece: a ring of its colour that swells and fades.
Canvas specialGlow(int piece, int frame, int frames) {
    Canvas c(kPieceSize, kPieceSize);
    const float m = f(kPieceSize) / 2;
    // Runs from 0 up to, but not including, 1: four frames give 0, 0.25, 0.5 and 0.75. The number
    // of frames must not be zero.
    const float t = f(frame) / f(frames);
    // From the first to the last of four frames the radius grows from 0.78 to 0.90 of m, the line
    // thins from 4 to 2.5 pixels and the opacity falls from 0.9 to about 0.5.
    const float r = m * (0.78f + 0.16f * t);
    const Colour colour = lighter(pieceColour(piece), 0.4f);
    c.fill(shape::outline(shape::circle(m, m, r), 4.f * (1.f - 0.5f * t)),
           withAlpha(colour, 0.9f * (1.f - 0.6f * t)));
    return c;
}

}  // namespace

// Entries are appended and nothing already in the list is touched. Each pairs a path with a paint
// function, whose captures are copies because the loop variables and locals end before the list
// does.
void addEffectArt(std::vector<Asset>& out) {
    // The enemies and bosses that the enemy layouts show (3 x 3 cells of 72 at full scale).
    for (int kind = 1; kind <= 5; ++kind)
        out.push_back(picture("res/enemy_" + n(kind) + ".png", [kind] { return paintMonster(kind, 216); }));
    // Number 7 lies outside the loop because it has a painter of its own; no picture 6 is added
    // here.
    out.push_back(picture("res/enemy_7.png", [] { return paintHostage(216); }));
    for (int model = 1; model <= 18; ++model)
        out.push_back(picture("res/boss_" + n(model) + ".png", [model] { return paintBoss(model); }));

    // The special pieces' beams and blasts.
    const Colour flash = rgb(255, 240, 170);
    out.push_back(picture("res/beam_row.png", [flash] { return beam(600, 48, flash); }));
    out.push_back(picture("res/beam_col.png", [flash] { return beam(48, 600, flash); }));
    // 216 is three cells of 72, so this beam covers three columns. Being taller than wide, it
    // still runs downwards.
    out.push_back(picture("res/beam_col3.png", [flash] { return beam(216, 600, flash); }));
    out.push_back(picture("res/bigrange.png", [] { return blast(360, rgb(255, 170, 60)); }));
    out.push_back(picture("res/flash_line.png", [] { return beam(640, 60, rgb(200, 240, 255)); }));
    out.push_back(picture("res/flash_range.png", [] { return blast(216, rgb(200, 240, 255)); }));
    out.push_back(picture("export/item/item_0_11.png", [] { return streak(120, 40); }));
    out.push_back(picture("res/break_metal.png", [] { return splinters(96, rgb(170, 176, 190)); }));
    out.push_back(picture("res/break_wood.png", [] { return splinters(96, rgb(190, 130, 60)); }));
    out.push_back(picture("res/granary_fire.png", [] { return fire(96); }));

    // Each piece's shots and hits, in its colour and with its shape.
    for (int piece = 1; piece <= 5; ++piece) {
        const std::string p = n(piece);
        const Colour colour = pieceColour(piece);
        // The square canvas gives a shot without a tail; the 48 x 110 one on the next line is
        // taller than wide and gets it.
        out.push_back(picture("res/bullet_" + p + ".png", [piece] { return shot(piece, 48, 48); }));
        out.push_back(picture("res/bullet_col_" + p + ".png", [piece] { return shot(piece, 48, 110); }));
        out.push_back(picture("res/hit_" + p + ".png", [colour] { return blast(96, colour); }));
        out.push_back(picture("res/range_" + p + ".png", [colour] { return blast(216, colour); }));
        out.push_back(picture("res/line_" + p + ".png", [colour] { return beam(56, 600, colour); }));
        // The count of 4 stands here twice: for the atlas and for specialGlow, which divides by
        // it. They must change together, or the glow would stop short or run past its end.
        addAtlas(out, "res/itemEffect_" + p, "itemEffect_" + p + "_", kPieceSize, kPieceSize, 4,
                 [piece](int frame) { return specialGlow(piece, frame, 4); });
    }

    // Enemy skills on the board, the shield, the attack warning and the march to the next wave.
    for (const char* kind : {"heavy", "palm", "grass", "poison", "freeze", "petrify", "chain", "curse"}) {
        // The capture needs a string of its own, and skillMark compares strings. "curse" has no
        // branch there and is served by the last one.
        const std::string name = kind;
        out.push_back(picture("res/skill_" + name + ".png", [name] { return skillMark(name, 96); }));
    }
    out.push_back(picture("res/shield.png", [] { return shield(216); }));
    out.push_back(picture("res/attack_tip.png", [] { return attackTip(60); }));
    out.push_back(picture("res/walkon.png", [] { return forwardBanner(); }));

    // Landing dust of the enemies (atlases kept in anim/, their textures made here).
    out.push_back(frameStrip("anim/item_fall.png", 96, 8, rgb(210, 190, 150)));
    // Twelve frames of 96 make a texture 1152 wide; the boss's ten frames of 160 make one of 1600.
    out.push_back(frameStrip("anim/specialItem_fall.png", 96, 12, rgb(255, 220, 120)));
    out.push_back(frameStrip("anim/boss_fall.png", 160, 10, rgb(200, 170, 130)));

    // Particle bursts: a cleared piece, a won level, a combo.
    out.push_back(textFile("res/clear.plist", [] {
        // Values follow the field order of ParticleLook. The angle varies by 360, so the dots fly
        // all round; the final opacity of 0 lets them fade out. 120 a second for 0.25 seconds
        // makes 30, exactly the maximum given.
        return particlePlist({360.f, 0.25f, 120.f, -200.f, 0.5f, 160.f, 60.f, 18.f, 2.f, 30,
                              rgb(255, 250, 220), rgb(255, 200, 80, 0.f)});
    }));
    out.push_back(textFile("Plist/yellow_succeed.plist", [] {
        // 160 x 0.8 = 128 particles, which stays under the maximum of 140.
        return particlePlist({360.f, 0.8f, 160.f, -120.f, 1.2f, 240.f, 90.f, 26.f, 4.f, 140,
                              rgb(255, 230, 90), rgb(255, 160, 20, 0.f)});
    }));
    out.push_back(textFile("Plist/Particle_comboFont.plist", [] {
        // Here the angle varies by 60 round the fixed 90, so the burst keeps a direction. 80 x 0.5
        // = 40 particles fit the maximum of 50.
        return particlePlist({60.f, 0.5f, 80.f, -60.f, 0.8f, 180.f, 50.f, 16.f, 2.f, 50, rgb(255, 240, 160),
                              rgb(255, 120, 40, 0.f)});
    }));
}

}  // namespace artgen
