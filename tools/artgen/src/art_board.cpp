// The puzzle board: the five pieces (each its own colour and shape), the colour piece, special
// overlays, obstacles, covers (ice, chains, fog), fences, blocks, rivers and the board itself.

#include <cmath>

#include "assets.h"
#include "palette.h"

namespace artgen {
namespace {

// The cell's side as a float. Many painters below write positions for a 72-pixel cell with its
// centre at 36 straight into the code, so kPieceSize can't be changed without reworking them.
constexpr float kCell = static_cast<float>(kPieceSize);

std::string n(int v) {
    return std::to_string(v);
}

// The shared body of the block-like obstacles: a dark plate with a lighter face on it. The inset
// is the clear border around the plate, so a smaller one makes a bigger block.
Canvas obstacleBase(const Colour& colour, float inset = 5.f) {
    Canvas c(kPieceSize, kPieceSize);
    const float m = kCell / 2;
    c.fill(shape::box(m, m, m - inset, m - inset, 9.f), darker(colour, 0.55f));
    // The face is shorter than the plate and moved up by 1, which makes the block look raised.
    // With inset 5 the plate shows 3 pixels at the top and sides but 5 at the bottom.
    c.fill(shape::box(m, m - 1.f, m - inset - 3.f, m - inset - 4.f, 7.f),
           paint::vertical(lighter(colour, 0.25f), darker(colour, 0.2f), inset, kCell - inset));
    return c;
}

Canvas metalBlock() {
    Canvas c = obstacleBase(rgb(140, 148, 160));
    const float m = kCell / 2;
    c.fill(shape::box(m, m, 17.f, 17.f, 3.f), rgb(110, 118, 130));
    // The rivets lie 20 pixels from the centre both ways, outside the inner plate, which reaches
    // 17. The small light disc is shifted up and left to look like a reflection.
    for (const Point p : {Point{16.f, 16.f}, Point{56.f, 16.f}, Point{16.f, 56.f}, Point{56.f, 56.f}}) {
        c.fill(shape::circle(p.x, p.y, 4.f), rgb(70, 74, 82));
        c.fill(shape::circle(p.x - 1.f, p.y - 1.f, 2.f), rgb(210, 214, 220));
    }
    return c;
}

Canvas flameBlock() {
    Canvas c = obstacleBase(rgb(90, 60, 60));
    const float m = kCell / 2;
    const Sdf outer =
        shape::polygon({{m, 10.f}, {m + 16.f, 34.f}, {m + 13.f, 58.f}, {m - 13.f, 58.f}, {m - 16.f, 34.f}});
    // Rim, flame and bright core are painted from the outside in, each covering the middle of the
    // one before.
    c.fill(shape::grow(outer, 1.5f), rgb(120, 30, 0));
    c.fill(outer, paint::vertical(rgb(255, 220, 60), rgb(230, 70, 0), 12.f, 58.f));
    c.fill(shape::ellipse(m, 46.f, 7.f, 10.f), rgb(255, 245, 170));
    return c;
}

// The number is of hits left, not hits taken: 3 or more gives a whole crate.
Canvas crate(int hitsLeft) {
    Canvas c = obstacleBase(rgb(176, 116, 58), 6.f);
    const Colour plank = rgb(120, 72, 30);
    c.fill(shape::box(36.f, 24.f, 26.f, 1.5f), plank);
    c.fill(shape::box(36.f, 48.f, 26.f, 1.5f), plank);
    c.fill(shape::segment({14.f, 14.f}, {58.f, 58.f}, 3.f), plank);
    c.fill(shape::segment({58.f, 14.f}, {14.f, 58.f}, 3.f), plank);
    // Fewer hits left, more cracks.
    const Colour crack = rgb(50, 28, 10);
    // The two tests add up: with 2 left there is the first crack, with 1 left both, so damage
    // already shown stays in place as the crate gets weaker.
    if (hitsLeft <= 2)
        c.fill(shape::polygon({{20.f, 10.f}, {28.f, 30.f}, {24.f, 31.f}, {17.f, 11.f}}), crack);
    if (hitsLeft <= 1)
        c.fill(shape::polygon({{60.f, 40.f}, {44.f, 52.f}, {46.f, 55.f}, {62.f, 44.f}}), crack);
    return c;
}

// Stands without the usual obstacle plate, so the cell shows around the house.
Canvas granary() {
    Canvas c(kPieceSize, kPieceSize);
    c.fill(shape::box(36.f, 48.f, 24.f, 18.f, 3.f), rgb(150, 60, 40));
    c.fill(shape::box(36.f, 52.f, 8.f, 14.f, 2.f), rgb(90, 40, 20));
    const Sdf roof = shape::polygon({{36.f, 6.f}, {66.f, 32.f}, {6.f, 32.f}});
    c.fill(shape::grow(roof, 1.5f), rgb(110, 80, 20));
    c.fill(roof, paint::vertical(rgb(250, 210, 90), rgb(210, 160, 50), 6.f, 32.f));
    // Unlike the enemies' shadow, this one is painted last: it spans y 60 to 68 and so also
    // darkens the foot of the walls, which end at 66.
    c.fill(shape::ellipse(36.f, 64.f, 26.f, 4.f), Colour{0.f, 0.f, 0.f, 0.25f});
    return c;
}

Canvas poison() {
    Canvas c(kPieceSize, kPieceSize);
    const Sdf pool = shape::ellipse(36.f, 46.f, 28.f, 18.f);
    c.fill(shape::grow(pool, 2.f), rgb(60, 20, 70));
    // The gradient's centre lies up and left of the pool's own, at (30, 40) against (36, 46), so
    // the light seems to come from that side.
    c.fill(pool, paint::radial(30.f, 40.f, 30.f, rgb(170, 230, 80), rgb(90, 150, 40)));
    for (const Point p : {Point{26.f, 40.f}, Point{44.f, 48.f}, Point{38.f, 34.f}}) {
        c.fill(shape::outline(shape::circle(p.x, p.y, 4.f), 1.5f), rgb(220, 255, 170));
    }
    c.fill(shape::circle(46.f, 20.f, 5.f), rgb(170, 230, 80, 0.9f));
    c.fill(shape::circle(30.f, 14.f, 3.f), rgb(170, 230, 80, 0.8f));
    return c;
}

Canvas woodenCrate(int layers) {
    Canvas c = obstacleBase(rgb(200, 160, 100), 4.f);
    // Each layer adds a frame 8 pixels further in: the half sides are 27, 19 and 11 for three
    // layers. A fifth frame would have a negative size (36 - 41), so the count has to stay below
    // that.
    for (int i = 0; i < layers; ++i) {
        const float inset = 9.f + 8.f * static_cast<float>(i);
        c.fill(shape::outline(shape::box(36.f, 36.f, 36.f - inset, 36.f - inset, 4.f), 3.f),
               rgb(130, 90, 40));
    }
    return c;
}

Canvas ice(int layers) {
    Canvas c(kPieceSize, kPieceSize);
    // More layers make the ice denser: 0.40, 0.55 and 0.70 for one to three. The piece under it
    // has to stay visible; five layers would be fully opaque.
    const float alpha = 0.25f + 0.15f * static_cast<float>(layers);
    c.fill(shape::box(36.f, 36.f, 34.f, 34.f, 8.f),
           paint::vertical(rgb(230, 250, 255, alpha), rgb(150, 210, 240, alpha), 2.f, 70.f));
    c.fill(shape::outline(shape::box(36.f, 36.f, 33.f, 33.f, 8.f), 2.5f), rgb(255, 255, 255, 0.85f));
    c.fill(shape::segment({14.f, 18.f}, {28.f, 12.f}, 2.f), rgb(255, 255, 255, 0.8f));
    // Starts at 1 because the first layer has no crack; each further layer adds one, 14 pixels
    // lower. Three layers have cracks that start at y 44 and 58.
    for (int i = 1; i < layers; ++i) {
        const float y = 30.f + 14.f * static_cast<float>(i);
        c.fill(shape::segment({10.f, y}, {62.f, y - 10.f}, 1.2f), rgb(255, 255, 255, 0.6f));
    }
    return c;
}

Canvas chain(int layers) {
    Canvas c(kPieceSize, kPieceSize);
    const Colour steel = rgb(90, 96, 110);
    // Sets five links along the line, each in the middle of its fifth, so none is centred on an
    // end. From 4 to 68 they fall at 10.4, 23.2, 36, 48.8 and 61.6. The thin light ring, half a
    // pixel up and left, gives the steel its shine.
    const auto links = [&](Point from, Point to) {
        for (int k = 0; k < 5; ++k) {
            const float t = (static_cast<float>(k) + 0.5f) / 5.f;
            const float x = from.x + (to.x - from.x) * t, y = from.y + (to.y - from.y) * t;
            c.fill(shape::outline(shape::ellipse(x, y, 7.f, 5.f), 3.f), steel);
            c.fill(shape::outline(shape::ellipse(x - 0.5f, y - 0.5f, 7.f, 5.f), 1.f), rgb(200, 205, 215));
        }
    };
    links({4.f, 4.f}, {68.f, 68.f});
    // Each layer keeps the chains of the one before: one diagonal, then the other, then a level
    // chain across the middle.
    if (layers >= 2) links({68.f, 4.f}, {4.f, 68.f});
    if (layers >= 3) links({2.f, 36.f}, {70.f, 36.f});
    return c;
}

Canvas fog(int layers) {
    Canvas c(kPieceSize, kPieceSize);
    // One layer gives 0.61 and seven give 0.97, which is just the limit. More layers would look
    // equally dense, and the fog would still not be quite opaque.
    const float alpha = std::min(0.97f, 0.55f + 0.06f * static_cast<float>(layers));
    const Colour grey = rgb(170, 175, 185, alpha);
    c.fill(shape::box(36.f, 36.f, 36.f, 36.f, 10.f), grey);
    for (const Point p : {Point{20.f, 22.f}, Point{48.f, 26.f}, Point{30.f, 50.f}, Point{54.f, 52.f}})
        c.fill(shape::circle(p.x, p.y, 14.f), rgb(200, 204, 212, alpha));
    // The opacity changes by just 0.06 a layer, too little to tell the layers apart by eye, so the
    // number is written on the fog.
    c.text(n(layers), 22.f, 36.f, 36.f, rgb(255, 255, 255, 0.9f), rgb(90, 95, 105), 2);
    return c;
}

// dir 0: on the cell's left edge (upright); 1: on its top edge (lying).
Canvas fence(int count, int dir) {
    // Any direction other than 0 is painted lying. The canvas is a strip 16 pixels thick and one
    // cell long, turned to suit.
    const bool upright = dir == 0;
    const int w = upright ? 16 : kPieceSize, h = upright ? kPieceSize : 16;
    Canvas c(w, h);
    // A count of 999 or more gets its own grey instead of wood. For the rest the wood darkens with
    // the count: the blend is 0 for 1, 0.5 for 2 and 1 for 3.
    const Colour colour =
        count >= 999 ? rgb(90, 90, 100) : mix(rgb(200, 150, 80), rgb(120, 70, 30), (count - 1) / 2.f);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    c.fill(shape::box(fw / 2, fh / 2, fw / 2 - 1, fh / 2 - 1, 3.f), darker(colour, 0.5f));
    c.fill(shape::box(fw / 2, fh / 2, fw / 2 - 3, fh / 2 - 3, 2.f), colour);
    // The grey fence gets four bands, one more than the strongest wooden one, instead of one for
    // each of its count.
    const int bands = count >= 999 ? 4 : count;
    for (int i = 0; i < bands; ++i) {
        // Divides the length into bands + 1 equal parts, so no band falls on an end: three bands
        // on an upright fence lie at 18, 36 and 54 of 72.
        const float t = (static_cast<float>(i) + 1.f) / static_cast<float>(bands + 1);
        if (upright)
            c.fill(shape::box(fw / 2, fh * t, fw / 2 - 2, 1.5f), darker(colour, 0.45f));
        else
            c.fill(shape::box(fw * t, fh / 2, 1.5f, fh / 2 - 2), darker(colour, 0.45f));
    }
    return c;
}

Canvas roadBlock() {
    Canvas c(kPieceSize, kPieceSize);
    const Sdf rock =
        shape::polygon({{12.f, 56.f}, {8.f, 36.f}, {22.f, 14.f}, {46.f, 10.f}, {64.f, 28.f}, {62.f, 56.f}});
    c.fill(shape::grow(rock, 2.f), rgb(60, 56, 52));
    c.fill(rock, paint::vertical(rgb(170, 162, 150), rgb(110, 104, 96), 10.f, 58.f));
    c.fill(shape::segment({28.f, 24.f}, {40.f, 40.f}, 1.5f), rgb(80, 76, 70));
    c.fill(shape::ellipse(36.f, 62.f, 28.f, 5.f), Colour{0.f, 0.f, 0.f, 0.3f});
    return c;
}

// mask: 1 river above, 2 to the right, 4 below, 8 to the left.
Canvas river(int mask) {
    // The whole cell is filled with the land's colour, so unlike the obstacles this picture has no
    // clear parts.
    Canvas c(kPieceSize, kPieceSize, rgb(150, 190, 110));
    const Colour water = rgb(60, 140, 210);
    // The round pool in the middle is there for any mask. With mask 0 it is a pond of its own;
    // with others it rounds off the bend where the arms meet.
    Sdf shapeOfWater = shape::circle(36.f, 36.f, 22.f);
    // Each arm runs from the centre to the cell's edge and is as wide as the pool, 44 pixels. It
    // leaves the edge between 14 and 58, the same on all four sides, so the water of neighbouring
    // cells joins. Mask 5 is a straight river from top to bottom, mask 6 a bend from the right to
    // below.
    if (mask & 1) shapeOfWater = shape::unite(shapeOfWater, shape::box(36.f, 18.f, 22.f, 18.f));
    if (mask & 2) shapeOfWater = shape::unite(shapeOfWater, shape::box(54.f, 36.f, 18.f, 22.f));
    if (mask & 4) shapeOfWater = shape::unite(shapeOfWater, shape::box(36.f, 54.f, 22.f, 18.f));
    if (mask & 8) shapeOfWater = shape::unite(shapeOfWater, shape::box(18.f, 36.f, 18.f, 22.f));
    // The bank is the finished water shape grown by 3. It has to wait until all arms are joined,
    // or sand would lie across the places where they meet the pool.
    c.fill(shape::grow(shapeOfWater, 3.f), rgb(200, 180, 120));
    c.fill(shapeOfWater, paint::vertical(rgb(90, 170, 230), water, 0.f, 72.f));
    c.fill(shape::segment({24.f, 30.f}, {34.f, 28.f}, 1.2f), rgb(200, 230, 255, 0.8f));
    c.fill(shape::segment({40.f, 44.f}, {50.f, 42.f}, 1.2f), rgb(200, 230, 255, 0.8f));
    return c;
}

Canvas ferry() {
    Canvas c(kPieceSize, kPieceSize);
    // Planks 10 pixels wide stand every 12 pixels, so narrow clear gaps remain and the river shows
    // through.
    for (int i = 0; i < 4; ++i)
        c.fill(shape::box(18.f + 12.f * static_cast<float>(i), 36.f, 5.f, 22.f, 2.f),
               i % 2 ? rgb(170, 110, 60) : rgb(190, 130, 70));
    c.fill(shape::box(36.f, 22.f, 26.f, 2.f), rgb(110, 70, 30));
    c.fill(shape::box(36.f, 50.f, 26.f, 2.f), rgb(110, 70, 30));
    return c;
}

// A disc of five wedges, one in the colour of each ordinary piece; the frame turns the wedges
// while the hub and the highlight stay still.
Canvas colourPiece(int frame) {
    Canvas c(kPieceSize, kPieceSize);
    const float m = kCell / 2, r = 27.f;
    c.fill(shape::circle(m, m, r + 2.5f), rgb(40, 30, 50));
    for (int i = 0; i < 5; ++i) {
        // A wedge takes 72 degrees and a frame turns it by 12, so after six steps the cuts between
        // wedges lie where they were in frame 0. As y grows downwards, the turn is clockwise.
        const float a0 = static_cast<float>((i * 72.0 + frame * 12.0) * M_PI / 180.0);
        const float a1 = a0 + static_cast<float>(72.0 * M_PI / 180.0);
        // The wedge's corners lie 40 pixels out, with an extra point halfway, so its straight
        // edges stay outside the disc's radius of 27. The overlap below then cuts it to a clean
        // arc.
        const Sdf wedge =
            shape::polygon({{m, m},
                            {m + 40.f * std::cos(a0), m + 40.f * std::sin(a0)},
                            {m + 40.f * std::cos((a0 + a1) / 2), m + 40.f * std::sin((a0 + a1) / 2)},
                            {m + 40.f * std::cos(a1), m + 40.f * std::sin(a1)}});
        c.fill(shape::overlap(wedge, shape::circle(m, m, r)), kPieceColours[i]);
    }
    c.fill(shape::circle(m, m, 10.f), rgb(255, 255, 255));
    c.fill(shape::ellipse(m - 9.f, m - 12.f, 9.f, 5.f), Colour{1.f, 1.f, 1.f, 0.45f});
    return c;
}

// Points up as painted.
Canvas arrowOverlay() {
    Canvas c(24, 24);
    const Sdf arrow = shape::polygon(
        {{12.f, 2.f}, {22.f, 13.f}, {16.f, 13.f}, {16.f, 22.f}, {8.f, 22.f}, {8.f, 13.f}, {2.f, 13.f}});
    c.fill(shape::grow(arrow, 1.5f), rgb(60, 30, 0));
    c.fill(arrow, paint::vertical(rgb(255, 255, 220), rgb(255, 200, 40), 2.f, 22.f));
    return c;
}

Canvas cornerOverlay() {
    Canvas c(24, 24);
    // The two bars are joined before the rim is grown from them, so no dark line runs through the
    // corner where they overlap. The bend is at the top left.
    const Sdf corner =
        shape::unite(shape::box(6.f, 12.f, 4.f, 10.f, 2.f), shape::box(12.f, 6.f, 10.f, 4.f, 2.f));
    c.fill(shape::grow(corner, 1.5f), rgb(60, 30, 0));
    c.fill(corner, paint::vertical(rgb(255, 255, 220), rgb(255, 170, 30), 2.f, 22.f));
    return c;
}

Canvas badge(const std::string& text, const Colour& colour) {
    Canvas c(36, 36);
    c.fill(shape::circle(18.f, 18.f, 16.f), darker(colour, 0.5f));
    // The face sits 1 pixel higher than the dark disc behind it, which leaves a rim of 1 pixel at
    // the top and 3 at the bottom, like a raised button.
    c.fill(shape::circle(18.f, 17.f, 14.f), paint::vertical(lighter(colour, 0.3f), colour, 4.f, 32.f));
    c.text(text, 15.f, 18.f, 17.f, rgb(255, 255, 255), darker(colour, 0.6f), 1);
    return c;
}

Canvas boardBackground() {
    // Eight cells and a margin of 12 pixels on each side: with 72-pixel cells, 600 in all.
    const int size = 8 * kPieceSize + 24;
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    c.fill(shape::box(s / 2, s / 2, s / 2, s / 2, 14.f), darker(kWood, 0.3f));
    c.fill(shape::box(s / 2, s / 2, s / 2 - 4.f, s / 2 - 4.f, 11.f),
           paint::vertical(lighter(kWood, 0.2f), kWood, 0.f, s));
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) {
            // The centre of a cell: the margin plus half a cell more than the cells before it.
            // Cell 0 is centred at 48 and cell 7 at 552.
            const float x = 12.f + kCell * (static_cast<float>(col) + 0.5f),
                        y = 12.f + kCell * (static_cast<float>(row) + 0.5f);
            // Neighbours differ by one in row + col, so the two shades alternate. The squares have
            // no rounded corners and meet without a gap.
            c.fill(shape::box(x, y, kCell / 2, kCell / 2), (row + col) % 2 ? kCellDark : kCellLight);
        }
    return c;
}

Canvas cellFrame() {
    Canvas c(kPieceSize, kPieceSize);
    // Almost clear, so that what lies behind the cell remains visible.
    c.fill(shape::box(36.f, 36.f, 35.f, 35.f, 6.f), rgb(255, 255, 255, 0.12f));
    c.fill(shape::outline(shape::box(36.f, 36.f, 34.5f, 34.5f, 6.f), 1.5f), rgb(90, 60, 30, 0.45f));
    return c;
}

// The long piece is one cell, the short one half a cell. The wood reaches both ends of the canvas
// so that pieces laid end to end join, with 1 pixel left clear above and below.
Canvas borderLine(bool longSide) {
    const int w = longSide ? kPieceSize : kPieceSize / 2;
    Canvas c(w, 12);
    c.fill(shape::box(w / 2.f, 6.f, w / 2.f, 5.f),
           paint::vertical(lighter(kWood, 0.3f), darker(kWood, 0.3f), 1.f, 11.f));
    return c;
}

// The outer corner is a rounded block. The inner one is a full square with a round bite taken from
// its bottom right, so it is painted for one direction alone.
Canvas borderCorner(bool outer) {
    Canvas c(12, 12);
    if (outer)
        c.fill(shape::box(6.f, 6.f, 6.f, 6.f, 5.f), darker(kWood, 0.1f));
    else
        c.fill(shape::cut(shape::box(6.f, 6.f, 6.f, 6.f), shape::circle(12.f, 12.f, 7.f)),
               darker(kWood, 0.1f));
    return c;
}

}  // namespace

