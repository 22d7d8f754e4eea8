// The board's effect layouts and their pictures: the clear bursts of pieces and obstacles, the
// colour blast, the whole-board sweep's beam and the blasts it sets off on the enemy board, the
// overlays of special pieces, the attack-up aura, the hint and selection border, the poison's
// spread, the reward box; the no-moves banner (an atlas frame, as the battle asks for it) and the
// level windows' headers of chapters 2 to 4.
//
// Each layout is our own JSON layout format (docs/layout-format.md). Their timelines have the
// lengths and frame events the board waits on: the colour blast shakes the battle at frame 30
// and goes off at its last frame, 60; the sweep's beam starts the next segment at frame 15 and
// ends at 30; the reward box lands over 120 frames.

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "assets.h"
#include "palette.h"

namespace artgen {
namespace {

float f(int v) {
    return static_cast<float>(v);
}

std::string num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

// --- Pictures -----------------------------------------------------------------------------------
// White or light, so that a layout tints each with its node colour.

// A star-shaped burst: a soft core and eight rays.
Canvas burstPicture(int size) {
    Canvas c(size, size);
    const float m = f(size) / 2;
    c.fill(shape::circle(m, m, m * 0.55f),
           paint::radial(m, m, m * 0.55f, withAlpha(kWhite, 0.95f), withAlpha(kWhite, 0.f)));
    c.fill(shape::polygon(shape::starPoints(m, m, m * 0.96f, m * 0.3f, 8, 0.f)),
           paint::radial(m, m, m, withAlpha(kWhite, 0.9f), withAlpha(kWhite, 0.15f)));
    return c;
}

// A thin bright ring with a soft inner edge.
Canvas ringPicture(int size, float width) {
    Canvas c(size, size);
    const float m = f(size) / 2;
    c.fill(shape::outline(shape::circle(m, m, m - width), width), withAlpha(kWhite, 0.95f));
    c.fill(shape::outline(shape::circle(m, m, m - width * 2.2f), width * 0.8f), withAlpha(kWhite, 0.35f));
    return c;
}

// A shockwave: a wide ring fading towards the middle.
Canvas shockwavePicture(int size) {
    Canvas c(size, size);
    const float m = f(size) / 2;
    c.fill(shape::cut(shape::circle(m, m, m - 1.f), shape::circle(m, m, m * 0.5f)),
           paint::radial(m, m, m, withAlpha(kWhite, 0.f), withAlpha(kWhite, 0.9f)));
    return c;
}

// A round flash: bright all over, soft at the rim.
Canvas flashPicture(int size) {
    Canvas c(size, size);
    const float m = f(size) / 2;
    c.fill(shape::circle(m, m, m - 1.f),
           paint::radial(m, m, m, withAlpha(kWhite, 1.f), withAlpha(kWhite, 0.f)));
    return c;
}

// The sweep's beam, lying along x from its left end: a white core in a gold glow.
Canvas sweepBeamPicture(int length, int thickness) {
    Canvas c(length, thickness);
    const float h = f(thickness), l = f(length);
    c.fill(shape::box(l / 2, h / 2, l / 2, h / 2), [=](float x, float y) {
        const float d = std::fabs(y - h / 2) / (h / 2);
        const float ends = std::min(1.f, std::min(x, l - x) / 24.f);
        return withAlpha(mix(kWhite, rgb(255, 200, 60), std::min(1.f, d * 1.5f)), (1.f - d * d) * ends);
    });
    return c;
}

// A cell frame for the hint and the selection: a bright gold border with a dark rim, so that it
// stands out on the light cells as well as on the pieces.
Canvas cellBorderPicture(int size) {
    Canvas c(size, size);
    const float s = f(size), m = s / 2;
    const Sdf frame = shape::box(m, m, m - 5.f, m - 5.f, 10.f);
    c.fill(shape::outline(frame, 9.f), rgb(110, 60, 0));
    c.fill(shape::outline(frame, 6.f), rgb(255, 190, 30));
    c.fill(shape::outline(frame, 1.5f), rgb(255, 250, 210));
    for (const float x : {8.f, s - 8.f})
        for (const float y : {8.f, s - 8.f}) c.fill(shape::circle(x, y, 4.5f), kWhite);
    return c;
}

// The attack-up aura: three red chevrons pointing up in a warm glow.
Canvas attackUpPicture(int size) {
    Canvas c(size, size);
    const float s = f(size), m = s / 2;
    c.fill(shape::circle(m, m, m - 1.f),
           paint::radial(m, m, m, withAlpha(rgb(255, 120, 60), 0.45f), withAlpha(rgb(255, 80, 40), 0.f)));
    for (int i = 0; i < 3; ++i) {
        const float y = s * (0.7f - 0.2f * f(i));
        const Sdf left = shape::segment({m - s * 0.18f, y}, {m, y - s * 0.14f}, s * 0.035f);
        const Sdf right = shape::segment({m, y - s * 0.14f}, {m + s * 0.18f, y}, s * 0.035f);
        c.fill(shape::grow(shape::unite(left, right), 1.5f), rgb(120, 20, 10));
        c.fill(shape::unite(left, right), rgb(255, 90, 60));
    }
    return c;
}

// A blob of poison with a drip.
Canvas poisonBlobPicture(int size) {
    Canvas c(size, size);
    const float s = f(size), m = s / 2;
    const Sdf blob =
        shape::unite(shape::circle(m, m, s * 0.3f), shape::circle(m + s * 0.18f, m - s * 0.16f, s * 0.12f));
    c.fill(shape::grow(blob, 2.f), rgb(30, 70, 20));
    c.fill(blob, paint::radial(m - s * 0.1f, m - s * 0.1f, s * 0.4f, rgb(190, 255, 120), rgb(70, 160, 40)));
    return c;
}

// A plate for a short label: dark rounded box with a gold rim.
Canvas labelPlatePicture(int width, int height, const std::string& text) {
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1.f, h / 2 - 1.f, h * 0.3f), rgb(120, 80, 10));
    c.fill(shape::box(w / 2, h / 2, w / 2 - 4.f, h / 2 - 4.f, h * 0.26f),
           paint::vertical(rgb(70, 50, 90), rgb(36, 26, 50), 4.f, h - 4.f));
    if (!text.empty()) c.text(text, h * 0.5f, w / 2, h / 2, rgb(255, 236, 150), rgb(40, 20, 10), 2);
    return c;
}

