// The screens: the loading screen (a landscape, the title, the bar and the play button), the
// chapter backgrounds of the world map and of the battle, the map's buttons, counters and
// chests, the level windows (their frame, hero portraits and buttons), and the battle header and
// footer. Sizes are those the layouts give the nodes, so the screens look as laid out.

#include <cmath>

#include "assets.h"
#include "palette.h"

namespace artgen {
namespace {

// Plain decimal for file names and level labels, without leading zeros.
std::string n(int v) {
    return std::to_string(v);
}
// Taken before a division so that an odd size keeps its half.
float f(int v) {
    return static_cast<float>(v);
}

// --- Landscapes -----------------------------------------------------------------------------------

// The look of a chapter: Reed Marches, Ashwood, the Iron Hills, the Frost Reach.
struct Scenery {
    // Filled by position in sceneryOf. The three ground colours stand in painting order, from the
    // farthest hills to the nearest; water is for the pond and accent for the road of the map
    // pages.
    Colour skyTop, skyBottom, far, middle, near, water, accent;
    // Replaces the sun with a moon and stars in paintSky.
    bool night = false;
};

Scenery sceneryOf(int chapter) {
    // Chapters count from 1 and repeat after four, so chapter 5 looks like chapter 1: (5 - 1) % 4
    // is 0.
    switch ((chapter - 1) % 4) {
        case 0:
            return {rgb(120, 190, 240), rgb(220, 240, 250), rgb(140, 180, 150), rgb(100, 160, 90),
                    rgb(70, 130, 60),   rgb(90, 160, 200),  rgb(200, 190, 110)};
        case 1:
            return {rgb(240, 150, 90), rgb(255, 220, 160), rgb(170, 110, 90), rgb(140, 80, 50),
                    rgb(100, 60, 40),  rgb(120, 110, 130), rgb(230, 120, 40)};
        case 2:
            return {rgb(110, 120, 150), rgb(200, 200, 210), rgb(120, 120, 135), rgb(100, 96, 104),
                    rgb(80, 72, 70),    rgb(90, 110, 130),  rgb(190, 100, 60)};
        // Chapter 4 arrives here with remainder 3. So would a chapter below 1, whose remainder can
        // be negative, which makes the night scene the fallback.
        default:
            return {rgb(20, 30, 70),    rgb(90, 120, 170),  rgb(150, 170, 200), rgb(190, 210, 230),
                    rgb(230, 240, 250), rgb(120, 160, 200), rgb(250, 250, 220), true};
    }
}

// Ground below a wavy skyline: y = base + amplitude * sin(...) over the width.
Sdf hills(float base, float amplitude, float waves, float phase, float width) {
    // Negative means inside, as for the other shapes: with the skyline at 300, a point at y = 320
    // gives -20 and is ground. The value is the height difference, not the true distance to a
    // slope. The numbers are captured by value because the returned shape outlives this call.
    return [=](float x, float y) {
        // waves counts the full cycles across the width, so 1.5 gives one and a half; phase shifts
        // them sideways so that layers do not rise and fall together.
        const float top =
            base + amplitude * std::sin(static_cast<float>(x / width * waves * 2.0 * M_PI) + phase);
        return top - y;
    };
}

// Covers the whole canvas, which has to be at least 3 pixels high and 1 wide, since the star
// positions are remainders by a third of the height and by the width.
void paintSky(Canvas& c, const Scenery& look) {
    const float w = f(c.width()), h = f(c.height());
    c.fill(shape::box(w / 2, h / 2, w / 2, h / 2),
           paint::vertical(look.skyTop, look.skyBottom, 0.f, h * 0.6f));
    if (look.night) {
        // fillWithin confines the fill to a rectangle, here the top third. On a 640 x 1136 canvas
        // the moon ends near y = 174, well inside the third's 378 pixels.
        c.fillWithin(shape::circle(w * 0.78f, h * 0.12f, 38.f), rgb(250, 250, 230), 0, 0, c.width(),
                     c.height() / 3);
        for (int i = 0; i < 24; ++i) {
            // Remainders scatter the stars without a random source, so the picture comes out the
            // same on each run. On 640 x 1136, star 5 lands at (45, 355) and star 6 at (182, 48).
            const float x = f((i * 137) % c.width()), y = f((i * 71) % (c.height() / 3));
            // The radius is 1.5, 2 or 2.5, so a window of 8 x 8 around the star is enough.
            c.fillWithin(shape::circle(x, y, 1.5f + f(i % 3) * 0.5f), rgb(255, 255, 240, 0.8f),
                         static_cast<int>(x) - 4, static_cast<int>(y) - 4, 8, 8);
        }
    } else {
        c.fillWithin(shape::circle(w * 0.22f, h * 0.12f, 46.f),
                     paint::radial(w * 0.22f, h * 0.12f, 46.f, rgb(255, 250, 220), rgb(255, 230, 150)), 0, 0,
                     c.width(), c.height() / 3);
    }
}

// x and ground give the foot of the trunk, and size sets the scale. Crown and trunk share one fill
// window, which must hold both: size 30 on ground 400 opens it from y = 334 to 408, while the
// crown's tip is at 337 and the trunk ends at 401.5.
void paintTree(Canvas& c, float x, float ground, float size, const Colour& leaves) {
    const int left = static_cast<int>(x - size), top = static_cast<int>(ground - size * 2.2f);
    const int span = static_cast<int>(size * 2.f) + 2, height = static_cast<int>(size * 2.4f) + 2;
    // The trunk goes first, as its top reaches 0.25 of the size into the crown and has to vanish
    // behind it.
    c.fillWithin(shape::box(x, ground - size * 0.4f, size * 0.12f, size * 0.45f), darker(leaves, 0.6f), left,
                 top, span, height);
    c.fillWithin(shape::polygon({{x, ground - size * 2.1f},
                                 {x + size * 0.7f, ground - size * 0.6f},
                                 {x - size * 0.7f, ground - size * 0.6f}}),
                 leaves, left, top, span, height);
}

// A chapter landscape of the whole screen; the battle's is darker below, where the board lies.
Canvas landscape(int chapter, bool battle) {
    const Scenery look = sceneryOf(chapter);
    Canvas c(640, 1136);
    const float w = 640.f;
    paintSky(c, look);
    const float horizon = battle ? 330.f : 300.f;
    // Each hill layer fills everything below its skyline, so the layers must go from far to near.
    // On the map their skylines lie around 300, 370 and 460; in the opposite order the far layer
    // would cover the others.
    c.fill(hills(horizon, 26.f, 1.5f, 0.4f, w), look.far);
    c.fill(hills(horizon + 70.f, 34.f, 1.1f, 2.1f, w), look.middle);
    c.fill(hills(horizon + 160.f, 22.f, 0.8f, 4.0f, w),
           paint::vertical(look.near, darker(look.near, 0.25f), horizon + 140.f, 1136.f));
    if (battle) {
        // The board sits in the lower half: a calm, darker ground keeps the pieces readable.
        c.fill(shape::box(320.f, 850.f, 320.f, 290.f),
               paint::vertical(withAlpha(darker(look.near, 0.5f), 0.f),
                               withAlpha(darker(look.near, 0.6f), 0.85f), 560.f, 700.f));
        // A row of six trees at x = 50, 158 and so on to 590. The remainder moves each foot down
        // by 0 to 28 pixels, so the row does not look ruled.
        for (int i = 0; i < 6; ++i)
            paintTree(c, 50.f + f(i) * 108.f, horizon + 130.f + f((i * 37) % 30), 30.f + f(i % 3) * 6.f,
                      darker(look.middle, 0.2f));
        // The battle ends here, without road or pond, because the board takes up the lower part.
        return c;
    }
    // The map: a winding road up the screen and trees beside it.
    const Sdf road = [](float x, float y) {
        // The centre swings between x = 170 and 470, and 5.5 half waves fit the height. A point is
        // on the road when it lies less than 34 from the centre, measured sideways, so slanting
        // stretches look narrower.
        const float centre = 320.f + 150.f * std::sin(y / 1136.f * 5.5f * static_cast<float>(M_PI));
        return std::fabs(x - centre) - 34.f;
    };
    // The hills repeat the numbers of the nearest layer above, which cuts the road off at that
    // skyline. If one changes, the others must follow, or the road climbs into the farther hills
    // or stops short of the crest.
    c.fill(shape::overlap(road, hills(horizon + 160.f, 22.f, 0.8f, 4.0f, w)), withAlpha(look.accent, 0.55f));
    c.fill(shape::overlap(shape::outline(road, 3.f), hills(horizon + 160.f, 22.f, 0.8f, 4.0f, w)),
           withAlpha(darker(look.accent, 0.4f), 0.5f));
    // From y = 520 to 1092, top to bottom, so that a nearer tree is painted over one behind it.
    for (int i = 0; i < 14; ++i) {
        const float y = 520.f + f(i) * 44.f;
        // The same curve as the road's centre; it has to change together with it to keep the trees
        // beside the road.
        const float centre = 320.f + 150.f * std::sin(y / 1136.f * 5.5f * static_cast<float>(M_PI));
        // Even trees stand to the right and odd ones to the left, 90 to 149 from the centre: tree
        // 1 gets 90 + 53 = 143 to the left. The road takes 34 and the widest crown about 24, so
        // the foot of the tree is clear of it.
        const float x = centre + (i % 2 == 0 ? 1.f : -1.f) * (90.f + f((i * 53) % 60));
        // A tree too near the side of the screen is dropped, not moved, so fewer than fourteen may
        // appear.
        if (x > 20.f && x < 620.f) paintTree(c, x, y, 22.f + f(i % 4) * 4.f, darker(look.near, 0.35f));
    }
    // The pond spans x = 50 to 230 and y = 524 to 576, and its fill window leaves a little room
    // around that. Moving or enlarging the pond means moving the window too, or it is cut off
    // straight.
    c.fillWithin(shape::ellipse(140.f, horizon + 250.f, 90.f, 26.f), withAlpha(look.water, 0.85f), 40,
                 static_cast<int>(horizon) + 220, 200, 60);
    return c;
}

// --- Loading screen -------------------------------------------------------------------------------

// The fens at dusk with Pellmoor's castle on the far hill, behind the title.
Canvas loadingBackground() {
    // A copy of the first chapter's colours with another sky. It is not a night scene, so paintSky
    // still adds the sun.
    Scenery look = sceneryOf(1);
    look.skyTop = rgb(70, 90, 170);
    look.skyBottom = rgb(250, 190, 140);
    Canvas c(640, 1136);
    paintSky(c, look);
    const float horizon = 560.f;
    c.fill(hills(horizon, 30.f, 1.2f, 0.9f, 640.f), darker(look.far, 0.25f));
    // The castle: a keep between two towers, with lit windows.
    const Colour stone = rgb(70, 60, 90);
    // Keep and towers all end at the horizon line, y = 560. The far hill rises to about 530 under
    // the keep and stays above 551 across the castle's width, so the flat foot lies inside the
    // hill and no sky shows beneath it.
    const Sdf castle = shape::unite(shape::box(320.f, horizon - 40.f, 70.f, 40.f),
                                    shape::unite(shape::box(240.f, horizon - 70.f, 22.f, 70.f),
                                                 shape::box(400.f, horizon - 70.f, 22.f, 70.f)));
    c.fillWithin(castle, stone, 210, static_cast<int>(horizon) - 150, 220, 160);
    // The roofs begin 138 above the horizon and the towers end at 140, so the overlap of 2 closes
    // the joint.
    for (const float x : {240.f, 400.f})
        c.fillWithin(
            shape::polygon({{x - 28.f, horizon - 138.f}, {x, horizon - 180.f}, {x + 28.f, horizon - 138.f}}),
            rgb(120, 50, 60), static_cast<int>(x) - 30, static_cast<int>(horizon) - 182, 60, 46);
    // Tower windows sit 100 above the horizon, those of the keep 50. Comparing the floats exactly
    // works because x takes its value from the same literals. The fill window, 112 to 42 above the
    // horizon, holds both heights.
    for (const float x : {300.f, 340.f, 240.f, 400.f})
        c.fillWithin(shape::box(x, horizon - (x == 240.f || x == 400.f ? 100.f : 50.f), 5.f, 8.f, 2.f),
                     rgb(255, 220, 120), static_cast<int>(x) - 8, static_cast<int>(horizon) - 112, 16, 70);
    // The nearer hills come after the castle so that they lie in front of it.
    c.fill(hills(horizon + 90.f, 34.f, 1.1f, 2.1f, 640.f), look.middle);
    c.fill(hills(horizon + 200.f, 22.f, 0.8f, 4.0f, 640.f),
           paint::vertical(look.near, darker(look.near, 0.35f), horizon + 180.f, 1136.f));
    for (int i = 0; i < 7; ++i)
        paintTree(c, 40.f + f(i) * 95.f, horizon + 190.f + f((i * 41) % 36), 26.f + f(i % 3) * 6.f,
                  darker(look.near, 0.35f));
    return c;
}

Canvas titleLogo() {
    Canvas c(420, 220);
    // The shield is 400 wide in a picture of 420, which leaves room for the rim of 4 outside it.
    // The gold line runs 10 inside, with its radius reduced by 6.
    const Sdf shield = shape::box(210.f, 110.f, 200.f, 90.f, 40.f);
    c.fill(shape::grow(shield, 4.f), rgb(60, 30, 10, 0.9f));
    c.fill(shield, paint::vertical(rgb(90, 50, 120), rgb(50, 30, 80), 20.f, 200.f));
    c.fill(shape::outline(shape::box(210.f, 110.f, 190.f, 80.f, 34.f), 3.f), kGold);
    c.text("Pellmoor", 66.f, 210.f, 96.f, rgb(255, 220, 90), rgb(70, 30, 0), 4);
    c.text("puzzle battles of the fens", 20.f, 210.f, 160.f, rgb(240, 230, 255));
    for (const float x : {34.f, 386.f})
        c.fill(shape::polygon(shape::starPoints(x, 110.f, 13.f, 6.f, 5, 0.f)), kGold);
    return c;
}

// The radius equals the half height, so the ends are half circles. The groove is inset 6 at the
// ends and 12 above and below: 480 x 64 gives a groove of 468 x 40. The height must be more than
// 24, or nothing is left of it; 30 leaves 6.
Canvas barTrack(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1.f, h / 2 - 1.f, h / 2 - 1.f), rgb(60, 36, 16));
    c.fill(shape::box(w / 2, h / 2, w / 2 - 6.f, h / 2 - 12.f, h / 2 - 12.f), rgb(30, 24, 30));
    return c;
}