// --- The pieces --------------------------------------------------------------------------------------

Colour pieceColour(int piece) {
    // Numbers outside 1 to 5 take the nearest piece: 0 gives the colour of piece 1 and 9 that of
    // piece 5. pieceShape does the same, so colour and shape stay together.
    return kPieceColours[std::clamp(piece, 1, 5) - 1];
}

// Gives the outline for a square of the given side, centred in it. The scale changes the radius
// but not the centre, so a piece can pulse, or carry a smaller copy of itself, without moving.
Sdf pieceShape(int piece, float size, float scale) {
    const float m = size / 2, r = size * 0.4f * scale;
    switch (std::clamp(piece, 1, 5)) {
        case 1:  // a round orb
            return shape::circle(m, m, r * 0.86f);
        case 2:  // a five-pointed star
            return shape::polygon(shape::starPoints(m, m + r * 0.08f, r * 1.12f, r * 0.5f, 5, 0.f));
        case 3:  // a triangle, point up
            // A triangle reaches twice as far above its centre as below it, so it is moved down by
            // 0.2 r to look centred: it now spans 0.9 r above the middle and 0.75 r below.
            return shape::polygon(shape::regularPoints(m, m + r * 0.2f, r * 1.1f, 3, 0.f));
        case 4:  // a diamond, taller than wide
            return shape::polygon(
                {{m, m - r * 1.1f}, {m + r * 0.8f, m}, {m, m + r * 1.1f}, {m - r * 0.8f, m}});
        default:  // a flower of four petals
            // The petals don't touch one another: their centres are about 0.91 r apart and two
            // radii make 0.84 r. The small middle circle overlaps all four and holds the flower
            // together.
            return shape::unite(shape::circle(m, m, r * 0.3f),
                                shape::unite(shape::unite(shape::circle(m, m - r * 0.64f, r * 0.42f),
                                                          shape::circle(m, m + r * 0.64f, r * 0.42f)),
                                             shape::unite(shape::circle(m - r * 0.64f, m, r * 0.42f),
                                                          shape::circle(m + r * 0.64f, m, r * 0.42f))));
    }
}