// A reward chest with a gold band and a star on its lid.
Canvas rewardBoxPicture(int size) {
    Canvas c(size, size);
    const float s = f(size), m = s / 2;
    c.fill(shape::box(m, s * 0.62f, s * 0.4f, s * 0.26f, 8.f), rgb(90, 50, 20));
    c.fill(shape::box(m, s * 0.62f, s * 0.37f, s * 0.23f, 6.f), rgb(170, 100, 40));
    c.fill(shape::box(m, s * 0.34f, s * 0.42f, s * 0.1f, 8.f), rgb(200, 120, 50));
    c.fill(shape::box(m, s * 0.5f, s * 0.06f, s * 0.38f), rgb(250, 196, 40));
    c.draw(starPicture(static_cast<int>(s * 0.3f), rgb(250, 210, 60)), static_cast<int>(m - s * 0.15f),
           static_cast<int>(s * 0.45f));
    return c;
}

// A level window's header for a chapter: the chapter's colours on a dark panel, with the light
// band where the heroes stand (the same place as in chapter 1's).
Canvas chapterHeader(int chapter, int width, int height) {
    const Colour rims[] = {rgb(176, 110, 50), rgb(200, 96, 40), rgb(120, 128, 140), rgb(110, 160, 210)};
    const Colour insides[] = {rgb(46, 36, 70), rgb(64, 30, 26), rgb(34, 38, 46), rgb(24, 40, 66)};
    const Colour rim = rims[(chapter - 1) % 4], inside = insides[(chapter - 1) % 4];
    Canvas c(width, height);
    const float w = f(width), h = f(height);
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1.f, h / 2 - 1.f, 30.f), darker(rim, 0.5f));
    c.fill(shape::box(w / 2, h / 2, w / 2 - 7.f, h / 2 - 7.f, 25.f), rim);
    c.fill(shape::box(w / 2, h / 2, w / 2 - 17.f, h / 2 - 17.f, 17.f),
           paint::vertical(inside, darker(inside, 0.4f), 17.f, h - 17.f));
    const float bandTop = h * 0.5f, bandBottom = h * 0.72f;
    c.fill(shape::box(w / 2, (bandTop + bandBottom) / 2, w / 2 - 17.f, (bandBottom - bandTop) / 2),
           paint::vertical(lighter(rim, 0.75f), lighter(rim, 0.55f), bandTop, bandBottom));
    for (const float y : {bandTop, bandBottom})
        c.fill(shape::box(w / 2, y, w / 2 - 17.f, 2.f), lighter(rim, 0.3f));
    return c;
}

// --- Layouts ------------------------------------------------------------------------------------

struct Key {
    int frame;
    std::string value;  // JSON
};

struct Track {
    std::string node, property;
    std::vector<Key> keys;
};

