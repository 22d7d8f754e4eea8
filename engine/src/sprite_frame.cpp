#include "engine/sprite_frame.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "number_text.h"

namespace engine {
namespace {

SpriteFrameCache* s_spriteFrameCache = nullptr;

// ---- "{x,y}" and "{{x,y},{w,h}}" ------------------------------------------------------------

class BraceText {
public:
    // Keeps a view and not a copy, so the text must outlive the reader.
    explicit BraceText(std::string_view text) : _text(text) {}

    bool expect(char c) {
        skipSpaces();
        // The position moves past c on a match alone; after a mismatch the character is still
        // there to be read.
        if (_pos >= _text.size() || _text[_pos] != c) return false;
        ++_pos;
        return true;
    }

    bool number(float& out) {
        skipSpaces();
        if (_pos < _text.size() && _text[_pos] == '+') ++_pos;
        double v = 0;
        const char* begin = _text.data() + _pos;
        const auto [end, ec] = detail::readNumber(begin, _text.data() + _text.size(), v);
        if (ec != std::errc() || !std::isfinite(v)) return false;
        _pos += static_cast<std::size_t>(end - begin);
        out = static_cast<float>(v);
        return true;
    }

    bool pair(float& a, float& b) {
        // The && chain reads strictly left to right and stops at the first mismatch. "{3,x}" has
        // already written 3 to a by then, so callers parse into locals.
        return expect('{') && number(a) && expect(',') && number(b) && expect('}');
    }