// Both numbers run from 0 to 1: pulse swells the piece by up to 5%, and shine moves the highlight
// to the right.
Canvas paintPiece(int piece, float pulse, float shine) {
    Canvas c(kPieceSize, kPieceSize);
    const Colour colour = pieceColour(piece);
    const float scale = 1.f + 0.05f * pulse;
    const Sdf body = pieceShape(piece, kCell, scale);
    c.fill(shape::grow(body, 2.5f), darker(colour, 0.6f));
    c.fill(body, paint::vertical(lighter(colour, 0.35f), darker(colour, 0.2f), kCell * 0.15f, kCell * 0.85f));
    // A smaller copy of the shape inside, so the outline reads twice.
    c.fill(shape::outline(pieceShape(piece, kCell, scale * 0.55f), 2.f),
           withAlpha(lighter(colour, 0.6f), 0.7f));
    // At 72 pixels the highlight's centre goes from x 25.9 to 34.6 as shine goes from 0 to 1.
    const float hx = kCell * (0.36f + 0.12f * shine), hy = kCell * 0.3f;
    // The highlight is cut to the body shrunk by 3 pixels, so on narrow shapes such as the star it
    // can't spill over the rim or onto the clear background.
    c.fill(shape::overlap(shape::ellipse(hx, hy, kCell * 0.12f, kCell * 0.07f), shape::grow(body, -3.f)),
           Colour{1.f, 1.f, 1.f, 0.55f});
    return c;
}