struct Event {
    int frame;
    std::string node, name;
};

// A sprite node object; extra holds more "key": value pairs (JSON, with a leading comma).
std::string spriteNode(const std::string& name, const std::string& picture, const std::string& extra = "") {
    return R"({"type": "Sprite", "name": ")" + name + R"(", "picture": ")" + picture + "\"" + extra + "}";
}

std::string colourOf(const Colour& c) {
    auto channel = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 255.f))); };
    return "[" + channel(c.r) + ", " + channel(c.g) + ", " + channel(c.b) + "]";
}

std::string layoutText(const std::string& rootName, const std::vector<std::string>& children, int duration,
                       const std::vector<Track>& tracks, const std::vector<Event>& events) {
    std::string text =
        "{\n  \"root\": {\"type\": \"Node\", \"name\": \"" + rootName + "\", \"children\": [\n";
    for (std::size_t i = 0; i < children.size(); ++i)
        text += "    " + children[i] + (i + 1 < children.size() ? ",\n" : "\n");
    text += "  ]},\n  \"timeline\": {\n    \"duration\": " + std::to_string(duration);
    if (!tracks.empty()) {
        text += ",\n    \"tracks\": [\n";
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const Track& t = tracks[i];
            text +=
                "      {\"node\": \"" + t.node + "\", \"property\": \"" + t.property + "\", \"frames\": [";
            for (std::size_t k = 0; k < t.keys.size(); ++k)
                text += (k ? ", " : "") + std::string("{\"frame\": ") + std::to_string(t.keys[k].frame) +
                        ", \"value\": " + t.keys[k].value + "}";
            text += "]}" + std::string(i + 1 < tracks.size() ? ",\n" : "\n");
        }
        text += "    ]";
    }
    if (!events.empty()) {
        text += ",\n    \"events\": [";
        for (std::size_t i = 0; i < events.size(); ++i)
            text += (i ? ", " : "") + std::string("{\"frame\": ") + std::to_string(events[i].frame) +
                    ", \"node\": \"" + events[i].node + "\", \"event\": \"" + events[i].name + "\"}";
        text += "]";
    }
    return text + "\n  }\n}\n";
}

Track scaleTrack(const std::string& node, std::vector<std::pair<int, float>> keys) {
    Track t{node, "scale", {}};
    for (const auto& [frame, value] : keys) t.keys.push_back({frame, num(value)});
    return t;
}

Track opacityTrack(const std::string& node, std::vector<std::pair<int, int>> keys) {
    Track t{node, "opacity", {}};
    for (const auto& [frame, value] : keys) t.keys.push_back({frame, std::to_string(value)});
    return t;
}

// A burst played once where a piece or an obstacle was cleared: a tinted burst that grows and
// fades, a ring that opens round it.
std::string clearBurst(const std::string& rootName, const Colour& tint, int duration) {
    return layoutText(
        rootName,
        {spriteNode("burst", "res/fx_burst.png", ", \"color\": " + colourOf(tint)),
         spriteNode("ring", "res/fx_ring.png", ", \"color\": " + colourOf(tint))},
        duration,
        {scaleTrack("burst", {{0, 0.4f}, {duration / 2, 1.f}, {duration, 1.2f}}),
         opacityTrack("burst", {{0, 255}, {duration / 2, 230}, {duration, 0}}),
         scaleTrack("ring", {{0, 0.3f}, {duration, 1.3f}}), opacityTrack("ring", {{0, 255}, {duration, 0}})},
        {});
}

// The colour blast: a flash gathers (shaking the battle at frame 30), then a shockwave opens
// over the board until the last frame (60), when the pieces of the colour go.
std::string colourBlast() {
    return layoutText("item_0_10",
                      {spriteNode("flash", "res/fx_flash.png", ", \"color\": [255, 244, 200]"),
                       spriteNode("burst", "res/fx_burst.png", ", \"color\": [255, 230, 120]"),
                       spriteNode("shockwave", "res/fx_shockwave.png", ", \"scale\": 0.2, \"opacity\": 0")},
                      60,
                      {scaleTrack("flash", {{0, 0.3f}, {30, 1.1f}, {60, 1.6f}}),
                       opacityTrack("flash", {{0, 120}, {30, 255}, {60, 0}}),
                       Track{"burst", "rotation", {{0, "0"}, {60, "180"}}},
                       scaleTrack("burst", {{0, 0.2f}, {30, 0.9f}, {60, 1.4f}}),
                       opacityTrack("burst", {{0, 200}, {45, 255}, {60, 0}}),
                       scaleTrack("shockwave", {{30, 0.2f}, {60, 2.4f}}),
                       opacityTrack("shockwave", {{29, 0}, {30, 255}, {60, 0}})},
                      {{30, "item_0_10", "shake"}});
}

