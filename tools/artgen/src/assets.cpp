/*
 * Builds assets and the pictures that several groups share. picture, textFile and soundFile only
 * store a path and a function; the pixels, text or samples come into being when that function is
 * called later. addAtlas uses two of them to add a sheet and a property list whose frame positions
 * have to agree. The painters at the end layer shapes from back to front on a fresh transparent
 * canvas.
 */
#include "assets.h"

#include <cmath>
#include <set>

namespace artgen {

std::vector<Asset> allAssets() {
    std::vector<Asset> out;
    addBoardArt(out);
    addBattleArt(out);
    addInterfaceArt(out);
    addScreenArt(out);
    addMapArt(out);
    addStoreArt(out);
    addPortraitArt(out);
    addEffectArt(out);
    addBoardEffectArt(out);
    addSounds(out);
    return out;
}

// Only the function that matches kind is set here, so a reader has to look at kind first: calling
// an empty one throws std::bad_function_call.
Asset picture(std::string path, std::function<Canvas()> make) {
    Asset a;
    a.path = std::move(path);
    a.kind = Asset::Kind::Picture;
    a.picture = std::move(make);
    return a;
}

Asset textFile(std::string path, std::function<std::string()> make) {
    Asset a;
    a.path = std::move(path);
    a.kind = Asset::Kind::Text;
    a.text = std::move(make);
    return a;
}

Asset soundFile(std::string path, std::function<Sound()> make) {
    Asset a;
    a.path = std::move(path);
    a.kind = Asset::Kind::Sound;
    a.sound = std::move(make);
    return a;
}

// Frames are written as untrimmed and upright, so the source size equals the frame size: a 64 x 48
// frame at x = 128 becomes {{128,0},{64,48}}. Names go into the XML as they are and must not hold
// ampersands or angle brackets.
std::string atlasPlist(const std::string& textureFile, int textureWidth, int textureHeight,
                       const std::vector<AtlasFrame>& frames) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const AtlasFrame& f : frames) {
        const std::string size = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        xml += "        <key>" + f.name + "</key>\n        <dict>\n";
        xml += "            <key>frame</key>\n            <string>{{" + std::to_string(f.x) + "," +
               std::to_string(f.y) + "}," + size + "}</string>\n";
        xml += "            <key>offset</key>\n            <string>{0,0}</string>\n";
        xml += "            <key>rotated</key>\n            <false/>\n";
        xml += "            <key>sourceColorRect</key>\n            <string>{{0,0}," + size + "}</string>\n";
        xml += "            <key>sourceSize</key>\n            <string>" + size + "</string>\n";
        xml += "        </dict>\n";
    }
    xml += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    xml += "        <key>format</key>\n        <integer>2</integer>\n";
    xml += "        <key>realTextureFileName</key>\n        <string>" + textureFile + "</string>\n";
    xml += "        <key>size</key>\n        <string>{" + std::to_string(textureWidth) + "," +
           std::to_string(textureHeight) + "}</string>\n";
    xml += "        <key>textureFileName</key>\n        <string>" + textureFile + "</string>\n";
    xml += "    </dict>\n</dict>\n</plist>\n";
    return xml;
}

void addAtlas(std::vector<Asset>& out, const std::string& base, const std::string& prefix, int frameWidth,
              int frameHeight, int frames, std::function<Canvas(int frame)> paintFrame) {
    const std::size_t slash = base.rfind('/');
    // The list names the texture without its folder, since both files lie side by side: base
    // fx/spark gives spark_anim.png.
    const std::string textureName =
        (slash == std::string::npos ? base : base.substr(slash + 1)) + "_anim.png";
    // Both lambdas can run long after addAtlas has returned, so they copy its arguments;
    // references would dangle.
    out.push_back(picture(base + "_anim.png", [=] {
        Canvas sheet(frameWidth * frames, frameHeight);
        // paintFrame counts from 0 but the names count from 1: with 64-pixel frames, index 2 lands
        // at x = 128 and is named prefix + 3. draw does not clip to one cell, so a wider canvas
        // would spill into the next frame.
        for (int i = 0; i < frames; ++i) sheet.draw(paintFrame(i), i * frameWidth, 0);
        return sheet;
    }));
    out.push_back(textFile(base + ".plist", [=] {
        std::vector<AtlasFrame> list;
        for (int i = 0; i < frames; ++i)
            list.push_back(
                {prefix + std::to_string(i + 1) + ".png", i * frameWidth, 0, frameWidth, frameHeight});
        return atlasPlist(textureName, frameWidth * frames, frameHeight, list);
    }));
}