// Lists each board picture with the function that paints it. Names are built from the piece,
// layer, count or mask, so the ranges of the loops decide which files exist; a new value needs its
// picture added here.
void addBoardArt(std::vector<Asset>& out) {
    for (int id = 1; id <= 5; ++id) {
        out.push_back(picture("res/item_" + n(id) + ".png", [id] { return paintPiece(id); }));
        addAtlas(out, "res/item_" + n(id), "item_" + n(id) + "_", kPieceSize, kPieceSize, 4, [id](int f) {
            // The swelling goes up and comes back, 0, 0.5, 1, 0.5, so the repeat from the last
            // frame to the first is smooth. The table has four entries to match the atlas's four
            // frames.
            static const float pulses[4] = {0.f, 0.5f, 1.f, 0.5f};
            return paintPiece(id, pulses[f], static_cast<float>(f) / 3.f);
        });
        out.push_back(picture("target/item_" + n(id) + ".png", [id] { return paintPiece(id); }));
        out.push_back(picture("popWin/strengthen/PopStrengthen_piece_" + n(id) + ".png", [id] {
            // The strengthening window shows it at 220 x 260; the piece is painted at that scale.
            Canvas card(220, 260);
            const Colour colour = pieceColour(id);
            card.fill(shape::box(110.f, 130.f, 108.f, 128.f, 18.f), darker(colour, 0.5f));
            card.fill(shape::box(110.f, 130.f, 101.f, 121.f, 13.f),
                      paint::vertical(lighter(colour, 0.6f), lighter(colour, 0.2f), 9.f, 251.f));
            // Left and top are the corner of the 180-pixel square that holds the shape. Its centre
            // comes to x 110, the middle of the card, and y 140, 10 pixels below the middle.
            const float size = 180.f, left = 20.f, top = 50.f;
            const Sdf face = pieceShape(id, size);
            // Moves the shape onto the card by shifting the point that is asked about: card point
            // (110, 140) asks the face about (90, 90), its own centre.
            const Sdf placed = [face, left, top](float x, float y) { return face(x - left, y - top); };
            card.fill(shape::grow(placed, 4.f), darker(colour, 0.55f));
            card.fill(placed, paint::radial(left + size * 0.4f, top + size * 0.35f, size * 0.6f,
                                            lighter(colour, 0.45f), colour));
            return card;
        }));
    }
    out.push_back(picture("res/shadow.png", [] {
        Canvas c(60, 20);
        // The fade is round while the shadow is flat: it reaches zero at the left and right ends,
        // 28 pixels out, but the top and bottom, 8 pixels from the centre, still have most of the
        // darkness.
        c.fill(shape::ellipse(30.f, 10.f, 28.f, 8.f),
               paint::radial(30.f, 10.f, 28.f, Colour{0.f, 0.f, 0.f, 0.45f}, Colour{0.f, 0.f, 0.f, 0.f}));
        return c;
    }));
    // Six frames of 12 degrees, which together make up one wedge of 72.
    addAtlas(out, "res/item_color", "item_color_", kPieceSize, kPieceSize, 6,
             [](int f) { return colourPiece(f); });

    // Special pieces: arrows and corners over the piece, limit badges, countdowns.
    out.push_back(picture("res/buffeffect2.png", [] { return arrowOverlay(); }));
    out.push_back(picture("res/buffeffect1.png", [] { return cornerOverlay(); }));
    out.push_back(picture("res/buff_7.png", [] { return badge("+5", rgb(40, 170, 80)); }));
    out.push_back(picture("res/buff_8.png", [] { return badge("+10", rgb(30, 120, 200)); }));
    // The disc is empty; the digits come as separate pictures below, so ten files and one disc
    // cover any countdown.
    out.push_back(picture("res/buff_dietime_bg.png", [] {
        Canvas c(30, 30);
        c.fill(shape::circle(15.f, 15.f, 14.f), rgb(90, 10, 10));
        c.fill(shape::circle(15.f, 15.f, 12.f), rgb(200, 40, 40));
        return c;
    }));
    for (int d = 0; d <= 9; ++d)
        out.push_back(picture("res/buff_dietime_" + n(d) + ".png", [d] {
            Canvas c(24, 24);
            c.text(n(d), 19.f, 12.f, 12.f, rgb(255, 255, 255), rgb(60, 0, 0), 1);
            return c;
        }));

    // Obstacles.
    out.push_back(picture("res/item_6.png", [] { return metalBlock(); }));
    out.push_back(picture("res/item_7.png", [] { return flameBlock(); }));
    // The plain name shows the crate at full strength, the same picture as "item_8_3".
    out.push_back(picture("res/item_8.png", [] { return crate(3); }));
    for (int hits = 1; hits <= 3; ++hits)
        out.push_back(picture("res/item_8_" + n(hits) + ".png", [hits] { return crate(hits); }));
    out.push_back(picture("res/item_9.png", [] { return granary(); }));
    out.push_back(picture("target/item_9.png", [] { return granary(); }));
    out.push_back(picture("res/item_10.png", [] { return poison(); }));
    // Here the plain name is the weakest state, one layer, unlike the crate above, whose plain
    // name is the strongest.
    out.push_back(picture("res/item_11.png", [] { return woodenCrate(1); }));
    for (int layers = 1; layers <= 3; ++layers)
        out.push_back(picture("res/item_11_" + n(layers) + ".png", [layers] { return woodenCrate(layers); }));

    // Covers, fences, blocks and rivers.
    for (int layers = 1; layers <= 3; ++layers) {
        out.push_back(picture("res/ice_" + n(layers) + ".png", [layers] { return ice(layers); }));
        out.push_back(picture("res/chain_" + n(layers) + ".png", [layers] { return chain(layers); }));
    }
    for (int layers = 1; layers <= 7; ++layers)
        out.push_back(picture("res/fog_" + n(layers) + ".png", [layers] { return fog(layers); }));
    out.push_back(picture("target/fog_4.png", [] { return fog(4); }));
    // The count goes into the file name as it is, so the grey fence is "gridfence_999_0" upright
    // and "gridfence_999_1" lying.
    for (int count : {1, 2, 3, 999})
        for (int dir : {0, 1})
            out.push_back(picture("res/gridfence_" + n(count) + "_" + n(dir) + ".png",
                                  [count, dir] { return fence(count, dir); }));
    out.push_back(picture("res/road_block_1.png", [] { return roadBlock(); }));
    // All sixteen combinations of the four sides are painted, so the mask of a cell's river
    // neighbours is itself the number in the file name.
    for (int mask = 0; mask < 16; ++mask)
        out.push_back(picture("res/river_" + n(mask) + ".png", [mask] { return river(mask); }));
    out.push_back(picture("res/road_pass.png", [] { return ferry(); }));

    // The board.
    out.push_back(picture("UItex/board/board_bg.png", [] { return boardBackground(); }));
    out.push_back(picture("res/grid.png", [] { return cellFrame(); }));
    // The same frame under a second path; a change to cellFrame alters both files.
    out.push_back(picture("pellmoorUI/images/kit/cell_frame.png", [] { return cellFrame(); }));
    out.push_back(picture("res/map_border_line_l.png", [] { return borderLine(true); }));
    out.push_back(picture("res/map_border_line_s.png", [] { return borderLine(false); }));
    out.push_back(picture("res/map_border_corner_out.png", [] { return borderCorner(true); }));
    out.push_back(picture("res/map_border_corner_in.png", [] { return borderCorner(false); }));
}

}  // namespace artgen
