// The interface: prop and currency icons, stars and glows, banners of the battle scene, the
// loading and map bars, buttons and window frames (the kit), guide pictures, level titles,
// avatars, story pictures and the two bitmap fonts of numbers.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "assets.h"
#include "palette.h"

namespace artgen {
namespace {

// Also used on a char in numberFont, which widens to int and so yields the character code: '0'
// becomes "48".
std::string n(int v) {
    return std::to_string(v);
}

Canvas roundIcon(int size, const Colour& colour) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s / 2;
    // The darker disc is laid down first and stays visible as the rim.
    c.fill(shape::circle(m, m, m - 1.f), darker(colour, 0.5f));
    // The face is 3 pixels smaller in radius and 1 pixel higher than the disc beneath, so the rim
    // is 2 pixels thick at the top and 4 at the bottom, which makes the button look raised.
    c.fill(shape::circle(m, m - 1.f, m - 4.f),
           paint::vertical(lighter(colour, 0.35f), darker(colour, 0.1f), 4.f, s - 4.f));
    return c;
}

// Props: 1 line, 2 shield, 3 colour, 4 swap, 5 attack up, 6 five more moves.
Canvas propIcon(int prop, int size = 80) {
    // Built once and indexed by prop - 1, so the order here must follow the prop numbers.
    static const Colour colours[6] = {rgb(230, 120, 40), rgb(60, 140, 220), rgb(170, 90, 210),
                                      rgb(60, 170, 120), rgb(220, 60, 60),  rgb(40, 160, 170)};
    // Props count from 1, and a number below that must not be passed. The remainder lets numbers
    // above 6 start the colours again: 7 takes the first.
    Canvas c = roundIcon(size, colours[(prop - 1) % 6]);
    const float s = static_cast<float>(size), m = s / 2;
    const Colour white = rgb(255, 255, 255);
    // Prop 5 has no case and is drawn by the default branch, as is a number above 6.
    switch (prop) {
        case 1:  // a double-headed arrow across
            // The shaft spans 0.26 to 0.74 of the size and the heads begin at 0.3 and 0.7, so they
            // overlap and leave no seam.
            c.fill(shape::box(m, m, s * 0.24f, s * 0.05f), white);
            c.fill(shape::polygon({{s * 0.14f, m}, {s * 0.3f, m - s * 0.14f}, {s * 0.3f, m + s * 0.14f}}),
                   white);
            c.fill(shape::polygon({{s * 0.86f, m}, {s * 0.7f, m - s * 0.14f}, {s * 0.7f, m + s * 0.14f}}),
                   white);
            break;
        case 2:  // a shield
            // Apart from the two on the centre line, the points come in mirrored pairs such as
            // 0.24 and 0.76; move one and its partner must follow.
            c.fill(shape::polygon({{m, s * 0.18f},
                                   {s * 0.76f, s * 0.28f},
                                   {s * 0.7f, s * 0.62f},
                                   {m, s * 0.84f},
                                   {s * 0.3f, s * 0.62f},
                                   {s * 0.24f, s * 0.28f}}),
                   paint::vertical(white, rgb(200, 220, 255), s * 0.2f, s * 0.8f));
            break;
        case 3:  // five coloured dots round a white one
            for (int i = 0; i < 5; ++i) {
                // Steps of 72 degrees. Since y grows downwards, the quarter turn subtracted puts
                // the first dot at the top, and the rest follow clockwise.
                const float a = static_cast<float>(i * 2.0 * M_PI / 5.0 - M_PI / 2.0);
                // Neighbouring centres lie about 0.26 of the size apart and the dots are 0.2 wide,
                // so they do not touch. The white dot of radius 0.09 also fits inside the ring,
                // whose inner edge is at 0.12.
                c.fill(shape::circle(m + std::cos(a) * s * 0.22f, m + std::sin(a) * s * 0.22f, s * 0.1f),
                       pieceColour(i + 1));
            }
            c.fill(shape::circle(m, m, s * 0.09f), white);
            break;
        case 4:  // two arrows that swap
            // The upper arrow points right and the lower one left. Each point of the lower is the
            // upper one turned half round the centre: the tip at (0.8, 0.38) becomes (0.2, 0.62).
            c.fill(shape::box(m, s * 0.38f, s * 0.2f, s * 0.045f), white);
            c.fill(shape::polygon({{s * 0.8f, s * 0.38f}, {s * 0.66f, s * 0.26f}, {s * 0.66f, s * 0.5f}}),
                   white);
            c.fill(shape::box(m, s * 0.62f, s * 0.2f, s * 0.045f), white);
            c.fill(shape::polygon({{s * 0.2f, s * 0.62f}, {s * 0.34f, s * 0.5f}, {s * 0.34f, s * 0.74f}}),
                   white);
            break;
        case 6:  // five extra moves: "+5" over a footprint trail
            // Three marks at 0.3, 0.5 and 0.7 of the width, each 0.05 higher than the last, so the
            // trail climbs to the right. The text comes afterwards and lies over it.
            for (int i = 0; i < 3; ++i)
                c.fill(shape::ellipse(s * (0.3f + 0.2f * static_cast<float>(i)), s * (0.72f - 0.05f * i),
                                      s * 0.06f, s * 0.04f),
                       rgb(255, 255, 255, 0.7f));
            c.text("+5", s * 0.36f, m, s * 0.42f, white, darker(colours[0], 0.5f), 2);
            break;
        default:  // an upward arrow over a sword-like bar
            // One outline for head and shaft: the head is 0.48 of the size wide, the shaft 0.16.
            c.fill(shape::polygon({{m, s * 0.16f},
                                   {s * 0.74f, s * 0.44f},
                                   {s * 0.58f, s * 0.44f},
                                   {s * 0.58f, s * 0.8f},
                                   {s * 0.42f, s * 0.8f},
                                   {s * 0.42f, s * 0.44f},
                                   {s * 0.26f, s * 0.44f}}),
                   white);
            break;
    }
    return c;
}

Canvas energyIcon(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    // Kept as a shape because it is filled twice, once grown for the edge and once as it is.
    const Sdf bolt = shape::polygon({{s * 0.58f, s * 0.04f},
                                     {s * 0.2f, s * 0.56f},
                                     {s * 0.46f, s * 0.56f},
                                     {s * 0.38f, s * 0.96f},
                                     {s * 0.8f, s * 0.4f},
                                     {s * 0.54f, s * 0.4f}});
    // The edge must be filled before the bolt; the other way round the grown shape would cover it.
    c.fill(shape::grow(bolt, 2.f), rgb(120, 70, 0));
    c.fill(bolt, paint::vertical(rgb(255, 250, 160), rgb(250, 180, 20), 0.f, s));
    return c;
}

Canvas goldIcon(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s / 2;
    c.fill(shape::circle(m, m, m - 1.f), rgb(150, 100, 0));
    // The insets of 4 and 10 are pixels, not fractions, so the rim and the inner ring take more of
    // a small coin: the ring's radius is 18 at size 56 and 10 at size 40. The size has to stay
    // above 20 for a ring to be left.
    c.fill(shape::circle(m, m, m - 4.f),
           paint::vertical(rgb(255, 240, 130), rgb(230, 160, 20), 4.f, s - 4.f));
    c.fill(shape::outline(shape::circle(m, m, m - 10.f), 2.f), rgb(200, 130, 10));
    c.text("G", s * 0.42f, m, m, rgb(190, 120, 0));
    return c;
}

Canvas experienceIcon(int size) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s / 2;
    // A four-cornered gem, widest at 0.38 of its height.
    const Sdf gem =
        shape::polygon({{m, s * 0.06f}, {s * 0.92f, s * 0.38f}, {m, s * 0.94f}, {s * 0.08f, s * 0.38f}});
    c.fill(shape::grow(gem, 2.f), rgb(60, 20, 90));
    c.fill(gem, paint::vertical(rgb(220, 170, 255), rgb(140, 60, 210), 0.f, s));
    // Set at 0.45, near the widest part, so that three letters find room. The outline repeats the
    // edge colour of the gem.
    c.text("EXP", s * 0.22f, m, s * 0.45f, rgb(255, 255, 255), rgb(60, 20, 90), 1);
    return c;
}