// One segment of the sweep: a beam 557 long from the node's position along x; the next segment
// starts at frame 15, the beam is gone at 30.
std::string sweepBeam() {
    return layoutText("item_0_4", {spriteNode("beam", "res/fx_sweep_beam.png", ", \"anchor\": [0, 0.5]")}, 30,
                      {scaleTrack("beam", {{0, 0.2f}, {8, 1.f}}),
                       opacityTrack("beam", {{0, 160}, {8, 255}, {20, 255}, {30, 0}})},
                      {{15, "item_0_4", "next"}});
}

// A blast on the enemy board during the sweep.
std::string enemyBoardBlast() {
    return layoutText(
        "item_0_12",
        {spriteNode("flash", "res/fx_flash.png", ", \"color\": [255, 220, 120]"),
         spriteNode("shockwave", "res/fx_shockwave.png", ", \"color\": [255, 180, 80]")},
        30,
        {scaleTrack("flash", {{0, 0.3f}, {10, 1.2f}, {30, 1.4f}}), opacityTrack("flash", {{0, 255}, {30, 0}}),
         scaleTrack("shockwave", {{0, 0.3f}, {30, 1.6f}}), opacityTrack("shockwave", {{0, 255}, {30, 0}})},
        {});
}

// A loop round a special piece: a ring that breathes.
std::string pieceOverlay(const std::string& rootName, const Colour& tint, int frames) {
    return layoutText(
        rootName, {spriteNode("ring", "res/fx_ring.png", ", \"scale\": 0.8, \"color\": " + colourOf(tint))},
        frames,
        {scaleTrack("ring", {{0, 0.78f}, {frames / 2, 0.9f}, {frames, 0.78f}}),
         opacityTrack("ring", {{0, 110}, {frames / 2, 220}, {frames, 110}})},
        {});
}

// The hint and selection border: a cell frame that pulses.
std::string gridBorder() {
    return layoutText("grid_border", {spriteNode("border", "res/fx_grid_border.png")}, 40,
                      {opacityTrack("border", {{0, 255}, {20, 140}, {40, 255}}),
                       scaleTrack("border", {{0, 1.f}, {20, 0.94f}, {40, 1.f}})},
                      {});
}

// The attack-up aura: chevrons that rise and fade, over and over.
std::string attackUpAura() {
    return layoutText("toolEffect_jili", {spriteNode("aura", "res/fx_attack_up.png")}, 40,
                      {Track{"aura", "position", {{0, "[0, -8]"}, {40, "[0, 10]"}}},
                       opacityTrack("aura", {{0, 0}, {10, 255}, {30, 255}, {40, 0}})},
                      {});
}

// The poison spreading one cell (72) towards (dx, dy); the new poison lands at the last frame.
std::string poisonSpread(int index, int dx, int dy) {
    const std::string to = "[" + std::to_string(72 * dx) + ", " + std::to_string(72 * dy) + "]";
    return layoutText("DuShuiFenLie_" + std::to_string(index), {spriteNode("blob", "res/fx_poison_blob.png")},
                      30,
                      {Track{"blob", "position", {{0, "[0, 0]"}, {24, to}}},
                       scaleTrack("blob", {{0, 0.6f}, {12, 1.1f}, {24, 0.9f}, {30, 1.f}}),
                       opacityTrack("blob", {{0, 255}, {24, 255}, {30, 0}})},
                      {});
}

// The reward box: it drops from above in a glow, bounces, and shows its plate; 120 frames.
std::string rewardBoxDrop() {
    return layoutText(
        "TianJianBox",
        {spriteNode("glow", "res/fx_flash.png", ", \"scale\": 2, \"color\": [255, 220, 120], \"opacity\": 0"),
         spriteNode("box", "res/fx_reward_box.png", ", \"position\": [0, 500]"),
         spriteNode("plate", "res/fx_label_plate.png", ", \"position\": [0, -120], \"opacity\": 0")},
        120,
        {Track{"box", "position", {{0, "[0, 500]"}, {30, "[0, 0]"}, {38, "[0, 30]"}, {46, "[0, 0]"}}},
         opacityTrack("glow", {{30, 0}, {46, 220}, {100, 220}, {120, 0}}),
         opacityTrack("plate", {{46, 0}, {60, 255}, {110, 255}, {120, 0}}),
         opacityTrack("box", {{0, 255}, {110, 255}, {120, 0}})},
        {});
}