    bool atEnd() {
        skipSpaces();
        return _pos == _text.size();
    }

private:
    void skipSpaces() {
        while (_pos < _text.size() && (_text[_pos] == ' ' || _text[_pos] == '\t' || _text[_pos] == '\n'))
            ++_pos;
    }
    std::string_view _text;
    std::size_t _pos = 0;
};

// ---- Atlas entries --------------------------------------------------------------------------

struct ParsedFrame {
    std::string name;
    Rect rect;
    // Stays false for formats 0 and 1, whose readers never set it.
    bool rotated = false;
    Vec2 offset;
    // Zero means the entry gave no size; readFrames then uses the size of rect.
    Size originalSize;
    std::vector<std::string> aliases;  // format 3 only
};

std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    // The slash is kept so that a file name can be appended directly: "ui/a.plist" gives "ui/",
    // and a bare "a.plist" gives an empty string.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& path) {
    const auto slash = path.rfind('/');
    const auto dot = path.rfind('.');
    // A dot counts as an extension only after the last slash: "v1.2/hero" becomes "v1.2/hero.png",
    // while "ui/hero.plist" becomes "ui/hero.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ".png";
    return path.substr(0, dot) + ".png";
}

// Reads one optional point or size string; a present but malformed one is an error.
bool optionalPoint(const ValueMap& entry, const char* key, Vec2& out) {
    // An absent key succeeds and leaves out as it was, here the zero offset of a fresh
    // ParsedFrame.
    if (!entry.has(key)) return true;
    return parseAtlasPoint(entry.at(key).asString(), out);
}

bool optionalSize(const ValueMap& entry, const char* key, Size& out) {
    if (!entry.has(key)) return true;
    return parseAtlasSize(entry.at(key).asString(), out);
}

// This format stores plain numbers under separate keys, so no brace text is parsed. Width and
// height are the two keys whose presence decides success.
bool readFormat0(const ValueMap& entry, ParsedFrame& frame) {
    frame.rect = Rect(entry.at("x").asFloat(), entry.at("y").asFloat(), entry.at("width").asFloat(),
                      entry.at("height").asFloat());
    frame.offset = Vec2(entry.at("offsetX").asFloat(), entry.at("offsetY").asFloat());
    // The sign is dropped, so an original width of -64 is taken as 64.
    frame.originalSize =
        Size(std::fabs(entry.at("originalWidth").asFloat()), std::fabs(entry.at("originalHeight").asFloat()));
    return entry.has("width") && entry.has("height");
}

// Formats 1 and 2 share their keys, except that rotation is read for format 2 alone. The rectangle
// is required, while offset and source size may be absent.
bool readFormat12(const ValueMap& entry, int format, ParsedFrame& frame) {
    if (!parseAtlasRect(entry.at("frame").asString(), frame.rect)) return false;
    if (format == 2) frame.rotated = entry.at("rotated").asBool();
    return optionalPoint(entry, "offset", frame.offset) &&
           optionalSize(entry, "sourceSize", frame.originalSize);
}

bool readFormat3(const ValueMap& entry, ParsedFrame& frame) {
    if (!parseAtlasRect(entry.at("textureRect").asString(), frame.rect)) return false;
    frame.rotated = entry.at("textureRotated").asBool();
    // Aliases are further names for the same picture; the cache later registers one SpriteFrame
    // under all of them.
    for (const Value& alias : entry.at("aliases").asValueVector()) frame.aliases.push_back(alias.asString());
    return optionalPoint(entry, "spriteOffset", frame.offset) &&
           optionalSize(entry, "spriteSourceSize", frame.originalSize);
}

// The frames of an atlas, or the reason it cannot be used.
std::optional<std::vector<ParsedFrame>> readFrames(const ValueMap& atlas, int format, std::string& error) {
    const Value& frames = atlas.at("frames");
    if (frames.getType() != Value::Type::MAP) {
        error = "no \"frames\" dictionary";
        return std::nullopt;
    }
    if (format < 0 || format > 3) {
        error = "unsupported format " + std::to_string(format);
        return std::nullopt;
    }
    std::vector<ParsedFrame> parsed;
    for (const auto& [name, value] : frames.asValueMap()) {
        ParsedFrame frame;
        frame.name = name;
        const ValueMap& entry = value.asValueMap();
        // The type check starts the chain: once ok is false no reader runs, and the entry is
        // reported as bad.
        bool ok = value.getType() == Value::Type::MAP;
        if (ok && format == 0) ok = readFormat0(entry, frame);
        if (ok && (format == 1 || format == 2)) ok = readFormat12(entry, format, frame);
        if (ok && format == 3) ok = readFormat3(entry, frame);
        // An empty rectangle passes, a negative width or height does not.
        ok = ok && frame.rect.size.width >= 0 && frame.rect.size.height >= 0;
        if (!ok) {
            error = "bad frame \"" + name + "\"";
            // One bad entry rejects the whole atlas, so the frames collected so far are dropped
            // and the caller gets the offending name.
            return std::nullopt;
        }
        // Without a source size the frame counts as untrimmed: a 32x16 rectangle gets an original
        // size of 32x16.
        if (frame.originalSize == Size::ZERO) frame.originalSize = frame.rect.size;
        parsed.push_back(std::move(frame));
    }
    return parsed;
}

// Picks the image of an atlas: realTextureFileName first, then textureFileName, then the atlas
// path with a .png ending. A relative name is resolved beside the atlas, so "b.png" named in
// "/res/ui/a.plist" gives "/res/ui/b.png"; with no name at all the result is "/res/ui/a.png".
std::string texturePathFor(const std::string& plistFullPath, const ValueMap& metadata) {
    std::string name = metadata.at("realTextureFileName").asString();
    if (name.empty()) name = metadata.at("textureFileName").asString();
    if (name.empty()) return withPngExtension(plistFullPath);
    if (!name.empty() && name[0] == '/') return name;
    return directoryOf(plistFullPath) + name;
}

}  // namespace

// ---- Parsing helpers ------------------------------------------------------------------------

bool parseAtlasPoint(const std::string& text, Vec2& out) {
    BraceText t(text);
    float x = 0, y = 0;
    // Text left over after the closing brace is an error too, so "{1,2} x" fails. out is written
    // after the last check, which leaves the caller's value alone on failure.
    if (!t.pair(x, y) || !t.atEnd()) return false;
    out = Vec2(x, y);
    return true;
}

bool parseAtlasSize(const std::string& text, Size& out) {
    Vec2 p;
    if (!parseAtlasPoint(text, p)) return false;
    out = Size(p.x, p.y);
    return true;
}

bool parseAtlasRect(const std::string& text, Rect& out) {
    BraceText t(text);
    float x = 0, y = 0, w = 0, h = 0;
    // "{{2,4},{32,16}}" gives x 2, y 4, width 32 and height 16. Signs are not checked here;
    // readFrames turns down negative sizes.
    if (!(t.expect('{') && t.pair(x, y) && t.expect(',') && t.pair(w, h) && t.expect('}') && t.atEnd()))
        return false;
    out = Rect(x, y, w, h);
    return true;
}

// ---- SpriteFrame ----------------------------------------------------------------------------