// The frame laid over the bar: a gold rim with a clear inside.
Canvas barRim(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    // The rim follows a box of 470 x 42 in the 480 x 64 picture, round the 40 pixel groove of
    // barTrack. The thin pale line on the same path gives the gold its highlight.
    c.fill(shape::outline(shape::box(w / 2, h / 2, w / 2 - 5.f, h / 2 - 11.f, h / 2 - 11.f), 5.f), kGold);
    c.fill(shape::outline(shape::box(w / 2, h / 2, w / 2 - 5.f, h / 2 - 11.f, h / 2 - 11.f), 1.5f),
           rgb(255, 245, 190));
    return c;
}

// A stencil: opaque where the bar may show.
Canvas barMask(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    // The rounded ends do the work: they trim whatever is shown through the stencil to the bar's
    // shape.
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1.f, h / 2 - 1.f, h / 2 - 1.f), kWhite);
    return c;
}

Canvas textPlate(int width, int height, const std::string& text, float px, const Colour& colour) {
    Canvas c(width, height);
    c.text(text, px, f(width) / 2, f(height) / 2, colour, rgb(30, 20, 10), 2);
    return c;
}

// --- Map ------------------------------------------------------------------------------------------

Canvas panel(int width, int height, const Colour& fill, const Colour& edge, float radius) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1.f, h / 2 - 1.f, radius), edge);
    c.fill(shape::box(w / 2, h / 2, w / 2 - 4.f, h / 2 - 4.f, radius - 3.f),
           paint::vertical(lighter(fill, 0.12f), fill, 4.f, h - 4.f));
    return c;
}