Canvas glow(int size, const Colour& colour) {
    Canvas c(size, size);
    const float m = size / 2.f;
    // The circle may fill the whole canvas, with no pixel spared at the edge, because the gradient
    // has reached zero opacity there.
    c.fill(shape::circle(m, m, m), paint::radial(m, m, m, withAlpha(colour, 0.9f), withAlpha(colour, 0.f)));
    return c;
}

Canvas rays(int size) {
    Canvas c(size, size);
    const float m = size / 2.f;
    for (int i = 0; i < 12; ++i) {
        // A wedge begins every 30 degrees and is about 13 degrees wide, which leaves gaps of about
        // 17 between the rays.
        const float a0 = static_cast<float>(i * M_PI / 6.0), a1 = a0 + static_cast<float>(M_PI / 14.0);
        // Each wedge starts at the centre and ends in a straight edge; the gradient reaches zero
        // opacity at that distance, so the flat ends do not show.
        c.fill(shape::polygon({{m, m},
                               {m + std::cos(a0) * m, m + std::sin(a0) * m},
                               {m + std::cos(a1) * m, m + std::sin(a1) * m}}),
               paint::radial(m, m, m, rgb(255, 250, 200, 0.8f), rgb(255, 220, 100, 0.f)));
    }
    return c;
}

Canvas dot(int size, const Colour& colour) {
    Canvas c(size, size);
    const float m = size / 2.f;
    // The two radii differ by 2 pixels, which is the width of the dark rim: 8 and 6 for a dot of
    // size 18.
    c.fill(shape::circle(m, m, m - 1.f), darker(colour, 0.5f));
    c.fill(shape::circle(m, m, m - 3.f), colour);
    return c;
}

Canvas bar(int width, int height, const Colour& colour) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A corner radius of half the height makes the ends full half circles. This counts on the bar
    // being at least as wide as it is high.
    c.fill(shape::box(w / 2, h / 2, w / 2, h / 2, h / 2),
           paint::vertical(lighter(colour, 0.4f), darker(colour, 0.2f), 0.f, h));
    // A pale gloss over the upper part, from 0.18 to 0.42 of the height and 0.3 of the height
    // short of each end. On a bar of 480 x 26 that is about 5 to 11 pixels down, starting 7.8 in.
    c.fill(shape::box(w / 2, h * 0.3f, w / 2 - h * 0.3f, h * 0.12f, h * 0.12f), Colour{1.f, 1.f, 1.f, 0.35f});
    return c;
}