SpriteFrame* SpriteFrame::create(const std::string& texturePath, const Rect& rect) {
    // A plain cut-out: not rotated, not offset, and as large as its rectangle.
    return create(texturePath, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::create(const std::string& texturePath, const Rect& rect, bool rotated,
                                 const Vec2& offset, const Size& originalSize) {
    return createAutoreleased<SpriteFrame>(texturePath, rect, rotated, offset, originalSize);
}

bool SpriteFrame::init(const std::string& texturePath, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize) {
    // The path is the one link to the image, as getTexture loads from it later, so a frame without
    // a path is refused.
    if (texturePath.empty()) {
        log("SpriteFrame: no texture path");
        return false;
    }
    _texturePath = texturePath;
    _rect = rect;
    _rotated = rotated;
    _offset = offset;
    _originalSize = originalSize;
    return true;
}

SpriteFrame::~SpriteFrame() = default;

Texture2D* SpriteFrame::getTexture() const {
    // Loading waits for the first use, so registering an atlas reads no image. The frame then
    // holds the texture itself and keeps it even if TextureCache drops it.
    if (!_texture) _texture = TextureCache::getInstance().addImage(_texturePath);
    return _texture.get();
}

// ---- SpriteFrameCache -----------------------------------------------------------------------

SpriteFrameCache& SpriteFrameCache::getInstance() {
    if (!s_spriteFrameCache) s_spriteFrameCache = new SpriteFrameCache();
    return *s_spriteFrameCache;
}

void SpriteFrameCache::destroyInstance() {
    delete s_spriteFrameCache;
    // Reset so that the next getInstance builds an empty cache. References obtained earlier are
    // dead from here on.
    s_spriteFrameCache = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    // Atlases are remembered under the name exactly as passed, so unloading must use the same
    // spelling.
    if (isSpriteFramesWithFileLoaded(plist)) return true;
    const FileUtils& files = FileUtils::getInstance();
    const std::string fullPath = files.fullPathForFilename(plist);
    if (fullPath.empty()) {
        log("SpriteFrameCache: atlas not found: %s", plist.c_str());
        return false;
    }
    const std::vector<uint8_t> data = files.getDataFromFile(fullPath);
    ValueMap atlas;
    if (!files.getValueMapFromData(reinterpret_cast<const char*>(data.data()), data.size(), fullPath, atlas))
        return false;  // already logged, naming the file

    const ValueMap& metadata = atlas.at("metadata").asValueMap();
    std::string error;
    const auto frames = readFrames(atlas, metadata.at("format").asInt(), error);
    if (!frames) {
        log("SpriteFrameCache: bad atlas %s: %s", fullPath.c_str(), error.c_str());
        return false;
    }

    const std::string texturePath = texturePathFor(fullPath, metadata);
    // The entry is made once parsing has succeeded. A failed atlas therefore does not count as
    // loaded and can be tried again, while one with no frames does count.
    auto& added = _framesOfFile[plist];
    for (const ParsedFrame& f : *frames) {
        SpriteFrame* frame = SpriteFrame::create(texturePath, f.rect, f.rotated, f.offset, f.originalSize);
        addSpriteFrame(frame, f.name);
        // Name and frame are recorded together so that removal can tell this atlas's frame from a
        // later one under the same name.
        added.emplace_back(f.name, frame);
        for (const std::string& alias : f.aliases) {
            addSpriteFrame(frame, alias);
            added.emplace_back(alias, frame);
        }
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plist) const {
    return _framesOfFile.count(plist) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // Taking the entry out both tests for it and marks the atlas as unloaded; an unknown name ends
    // here with nothing changed.
    const auto node = _framesOfFile.extract(plist);
    if (node.empty()) return;
    for (const auto& [name, frame] : node.mapped()) {
        const auto it = _frames.find(name);
        // A frame of that name added since by someone else stays.
        if (it != _frames.end() && it->second.get() == frame) _frames.erase(it);
    }
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) {
        log("SpriteFrameCache: cannot add sprite frame '%s'", name.c_str());
        return;
    }
    // A name already in use is taken over by the new frame.
    _frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    const auto it = _frames.find(name);
    if (it == _frames.end()) {
        log("SpriteFrameCache: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    // The atlas still counts as loaded, so adding it again does not bring this frame back until
    // removeSpriteFramesFromFile has been called for it.
    _frames.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
    // Both tables are emptied together; otherwise the atlases would still count as loaded and
    // could not be added again.
    _frames.clear();
    _framesOfFile.clear();
}

}  // namespace engine