// A round map button: a coloured disc with a white symbol drawn by `symbol` (size, centre).
Canvas mapButton(int size, const Colour& colour, const std::function<void(Canvas&, float, float)>& symbol) {
    // Disc, pale ring, then the symbol on top. The symbol functions measure in fractions of the
    // size they are given, so the same ones suit a button of 40 or of 90.
    Canvas c = paintRoundIcon(size, colour);
    c.fill(shape::outline(shape::circle(f(size) / 2, f(size) / 2, f(size) / 2 - 3.f), 2.f),
           rgb(255, 240, 200));
    symbol(c, f(size), f(size) / 2);
    return c;
}

void giftSymbol(Canvas& c, float s, float m) {
    c.fill(shape::box(m, m + s * 0.08f, s * 0.24f, s * 0.18f, 3.f), kWhite);
    c.fill(shape::box(m, m - s * 0.14f, s * 0.28f, s * 0.06f, 2.f), kWhite);
    // The ribbon follows box and lid so that it crosses both, and it ends above the lid where the
    // two loops of the bow sit.
    c.fill(shape::box(m, m, s * 0.04f, s * 0.28f), kRed);
    c.fill(shape::outline(shape::circle(m - s * 0.08f, m - s * 0.26f, s * 0.07f), 3.f), kWhite);
    c.fill(shape::outline(shape::circle(m + s * 0.08f, m - s * 0.26f, s * 0.07f), 3.f), kWhite);
}

void bagSymbol(Canvas& c, float s, float m) {
    c.fill(shape::ellipse(m, m + s * 0.08f, s * 0.24f, s * 0.22f), kWhite);
    c.fill(shape::box(m, m - s * 0.18f, s * 0.1f, s * 0.05f, 2.f), kWhite);
    c.text("1c", s * 0.22f, m, m + s * 0.1f, kRed);
}

void shopSymbol(Canvas& c, float s, float m) {
    c.fill(shape::polygon({{m - s * 0.28f, m - s * 0.14f},
                           {m + s * 0.28f, m - s * 0.14f},
                           {m + s * 0.2f, m + s * 0.12f},
                           {m - s * 0.2f, m + s * 0.12f}}),
           kWhite);
    c.fill(shape::circle(m - s * 0.13f, m + s * 0.22f, s * 0.06f), kWhite);
    c.fill(shape::circle(m + s * 0.13f, m + s * 0.22f, s * 0.06f), kWhite);
    // The handle ends just inside the basket's upper left corner, so the two join without a gap.
    c.fill(shape::segment({m - s * 0.36f, m - s * 0.24f}, {m - s * 0.26f, m - s * 0.14f}, 2.5f), kWhite);
}

void ticketSymbol(Canvas& c, float s, float m) {
    // The notches are cut out of the shape instead of being painted over, so the button's shading
    // shows through them. Each circle is centred on a short side and bites in by 0.07 of the size.
    const Sdf ticket = shape::cut(
        shape::box(m, m, s * 0.3f, s * 0.17f, 4.f),
        shape::unite(shape::circle(m - s * 0.3f, m, s * 0.07f), shape::circle(m + s * 0.3f, m, s * 0.07f)));
    c.fill(ticket, kWhite);
    c.text("CODE", s * 0.13f, m, m, kBlue);
}

