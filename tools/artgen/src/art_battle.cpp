// The enemy board: enemies by kind, hostages, passive obstacles, the bosses, hit-point bars,
// target icons, projectiles and effect frames (including the loading screen's preload list).

#include <algorithm>
#include <cmath>

#include "assets.h"

namespace artgen {
namespace {

std::string n(int v) {
    return std::to_string(v);
}
// Pads to two digits for file names that count 01, 02 and so on: 7 gives "07", 12 stays "12".
// Meant for numbers from 0 to 99.
std::string two(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

// An ordinary enemy: a blob whose body, horns and colour differ by kind; a boss may bring its
// own colour.
Canvas monster(int kind, int size, const Colour* ownColour = nullptr) {
    // One colour per body type, in the order of the cases in the switch below.
    static const Colour colours[5] = {rgb(120, 180, 70), rgb(170, 90, 200), rgb(90, 130, 220),
                                      rgb(220, 120, 50), rgb(200, 70, 90)};
    // The kind wraps after five, so kind 6 has the colour and body of kind 1. It must be at least
    // 1, since 0 would give index -1. The own colour is copied here, so the pointer has to live
    // only as long as the call.
    const Colour body = ownColour ? *ownColour : colours[(kind - 1) % 5];
    Canvas c(size, size);
    // Each measure below is a fraction of s, with y growing downwards, so the same figure comes
    // out at 72 pixels for the board and at 216 for bosses and icons.
    const float s = static_cast<float>(size), m = s / 2;
    // The shadow goes down first so that the body, painted later, covers its upper part.
    const Sdf shadow = shape::ellipse(m, s * 0.9f, s * 0.34f, s * 0.06f);
    c.fill(shadow, Colour{0.f, 0.f, 0.f, 0.3f});
    Sdf outline;
    switch ((kind - 1) % 5) {
        case 0:  // round slime
            outline = shape::unite(shape::ellipse(m, s * 0.6f, s * 0.36f, s * 0.3f),
                                   shape::circle(m, s * 0.42f, s * 0.22f));
            break;
        case 1:  // bat: a body with two wings
            // The wings are one V-shaped band: the tips are high at both sides and the middle
            // points lie inside the body's circle, which joins the three parts into one outline.
            outline = shape::unite(
                shape::circle(m, s * 0.52f, s * 0.24f),
                shape::polygon(
                    {{s * 0.05f, s * 0.35f}, {m, s * 0.55f}, {s * 0.95f, s * 0.35f}, {m, s * 0.75f}}));
            break;
        case 2:  // ghost
            // The box is as wide as the circle and starts at the height of its centre, so the
            // sides run straight down from the round head without a step.
            outline = shape::unite(shape::circle(m, s * 0.42f, s * 0.28f),
                                   shape::box(m, s * 0.62f, s * 0.28f, s * 0.2f, s * 0.06f));
            break;
        case 3:  // horned beast
            // The feet of both horns, at 0.32 and 0.38 of the height, lie below the top of the box
            // at 0.30. That overlap makes box and horns a single outline with no line between
            // them.
            outline = shape::unite(
                shape::box(m, s * 0.58f, s * 0.32f, s * 0.28f, s * 0.12f),
                shape::unite(
                    shape::polygon({{s * 0.2f, s * 0.38f}, {s * 0.12f, s * 0.08f}, {s * 0.36f, s * 0.32f}}),
                    shape::polygon({{s * 0.8f, s * 0.38f}, {s * 0.88f, s * 0.08f}, {s * 0.64f, s * 0.32f}})));
            break;
        default:  // spiky
            outline = shape::polygon(shape::starPoints(m, s * 0.56f, s * 0.4f, s * 0.28f, 9, 0.f));
            break;
    }
    // The dark rim is the same outline grown by 3% and painted before the body, which then leaves
    // just the border showing: about 2 pixels at size 72, 6.5 at 216.
    c.fill(shape::grow(outline, s * 0.03f), darker(body, 0.6f));
    c.fill(outline, paint::vertical(lighter(body, 0.35f), darker(body, 0.15f), s * 0.1f, s * 0.9f));
    // The side is -1 for the left eye and 1 for the right, which mirrors the offsets. At size 72
    // the eyes sit at x 28.08 and 43.92, and each pupil is pushed slightly outwards.
    for (const float side : {-1.f, 1.f}) {
        const float ex = m + side * s * 0.11f, ey = s * 0.5f;
        c.fill(shape::circle(ex, ey, s * 0.07f), rgb(255, 255, 255));
        c.fill(shape::circle(ex + side * s * 0.01f, ey + s * 0.01f, s * 0.035f), rgb(30, 20, 20));
    }
    c.fill(shape::box(m, s * 0.66f, s * 0.1f, s * 0.02f, s * 0.02f), darker(body, 0.6f));
    return c;
}

// A hostage: a small figure in a bubble.
Canvas hostage(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s / 2;
    c.fill(shape::circle(m, s * 0.34f, s * 0.14f), rgb(250, 210, 170));
    c.fill(shape::box(m, s * 0.66f, s * 0.17f, s * 0.2f, s * 0.08f), rgb(70, 120, 200));
    // The bubble comes after the figure, so that it lies over it; the inside is filled at 0.2
    // opacity to keep the figure visible.
    c.fill(shape::outline(shape::circle(m, m, s * 0.44f), s * 0.04f), rgb(180, 230, 255, 0.9f));
    c.fill(shape::circle(m, m, s * 0.42f), rgb(180, 230, 255, 0.2f));
    c.fill(shape::ellipse(m - s * 0.18f, s * 0.28f, s * 0.08f, s * 0.04f), Colour{1.f, 1.f, 1.f, 0.7f});
    return c;
}

// There is no background fill, so whatever lies under the picture shows between the bars.
Canvas cage(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Colour iron = rgb(80, 84, 96);
    c.fill(shape::box(s / 2, s * 0.12f, s * 0.42f, s * 0.06f, s * 0.03f), iron);
    c.fill(shape::box(s / 2, s * 0.88f, s * 0.42f, s * 0.06f, s * 0.03f), iron);
    // Bars stand at 0.18, 0.34, 0.50, 0.66 and 0.82 of the width. Their half height of 0.38 takes
    // them from 0.12 to 0.88, the middle lines of the two rails, so no gap opens at the ends.
    for (int i = 0; i < 5; ++i)
        c.fill(shape::box(s * (0.18f + 0.16f * static_cast<float>(i)), s / 2, s * 0.025f, s * 0.38f), iron);
    return c;
}

Canvas barricade(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    // Stakes are centred at 0.2, 0.4, 0.6 and 0.8 of the width and are 0.14 wide, which leaves
    // gaps of 0.06, about 4 pixels at size 72.
    for (int i = 0; i < 4; ++i) {
        const float x = s * (0.2f + 0.2f * static_cast<float>(i));
        c.fill(shape::polygon({{x - s * 0.07f, s * 0.9f},
                               {x - s * 0.07f, s * 0.25f},
                               {x, s * 0.1f},
                               {x + s * 0.07f, s * 0.25f},
                               {x + s * 0.07f, s * 0.9f}}),
               paint::vertical(rgb(200, 150, 90), rgb(140, 90, 40), s * 0.1f, s * 0.9f));
    }
    // The rails follow the stakes so that they cross in front and tie them together.
    c.fill(shape::box(s / 2, s * 0.5f, s * 0.44f, s * 0.05f), rgb(110, 70, 30));
    c.fill(shape::box(s / 2, s * 0.75f, s * 0.44f, s * 0.05f), rgb(110, 70, 30));
    return c;
}

Canvas storehouse(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.fill(shape::box(s / 2, s * 0.65f, s * 0.36f, s * 0.25f, s * 0.03f), rgb(160, 80, 50));
    // The roof's lower edge at 0.42 reaches just past the top of the walls at 0.40, which closes
    // the seam between them.
    c.fill(shape::polygon({{s / 2, s * 0.1f}, {s * 0.95f, s * 0.42f}, {s * 0.05f, s * 0.42f}}),
           rgb(230, 190, 80));
    c.fill(shape::box(s / 2, s * 0.72f, s * 0.1f, s * 0.18f), rgb(90, 40, 20));
    c.text("$", s * 0.2f, s / 2, s * 0.32f, rgb(120, 70, 10));
    return c;
}

// A boss: a large monster with a crown; the model number picks the body, and past the first
// five its own colour and crown metal, so that no two bosses look alike.
Canvas boss(int model) {
    // Thirteen colours serve models 6 to 18, the last one addBattleArt paints. A nineteenth would
    // take the first colour again.
    static const Colour ownColours[13] = {
        rgb(60, 150, 140), rgb(230, 200, 60),  rgb(110, 110, 120), rgb(150, 60, 40),   rgb(240, 150, 190),
        rgb(70, 90, 160),  rgb(180, 200, 90),  rgb(120, 70, 160),  rgb(200, 160, 120), rgb(40, 120, 60),
        rgb(230, 90, 60),  rgb(150, 200, 230), rgb(90, 60, 50)};
    static const Colour metals[4] = {rgb(250, 200, 40), rgb(210, 215, 225), rgb(205, 130, 70),
                                     rgb(120, 90, 160)};
    const int size = 216;
    // Models below 1 get the body of model 1, though the crown still shows the number passed in.
    const int index = std::max(model, 1) - 1;
    // The first five models pass no colour and keep the one of their kind. Model 13 has index 12:
    // own colour 7, body 12 % 5 + 1 = 3, the ghost, and metal 12 / 5 = 2.
    const Colour* own = index >= 5 ? &ownColours[(index - 5) % 13] : nullptr;
    Canvas c = monster(index % 5 + 1, size, own);
    const float s = static_cast<float>(size), m = s / 2;
    const Colour gold = metals[(index / 5) % 4];
    // The crown is laid out in pixels for the 216-pixel canvas, from x 74 to 142 and y 16 to 52.
    // It doesn't follow size, so changing that means moving these points, the gradient's ends and
    // the number.
    const Sdf crown = shape::polygon({{m - 34.f, 52.f},
                                      {m - 34.f, 24.f},
                                      {m - 17.f, 38.f},
                                      {m, 16.f},
                                      {m + 17.f, 38.f},
                                      {m + 34.f, 24.f},
                                      {m + 34.f, 52.f}});
    c.fill(shape::grow(crown, 2.5f), rgb(110, 70, 0));
    c.fill(crown, paint::vertical(lighter(gold, 0.6f), gold, 16.f, 52.f));
    c.text(n(model), 20.f, m, 42.f, rgb(140, 30, 30));
    return c;
}

// The hit-point bar lies across the bottom of the figure's cells: a dark plate and, inside it, the
// fill that the game shortens from the right.
constexpr int kHpPlateHeight = 18;
// The argument is the number of cells along a side, not the cell count: 1, 2 and 3 give 62, 134
// and 206 pixels, 10 less than the cells' own width.
int hpPlateWidth(int s) {
    return 72 * s - 10;
}

Canvas hpBoard(int s) {
    const int w = hpPlateWidth(s), h = kHpPlateHeight;
    Canvas c(w, h);
    c.fill(shape::box(w / 2.f, h / 2.f, w / 2.f, h / 2.f, 6.f), rgb(25, 18, 22, 0.92f));
    c.fill(shape::outline(shape::box(w / 2.f, h / 2.f, w / 2.f - 1.f, h / 2.f - 1.f, 5.f), 1.5f),
           rgb(230, 210, 170));
    return c;
}

// Six pixels smaller than the plate both ways, so a centred bar leaves 3 pixels of plate around
// it; for one cell that is 56 x 12. Keep this in step with hpBoard through hpPlateWidth and
// kHpPlateHeight. The flag changes the colours alone.
Canvas hpBar(int s, bool hostageBar) {
    const int w = hpPlateWidth(s) - 6, h = kHpPlateHeight - 6;
    Canvas c(w, h);
    const Colour top = hostageBar ? rgb(120, 200, 255) : rgb(235, 80, 70);
    const Colour bottom = hostageBar ? rgb(30, 90, 190) : rgb(150, 20, 30);
    c.fill(shape::box(w / 2.f, h / 2.f, w / 2.f, h / 2.f, 4.f),
           paint::vertical(top, bottom, 0.f, static_cast<float>(h)));
    return c;
}

// The badge of moves until an enemy's skill fires: a dark red disc with a gold rim.
Canvas skillCountdown() {
    const int size = 26;
    Canvas c(size, size);
    const float m = size / 2.f;
    // A full gold disc of radius 12.5 with a red one of 10.5 on top gives a rim 2 pixels wide. No
    // number is painted here.
    c.fill(shape::circle(m, m, m - 0.5f), rgb(250, 210, 90));
    c.fill(shape::circle(m, m, m - 2.5f), paint::vertical(rgb(190, 40, 40), rgb(110, 10, 20), 2.f, size - 2.f));
    return c;
}

// Shrinks a square picture to size x size. The scale comes from the width and is used for the
// height as well, so a picture that isn't square would be read wrongly.
Canvas icon(Canvas big, int size) {
    Canvas c(size, size);
    const float k = static_cast<float>(big.width()) / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Box filter over the source pixels this one covers.
            Colour sum;
            int count = 0;
            // Each range ends where the next begins, so no source pixel is counted twice or
            // skipped. From 216 to 54 the scale is 4, and each result pixel averages 4 x 4 = 16
            // source pixels.
            for (int sy = static_cast<int>(y * k); sy < static_cast<int>((y + 1) * k); ++sy)
                for (int sx = static_cast<int>(x * k); sx < static_cast<int>((x + 1) * k); ++sx) {
                    const Colour p = big.at(sx, sy);
                    // Colours are weighted by their opacity, otherwise the colour stored in
                    // transparent pixels would tint the edges. Eight opaque red and eight clear
                    // pixels give pure red at half opacity.
                    sum.r += p.r * p.a, sum.g += p.g * p.a, sum.b += p.b * p.a, sum.a += p.a;
                    ++count;
                }
            // Skips the division by zero for fully clear areas. The count is zero when the source
            // is smaller than the result and a pixel's range is empty.
            if (count == 0 || sum.a <= 0.f) continue;
            c.set(x, y,
                  Colour{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / static_cast<float>(count)});
        }
    return c;
}

// Painted pointing right, with the tip on the canvas's right edge; the head starts at x 34 and
// covers the end of the shaft, which reaches 38.
Canvas arrow() {
    Canvas c(48, 16);
    c.fill(shape::box(20.f, 8.f, 18.f, 2.f), rgb(230, 220, 200));
    c.fill(shape::polygon({{48.f, 8.f}, {34.f, 1.f}, {34.f, 15.f}}), rgb(255, 255, 255));
    c.fill(shape::polygon({{2.f, 2.f}, {10.f, 8.f}, {2.f, 14.f}}), rgb(200, 60, 60));
    return c;
}

// Ten cells of 12 pixels, in order from 0 to 9, so a digit's place follows from its value: 7 is
// centred at x 90 in the cell from 84 to 96.
Canvas digitsStrip() {
    Canvas c(120, 15);
    for (int d = 0; d <= 9; ++d)
        c.text(n(d), 14.f, 12.f * static_cast<float>(d) + 6.f, 7.5f, rgb(255, 250, 220), rgb(120, 60, 0), 1);
    return c;
}

// The red is faint in the middle and strong towards the edges. The corners are about 652 pixels
// from the centre, inside the gradient's radius of 700, so they stay a little below the full edge
// colour.
Canvas redFlash() {
    Canvas c(640, 1136);
    c.fill(shape::box(320.f, 568.f, 320.f, 568.f),
           paint::radial(320.f, 568.f, 700.f, rgb(255, 0, 0, 0.15f), rgb(200, 0, 0, 0.65f)));
    return c;
}

Canvas coins(int size, const std::string& label) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    // Each coin lies to the right of and above the one before and covers part of it. An empty
    // label leaves just the coins.
    for (int i = 0; i < 3; ++i) {
        const float x = s * (0.35f + 0.15f * static_cast<float>(i)),
                    y = s * (0.6f - 0.1f * static_cast<float>(i));
        c.fill(shape::circle(x, y, s * 0.22f), rgb(150, 100, 0));
        c.fill(shape::circle(x, y, s * 0.19f),
               paint::vertical(rgb(255, 240, 120), rgb(230, 170, 20), y - s * 0.2f, y + s * 0.2f));
    }
    if (!label.empty()) c.text(label, s * 0.32f, s / 2, s * 0.82f, rgb(255, 255, 255), rgb(120, 70, 0), 2);
    return c;
}

// The loading screen asks for these frame pictures; each set is a burst in its own colour.
struct EffectSet {
    // The file path is prefix + number + ".png", so zeros at the end of the prefix belong to the
    // number in the file's name.
    std::string prefix;
    // Kept as text because some numbers are padded and some sets have gaps, such as 1, 2, 4.
    std::vector<std::string> numbers;
    Colour colour;
    int size = 96;  // pixels a side; the size the layout that shows the set gives it
};

std::vector<EffectSet> preloadSets() {
    // Both ends are included: range(0, 7, true) gives "00" to "07".
    const auto range = [](int from, int to, bool twoDigits) {
        std::vector<std::string> out;
        for (int i = from; i <= to; ++i) out.push_back(twoDigits ? two(i) : n(i));
        return out;
    };
    // Sets that name no size keep the default of 96. Where the prefix brings the zeros, as in
    // "faguang000" with 1 to 7, a number above 9 would make the name one digit longer.
    return {
        {"export/item/item_", range(1, 6, false), rgb(255, 220, 120)},
        {"export/checkpoint/newCheckPoint/effect_newgate_00", range(1, 14, true), rgb(255, 240, 160), 120},
        {"export/enemy/ShiHua/ShiHuaYanWu_", {"1", "2", "4"}, rgb(170, 160, 150)},
        {"export/enemy/tiesuo/baozha_", range(1, 5, false), rgb(255, 150, 60)},
        {"export/enemy/tiesuo/liantiao_", {"4"}, rgb(150, 155, 170)},
        {"export/enemy/tiesuo/suo_", {"8"}, rgb(150, 155, 170)},
        {"export/enemy/ZhongZhang/ZhongZhan_", {"1"}, rgb(140, 200, 255)},
        {"export/enemy/ZhongZhang/ZhongZhanWei_", range(1, 2, false), rgb(140, 200, 255)},
        {"export/enemyitem/enemy_7/mingnv_", range(2, 10, true), rgb(255, 200, 230)},
        {"export/item/DuShuiXiaoChu/dushuixiaochu_", range(1, 6, false), rgb(160, 230, 80)},
        {"export/item/item_0/bombEffect_", range(0, 7, true), rgb(255, 170, 40)},
        {"export/item/item_0/FengLinHuoShan_0", range(1, 9, false), rgb(255, 120, 60)},
        {"export/item/item_0/ZhuGongBodyEffect_000", range(1, 9, false), rgb(255, 255, 200)},
        {"export/walkon/images/faguang000", range(1, 7, false), rgb(200, 240, 255)},
    };
}

}  // namespace