// A nine-slice window frame: a border, a lighter inside.
Canvas windowFrame(int size, const Colour& inside, const Colour& border) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s / 2;
    // Three boxes, each drawn over the one before: a dark edge of 4 pixels, a border of 6, then
    // the inside. The corner radius shrinks with them (18, 15, 10) to keep the curves about
    // parallel. Slices that stretch should begin at least 18 pixels in, past the outer corners.
    c.fill(shape::box(m, m, m, m, 18.f), darker(border, 0.4f));
    c.fill(shape::box(m, m, m - 4.f, m - 4.f, 15.f), border);
    // The gradient starts and ends with the inner box, 10 pixels from either edge, so its full
    // range is used at each size.
    c.fill(shape::box(m, m, m - 10.f, m - 10.f, 10.f),
           paint::vertical(lighter(inside, 0.2f), inside, 10.f, s - 10.f));
    return c;
}

Canvas finger() {
    Canvas c(64, 80);
    const Colour skin = rgb(255, 220, 180), edge = rgb(120, 80, 50);
    // Finger and palm are joined into one shape before they are filled. Growing the union gives an
    // edge round the whole hand; grown one by one, they would show a line where they meet. They
    // overlap between 40 and 52 down the canvas.
    const Sdf hand =
        shape::unite(shape::box(22.f, 28.f, 8.f, 24.f, 8.f), shape::box(34.f, 58.f, 22.f, 18.f, 10.f));
    c.fill(shape::grow(hand, 2.f), edge);
    c.fill(hand, skin);
    // Three short creases at x = 32, 40 and 48 mark the folded fingers, to the right of the
    // stretched one, which ends at x = 30.
    for (int i = 0; i < 3; ++i)
        c.fill(shape::segment({32.f + 8.f * static_cast<float>(i), 44.f},
                              {32.f + 8.f * static_cast<float>(i), 52.f}, 1.f),
               edge);
    return c;
}

Canvas softFrame() {
    Canvas c(32, 32);
    // The wide yellow line goes first and the narrow pale one over the same path, which leaves a
    // bright core with a coloured border on both sides. The middle of the canvas stays clear.
    c.fill(shape::outline(shape::box(16.f, 16.f, 13.f, 13.f, 8.f), 5.f), rgb(255, 230, 80, 0.9f));
    c.fill(shape::outline(shape::box(16.f, 16.f, 13.f, 13.f, 8.f), 2.f), rgb(255, 255, 220));
    return c;
}

// A switch of the settings window, 160 x 64: the knob on the right when on. The layout writes
// "On" or "Off" on the free side, so the face stays dark enough for white text.
Canvas toggle(bool on) {
    Canvas c(160, 64);
    const Colour colour = on ? rgb(28, 96, 32) : rgb(90, 90, 102);
    c.fill(shape::box(80.f, 32.f, 78.f, 30.f, 30.f), darker(colour, 0.4f));
    c.fill(shape::box(80.f, 32.f, 74.f, 26.f, 26.f), colour);
    // The knob's two places lie 42 pixels either side of the middle at 80. When on, it covers 99
    // to 145, so the left part is free for the word.
    c.fill(shape::circle(on ? 122.f : 38.f, 32.f, 23.f), rgb(250, 250, 250));
    return c;
}

Canvas storyPicture(int chapter) {
    static const Colour skies[4] = {rgb(140, 200, 250), rgb(250, 180, 120), rgb(120, 110, 180),
                                    rgb(60, 60, 90)};
    Canvas c(400, 300);
    // Chapters count from 1 and the four skies repeat, so chapter 5 would look like chapter 1.
    const Colour sky = skies[(chapter - 1) % 4];
    c.fill(shape::box(200.f, 150.f, 200.f, 150.f, 16.f),
           paint::vertical(lighter(sky, 0.3f), sky, 0.f, 200.f));
    // The hills are circles whose centres lie below the canvas, which is 300 high: this one tops
    // out at 330 - 160 = 170 and the next at 190, so only their upper arcs show.
    c.fill(shape::circle(90.f, 330.f, 160.f), rgb(90, 150, 70));
    c.fill(shape::circle(320.f, 360.f, 170.f), rgb(70, 130, 60));
    c.fill(shape::polygon({{250.f, 200.f}, {290.f, 120.f}, {330.f, 200.f}}), rgb(110, 100, 100));
    // Drawn last and high up, at 60, where the sky is clear of the hills and the peak, which
    // begins at 120.
    c.text("Chapter " + n(chapter), 36.f, 200.f, 60.f, rgb(255, 255, 255), rgb(40, 30, 30), 3);
    return c;
}