void moreSymbol(Canvas& c, float s, float m) {
    for (int i = -1; i <= 1; ++i) c.fill(shape::circle(m + f(i) * s * 0.18f, m, s * 0.07f), kWhite);
}

void powerSymbol(Canvas& c, float s, float m) {
    c.fill(shape::segment({m - s * 0.2f, m + s * 0.22f}, {m + s * 0.18f, m - s * 0.2f}, s * 0.05f), kWhite);
    // The point caps the upper right end of the slanted blade; the gold bar after it crosses the
    // blade near its lower end.
    c.fill(
        shape::polygon(
            {{m + s * 0.26f, m - s * 0.28f}, {m + s * 0.08f, m - s * 0.22f}, {m + s * 0.2f, m - s * 0.1f}}),
        kWhite);
    c.fill(shape::segment({m - s * 0.26f, m + s * 0.08f}, {m - s * 0.06f, m + s * 0.28f}, s * 0.04f), kGold);
}

void gearSymbol(Canvas& c, float s, float m) {
    Sdf gear = shape::circle(m, m, s * 0.2f);
    // The body grows by one tooth per turn, 45 degrees apart, and is filled once at the end. The
    // teeth are centred at 0.22 of the size, just beyond the body's 0.2, so they stay joined to
    // it. The boxes themselves are not turned.
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i * M_PI / 4.0);
        gear = shape::unite(gear, shape::box(m + std::cos(a) * s * 0.22f, m + std::sin(a) * s * 0.22f,
                                             s * 0.06f, s * 0.06f, 1.f));
    }
    // Cutting the hub out lets the button's disc show through it.
    c.fill(shape::cut(gear, shape::circle(m, m, s * 0.08f)), kWhite);
}

void plusSymbol(Canvas& c, float s, float m) {
    c.fill(shape::box(m, m, s * 0.26f, s * 0.08f, 2.f), kWhite);
    c.fill(shape::box(m, m, s * 0.08f, s * 0.26f, 2.f), kWhite);
}

Canvas chest(int width, int height, bool open) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    const Colour wood = rgb(170, 100, 40);
    // The upper edge of the chest's front. An open chest starts lower, at 0.42 of the height, to
    // make room for the raised lid and the gold.
    const float top = open ? h * 0.42f : h * 0.3f;
    // Lid, glow and coins are painted before the front, which then covers their lower parts, so
    // the gold seems to lie inside.
    if (open) {
        c.fill(shape::box(w / 2, h * 0.22f, w * 0.44f, h * 0.12f, h * 0.06f), darker(wood, 0.3f));
        c.fill(shape::ellipse(w / 2, top + h * 0.02f, w * 0.36f, h * 0.1f), rgb(255, 220, 80));
        for (const float x : {0.35f, 0.5f, 0.65f})
            c.fill(shape::circle(w * x, top - h * 0.04f, w * 0.07f), rgb(255, 200, 40));
    }
    c.fill(shape::box(w / 2, (top + h) / 2, w * 0.45f, (h - top) / 2 - 2.f, h * 0.05f), darker(wood, 0.5f));
    c.fill(shape::box(w / 2, (top + h) / 2, w * 0.42f, (h - top) / 2 - 5.f, h * 0.04f),
           paint::vertical(lighter(wood, 0.2f), wood, top, h));
    // The closed lid goes on after the body because it overlaps it: at height 80 the front starts
    // at 24 and the lid covers 8 to 40.
    if (!open)
        c.fill(shape::box(w / 2, top, w * 0.45f, h * 0.2f, h * 0.1f),
               paint::vertical(lighter(wood, 0.35f), wood, top - h * 0.2f, top + h * 0.2f));
    // The band and the lock come last, so that the lid does not hide them.
    c.fill(shape::box(w / 2, (top + h) / 2, w * 0.05f, (h - top) / 2 - 2.f), kGold);
    c.fill(shape::box(w / 2, top + h * 0.12f, w * 0.08f, h * 0.08f, 2.f), kGold);
    return c;
}

// A drifting cloud over the map: soft puffs, half see-through.
Canvas cloud(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    // x is a share of the width, while y and r are shares of the height. Sizing r by the height
    // alone keeps the puffs round in a wide picture: 0.2 at height 220 gives 0.2 * 220 * 1.4 =
    // 61.6.
    const struct {
        float x, y, r;
    } puffs[] = {{0.25f, 0.62f, 0.2f},
                 {0.42f, 0.45f, 0.26f},
                 {0.6f, 0.5f, 0.24f},
                 {0.76f, 0.64f, 0.18f},
                 {0.5f, 0.7f, 0.22f}};
    Sdf body = shape::box(w * 0.5f, h * 0.72f, w * 0.3f, h * 0.12f, h * 0.12f);
    // The puffs are joined into one shape before filling. Painted one by one, the half see-through
    // colour would add up where they overlap and show their outlines.
    for (const auto& p : puffs) body = shape::unite(body, shape::circle(w * p.x, h * p.y, h * p.r * 1.4f));
    c.fill(shape::grow(body, 2.f), rgb(200, 210, 230, 0.5f));
    c.fill(body, paint::vertical(rgb(255, 255, 255, 0.85f), rgb(225, 232, 245, 0.8f), h * 0.1f, h * 0.9f));
    return c;
}

Canvas chestLid(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    // The same wood as in chest(), so that the loose lid fits the box; change the two together.
    const Colour wood = rgb(170, 100, 40);
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1.f, h / 2 - 1.f, h * 0.4f), darker(wood, 0.5f));
    c.fill(shape::box(w / 2, h / 2, w / 2 - 4.f, h / 2 - 4.f, h * 0.35f), lighter(wood, 0.25f));
    c.fill(shape::box(w / 2, h / 2, w * 0.05f, h / 2 - 1.f), kGold);
    return c;
}

Canvas pin(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height), m = w / 2;
    // The head is measured by the width, and just the tip of the point uses the height. At 40 x 56
    // the head is centred at y = 18 with radius 16, and the tip is at y = 54.
    const Sdf head = shape::circle(m, w * 0.45f, w * 0.4f);
    const Sdf point = shape::polygon({{m - w * 0.3f, w * 0.7f}, {m + w * 0.3f, w * 0.7f}, {m, h - 2.f}});
    // Head and point are joined before growing, so the dark rim runs round the whole pin and not
    // between the two.
    c.fill(shape::grow(shape::unite(head, point), 3.f), rgb(90, 20, 20));
    c.fill(shape::unite(head, point), paint::vertical(rgb(250, 90, 70), rgb(190, 30, 30), 0.f, h));
    c.fill(shape::polygon(shape::starPoints(m, w * 0.45f, w * 0.24f, w * 0.1f, 5, 0.f)), rgb(255, 230, 120));
    return c;
}