// The no-moves banner as the one frame of a small atlas ("nomove.png").
constexpr int kNoMoveWidth = 420, kNoMoveHeight = 120;

}  // namespace

void addBoardEffectArt(std::vector<Asset>& out) {
    out.push_back(picture("res/fx_burst.png", [] { return burstPicture(96); }));
    out.push_back(picture("res/fx_ring.png", [] { return ringPicture(96, 4.f); }));
    out.push_back(picture("res/fx_shockwave.png", [] { return shockwavePicture(240); }));
    out.push_back(picture("res/fx_flash.png", [] { return flashPicture(160); }));
    out.push_back(picture("res/fx_sweep_beam.png", [] { return sweepBeamPicture(557, 44); }));
    out.push_back(picture("res/fx_grid_border.png", [] { return cellBorderPicture(kPieceSize + 8); }));
    out.push_back(picture("res/fx_attack_up.png", [] { return attackUpPicture(kPieceSize); }));
    out.push_back(picture("res/fx_poison_blob.png", [] { return poisonBlobPicture(kPieceSize); }));
    out.push_back(picture("res/fx_reward_box.png", [] { return rewardBoxPicture(160); }));
    out.push_back(picture("res/fx_label_plate.png", [] { return labelPlatePicture(260, 64, "Reward!"); }));

    out.push_back(
        textFile("export/item/item_0_9.csb", [] { return clearBurst("item_0_9", rgb(255, 246, 200), 30); }));
    out.push_back(textFile("export/enemy/XiaoChuEffect_HuoYan.csb",
                           [] { return clearBurst("XiaoChuEffect_HuoYan", rgb(255, 140, 40), 30); }));
    out.push_back(textFile("export/enemy/XiaoChuEffect_BingKuai.csb",
                           [] { return clearBurst("XiaoChuEffect_BingKuai", rgb(170, 230, 255), 30); }));
    out.push_back(textFile("export/item/XiaoChuEffect_DuShui.csb",
                           [] { return clearBurst("XiaoChuEffect_DuShui", rgb(140, 230, 90), 30); }));
    out.push_back(textFile("export/item/item_0_10.csb", [] { return colourBlast(); }));
    out.push_back(textFile("export/item/item_0_4.csb", [] { return sweepBeam(); }));
    out.push_back(textFile("export/item/item_0_12.csb", [] { return enemyBoardBlast(); }));
    out.push_back(textFile("export/item/item_0_13.csb",
                           [] { return pieceOverlay("item_0_13", rgb(255, 255, 255), 36); }));
    out.push_back(textFile("export/item/item_0_14.csb",
                           [] { return pieceOverlay("item_0_14", rgb(255, 230, 140), 48); }));
    out.push_back(textFile("export/item/grid_border.csb", [] { return gridBorder(); }));
    out.push_back(textFile("export/prop/toolEffect_jili.csb", [] { return attackUpAura(); }));
    // Indexed by the direction of the spread halved: 1 up, 2 right, 3 down, 4 left.
    const int steps[4][2] = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}};
    for (int i = 1; i <= 4; ++i) {
        const int dx = steps[i - 1][0], dy = steps[i - 1][1];
        out.push_back(textFile("export/enemy/DuShuiFenLie_" + std::to_string(i) + ".csb",
                               [i, dx, dy] { return poisonSpread(i, dx, dy); }));
    }
    out.push_back(textFile("pellmoorUI/TianJianBox.csb", [] { return rewardBoxDrop(); }));

    out.push_back(picture("res/nomove_anim.png", [] {
        Canvas c = labelPlatePicture(kNoMoveWidth, kNoMoveHeight, "");
        c.text("No moves left!", 44.f, f(kNoMoveWidth) / 2, f(kNoMoveHeight) / 2 - 10.f, rgb(255, 236, 150),
               rgb(40, 20, 10), 3);
        c.text("shuffling", 26.f, f(kNoMoveWidth) / 2, f(kNoMoveHeight) / 2 + 30.f, kWhite, rgb(40, 20, 10),
               2);
        return c;
    }));
    out.push_back(textFile("res/nomove.plist", [] {
        return atlasPlist("nomove_anim.png", kNoMoveWidth, kNoMoveHeight,
                          {AtlasFrame{"nomove.png", 0, 0, kNoMoveWidth, kNoMoveHeight}});
    }));

    for (int chapter = 2; chapter <= 4; ++chapter)
        out.push_back(picture("pellmoorUI/images/StatGame_img_chapterBg_" + std::to_string(chapter) + ".png",
                              [chapter] { return chapterHeader(chapter, 560, 760); }));
}

}  // namespace artgen