Canvas banner(const std::string& text, float px, const Colour& colour, int width, int height) {
    Canvas c(width, height);
    c.text(text, px, width / 2.f, height / 2.f, colour, rgb(40, 20, 10),
           std::max(2, static_cast<int>(px / 12.f)));
    return c;
}

Canvas buttonFace(int width, int height, const Colour& colour, const std::string& label) {
    Canvas c(width, height);
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float r = std::min(w, h) * 0.3f;
    c.fill(shape::box(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), darker(colour, 0.55f));
    // The face sits 1.5 pixels above the centre so that the rim shows thicker below. At height 56
    // the rim spans 1 to 55 and the face 3 to 50, which leaves 2 pixels above and 5 below.
    c.fill(shape::box(w / 2, h / 2 - 1.5f, w / 2 - 3.5f, h / 2 - 4.5f, r - 2.f),
           paint::vertical(lighter(colour, 0.35f), darker(colour, 0.15f), 3.f, h - 4.f));
    c.fill(shape::box(w / 2, h * 0.3f, w / 2 - 8.f, h * 0.14f, h * 0.14f), Colour{1.f, 1.f, 1.f, 0.25f});
    if (!label.empty())
        c.text(label, h * 0.42f, w / 2, h / 2 - 1.f, rgb(255, 255, 255), darker(colour, 0.6f), 2);
    return c;
}

Canvas starPicture(int size, const Colour& colour) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s / 2;
    // The centre lies 4% low because the top tip reaches further up than the lower tips reach
    // down. At size 100 the grown star spans about y = 5 to 94.
    c.fill(shape::grow(shape::polygon(shape::starPoints(m, m + s * 0.04f, s * 0.46f, s * 0.2f, 5, 0.f)),
                       s * 0.03f),
           darker(colour, 0.5f));
    c.fill(shape::polygon(shape::starPoints(m, m + s * 0.04f, s * 0.42f, s * 0.18f, 5, 0.f)),
           paint::vertical(lighter(colour, 0.4f), darker(colour, 0.1f), s * 0.1f, s * 0.9f));
    return c;
}

Canvas burstFrame(int size, int frame, int frames, const Colour& colour) {
    Canvas c(size, size);
    const float s = static_cast<float>(size), m = s / 2;
    // Runs from 0 on the first frame to 1 on the last; a single frame takes 1, which avoids
    // dividing by zero. At size 100, frame 2 of 5 has t = 0.5, radius 28 and fade 0.6.
    const float t = frames > 1 ? static_cast<float>(frame) / static_cast<float>(frames - 1) : 1.f;
    const float radius = s * (0.12f + 0.32f * t);
    const float fade = 1.f - 0.8f * t;
    c.fill(shape::circle(m, m, radius * 0.7f),
           paint::radial(m, m, radius * 0.7f, withAlpha(lighter(colour, 0.7f), 0.8f * fade),
                         withAlpha(colour, 0.f)));
    c.fill(shape::outline(shape::circle(m, m, radius), s * 0.06f * (1.f - 0.5f * t)),
           withAlpha(colour, fade));
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i * M_PI / 4.0 + t * 0.6);
        const Point from{m + std::cos(a) * radius * 0.8f, m + std::sin(a) * radius * 0.8f};
        const Point to{m + std::cos(a) * (radius * 1.15f + 2.f), m + std::sin(a) * (radius * 1.15f + 2.f)};
        c.fill(shape::segment(from, to, s * 0.015f + 0.5f), withAlpha(lighter(colour, 0.5f), fade));
    }
    return c;
}

}  // namespace artgen