Canvas ring(int size, const Colour& colour) {
    Canvas c(size, size);
    const float m = f(size) / 2;
    c.fill(shape::outline(shape::circle(m, m, m * 0.8f), m * 0.14f), withAlpha(colour, 0.9f));
    c.fill(shape::outline(shape::circle(m, m, m * 0.8f), m * 0.04f), kWhite);
    // The glow is clear in the middle and strongest towards the ring, so that what lies under the
    // centre stays visible.
    c.fill(shape::circle(m, m, m * 0.7f),
           paint::radial(m, m, m * 0.7f, withAlpha(colour, 0.f), withAlpha(colour, 0.35f)));
    return c;
}

// A column of light that is clear at the top and bright at the foot: a wide gold layer, then a
// narrow white core over it.
Canvas pillar(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    c.fill(shape::box(w / 2, h / 2, w / 2, h / 2, w * 0.3f),
           paint::vertical(rgb(255, 250, 200, 0.f), rgb(255, 230, 120, 0.85f), 0.f, h));
    c.fill(shape::box(w / 2, h / 2, w * 0.16f, h / 2 - 2.f, w * 0.1f),
           paint::vertical(rgb(255, 255, 255, 0.f), rgb(255, 255, 240, 0.95f), 0.f, h));
    return c;
}

Canvas sparkle(int size) {
    Canvas c = paintGlow(size, rgb(255, 240, 160));
    const float m = f(size) / 2;
    c.fill(shape::polygon(shape::starPoints(m, m, m * 0.95f, m * 0.16f, 4, 0.f)), rgb(255, 255, 230));
    // The smaller star is turned by 45 degrees, so its points fall between those of the larger
    // one.
    c.fill(shape::polygon(shape::starPoints(m, m, m * 0.5f, m * 0.1f, 4, 45.f)), rgb(255, 255, 255, 0.8f));
    return c;
}

Canvas pathDot(int size) {
    Canvas c(size, size);
    const float m = f(size) / 2;
    c.fill(shape::circle(m, m, m - 1.f), rgb(110, 70, 30, 0.9f));
    c.fill(shape::circle(m, m, m - 4.f), rgb(240, 210, 150));
    return c;
}

// The mark is sized with the badge, 0.62 of it: a badge of 30 gets text of 18.6. The two discs
// leave a darker rim of 2 pixels.
Canvas badgeMark(int size, const std::string& mark, const Colour& colour) {
    Canvas c(size, size);
    const float m = f(size) / 2;
    c.fill(shape::circle(m, m, m - 1.f), darker(colour, 0.45f));
    c.fill(shape::circle(m, m, m - 3.f), colour);
    c.text(mark, f(size) * 0.62f, m, m, kWhite);
    return c;
}

// --- Level windows ---------------------------------------------------------------------------------

// The start, victory and failure windows: dark, so the windows' white texts read, with a light
// band across the lower middle where the heroes stand and their brown level labels read.
Canvas levelWindow(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    const Colour dark = rgb(46, 36, 70), darkest = rgb(28, 22, 44);
    // Three nested boxes, inset by 1, 6 and 16, give a dark edge of 5, a wooden frame of 10 and
    // the inside. Each covers the middle of the one before, so the order matters.
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1.f, h / 2 - 1.f, 30.f), darker(kWood, 0.45f));
    c.fill(shape::box(w / 2, h / 2, w / 2 - 6.f, h / 2 - 6.f, 26.f), kWood);
    c.fill(shape::box(w / 2, h / 2, w / 2 - 16.f, h / 2 - 16.f, 18.f),
           paint::vertical(dark, darkest, 16.f, h - 16.f));
    // At height 760 the band runs from y = 380 to 547. Text and heroes are placed by the layouts,
    // so moving the band moves the light ground away from under them.
    const float bandTop = h * 0.5f, bandBottom = h * 0.72f;
    c.fill(shape::box(w / 2, (bandTop + bandBottom) / 2, w / 2 - 16.f, (bandBottom - bandTop) / 2),
           paint::vertical(lighter(kParchment, 0.2f), kParchment, bandTop, bandBottom));
    for (const float y : {bandTop, bandBottom})
        c.fill(shape::box(w / 2, y, w / 2 - 16.f, 1.5f), withAlpha(kGold, 0.9f));
    // Painted after the band so that the thin frame runs across it unbroken; the studs then sit
    // close to its corners.
    c.fill(shape::outline(shape::box(w / 2, h / 2, w / 2 - 26.f, h / 2 - 26.f, 12.f), 2.f),
           withAlpha(kGold, 0.6f));
    for (const float x : {30.f, w - 30.f})
        for (const float y : {30.f, h - 30.f}) c.fill(shape::circle(x, y, 6.f), kGold);
    return c;
}

// A gold flourish beside the level number, pointing away from it (left = true on its left).
Canvas flourish(int size, bool left) {
    Canvas c(size, size);
    // The sign mirrors the leaf about the middle of the picture. It reaches from 0.08 to 0.46 of
    // the size, so at 44 it takes up 3.5 to 20.2 pixels on one side, which leaves room for the
    // rim.
    const float s = f(size), m = s / 2, dir = left ? -1.f : 1.f;
    // Drawn on the outer half only: the level number sits between the two.
    const Sdf leaf = shape::polygon({{m + dir * s * 0.08f, m},
                                     {m + dir * s * 0.26f, m - s * 0.14f},
                                     {m + dir * s * 0.46f, m},
                                     {m + dir * s * 0.26f, m + s * 0.14f}});
    c.fill(shape::grow(leaf, 1.5f), kDarkGold);
    c.fill(leaf, kGold);
    return c;
}

// A hero of the start window: the piece it fights as, in a round frame of its colour.
Canvas heroPortrait(int piece, int size) {
    Canvas c(size, size);
    const float s = f(size), m = s / 2;
    // Frame colour and face come from the same piece number, so they match whatever the palette
    // holds.
    const Colour colour = pieceColour(piece);
    c.fill(shape::circle(m, m, m - 1.f), darker(colour, 0.55f));
    c.fill(shape::circle(m, m, m - 5.f),
           paint::radial(m, m * 0.8f, m, rgb(255, 250, 235), lighter(colour, 0.55f)));
    const Canvas face = paintPiece(piece);
    // Centred by its own size. A face larger than the frame would get negative offsets and stick
    // out on both sides.
    c.draw(face, (size - face.width()) / 2, (size - face.height()) / 2);
    return c;
}