Canvas avatar(int id) {
    // Multiplying by 5 spreads the colours: 5 and 14 share no factor, so ids 1 to 14 give 14
    // different shares, and neighbours come out far apart. Id 1 gives 5/13, id 2 gives 10/13, id 3
    // gives 1/13 and id 14 gives 0.
    Canvas c =
        roundIcon(64, mix(rgb(240, 170, 60), rgb(90, 140, 230), static_cast<float>((id * 5) % 14) / 13.f));
    c.fill(shape::circle(32.f, 26.f, 11.f), rgb(255, 225, 190));
    c.fill(shape::box(32.f, 48.f, 15.f, 9.f, 7.f), rgb(255, 225, 190));
    // The number stands at the lower right and is drawn last, so it stays readable over the
    // shoulders.
    c.text(n(id), 14.f, 50.f, 50.f, rgb(255, 255, 255), rgb(30, 30, 30), 1);
    return c;
}

// A bitmap font of the number characters: a page of glyphs and its AngelCode text file.
struct NumberFont {
    // The page and its text describe the same layout: each rectangle in the text refers to pixels
    // of this page, so the two must come from the same arguments.
    Canvas page;
    std::string fnt;
};

NumberFont numberFont(const std::string& pageName, int px, const Colour& colour, const Colour& outlineColour,
                      int outline) {
    NumberFont font;
    // The place of a character in this string decides its cell on the page. The loop below walks
    // it byte by byte, so a character added here has to be a single byte.
    const std::string characters = "0123456789+-*/:%x.";
    // Room for a glyph, its outline on both sides and 4 spare pixels: 36 for size 28 with outline
    // 2. A glyph stays inside its column as long as its advance is not over px + 4.
    const int cell = px + 2 * outline + 4;
    const int columns = 6;
    // Rounds up, so a part-filled row still counts: 18 characters in 6 columns give 23 / 6 = 3
    // rows.
    const int rows = static_cast<int>((characters.size() + columns - 1) / columns);
    std::string chars;
    // The height used when no font can be opened; with a font it is replaced below.
    int lineHeight = px + 2 * outline;
    // Started only when it is not running yet, and not shut down here, so the library stays ready
    // for later text.
    if (!TTF_WasInit()) TTF_Init();
    // Stays null when there is no font path or the file does not open. The steps that need the
    // font test for this, and the layout then uses the estimates instead of measured values.
    TTF_Font* ttf = boldFontPath().empty() ? nullptr : TTF_OpenFont(boldFontPath().c_str(), px);
    // The outline adds its width above and below the font's own height.
    if (ttf) lineHeight = TTF_FontHeight(ttf) + 2 * outline;
    // A row is as tall as a glyph: the font's line is taller than its size, and a glyph that
    // reached past the page's last row would not be drawn at all (the "/" of "0/30").
    const int rowHeight = std::max(cell, lineHeight + 2);
    // The page is sized once, from the final row height. At size 28 with outline 2 it is 216 wide;
    // without a font it is 3 rows of 36, or 108, high.
    font.page = Canvas(cell * columns, rowHeight * rows);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char ch = characters[i];
        // Half the size stands in as the advance when no font is open.
        int advance = px / 2;
        // Only the advance is wanted, so the four bounds of the glyph are passed as null, which
        // SDL_ttf allows.
        if (ttf) TTF_GlyphMetrics(ttf, static_cast<Uint16>(ch), nullptr, nullptr, nullptr, nullptr, &advance);
        const int w = advance + 2 * outline, h = lineHeight;
        // Cells fill row by row. The "/" has index 13, so it lands in column 1 of row 2: x = cell,
        // y = 2 * rowHeight.
        const int x = static_cast<int>(i % columns) * cell, y = static_cast<int>(i / columns) * rowHeight;
        // Each glyph is painted on a canvas of exactly the size written to the text file, centred
        // in it, and then copied to its cell. The rectangle in the file therefore fits the picture
        // without extra offsets.
        Canvas glyph(w, h);
        glyph.text(std::string(1, ch), static_cast<float>(px), w / 2.f, h / 2.f, colour, outlineColour,
                   outline);
        font.page.draw(glyph, x, y);
        // The advance is one outline less than the width, so the outlines of neighbours overlap
        // and the digits stay close. With an advance of 19 and outline 2 the glyph is 23 wide and
        // the next one starts after 21.
        chars += "char id=" + n(ch) + " x=" + n(x) + " y=" + n(y) + " width=" + n(w) + " height=" + n(h) +
                 " xoffset=0 yoffset=0 xadvance=" + n(w - outline) + " page=0 chnl=15\n";
    }
    // Closed after the loop, since the metrics are read from it for each character.
    if (ttf) TTF_CloseFont(ttf);
    // The header is put together last because it needs the final page size. The base line is an
    // estimate: the line height less the outline and a fifth of the size, so 32 - 2 - 5 = 25 for
    // size 28 without a font. The page is named without a folder, so it belongs next to the text
    // file.
    font.fnt =
        "info face=\"DejaVu Sans Bold\" size=" + n(px) +
        " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=0,0\n" +
        "common lineHeight=" + n(lineHeight) + " base=" + n(lineHeight - outline - px / 5) +
        " scaleW=" + n(font.page.width()) + " scaleH=" + n(font.page.height()) + " pages=1 packed=0\n" +
        "page id=0 file=\"" + pageName + "\"\n" + "chars count=" + n(static_cast<int>(characters.size())) +
        "\n" + chars;
    return font;
}

}  // namespace