// The painters above are local to this file; these thin functions let the other art files use the
// same figures.
Canvas paintMonster(int kind, int size) {
    return monster(kind, size);
}
Canvas paintHostage(int size) {
    return hostage(size);
}
Canvas paintCage(int size) {
    return cage(size);
}
Canvas paintStorehouse(int size) {
    return storehouse(size);
}
Canvas paintBarricade(int size) {
    return barricade(size);
}
Canvas paintBoss(int model) {
    return boss(model);
}
// Expects a square picture, as icon does, which works on its own copy and leaves the caller's
// alone.
Canvas shrinkTo(const Canvas& big, int size) {
    return icon(big, size);
}

// Pairs each path with its painter. The tool's --check compares the files with what the painters
// make, so after any change to a shape or colour the pictures have to be written again. Lambdas
// capture loop values by copy, so they don't depend on the loop still running.
void addBattleArt(std::vector<Asset>& out) {
    // Enemies by kind (the enemy layouts show these), hostages and passive figures.
    for (int kind = 1; kind <= 5; ++kind)
        out.push_back(picture("export/enemyitem/enemy/enemy_" + n(kind) + ".png",
                              [kind] { return monster(kind, 72); }));
    // Kinds 6 and 7 share one picture, which is why the painter doesn't capture the kind.
    for (int kind : {6, 7})
        out.push_back(
            picture("export/enemyitem/enemy/enemy_" + n(kind) + ".png", [] { return hostage(72); }));
    out.push_back(picture("res/enemy_8.png", [] { return cage(72); }));
    out.push_back(picture("res/enemy_9.png", [] { return storehouse(72); }));
    out.push_back(picture("res/enemy_10.png", [] { return barricade(72); }));
    for (int model = 1; model <= 18; ++model) {
        out.push_back(picture("export/enemyitem/boss_" + n(model) + ".png", [model] { return boss(model); }));
        out.push_back(picture("enemyInfo/bossnameob_" + n(model) + ".png", [model] {
            Canvas plate = buttonFace(160, 36, rgb(120, 40, 60));
            plate.text("Boss " + n(model), 18.f, 80.f, 17.f, rgb(255, 230, 150), rgb(60, 10, 20), 1);
            return plate;
        }));
    }

    // Hit-point bars: frames for 1, 4 and 9 cells, bars for each and the hostage's.
    for (int s = 1; s <= 3; ++s) {
        out.push_back(picture("res/hpBoard_" + n(s) + ".png", [s] { return hpBoard(s); }));
        out.push_back(picture("res/hpBar_" + n(s) + ".png", [s] { return hpBar(s, false); }));
    }
    // The 4 is the next free number, not a width: this is the hostage's bar, one cell wide.
    out.push_back(picture("res/hpBar_4.png", [] { return hpBar(1, true); }));
    out.push_back(picture("res/skill_countdown.png", [] { return skillCountdown(); }));

    // Target icons of the battle scene's header and the level windows.
    out.push_back(picture("target/enemy_1.png", [] { return icon(monster(1, 216), 54); }));
    // Icons are painted at 216 and shrunk by exactly 4, the size that boss gives anyway.
    out.push_back(picture("target/enemy_boss.png", [] { return icon(boss(1), 54); }));
    out.push_back(picture("target/enemy_6.png", [] { return icon(hostage(216), 54); }));
    out.push_back(picture("target/enemy_8.png", [] { return icon(cage(216), 54); }));
    out.push_back(picture("target/enemy_9.png", [] { return icon(storehouse(216), 54); }));
    out.push_back(picture("target/enemy_10.png", [] { return icon(barricade(216), 54); }));

    // Projectiles, hits and flashes.
    out.push_back(picture("res/arrow.png", [] { return arrow(); }));
    addAtlas(out, "res/arrow_hit", "arrow_hit_", 64, 64, 5,
             [](int f) { return burstFrame(64, f, 5, rgb(255, 230, 120)); });
    out.push_back(picture("res/red_mask.png", [] { return redFlash(); }));
    out.push_back(picture("res/people_die_word.png",
                          [] { return banner("Hostage lost!", 44.f, rgb(255, 90, 80), 420, 80); }));
    out.push_back(picture("res/num.png", [] { return digitsStrip(); }));
    out.push_back(picture("res/item_9_award.png", [] { return coins(60, ""); }));
    out.push_back(picture("res/enemyItem_9_award.png", [] { return coins(72, "+5"); }));
    for (const EffectSet& set : preloadSets()) {
        // The frame is the position in the set, not the number in the name: "ShiHuaYanWu_4" is
        // frame 2 of 3.
        for (std::size_t i = 0; i < set.numbers.size(); ++i) {
            const Colour colour = set.colour;
            const int frame = static_cast<int>(i), frames = static_cast<int>(set.numbers.size()),
                      size = set.size;
            // A set with a single picture is painted as frame 0 of 2, so burstFrame isn't asked
            // for an animation of one frame. The values are copied out of the set first, because
            // the list of sets is gone after the loop.
            out.push_back(picture(set.prefix + set.numbers[i] + ".png",
                                  [=] { return burstFrame(size, frame, std::max(frames, 2), colour); }));
        }
    }
}

}  // namespace artgen