// A symbol on a clear picture the size of its button, left of the button's label.
// A button's symbol on its own square, drawn at the size it has on a button buttonHeight high;
// the layouts place it beside the label, never under it.
Canvas buttonSymbol(int size, float buttonHeight, const std::function<void(Canvas&, float, float, float)>& symbol) {
    // The symbol is scaled by the button's height and not by this square, which must therefore be
    // large enough: for a button of 84 the triangle is about 30 high and fits in 40.
    Canvas c(size, size);
    symbol(c, f(size) * 0.5f, f(size) * 0.5f, buttonHeight);
    return c;
}

// Reaches 0.1 to the left and 0.16 to the right of x, which puts the triangle's centre of weight,
// and not its outline, close to the given point.
void playTriangle(Canvas& c, float x, float y, float h) {
    c.fill(shape::polygon({{x - h * 0.1f, y - h * 0.18f}, {x + h * 0.16f, y}, {x - h * 0.1f, y + h * 0.18f}}),
           rgb(255, 255, 255, 0.9f));
}

// Both strokes are joined into one shape, since the colour is slightly see-through and would be
// denser where they meet.
void tick(Canvas& c, float x, float y, float h) {
    c.fill(shape::unite(
               shape::segment({x - h * 0.14f, y}, {x - h * 0.04f, y + h * 0.12f}, h * 0.04f),
               shape::segment({x - h * 0.04f, y + h * 0.12f}, {x + h * 0.16f, y - h * 0.14f}, h * 0.04f)),
           rgb(255, 255, 255, 0.9f));
}

void twinkle(Canvas& c, float x, float y, float h) {
    c.fill(shape::polygon(shape::starPoints(x, y, h * 0.16f, h * 0.05f, 4, 0.f)), rgb(255, 255, 220, 0.9f));
}

Canvas backArrow(int size) {
    Canvas c(size, size);
    const float s = f(size), m = s / 2;
    // The points go once round the outline, from the tip over the upper half and back along the
    // lower. Their order matters, because crossing edges would spoil the shape.
    const Sdf arrow = shape::polygon({{m - s * 0.26f, m},
                                      {m - s * 0.02f, m - s * 0.22f},
                                      {m - s * 0.02f, m - s * 0.09f},
                                      {m + s * 0.24f, m - s * 0.09f},
                                      {m + s * 0.24f, m + s * 0.09f},
                                      {m - s * 0.02f, m + s * 0.09f},
                                      {m - s * 0.02f, m + s * 0.22f}});
    c.fill(shape::grow(arrow, 2.f), rgb(20, 50, 100, 0.8f));
    c.fill(arrow, kWhite);
    return c;
}

Canvas pauseBars(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    // The dark backs are 0.32 of the width each and leave 0.08 between them, 2.4 pixels at width
    // 30, so the two bars stay separate.
    for (const float x : {w * 0.3f, w * 0.7f}) {
        c.fill(shape::box(x, h / 2, w * 0.16f, h / 2 - 1.f, 3.f), rgb(20, 50, 100, 0.8f));
        c.fill(shape::box(x, h / 2, w * 0.12f, h / 2 - 3.f, 2.f), kWhite);
    }
    return c;
}

// A button's shine: a soft highlight over its top half, clear elsewhere.
Canvas buttonShine(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    // At height 90 the highlight covers y = 14.4 to 39.6 and so ends above the middle.
    c.fill(shape::box(w / 2, h * 0.3f, w / 2 - 14.f, h * 0.14f, h * 0.14f), rgb(255, 255, 255, 0.22f));
    return c;
}

// --- Battle header and footer -------------------------------------------------------------------------

Canvas headerStrip(int width, int height, bool top) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    c.fill(shape::box(w / 2, h / 2, w / 2, h / 2), paint::vertical(rgb(70, 50, 90), rgb(40, 28, 56), 0.f, h));
    // top tells which edge gets the gold: true puts it along the lower edge, false along the
    // upper. At height 100 with top set, gold fills 94 to 100 and the thin line lies at 91 to 93.
    const float edge = top ? h - 3.f : 3.f;
    c.fill(shape::box(w / 2, edge, w / 2, 3.f), kGold);
    c.fill(shape::box(w / 2, top ? h - 8.f : 8.f, w / 2, 1.f), withAlpha(kGold, 0.5f));
    return c;
}

Canvas slotPanel(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    // The ground is a quarter see-through, so what lies behind the slot stays faintly visible.
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1.f, h / 2 - 1.f, 14.f), rgb(20, 16, 30, 0.75f));
    c.fill(shape::outline(shape::box(w / 2, h / 2, w / 2 - 2.f, h / 2 - 2.f, 13.f), 2.f),
           withAlpha(kGold, 0.8f));
    return c;
}

// The score bar's overlay: a rim and marks at the one-, two- and three-star scores.
Canvas scoreRim(int width, int height) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    c.fill(shape::outline(shape::box(w / 2, h / 2, w / 2 - 3.f, h / 2 - 8.f, h / 2 - 8.f), 4.f), kGold);
    // At width 240 the marks stand at x = 120, 180 and 228. They are part of the picture, so they
    // are right as long as the bar reaches these shares of its length at the star scores.
    for (const float t : {0.5f, 0.75f, 0.95f})
        c.fill(shape::box(w * t, h / 2, 1.5f, h / 2 - 11.f), rgb(255, 250, 220, 0.8f));
    return c;
}

Canvas checkMark(int size) {
    Canvas c(size, size);
    const float s = f(size);
    // The two strokes share the point (0.42, 0.76), which closes the corner, and they are joined
    // before growing so that the rim surrounds the whole tick.
    const Sdf mark = shape::unite(shape::segment({s * 0.18f, s * 0.52f}, {s * 0.42f, s * 0.76f}, s * 0.09f),
                                  shape::segment({s * 0.42f, s * 0.76f}, {s * 0.84f, s * 0.24f}, s * 0.09f));
    c.fill(shape::grow(mark, 2.f), rgb(20, 70, 20));
    c.fill(mark, rgb(110, 220, 90));
    return c;
}

Canvas propSlot(int size) {
    Canvas c(size, size);
    const float s = f(size), m = s / 2;
    c.fill(shape::box(m, m, m - 1.f, m - 1.f, 18.f), darker(kWood, 0.4f));
    c.fill(shape::box(m, m, m - 5.f, m - 5.f, 15.f),
           paint::vertical(rgb(90, 70, 110), rgb(50, 40, 70), 5.f, s - 5.f));
    return c;
}

}  // namespace