// The painters above sit in the unnamed namespace and cannot be reached from another source file.
// This function and the ones after it pass their arguments on unchanged to make them callable from
// outside.
Canvas paintRoundIcon(int size, const Colour& colour) {
    return roundIcon(size, colour);
}
// The size is passed on, so the default of 80 in propIcon plays no part here.
Canvas paintPropIcon(int prop, int size) {
    return propIcon(prop, size);
}
Canvas paintEnergyIcon(int size) {
    return energyIcon(size);
}
Canvas paintGoldIcon(int size) {
    return goldIcon(size);
}
Canvas paintExperienceIcon(int size) {
    return experienceIcon(size);
}
Canvas paintGlow(int size, const Colour& colour) {
    return glow(size, colour);
}
Canvas paintRays(int size) {
    return rays(size);
}
Canvas paintBar(int width, int height, const Colour& colour) {
    return bar(width, height, colour);
}
Canvas paintWindowFrame(int size, const Colour& inside, const Colour& border) {
    return windowFrame(size, inside, border);
}

// Appends to the list and leaves what is already there alone. Locals used by a paint function are
// captured by value, since they are gone once this function returns; the static tables need no
// capture.
void addInterfaceArt(std::vector<Asset>& out) {
    // Props and currencies.
    for (int prop = 1; prop <= 6; ++prop)
        out.push_back(picture("UItex/prop/prop_" + n(prop) + ".png", [prop] { return propIcon(prop); }));
    // The store shows the same drawings as the props, at 100 instead of 80: numbers 1, 3, 4 and 5.
    out.push_back(
        picture("pellmoorUI/images/store/PopBuyPackageList_img_4.png", [] { return propIcon(1, 100); }));
    out.push_back(
        picture("pellmoorUI/images/store/PopBuyPackageList_img_ZG.png", [] { return propIcon(3, 100); }));
    out.push_back(
        picture("pellmoorUI/images/store/PopBuyPackageList_img_BZ.png", [] { return propIcon(4, 100); }));
    out.push_back(
        picture("pellmoorUI/images/store/PopBuyPackageList_img_2.png", [] { return propIcon(5, 100); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_9.png", [] { return energyIcon(56); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_10.png", [] { return goldIcon(56); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_11.png", [] { return experienceIcon(56); }));
    // The kit repeats the three currency icons at 40. They are painted anew at that size and not
    // scaled down, so lines given in pixels keep their width.
    out.push_back(picture("pellmoorUI/images/kit/icon_energy.png", [] { return energyIcon(40); }));
    out.push_back(picture("pellmoorUI/images/kit/icon_gold.png", [] { return goldIcon(40); }));
    out.push_back(picture("pellmoorUI/images/kit/icon_exp.png", [] { return experienceIcon(40); }));

    // Stars, glows and dots.
    for (int k = 1; k <= 3; ++k)
        out.push_back(picture("UItex/main/star" + n(k) + ".png", [] { return starPicture(28, kGold); }));
    out.push_back(picture("pellmoorUI/images/BoardView_img_star.png", [] { return starPicture(34, kGold); }));
    // Same size as the gold star, so one can take the other's place without moving the layout. The
    // large pair for the victory window follows the same rule.
    out.push_back(picture("pellmoorUI/images/BoardView_img_star_grey.png",
                          [] { return starPicture(34, rgb(150, 150, 150)); }));
    out.push_back(
        picture("pellmoorUI/images/PopVictory_img_star.png", [] { return starPicture(100, kGold); }));
    out.push_back(picture("pellmoorUI/images/PopVictory_img_starGrey.png",
                          [] { return starPicture(100, rgb(140, 140, 140)); }));
    out.push_back(picture("UItex/common/checkPointShining.png", [] { return glow(96, rgb(255, 240, 150)); }));
    out.push_back(picture("pellmoorUI/images/PopVictory_img_6.png", [] { return rays(320); }));
    out.push_back(picture("UItex/board/xingxing.png", [] { return starPicture(32, rgb(255, 255, 200)); }));
    out.push_back(picture("UItex/board/guangdi.png", [] {
        Canvas c(200, 60);
        // The gradient is round with a radius of 100, so it fades out along the width of the
        // ellipse; above and below, the ellipse's own edge ends the light.
        c.fill(shape::ellipse(100.f, 30.f, 98.f, 28.f),
               paint::radial(100.f, 30.f, 100.f, rgb(255, 250, 200, 0.8f), rgb(255, 220, 120, 0.f)));
        return c;
    }));
    // The dark and the lit dot differ only in colour, so a change of state does not shift
    // anything.
    out.push_back(
        picture("pellmoorUI/images/BoardView_wave_dark.png", [] { return dot(18, rgb(90, 80, 70)); }));
    out.push_back(
        picture("pellmoorUI/images/BoardView_wave_ligth.png", [] { return dot(18, rgb(255, 220, 80)); }));

    // Bars and map pieces.
    out.push_back(
        picture("pellmoorUI/images/Loading_img_Bar.png", [] { return bar(480, 26, rgb(90, 200, 70)); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_6.png", [] { return bar(486, 20, kGold); }));
    out.push_back(
        picture("pellmoorUI/images/kit/bar_track.png", [] { return bar(48, 26, rgb(60, 50, 45)); }));
    out.push_back(picture("pellmoorUI/images/MapView_img_24.png", [] {
        // Starts from the finished button and adds a ring inside its face, 10 pixels from the edge
        // of the canvas.
        Canvas c = roundIcon(80, rgb(80, 160, 230));
        c.fill(shape::outline(shape::circle(40.f, 40.f, 30.f), 3.f), rgb(255, 255, 255, 0.8f));
        return c;
    }));
    out.push_back(picture("pellmoorUI/images/MapView_img_28.png", [] { return dot(20, rgb(255, 210, 70)); }));
    // Fourteen is also the number avatar() spreads its colours over; with more ids the colours
    // would begin to repeat.
    for (int id = 1; id <= 14; ++id)
        out.push_back(picture("UItex/main/target_" + n(id) + ".png", [id] { return avatar(id); }));
    for (int c = 1; c <= 4; ++c)
        out.push_back(picture("UItex/main/chapterName_" + n(c) + ".png",
                              [c] { return banner("Chapter " + n(c), 28.f, rgb(255, 240, 200), 240, 40); }));

    // Battle scene banners.
    static const char* const counts[4] = {"GO!", "1", "2", "3"};
    // File 0 holds the word and files 1 to 3 the digits, so the index is also the number shown.
    // The word gets a smaller size, 90 against 130, to fit the same 240 x 180 canvas.
    for (int k = 0; k <= 3; ++k)
        out.push_back(picture("UItex/board/CountTime" + n(k) + ".png", [k] {
            return banner(counts[k], k == 0 ? 90.f : 130.f, rgb(255, 230, 90), 240, 180);
        }));
    // Files count from 1 and this table from 0, hence the k - 1 below. The canvas of 420 x 90 is
    // shared, so the longest word sets the limit for the text size.
    static const char* const combos[4] = {"Good!", "Great!", "Excellent!", "Unbelievable!"};
    for (int k = 1; k <= 4; ++k)
        out.push_back(picture("UItex/board/combo_" + n(k) + ".png",
                              [k] { return banner(combos[k - 1], 52.f, rgb(255, 210, 60), 420, 90); }));
    out.push_back(picture("UItex/board/bonustime.png",
                          [] { return banner("Bonus Time!", 60.f, rgb(255, 220, 80), 460, 100); }));
    out.push_back(picture("UItex/board/czqg.png",
                          [] { return banner("Shuffle!", 56.f, rgb(140, 220, 255), 360, 90); }));
    out.push_back(picture("UItex/board/nameBg.png", [] {
        Canvas c(440, 96);
        // Pointed on the left and cut straight at the right edge of the canvas. The gold line
        // repeats the outline 4 pixels further in.
        c.fill(shape::polygon({{0.f, 48.f}, {30.f, 8.f}, {440.f, 8.f}, {440.f, 88.f}, {30.f, 88.f}}),
               rgb(60, 20, 20, 0.9f));
        c.fill(
            shape::outline(
                shape::polygon({{4.f, 48.f}, {32.f, 12.f}, {436.f, 12.f}, {436.f, 84.f}, {32.f, 84.f}}), 3.f),
            kGold);
        return c;
    }));
    // Indexed by the code itself. Codes start at 1, so entry 0 is there only to keep the numbers
    // aligned and gets no picture.
    static const char* const combinations[8] = {"",
                                                "Double Line",
                                                "Big Blast",
                                                "Cross Blast",
                                                "Colour Burst",
                                                "Rainbow Storm",
                                                "Colour Blast",
                                                "Colour Lines"};
    for (int code = 1; code <= 7; ++code)
        out.push_back(picture("UItex/board/name_" + n(code) + ".png", [code] {
            return banner(combinations[code], 40.f, rgb(255, 240, 170), 360, 70);
        }));
    // These eight files share one text, so nothing is captured; only the names differ.
    for (int code = 11; code <= 18; ++code)
        out.push_back(picture("UItex/board/name_" + n(code) + ".png",
                              [] { return banner("Enemy Skill!", 40.f, rgb(255, 140, 120), 360, 70); }));
    out.push_back(picture("UItex/board/tip.png", [] {
        Canvas tip(320, 64);
        tip.fill(shape::box(160.f, 32.f, 158.f, 30.f, 14.f), rgb(30, 30, 40, 0.9f));
        // The words are part of the picture, so a different limit on uses needs this text changed
        // and the picture made again.
        tip.text("3 uses per level", 22.f, 160.f, 32.f, rgb(255, 255, 255));
        return tip;
    }));
    // Four messages in one style. The pair is unpacked into structured bindings, which a C++17
    // lambda may not capture, so the text needs a named variable before it goes into the paint
    // function.
    for (const auto& [file, words] : std::vector<std::pair<std::string, std::string>>{
             {"UItex/board/buyPropSuccess.png", "Prop bought!"},
             {"UItex/comfirm/buySuccess.png", "Purchase complete"},
             {"UItex/board/propTip1.png", "Tap a piece"},
             {"UItex/board/propTip2.png", "Tap two pieces"}}) {
        const std::string text = words;  // a copy the picture keeps
        out.push_back(picture(file, [text] {
            Canvas c(340, 70);
            c.fill(shape::box(170.f, 35.f, 168.f, 33.f, 16.f), rgb(30, 30, 40, 0.9f));
            c.text(text, 26.f, 170.f, 35.f, rgb(255, 240, 170));
            return c;
        }));
    }
    out.push_back(picture("UItex/wait/wait.png", [] {
        Canvas c(220, 140);
        c.fill(shape::box(110.f, 70.f, 108.f, 68.f, 20.f), rgb(20, 20, 30, 0.85f));
        // Placed low, at 112 of 140, which leaves the upper part of the box empty.
        c.text("Loading...", 22.f, 110.f, 112.f, rgb(255, 255, 255));
        return c;
    }));
    out.push_back(picture("UItex/wait/pic.png", [] {
        Canvas c(64, 64);
        // Eight dots 45 degrees apart, with the opacity rising from 0.3 to 0.93 round the circle,
        // so the ring seems to turn when the picture is rotated. They reach 27 pixels from the
        // centre and stay inside the half width of 32.
        for (int i = 0; i < 8; ++i) {
            const float a = static_cast<float>(i * M_PI / 4.0);
            c.fill(shape::circle(32.f + std::cos(a) * 22.f, 32.f + std::sin(a) * 22.f, 5.f),
                   rgb(255, 255, 255, 0.3f + 0.09f * static_cast<float>(i)));
        }
        return c;
    }));

    // Guide, story and dialogue.
    out.push_back(picture("newGuild/softFrame.png", [] { return softFrame(); }));
    out.push_back(picture("newGuild/NewGuide_finger.png", [] { return finger(); }));
    // The same drawing under a second path, so a change to finger() reaches both.
    out.push_back(picture("pellmoorUI/images/NewGuide_finger.png", [] { return finger(); }));
    out.push_back(picture("dialogue/skip.png", [] { return buttonFace(120, 50, kGreyFace, "Skip"); }));
    out.push_back(
        picture("images/StoryView_skip.png", [] { return buttonFace(120, 50, kGreyFace, "Skip"); }));
    out.push_back(picture("pellmoorUI/images/StoryView_zhezhao.png", [] {
        Canvas c(400, 300);
        // A solid white shape on a clear ground, of the same 400 x 300 as storyPicture and 4
        // pixels short of each edge.
        c.fill(shape::box(200.f, 150.f, 196.f, 146.f, 30.f), rgb(255, 255, 255));
        return c;
    }));
    for (int c = 1; c <= 4; ++c)
        out.push_back(picture("pellmoorUI/images/StoryView_chapterDia_" + n(c) + ".png",
                              [c] { return storyPicture(c); }));

    // Level titles "c-n" of the start, victory and failure windows.
    static const int chapterLevels[4] = {10, 12, 15, 15};
    for (int c = 1; c <= 4; ++c)
        for (int k = 1; k <= chapterLevels[c - 1]; ++k) {
            // One label names the file and fills the text, so "2-12" gives "2-12.png" with the
            // words "Level 2-12".
            const std::string label = n(c) + "-" + n(k);
            out.push_back(picture("popWin/checkTitle/" + label + ".png", [label] {
                return banner("Level " + label, 36.f, rgb(255, 236, 170), 260, 60);
            }));
        }
    // The pieces by the names of their catalogue, as their tabs call them.
    static const char* const pieceNames[5] = {"Footman", "Rider", "Archer", "Sage", "Champion"};
    for (int id = 1; id <= 5; ++id)
        out.push_back(picture("popWin/strengthen/pieceName_" + n(id) + ".png",
                              [id] { return banner(pieceNames[id - 1], 30.f, pieceColour(id), 180, 48); }));

    // Settings and store buttons.
    out.push_back(picture("pellmoorUI/images/PopSetting_img_on.png", [] { return toggle(true); }));
    out.push_back(picture("pellmoorUI/images/PopSetting_img_off.png", [] { return toggle(false); }));
    // The words are painted into these buttons, so they are made at their final size; the kit's
    // plain buttons further down are the ones to stretch.
    out.push_back(picture("pellmoorUI/images/PopSetting_img_btnQuit.png",
                          [] { return buttonFace(180, 64, kRed, "Quit"); }));
    out.push_back(picture("pellmoorUI/images/PopSetting_img_btnHelp.png",
                          [] { return buttonFace(180, 64, kBlue, "Help"); }));
    out.push_back(picture("pellmoorUI/images/PopSetting_img_btnAbout.png",
                          [] { return buttonFace(180, 64, kBlue, "About"); }));
    out.push_back(picture("pellmoorUI/images/PopSetting_img_btnAgain.png",
                          [] { return buttonFace(180, 64, kOrangeFace, "Retry"); }));
    out.push_back(picture("pellmoorUI/images/PopSetting_img_title2.png",
                          [] { return banner("Paused", 40.f, rgb(255, 240, 200), 240, 64); }));
    out.push_back(
        picture("pellmoorUI/images/store/buy.png", [] { return buttonFace(150, 60, kGreenFace, "Buy"); }));
    out.push_back(picture("pellmoorUI/images/PopStore_img_get.png",
                          [] { return buttonFace(150, 60, kBlue, "Get"); }));
    out.push_back(picture("pellmoorUI/images/PopBuyPackage_img_5.png",
                          [] { return buttonFace(220, 70, kGreenFace, "Buy now"); }));
    out.push_back(picture("pellmoorUI/images/PopBuyPackage_img_51.png",
                          [] { return buttonFace(220, 70, kBlue, "Get it"); }));

    // The kit: buttons and frames that stretch (nine-slice), for any window.
    out.push_back(
        picture("pellmoorUI/images/kit/button_green.png", [] { return buttonFace(120, 56, kGreenFace); }));
    // No text is passed for the kit's buttons: words in the picture would be distorted when the
    // middle is stretched.
    out.push_back(
        picture("pellmoorUI/images/kit/button_blue.png", [] { return buttonFace(120, 56, kBlue); }));
    out.push_back(picture("pellmoorUI/images/kit/button_orange.png",
                          [] { return buttonFace(120, 56, kOrangeFace); }));
    out.push_back(
        picture("pellmoorUI/images/kit/button_red.png", [] { return buttonFace(120, 56, kRed); }));
    out.push_back(
        picture("pellmoorUI/images/kit/button_grey.png", [] { return buttonFace(120, 56, kGreyFace); }));
    out.push_back(picture("pellmoorUI/images/kit/window_frame.png",
                          [] { return windowFrame(120, kParchment, rgb(150, 100, 50)); }));
    // At 64 pixels, corners of 18 on each side leave 28 in the middle to stretch; the larger
    // window frame leaves 84.
    out.push_back(picture("pellmoorUI/images/kit/panel_dark.png",
                          [] { return windowFrame(64, rgb(40, 36, 50), rgb(90, 80, 110)); }));
    out.push_back(picture("pellmoorUI/images/kit/board_frame.png",
                          [] { return windowFrame(64, rgb(236, 226, 196), rgb(120, 78, 42)); }));
    out.push_back(picture("pellmoorUI/images/kit/title_ribbon.png", [] {
        Canvas c(320, 70);
        // The dark shape with its notched ends is painted first, and the bright band covers it
        // from 30 to 290, so only the two tails show at the sides.
        c.fill(shape::polygon(
                   {{0.f, 14.f}, {320.f, 14.f}, {300.f, 40.f}, {320.f, 66.f}, {0.f, 66.f}, {20.f, 40.f}}),
               rgb(120, 30, 30));
        c.fill(shape::box(160.f, 36.f, 130.f, 26.f, 6.f),
               paint::vertical(rgb(230, 80, 60), rgb(180, 40, 30), 10.f, 62.f));
        return c;
    }));
    out.push_back(picture("pellmoorUI/images/kit/button_close.png", [] {
        Canvas c = roundIcon(56, kRed);
        // The two strokes run between 18 and 38 in both directions, which centres the cross on 28,
        // the middle of the 56 pixel button.
        c.fill(shape::segment({18.f, 18.f}, {38.f, 38.f}, 4.f), rgb(255, 255, 255));
        c.fill(shape::segment({38.f, 18.f}, {18.f, 38.f}, 4.f), rgb(255, 255, 255));
        return c;
    }));
    out.push_back(picture("pellmoorUI/images/kit/button_back.png", [] {
        Canvas c = roundIcon(56, kBlue);
        // The arrow spans 14 to 42 both across and down and is therefore centred on 28. The head
        // ends at x = 30, where the shaft begins.
        c.fill(shape::polygon({{14.f, 28.f},
                               {30.f, 14.f},
                               {30.f, 22.f},
                               {42.f, 22.f},
                               {42.f, 34.f},
                               {30.f, 34.f},
                               {30.f, 42.f}}),
               rgb(255, 255, 255));
        return c;
    }));

    // The bitmap fonts of numbers: the interface's two, and the hit points lost (red) and won
    // (green) that rise from the enemies.
    for (const auto& [folder, fontName, px, colour, edge] :
         std::vector<std::tuple<std::string, std::string, int, Colour, Colour>>{
             {"pellmoorUI/images/fnt/", "num7", 28, rgb(255, 255, 255), rgb(70, 40, 10)},
             {"pellmoorUI/images/fnt/", "num10", 36, rgb(255, 214, 70), rgb(70, 40, 10)},
             {"fonts/", "reduce_hp", 30, rgb(255, 90, 70), rgb(80, 10, 10)},
             {"fonts/", "add_hp", 30, rgb(120, 230, 90), rgb(10, 60, 10)}}) {
        // These bindings refer to a list that lives only as long as the loop, and C++17 does not
        // let a lambda capture them; [=] below takes the plain variables.
        const std::string name = fontName;  // copies the pictures keep
        const std::string base = folder + name;
        const int size = px;
        const Colour fill = colour, outline = edge;
        // numberFont runs once for the page and once for the text, and each entry keeps only its
        // half. The arguments must stay the same in both calls, or the rectangles in the text
        // would no longer match the page.
        out.push_back(
            picture(base + ".png", [=] { return numberFont(name + ".png", size, fill, outline, 2).page; }));
        out.push_back(
            textFile(base + ".fnt", [=] { return numberFont(name + ".png", size, fill, outline, 2).fnt; }));
    }
}

}  // namespace artgen