// Adds the pictures under the paths by which they are looked up; a changed path means another
// file, not another look. Loop numbers are captured by value, so a painter may be called after its
// loop has ended. Pictures that lie over each other keep matching sizes, noted below where it
// matters.
void addScreenArt(std::vector<Asset>& out) {
    // The loading screen.
    out.push_back(picture("pellmoorUI/images/Loading_img_2.jpg", [] { return loadingBackground(); }));
    out.push_back(picture("pellmoorUI/images/Loading_logo.png", [] { return titleLogo(); }));
    out.push_back(picture("pellmoorUI/images/Loading_img_BarBg.png", [] { return barTrack(480, 64); }));
    out.push_back(picture("pellmoorUI/images/Loading_img_Bar1.png", [] { return barRim(480, 64); }));
    out.push_back(picture("pellmoorUI/images/Loading_img_Bar2.png",
                          [] { return paintBar(470, 40, rgb(90, 200, 70)); }));
    // The same 470 x 40 as the bar's fill above, so the stencil covers it exactly.
    out.push_back(picture("pellmoorUI/images/Loading_img_mask.png", [] { return barMask(470, 40); }));
    out.push_back(picture("pellmoorUI/images/Loading_img_loading.png",
                          [] { return textPlate(200, 40, "Loading...", 24.f, rgb(255, 240, 200)); }));
    out.push_back(
        picture("pellmoorUI/images/Loading_img_btnPlay.png", [] { return buttonFace(220, 90, kGreen); }));

    // Chapter backgrounds: the map's pages and the battle's.
    for (int chapter = 1; chapter <= 4; ++chapter) {
        // Each chapter yields two files from one function, the map page and the battle ground.
        // JPEG has no transparency, and paintSky fills the whole canvas first, so nothing is lost
        // by it.
        out.push_back(picture("pellmoorUI/images/MapView_img_bg" + n(chapter) + ".jpg",
                              [chapter] { return landscape(chapter, false); }));
        out.push_back(
            picture("UItex/board/bg_" + n(chapter) + ".jpg", [chapter] { return landscape(chapter, true); }));
    }

    // The map's counters, buttons, chests and markers.
    out.push_back(picture("pellmoorUI/images/MapView_img_panel.png",
                          [] { return panel(190, 54, rgb(40, 32, 56), rgb(200, 160, 70), 26.f); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_ap.png", [] { return paintEnergyIcon(44); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_gold.png", [] { return paintGoldIcon(44); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_exp.png", [] { return paintExperienceIcon(44); }));
    out.push_back(
        picture("pellmoorUI/images/MapView_btn_add.png", [] { return mapButton(40, kGreen, plusSymbol); }));
    out.push_back(
        picture("pellmoorUI/images/MapView_btn_12.png", [] { return mapButton(80, kRed, giftSymbol); }));
    out.push_back(
        picture("pellmoorUI/images/MapView_btn_fudai.png", [] { return mapButton(80, kOrange, bagSymbol); }));
    out.push_back(
        picture("pellmoorUI/images/MapView_btn_14.png", [] { return mapButton(80, kGreen, shopSymbol); }));
    out.push_back(
        picture("pellmoorUI/images/MapView_btn_12_0.png", [] { return mapButton(80, kBlue, ticketSymbol); }));
    out.push_back(picture("pellmoorUI/images/MapView_btn_more.png",
                          [] { return mapButton(80, rgb(140, 140, 150), moreSymbol); }));
    out.push_back(picture("pellmoorUI/images/MapView_btn_18.png",
                          [] { return mapButton(90, rgb(170, 90, 210), powerSymbol); }));
    out.push_back(picture("pellmoorUI/images/MapView_btn_16.png",
                          [] { return mapButton(90, rgb(90, 100, 120), gearSymbol); }));
    out.push_back(
        picture("pellmoorUI/images/MapView_img_19.png", [] { return ring(90, rgb(255, 220, 90)); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_18.png", [] { return badgeMark(30, "!", kRed); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_20.png", [] { return starPicture(36, kGold); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_1.png", [] {
        Canvas c = panel(360, 90, rgb(120, 40, 40), rgb(230, 190, 90), 20.f);
        // A small gold strip near the upper edge, added to the finished panel, which the lambda
        // paints as a local canvas.
        c.fill(shape::box(180.f, 16.f, 60.f, 3.f, 1.5f), withAlpha(kGold, 0.7f));
        return c;
    }));
    out.push_back(picture("pellmoorUI/images/MapView_img_5.png", [] { return barTrack(500, 30); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_mask.png", [] { return barMask(492, 24); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_27.png", [] { return pathDot(22); }));
    out.push_back(picture("pellmoorUI/images/M3_Scene_4_FX_Cloud.png", [] { return cloud(420, 220); }));
    out.push_back(picture("pellmoorUI/images/MapView_box_1.png", [] { return chest(88, 80, false); }));
    out.push_back(picture("pellmoorUI/images/MapView_box_3.png", [] { return chest(120, 110, true); }));
    // Slightly wider than the closed chest of 88 above, so the lid overhangs the box.
    out.push_back(picture("pellmoorUI/images/MapView_box_lid.png", [] { return chestLid(92, 32); }));
    out.push_back(
        picture("pellmoorUI/images/MapView_box_glow.png", [] { return paintGlow(70, rgb(255, 230, 120)); }));
    out.push_back(picture("pellmoorUI/images/GetStarAward_shine.png", [] { return paintRays(420); }));
    out.push_back(picture("pellmoorUI/images/boxreward_bg.png",
                          [] { return panel(220, 100, rgb(30, 26, 40), rgb(200, 160, 70), 18.f); }));
    out.push_back(picture("pellmoorUI/images/currentNode.png", [] { return pin(40, 56); }));
    out.push_back(
        picture("pellmoorUI/images/openNodeEffect.png", [] { return ring(100, rgb(255, 230, 120)); }));
    out.push_back(picture("pellmoorUI/images/unlockGuangzhu.png", [] { return pillar(30, 60); }));
    out.push_back(picture("pellmoorUI/images/UIStarShine.png", [] { return sparkle(60); }));
    out.push_back(picture("pellmoorUI/images/Package_2/pice_1.png", [] {
        Canvas c = panel(120, 50, rgb(210, 60, 50), rgb(255, 230, 150), 12.f);
        // The price is part of the picture, so another price needs another picture.
        c.text("1 cent", 22.f, 60.f, 25.f, kWhite, rgb(100, 20, 10), 1);
        return c;
    }));

    // The level windows: frame, number flourishes, heroes, buttons and their symbols.
    out.push_back(
        picture("pellmoorUI/images/StatGame_img_chapterBg_1.png", [] { return levelWindow(560, 760); }));
    // Two mirrored halves made by the same function; they have to keep one size to look like a
    // pair.
    out.push_back(picture("pellmoorUI/images/StatGame_img_di.png", [] { return flourish(44, true); }));
    out.push_back(picture("pellmoorUI/images/StatGame_img_guan.png", [] { return flourish(44, false); }));
    // The order is that of the piece numbers: piece 1 takes entry 0 and becomes
    // StatGame_img_BuBing.png. Swapping names here would show a hero with another piece's face.
    static const char* const heroes[5] = {"BuBing", "QiBing", "GongJian", "JunShi", "WuJi"};
    for (int piece = 1; piece <= 5; ++piece)
        out.push_back(picture("pellmoorUI/images/StatGame_img_" + std::string(heroes[piece - 1]) + ".png",
                              [piece] { return heroPortrait(piece, 96); }));
    out.push_back(
        picture("pellmoorUI/images/StatGame_img_buttonbg.png", [] { return buttonFace(220, 84, kGreenFace); }));
    out.push_back(picture("pellmoorUI/images/PopVictory_img_buttonbg.png",
                          [] { return buttonFace(150, 84, kOrangeFace); }));
    out.push_back(
        picture("pellmoorUI/images/PopContinue_okBtn.png", [] { return buttonFace(240, 90, kGreenFace); }));
    out.push_back(picture("pellmoorUI/images/com_back.png", [] { return buttonFace(72, 72, kBlue); }));
    out.push_back(picture("pellmoorUI/images/com_back_icon.png", [] { return backArrow(44); }));
    out.push_back(picture("pellmoorUI/images/btStart_icon.png", [] {
        // The 84 repeats the height of the button this symbol belongs beside; if that face changes
        // height, this number has to follow to keep the proportions.
        return buttonSymbol(40, 84.f, [](Canvas& c, float x, float y, float h) { playTriangle(c, x, y, h); });
    }));
    out.push_back(picture("pellmoorUI/images/confirm_icon.png", [] {
        return buttonSymbol(40, 84.f, [](Canvas& c, float x, float y, float h) { tick(c, x, y, h); });
    }));
    out.push_back(picture("pellmoorUI/images/StatGame_img_buttonbg_icon.png", [] {
        return buttonSymbol(40, 84.f, [](Canvas& c, float x, float y, float h) { playTriangle(c, x, y, h); });
    }));
    out.push_back(picture("pellmoorUI/images/PopVictory_img_buttonbg_icon.png", [] {
        return buttonSymbol(40, 84.f, [](Canvas& c, float x, float y, float h) { twinkle(c, x, y, h); });
    }));
    // As large as the button face of 240 x 90 above, so it can be laid right over it.
    out.push_back(
        picture("pellmoorUI/images/PopContinue_okBtn_icon.png", [] { return buttonShine(240, 90); }));
    out.push_back(picture("pellmoorUI/images/PopBuyPackage_img_useNow.png",
                          [] { return buttonFace(220, 70, kBlue, "Use now"); }));
    out.push_back(picture("pellmoorUI/images/PopTarget_bg.png", [] {
        // Nested boxes inset by 1, 6 and 16, the same frame widths as in levelWindow. The gradient
        // runs from 16 to 344, the height of the innermost box.
        Canvas big(500, 360);
        big.fill(shape::box(250.f, 180.f, 249.f, 179.f, 24.f), darker(kWood, 0.4f));
        big.fill(shape::box(250.f, 180.f, 244.f, 174.f, 20.f), kWood);
        big.fill(shape::box(250.f, 180.f, 234.f, 164.f, 14.f),
                 paint::vertical(lighter(kParchment, 0.2f), kParchment, 16.f, 344.f));
        big.text("Targets", 30.f, 250.f, 46.f, rgb(120, 70, 30));
        return big;
    }));

    // The battle's header and footer.
    out.push_back(
        picture("pellmoorUI/images/BoardView_img_01.png", [] { return headerStrip(640, 72, false); }));
    out.push_back(
        picture("pellmoorUI/images/BoardView_img_02.png", [] { return headerStrip(640, 100, true); }));
    out.push_back(picture("pellmoorUI/images/BoardView_img_07.png", [] { return slotPanel(160, 80); }));
    out.push_back(picture("pellmoorUI/images/BoardView_img_09.png", [] { return slotPanel(256, 60); }));
    out.push_back(picture("pellmoorUI/images/BoardView_img_12.png",
                          [] { return badgeMark(76, "", rgb(70, 50, 100)); }));
    out.push_back(
        picture("pellmoorUI/images/BoardView_barScore.png", [] { return paintBar(240, 45, kGold); }));
    // The rim has the size of the score bar above, 240 x 45, so its marks fall on the right shares
    // of the bar.
    out.push_back(picture("pellmoorUI/images/BoardView_imgbar.png", [] { return scoreRim(240, 45); }));
    out.push_back(picture("pellmoorUI/images/BoardView_nike.png", [] { return checkMark(36); }));
    out.push_back(picture("pellmoorUI/images/pause_btn.png", [] { return buttonFace(72, 72, kBlue); }));
    out.push_back(picture("pellmoorUI/images/pause_btn_icon.png", [] { return pauseBars(30, 34); }));
    out.push_back(picture("pellmoorUI/images/props_btn.png", [] { return propSlot(86); }));
    out.push_back(picture("pellmoorUI/images/props_plus.png", [] { return badgeMark(28, "+", kGreen); }));
    // Levels per chapter, which makes 10 + 12 + 15 + 15 = 52 labels. A level added to a chapter
    // has no name picture until its count is raised here.
    static const int chapterLevels[4] = {10, 12, 15, 15};
    for (int c = 1; c <= 4; ++c)
        for (int k = 1; k <= chapterLevels[c - 1]; ++k) {
            // Names both the file and the text: chapter 3, level 15 gives 3-15.png reading "Level
            // 3-15". The painter holds its own copy, since this string ends with the turn of the
            // loop.
            const std::string label = n(c) + "-" + n(k);
            out.push_back(picture("popWin/checkName/" + label + ".png", [label] {
                return banner("Level " + label, 30.f, rgb(255, 236, 170), 240, 50);
            }));
        }
}

}  // namespace artgen
