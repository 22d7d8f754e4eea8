/*
 * Turns a frame's polygons, pictures and text into textured triangles in output pixels and sends
 * them to an SDL_Renderer. For a primitive, currentSink decides whether it is drawn, recorded as a
 * stencil's shape or dropped; drawn ones pass through submit, which cuts them to shape stencils,
 * and wait in a batch that keeps their draw order. Code that changes the render target or calls
 * SDL directly must flush that batch first, which setTarget and prepareDirectDraw do.
 * beginStencilContent settles what a stencil costs: a clip rectangle, cut triangles or a pair of
 * mask textures that endStencil composites. A frame runs beginFrame, drawing, endFrame, present,
 * and its unchanged lowest pieces may be replaced by one saved picture.
 */
#include "engine/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "draw_support.h"
#include "engine/director.h"
#include "engine/log.h"
#include "sdl/sdl_clipper.h"
#include "sdl/sdl_geometry.h"
#include "sdl/sdl_text.h"
#include "sdl/sdl_textures.h"
#include "text_metrics.h"

namespace engine::sdl {
namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr uint64_t kSweepEvery = 60;      // frames
// A frame's bottom is kept as a picture from this many pieces filling this many screens: less
// would not pay for the copy.
constexpr std::size_t kBottomFromPieces = 2;
constexpr double kBottomFromScreens = 1.25;
constexpr uint64_t kTextureMaxAge = 600;  // frames a picture stays uploaded without being drawn
constexpr uint64_t kTextMaxAge = 120;     // frames a line of text stays rendered without being drawn
constexpr int kMaxFontPixels = 400;
constexpr float kMeasureScale = 4.f;  // advances are measured at four times the font size
// Two triangles over four corners given in order round the outline, sharing the edge from corner 0
// to corner 2.
constexpr int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
// Compared with the area of the piece's bounding box, so a 64 by 64 quad (4096) qualifies and a 64
// by 63 one (4032) does not.
constexpr float kUnblendedFromPixels = 64.f * 64.f;  // opaque pieces this large are drawn unblended

// The area of the box round the vertices, in pixels.
float pixelArea(const SDL_Vertex* vertices, int count) {
    if (count <= 0) return 0.f;
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, vertices[i].position.x), maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y), maxY = std::max(maxY, vertices[i].position.y);
    }
    return (maxX - minX) * (maxY - minY);
}

// The content target holds premultiplied colour (drawing with the usual blend into a cleared
// target multiplies by alpha), so it goes back onto its parent with "one, one minus alpha".
SDL_BlendMode premultipliedBlend() {
    // White drawn at half alpha into the cleared target is stored as colour 0.5, alpha 0.5. Over a
    // parent of 0.2 this mode gives 0.5 + 0.2 * 0.5 = 0.6, the same as drawing straight onto the
    // parent; the usual blend would multiply by alpha a second time and give 0.35.
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}
// Drawn over the content: keeps it where the mask's alpha is (or is not, inverted).
SDL_BlendMode maskBlend(bool inverted) {
    // The source factors are zero, so the mask's own colour never shows. Colour and alpha of the
    // content are scaled alike, which keeps it premultiplied: content alpha 0.8 under mask alpha
    // 0.25 becomes 0.2, or 0.6 when inverted.
    const SDL_BlendFactor keep = inverted ? SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA : SDL_BLENDFACTOR_SRC_ALPHA;
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, keep, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ZERO, keep, SDL_BLENDOPERATION_ADD);
}

SDL_Vertex vertex(const Vec2& position, const Color4B& color, const Vec2& uv) {
    SDL_Vertex v;
    v.position = SDL_FPoint{position.x, position.y};
    v.color = SDL_Color{color.r, color.g, color.b, color.a};
    v.tex_coord = SDL_FPoint{uv.x, uv.y};
    return v;
}

SDL_Rect toSdl(const PixelRect& r) {
    return SDL_Rect{r.x, r.y, r.w, r.h};
}

// SDL refuses a mode the driver cannot do. The mode stays set on the texture after a success, so
// this is meant for a throwaway texture.
bool supportsBlend(SDL_Texture* texture, SDL_BlendMode mode) {
    return SDL_SetTextureBlendMode(texture, mode) == 0;
}

// Colour of a missing picture's placeholder: the same name always gets the same hue.
Color3B placeholderHue(std::string_view name) {
    // std::hash promises equal results for equal names within one run of the program, so a name's
    // hue may differ from one run to the next.
    const std::size_t hash = std::hash<std::string_view>()(name);
    const float hue = static_cast<float>(hash % 360u);
    const float s = 0.45f, v = 0.85f;
    // HSV to RGB: c is the strongest channel's share, x the ramping one's, and m lifts all three.
    // Hue 90 gives c = 0.3825, x = 0.19125 and m = 0.4675, hence the bytes 168, 217, 119.
    const float c = v * s;
    const float x = c * (1.f - std::fabs(std::fmod(hue / 60.f, 2.f) - 1.f));
    float r = 0, g = 0, b = 0;
    if (hue < 60)
        r = c, g = x;
    else if (hue < 120)
        r = x, g = c;
    else if (hue < 180)
        g = c, b = x;
    else if (hue < 240)
        g = x, b = c;
    else if (hue < 300)
        r = x, b = c;
    else
        r = c, b = x;
    const float m = v - c;
    const auto byte = [m](float f) { return static_cast<uint8_t>(std::lround((f + m) * 255.f)); };
    return Color3B(byte(r), byte(g), byte(b));
}

// The result is a view into the caller's string, so it must not outlive it. A path without a slash
// comes back whole; one ending in a slash gives an empty name.
std::string_view baseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash != std::string_view::npos) path = path.substr(slash + 1);
    return path;
}

bool endsWithFnt(std::string_view name) {
    // The length test comes first because compare throws when its start lies past the end of the
    // name. It also turns away a bare ".fnt", and the match is case sensitive.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".fnt") == 0;
}

}  // namespace

// --- Internal state -------------------------------------------------------------------------------

struct SdlRenderer::ClipEntry {
    // Tells popClip and endStencil how an entry is undone. An entry's rectangle is in output
    // pixels and already cut by the entries beneath it, so the top of the stack alone is the clip
    // in force.
    enum class Kind {
        Rect,            // pushClipRect on an upright node
        RotatedStencil,  // pushClipRect on a turned node, done as a stencil
        Ignored,         // pushClipRect while a stencil records or its content is dropped
        StencilRegion,   // pushed by a stencil, popped by its endStencil
    };
    Kind kind = Kind::Rect;
    bool limited = false;  // false: the whole output
    PixelRect rect;
};

// One open stencil. Primitives collect in it until beginStencilContent picks the mode from what
// was recorded; the mode then holds until endStencil removes the layer. All positions are output
// pixels, so later changes of a node's transform do not touch them.
struct StencilLayer {
    enum class Mode {
        Recording,  // before beginStencilContent
        ClipRect,   // one upright rectangle: a clip rectangle
        Pass,       // nothing masks an inverted stencil: the content shows whole
        Skip,       // nothing (or nothing visible) shows
        Cut,        // solid shapes only: the content's triangles are cut to them
        Mask,       // mask and content textures
    };
    // A picture that adds its alpha to the mask. Its vertices are white and fully opaque, so the
    // texture's alpha arrives in the mask unscaled.
    struct TexturedOp {
        SDL_Texture* mask = nullptr;
        SDL_Vertex vertices[4];
    };
    bool inverted = false;
    // From 0 to 1. At 1 there is no alpha test: polygons and pictures count with their whole
    // outline, whatever their alpha.
    float threshold = 1.f;
    bool nested = false;   // begun while another stencil recorded or dropped: part of that one
    bool content = false;  // past beginStencilContent
    Mode mode = Mode::Recording;
    // Kept beside the shapes because it serves the upright rectangle test, the bounds and, when
    // textured pieces are recorded too, the drawing of the mask.
    std::vector<SDL_Vertex> solid;                  // triangles, three vertices each
    std::vector<std::vector<StencilPiece>> shapes;  // the same triangles, by the shape they came from
    std::vector<StencilPiece> pieces;               // what the content is cut to (Cut)
    std::vector<TexturedOp> textured;
    // The target in force at beginStencil, null for the window; the finished content is drawn back
    // onto it. In Mask mode drawing goes to the layer's own content texture in between.
    SDL_Texture* parentTarget = nullptr;
    std::size_t depth = 0;  // index of its layer textures
    PixelRect region;
    bool pushedClip = false;
};

// The batch's runs go to SDL through the renderer.
class SdlRenderer::BatchOutput : public BatchSink {
public:
    // Keeps a plain reference: the renderer owns this object, so the reference stays valid for as
    // long as the object is used.
    explicit BatchOutput(SdlRenderer& renderer) : _renderer(renderer) {}
    void drawRun(const BatchState& state, const BatchVertex* vertices, int vertexCount, const int* indices,
                 int indexCount) override {
        _renderer.drawRun(state, vertices, vertexCount, indices, indexCount);
    }

private:
    SdlRenderer& _renderer;
};

// --- FrameImage -----------------------------------------------------------------------------------

Color4B FrameImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B(0, 0, 0, 0);
    // The casts come before the multiplication so that a large image does not overflow int. In a
    // 100 pixel wide image, x = 3, y = 2 is byte (200 + 3) * 4 = 812.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return Color4B(rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]);
}

// The two functions belong together: release treats the untyped handle as an SDL_Surface, so it
// may be given nothing but what decode returned.
TextureDecoder makeImageDecoder() {
    TextureDecoder decoder;
    decoder.decode = [](const std::string& fullPath, const std::vector<uint8_t>& bytes) -> void* {
        return decodeImage(fullPath, bytes.data(), bytes.size());
    };
    decoder.release = [](void* handle) { SDL_FreeSurface(static_cast<SDL_Surface*>(handle)); };
    return decoder;
}

// --- Creation -------------------------------------------------------------------------------------

std::unique_ptr<SdlRenderer> SdlRenderer::create(SDL_Window* window, const RendererOptions& options) {
    if (!window) {
        log("SdlRenderer: no window");
        return nullptr;
    }
    // Both hints must be in place before SDL_CreateRenderer, which is when SDL reads them.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    if (!options.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());
    // Render targets are required, not optional: the stencil masks and the picture of the frame's
    // bottom are both drawn into textures.
    Uint32 flags = SDL_RENDERER_TARGETTEXTURE;
    if (options.vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) {
        logWarning("SdlRenderer: cannot create a renderer (%s): %s",
            options.renderDriver.empty() ? "any driver" : options.renderDriver.c_str(), SDL_GetError());
        return nullptr;
    }
    // From here the object owns the SDL_Renderer and destroys it in its destructor. The window
    // remains the caller's and must outlive the object.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, options));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const RendererOptions& options)
    : _sdl(renderer), _options(options) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(_sdl, &info) == 0) _driverName = info.name;
    SDL_GetRendererOutputSize(_sdl, &_outputWidth, &_outputHeight);
    // Not every driver accepts composed blend modes, so the three that stencils need are tried
    // once on a small target. endStencil goes by the answer when it chooses between compositing on
    // the GPU and reading pixels back.
    if (SDL_Texture* probe =
            SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 4, 4)) {
        _gpuMasks = supportsBlend(probe, premultipliedBlend()) && supportsBlend(probe, maskBlend(false)) &&
                    supportsBlend(probe, maskBlend(true));
        SDL_DestroyTexture(probe);
    }
    _textures = std::make_unique<TextureStore>(_sdl);
    // The batch holds bare texture pointers, so whatever is waiting has to be drawn before the
    // store lets a texture go. Counting the change also makes a saved bottom picture that may show
    // that texture count as stale.
    _textures->setBeforeRelease([this] {
        flushBatch();
        ++_textureChanges;
    });
    _batchOutput = std::make_unique<BatchOutput>(*this);
    // Has to come after the driver name is read above, because the software driver gets fewer of
    // the batch's features.
    setBatching(true);
    _text = std::make_unique<TextPainter>(_sdl, options.fontFile.empty() ? kDefaultFont : options.fontFile);
}

// Waiting pieces are discarded, not drawn, since their textures are about to go; the store's
// release callback then finds nothing to flush. Everything made from the renderer is destroyed
// before the renderer itself, because SDL_DestroyRenderer frees the renderer's remaining textures
// and a later destroy would touch freed memory.
SdlRenderer::~SdlRenderer() {
    _batch.discard();
    if (_bottomPicture) SDL_DestroyTexture(_bottomPicture);
    _stencils.clear();
    _text.reset();
    _textures.reset();
    releaseLayerTextures();
    SDL_DestroyRenderer(_sdl);
}

// --- Frame ----------------------------------------------------------------------------------------

void SdlRenderer::beginFrame(const Size&, const Rect&) {
    flushBatch();  // a frame begun without the last one ended: what it held still goes out first
    ++_frame;
    _stats = FrameStats();
    _batch.resetStats();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    // The mask, content and composite textures have the size of the output, so a resize throws
    // them away and the next stencil that needs them makes new ones. The bottom picture checks its
    // own size when it is used.
    if (w != _outputWidth || h != _outputHeight) {
        _outputWidth = w;
        _outputHeight = h;
        releaseLayerTextures();
    }
    // Primitives combine this with their world transform to get output pixels, so it has to be
    // renewed before any of them is drawn.
    _projection = makeProjection(*Director::getInstance()->getOpenGLView(), _outputWidth, _outputHeight);
    _batch.setTarget(PixelRect{0, 0, _outputWidth, _outputHeight});
    // Stencils and clips left from a frame that was not ended are dropped before
    // prepareDirectDraw, which would otherwise put the old clip back in force.
    _stencils.clear();
    _clips.clear();
    setTarget(nullptr);
    prepareDirectDraw();
    const Color4B& clear = _options.clearColor;
    SDL_SetRenderDrawColor(_sdl, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_sdl);
    // Blending is the resting draw mode; drawRun and the stencil code return to it after using
    // another.
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    // Allows one try at the bottom picture, made by the first flush in this frame that has
    // something to draw.
    _firstBatchOfFrame = true;
}

void SdlRenderer::endFrame() {
    if (!_stencils.empty() || !_clips.empty())
        log("SdlRenderer: frame %llu ended with %zu stencils and %zu clips open; closed",
            static_cast<unsigned long long>(_frame), _stencils.size(), _clips.size());
    while (!_stencils.empty()) endStencil();
    while (!_clips.empty()) _clips.pop_back();
    // These calls draw whatever is still waiting, so the batch's counts must be read after them to
    // include the frame's last pieces.
    setTarget(nullptr);
    prepareDirectDraw();
    const BatchStats& batched = _batch.stats();
    _stats.quads = batched.pieces;
    _stats.hiddenQuads = batched.hidden;
    _stats.trimmedQuads = batched.trimmed;
    _stats.unblendedInsides = batched.insides;
    // The first flush looks at uploads made before it; this catches those made later in the frame.
    // It also means that a bottom picture built in a frame with uploads is not reused in the next
    // one.
    if (_stats.texturesUploaded > 0) ++_textureChanges;
    // Added, not assigned: the mask clears and composites have already put their own pixels in.
    _stats.pixelsDrawn += batched.pixels;
    _lastStats = _stats;
    // Arms present, which shows a frame at most once.
    _frameDrawn = true;
    if (_frame % kSweepEvery == 0) sweepCaches();
}

// Average number of times a pixel was painted: 5,184,000 pixels drawn on a 1920 by 1080 output
// (2,073,600) give 2.5. An output without area gives 0 instead of a division by zero.
double SdlRenderer::lastOverdraw() const {
    const double screen = static_cast<double>(_outputWidth) * static_cast<double>(_outputHeight);
    return screen > 0.0 ? _lastStats.pixelsDrawn / screen : 0.0;
}

// May be called between pieces: those already waiting are drawn first, under the settings they
// were added with.
void SdlRenderer::setBatching(bool on) {
    flushBatch();
    _batchingOn = on;
    _batch.setMerging(on);
    _batch.setHiding(on);
    // The software driver copies upright quads by truncated corners: cut ones would move edges.
    _batch.setTrimming(on && _driverName != "software");
    _batch.setUnblendedInsides(on && _driverName != "software", SDL_BLENDMODE_NONE);
    _bottomCaching = on && _driverName != "software";
    forgetBottomPicture();
    // Clearing the history makes the comparison start afresh. The first frame then has nothing to
    // compare with and the second has no earlier match, so the third is the first that can build a
    // picture.
    _lastKeys.clear();
    _lastSame = 0;
}

void SdlRenderer::present() {
    // After SDL_RenderPresent the back buffer's contents are undefined, so a second call without a
    // new frame must not show it again.
    if (!_frameDrawn) return;
    SDL_RenderPresent(_sdl);
    _frameDrawn = false;
}

void SdlRenderer::sweepCaches() {
    _textures->sweep(_frame, kTextureMaxAge);
    // The text painter has no release callback, so a drop in its line count is what reveals that
    // textures went away. endFrame calls this after its flush, when no waiting piece can still
    // point at a dropped line.
    const std::size_t lines = _text->linesHeld();
    _text->sweep(_frame, kTextMaxAge);
    if (_text->linesHeld() != lines) ++_textureChanges;
}

// --- The frame's bottom as a picture --------------------------------------------------------------

void SdlRenderer::drawBottomFromPicture() {
    // Runs within the first flush, before any waiting piece is drawn. New pictures or newly
    // rendered lines may have changed what a key stands for, so they make the saved picture stale.
    if (_stats.texturesUploaded > 0 || _text->linesRendered() != _linesSeen) ++_textureChanges;
    _linesSeen = _text->linesRendered();
    const std::size_t count = _batch.pieceCount();
    _keys.resize(count);
    for (std::size_t i = 0; i < count; ++i) _keys[i] = _batch.pieceKey(i);
    // Counts how many pieces from the bottom up match the last frame's. Taking the smaller of this
    // count and the previous one demands two matches in a row: 40 matches last time and 25 now
    // leave 25 still pieces, while 10 last time and 40 now leave 10.
    std::size_t same = 0;
    while (same < count && same < _lastKeys.size() && _keys[same] == _lastKeys[same]) ++same;
    // Only what stood still over the last three frames: a bottom that changes every frame
    // would cost a picture each time.
    const std::size_t still = std::min(same, _lastSame);
    _lastSame = same;
    // This frame's keys become the ones to compare with next time, and the older buffer is reused
    // for the next frame's.
    _keys.swap(_lastKeys);
    const std::vector<uint64_t>& keys = _lastKeys;
    const bool pictureFits = _bottomPicture && _pictureWidth == _outputWidth && _pictureHeight == _outputHeight;
    // The picture is reusable when it has the output's size, no texture has changed since it was
    // built, and the frame still begins with exactly the pieces it contains. More pieces on top do
    // not matter; fewer pieces, or a different one among them, rule it out.
    const bool held = !_bottomPieces.empty() && pictureFits && _pictureChanges == _textureChanges &&
                      _bottomPieces.size() <= count && std::equal(_bottomPieces.begin(), _bottomPieces.end(), keys.begin());
    // How many waiting pieces the picture stands in for. When it is reused they are still in the
    // batch and have to be taken out.
    std::size_t replaced = _bottomPieces.size();
    if (!held) {
        forgetBottomPicture();
        // On a 1920 by 1080 output the still pieces must touch 1.25 * 2,073,600 = 2,592,000
        // pixels, for example a full background and a panel over a quarter of it. Below that, or
        // if the picture cannot be built, the function returns with the batch untouched and the
        // caller draws it piece by piece.
        double pixels = 0.0;
        for (std::size_t i = 0; i < still; ++i) pixels += _batch.touchedPixelsOf(i);
        const double screen = static_cast<double>(_outputWidth) * static_cast<double>(_outputHeight);
        if (still < kBottomFromPieces || pixels < kBottomFromScreens * screen) return;
        if (!buildBottomPicture(still)) return;
        _bottomPieces.assign(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(still));
        _pictureChanges = _textureChanges;
        replaced = 0;  // drawn into the picture: no longer held
    }
    const auto w = static_cast<float>(_outputWidth), h = static_cast<float>(_outputHeight);
    const Color4B white(255, 255, 255, 255);
    // Covers the output one to one, with no clip. Pixel y runs downwards, so the bottom corners
    // have y = h and texture v = 1. It overwrites instead of blending, since the picture already
    // contains the clear colour.
    const BatchVertex quad[4] = {{Vec2(0.f, h), white, Vec2(0.f, 1.f)}, {Vec2(w, h), white, Vec2(1.f, 1.f)},
                                 {Vec2(w, 0.f), white, Vec2(1.f, 0.f)}, {Vec2(0.f, 0.f), white, Vec2(0.f, 0.f)}};
    BatchState state;
    state.texture = _bottomPicture;
    state.blend = SDL_BLENDMODE_NONE;
    _batch.replaceFirst(replaced, state, quad);
    _stats.cachedQuads = static_cast<int>(_bottomPieces.size());
}

bool SdlRenderer::buildBottomPicture(std::size_t pieces) {
    // A picture of another size is replaced, because its pixels would no longer match the output's
    // one to one.
    if (_bottomPicture && (_pictureWidth != _outputWidth || _pictureHeight != _outputHeight)) {
        SDL_DestroyTexture(_bottomPicture);
        _bottomPicture = nullptr;
    }
    if (!_bottomPicture) {
        _bottomPicture = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, _outputWidth,
                                           _outputHeight);
        if (!_bottomPicture) {
            log("SdlRenderer: no %d x %d target for the frame's bottom (%s); drawn piece by piece", _outputWidth,
                _outputHeight, SDL_GetError());
            // Stops the attempts from being repeated every frame; a later setBatching(true) allows
            // them again.
            _bottomCaching = false;
            return false;
        }
        // Copied pixel for pixel: the nearest texel is the exact one.
        SDL_SetTextureScaleMode(_bottomPicture, SDL_ScaleModeNearest);
        _pictureWidth = _outputWidth;
        _pictureHeight = _outputHeight;
    }
    // The picture starts as the frame does, cleared, and takes the same pieces the same way.
    SDL_SetRenderTarget(_sdl, _bottomPicture);
    // The target was switched directly, not through setTarget, because setTarget would first flush
    // the very pieces meant for the picture. The remembered clip belonged to the window, so it has
    // to be forgotten by hand.
    _sdlClipKnown = false;
    setSdlClip(false, PixelRect());
    const Color4B& clear = _options.clearColor;
    SDL_SetRenderDrawColor(_sdl, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(_sdl);
    _batch.flushFirst(pieces, *_batchOutput);
    // The window is the right target to return to: flushBatch comes here just when no texture is
    // the current target.
    SDL_SetRenderTarget(_sdl, nullptr);
    _sdlClipKnown = false;
    return true;
}

// --- Where a primitive goes -------------------------------------------------------------------------

SdlRenderer::Sink SdlRenderer::currentSink(StencilLayer** recordInto) {
    if (_outputWidth <= 0 || _outputHeight <= 0) return Sink::Drop;  // a minimised window shows nothing
    // Goes from the innermost stencil outwards and stops at the first that records or drops.
    // recordInto is filled in for Sink::Record alone, so callers may use it in that case and no
    // other.
    for (auto it = _stencils.rbegin(); it != _stencils.rend(); ++it) {
        StencilLayer& layer = **it;
        if (layer.nested) {
            if (!layer.content) return Sink::Drop;  // the stencil of a stencil: not part of the mask
            continue;                               // its content belongs to the layer below
        }
        if (!layer.content) {
            *recordInto = &layer;
            return Sink::Record;
        }
        // Drawing inside a Skip stencil's content is dropped even when further stencils were
        // opened within that content.
        if (layer.mode == StencilLayer::Mode::Skip) return Sink::Drop;
    }
    return Sink::Draw;
}

void SdlRenderer::submit(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                         const int* indices, int indexCount, bool opaque, int blendMode, const Rect* opaqueBox) {
    if (vertexCount <= 0) return;
    // A nested stencil belongs to the one around it and cuts nothing itself; a stencil that is
    // still recording does not cut either.
    bool cutting = false;
    for (const auto& layer : _stencils)
        cutting = cutting || (layer->content && !layer->nested && layer->mode == StencilLayer::Mode::Cut);
    // Full alpha over every pixel: blending would give the same colour, so a large piece skips
    // it. Small ones blend like their neighbours, so that they still go out in one run with them.
    const bool unblended = opaque && _batchingOn && pixelArea(vertices, vertexCount) >= kUnblendedFromPixels;
    // Taken once for all the resulting triangles, so the cut ones carry the same texture, blend
    // and clip as the uncut piece would.
    const BatchState state = stateFor(texture, unblended ? SDL_BLENDMODE_NONE : blendMode);
    if (!cutting) {
        hold(state, vertices, vertexCount, indices, indexCount, opaque, opaqueBox);
        return;
    }
    // Cut the triangles by every shape stencil in force, outermost first.
    const auto toClip = [](const SDL_Vertex& v) {
        ClipVertex c;
        c.position = Vec2(v.position.x, v.position.y);
        c.r = v.color.r, c.g = v.color.g, c.b = v.color.b, c.a = v.color.a;
        c.uv = Vec2(v.tex_coord.x, v.tex_coord.y);
        return c;
    };
    std::vector<ClipPolygon> polygons;
    // Without indices the vertices are read three at a time as separate triangles.
    const int triangles = indices ? indexCount / 3 : vertexCount / 3;
    for (int t = 0; t < triangles; ++t) {
        ClipPolygon triangle;
        for (int k = 0; k < 3; ++k)
            triangle.push_back(toClip(vertices[indices ? indices[3 * t + k] : 3 * t + k]));
        polygons.push_back(std::move(triangle));
    }
    for (const auto& layer : _stencils) {
        if (!layer->content || layer->nested || layer->mode != StencilLayer::Mode::Cut) continue;
        // Each stencil works on what the one before it left, so nested stencils show the content
        // where all of them allow it.
        polygons = layer->inverted ? cutOutside(polygons, layer->pieces) : cutInside(polygons, layer->pieces);
        if (polygons.empty()) return;
    }
    std::vector<SDL_Vertex> cut;
    std::vector<int> order;
    // Cutting interpolates colours as floats, which may end between two bytes or just outside
    // their range.
    const auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 255.f))); };
    const auto put = [&](const ClipVertex& v) {
        cut.push_back(vertex(v.position, Color4B(byte(v.r), byte(v.g), byte(v.b), byte(v.a)), v.uv));
    };
    for (const ClipPolygon& polygon : polygons) {
        const int first = static_cast<int>(cut.size());
        const int n = static_cast<int>(polygon.size());
        for (const ClipVertex& v : polygon) put(v);
        if (n <= 4) {
            // A fan from the first corner, which covers the polygon if it is convex: four corners
            // give the triangles 0, 1, 2 and 0, 2, 3. A polygon with fewer than three corners adds
            // none.
            for (int k = 1; k + 1 < n; ++k) order.insert(order.end(), {first, first + k, first + k + 1});
            continue;
        }
        // Many corners (a cut circle): a fan from the middle, not thin slivers from one corner.
        ClipVertex middle = polygon[0];
        middle.position = Vec2(), middle.uv = Vec2(), middle.r = middle.g = middle.b = middle.a = 0.f;
        for (const ClipVertex& v : polygon) {
            middle.position += v.position, middle.uv += v.uv;
            middle.r += v.r, middle.g += v.g, middle.b += v.b, middle.a += v.a;
        }
        // Position, texture coordinates and colour are averaged with the same weights. All three
        // vary linearly over the original triangle, so the averages belong together and the new
        // point does not bend the picture.
        const float k = 1.f / static_cast<float>(n);
        middle.position = middle.position * k, middle.uv = middle.uv * k;
        middle.r *= k, middle.g *= k, middle.b *= k, middle.a *= k;
        put(middle);
        // The middle was added after the n corners, so its index is first + n; the remainder
        // closes the fan. With first = 10 and n = 5 the triangles run from 15, 10, 11 to 15, 14,
        // 10.
        for (int i = 0; i < n; ++i) order.insert(order.end(), {first + n, first + i, first + (i + 1) % n});
    }
    // What is left after cutting is not a whole rectangle: it hides nothing.
    hold(state, cut.data(), static_cast<int>(cut.size()), order.data(), static_cast<int>(order.size()), false);
}

// The clip is stored with each piece when it is submitted. That is why pushing or popping a clip
// needs no flush: waiting pieces keep the one they were drawn under.
BatchState SdlRenderer::stateFor(SDL_Texture* texture, int blendMode) const {
    BatchState state;
    state.texture = texture;
    state.blend = blendMode;
    if (!_clips.empty() && _clips.back().limited) {
        state.clipped = true;
        state.clip = _clips.back().rect;
    }
    return state;
}

void SdlRenderer::hold(const BatchState& state, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, bool opaque, const Rect* opaqueBox) {
    // A member rather than a local, so that its storage is reused from one piece to the next.
    _heldVertices.resize(static_cast<std::size_t>(std::max(vertexCount, 0)));
    for (int i = 0; i < vertexCount; ++i) {
        const SDL_Vertex& v = vertices[i];
        _heldVertices[static_cast<std::size_t>(i)] =
            BatchVertex{Vec2(v.position.x, v.position.y), Color4B(v.color.r, v.color.g, v.color.b, v.color.a),
                        Vec2(v.tex_coord.x, v.tex_coord.y)};
    }
    // Last stop before the batch. The mask's own drawing enters here directly, past the cutting in
    // submit. The opaque box serves hiding alone, so it is withheld when batching is off.
    _batch.add(state, _heldVertices.data(), vertexCount, indices, indexCount, opaque, _batchingOn ? opaqueBox : nullptr);
    if (!_batchingOn) flushBatch();  // the plain way draws each piece at once
}

void SdlRenderer::flushBatch() {
    // The constructor can reach this before the output exists; there is nothing to draw then.
    if (!_batchOutput) return;
    if (_firstBatchOfFrame && !_batch.empty()) {
        // Cleared before the attempt, whatever its result: a frame gets one chance. If its first
        // flush goes to a texture or happens under an open stencil, the frame does without the
        // picture.
        _firstBatchOfFrame = false;
        if (_bottomCaching && !_currentTarget && _stencils.empty()) drawBottomFromPicture();
    }
    _batch.flush(*_batchOutput);
}

void SdlRenderer::setSdlClip(bool clipped, const PixelRect& r) {
    // Skips the SDL call when the clip is already right; the old rectangle matters just when
    // clipping is on. Whoever changes the render target has to clear _sdlClipKnown, or a clip
    // remembered from another target would be taken as set.
    if (_sdlClipKnown && clipped == _sdlClipped && (!clipped || r == _sdlClip)) return;
    if (!clipped) {
        SDL_RenderSetClipRect(_sdl, nullptr);
    } else {
        // SDL takes an empty rectangle as "no clip"; a clip to nothing becomes one pixel off screen.
        const SDL_Rect rect = r.empty() ? SDL_Rect{-2, -2, 1, 1} : toSdl(r);
        SDL_RenderSetClipRect(_sdl, &rect);
    }
    _sdlClipKnown = true;
    _sdlClipped = clipped;
    _sdlClip = r;
}

// Call before using SDL's own drawing functions. The flush has to come first: the runs it draws
// set clips of their own, and the current one must be in force afterwards.
void SdlRenderer::prepareDirectDraw() {
    flushBatch();
    const bool clipped = !_clips.empty() && _clips.back().limited;
    setSdlClip(clipped, clipped ? _clips.back().rect : PixelRect());
}

void SdlRenderer::drawRun(const BatchState& state, const BatchVertex* vertices, int vertexCount,
                          const int* indices, int indexCount) {
    // Each run brings the clip its pieces were submitted under, which need not be the one now on
    // top of the stack.
    setSdlClip(state.clipped, state.clip);
    // The batch keeps textures as untyped const pointers and so does not depend on SDL; here the
    // type comes back.
    auto* texture = static_cast<SDL_Texture*>(const_cast<void*>(state.texture));
    const auto blend = static_cast<SDL_BlendMode>(state.blend);
    if (texture)
        SDL_SetTextureBlendMode(texture, blend);
    else
        SDL_SetRenderDrawBlendMode(_sdl, blend);
    _runVertices.resize(static_cast<std::size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const BatchVertex& v = vertices[i];
        _runVertices[static_cast<std::size_t>(i)] = vertex(v.position, v.color, v.uv);
    }
    SDL_RenderGeometry(_sdl, texture, _runVertices.data(), vertexCount, indices, indexCount);
    ++_stats.drawCalls;
    // Puts the resting blend mode back, so that a run drawn with another one leaves no trace on
    // the texture or the renderer.
    if (texture && blend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (!texture && blend != SDL_BLENDMODE_BLEND) SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::submitQuad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4],
                             const Color4B& color, bool opaque, const Rect* opaqueBox) {
    if (color.a == 0) return;  // blended at no opacity it would leave every pixel as it was
    SDL_Vertex v[5];
    for (int i = 0; i < 4; ++i) v[i] = vertex(corners[i], color, uv[i]);
    // The software driver turns a quad that covers an upright rectangle into a plain copy, which
    // loses a quarter turn of the picture; four triangles round the middle keep it.
    const bool turned = std::fabs(corners[0].y - corners[1].y) > 0.01f || corners[1].x < corners[0].x ||
                        corners[3].y < corners[0].y;
    if (!_gpuMasks && turned) {
        // The quad is a transformed rectangle, so the midpoint of one diagonal is its centre in
        // position as well as in texture coordinates.
        v[4] = vertex((corners[0] + corners[2]) * 0.5f, color, (uv[0] + uv[2]) * 0.5f);
        static constexpr int kAroundMiddle[12] = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
        submit(texture, v, 5, kAroundMiddle, 12, opaque, SDL_BLENDMODE_BLEND, opaqueBox);
        return;
    }
    submit(texture, v, 4, kQuadIndices, 6, opaque, SDL_BLENDMODE_BLEND, opaqueBox);
}

namespace {

// Convex when every corner turns the same way, in whichever direction the outline runs. Nearly
// straight corners are passed over, so extra points along an edge do no harm. For (0,0), (4,0),
// (1,1), (0,4) the turn at the second point is 4 and at the third -8, so the outline is not
// convex.
bool convex(const std::vector<Vec2>& p) {
    float sign = 0.f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        const Vec2& c = p[(i + 2) % p.size()];
        const float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::fabs(turn) < 1e-6f) continue;
        if (sign == 0.f)
            sign = turn;
        else if ((turn > 0.f) != (sign > 0.f))
            return false;
    }
    return true;
}

// Records one shape in two forms: plain triangles for the mask and the rectangle test, and pieces
// for cutting. Points are already output pixels.
void recordSolid(StencilLayer& layer, const std::vector<Vec2>& pixels) {
    const std::vector<int> triangles = triangulate(pixels.data(), pixels.size());
    std::vector<StencilPiece> shape;
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::vector<Vec2> corners;
        for (std::size_t k = 0; k < 3; ++k) {
            const Vec2& p = pixels[static_cast<std::size_t>(triangles[t + k])];
            corners.push_back(p);
            layer.solid.push_back(vertex(p, Color4B(255, 255, 255, 255), Vec2()));
        }
        // A convex outline is added whole below, so its separate triangles would cover the same
        // area twice.
        if (convex(pixels)) continue;
        StencilPiece piece = makePiece(std::move(corners));
        // Pieces that come back without points cannot cut anything and are left out; a shape with
        // none left is not stored at all.
        if (!piece.points.empty()) shape.push_back(std::move(piece));
    }
    // A convex outline is one piece: content cut to it stays in few, broad triangles.
    if (convex(pixels)) {
        StencilPiece whole = makePiece(pixels);
        if (!whole.points.empty()) shape.push_back(std::move(whole));
    }
    if (!shape.empty()) layer.shapes.push_back(std::move(shape));
}

void recordTextured(StencilLayer& layer, SDL_Texture* mask, const Vec2 corners[4], const Vec2 uv[4]) {
    StencilLayer::TexturedOp op;
    op.mask = mask;
    for (int i = 0; i < 4; ++i) op.vertices[i] = vertex(corners[i], Color4B(255, 255, 255, 255), uv[i]);
    layer.textured.push_back(op);
}

std::vector<Vec2> transformed(const AffineTransform& m, const Vec2* points, std::size_t count) {
    std::vector<Vec2> out(count);
    for (std::size_t i = 0; i < count; ++i) out[i] = m.apply(points[i]);
    return out;
}

// Where in the picture (pixels from its top left) a point of the texture rectangle is sampled:
// u across, v down, both 0..1 of the rectangle.
Vec2 picturePoint(const TextureQuad& quad, float u, float v, int textureWidth, int textureHeight) {
    // Flips act on the picture as it is seen, so they come before the turn for rotated storage.
    if (quad.flippedX) u = 1.f - u;
    if (quad.flippedY) v = 1.f - v;
    Rect r = quad.textureRect;
    // A part of a texture (an atlas frame, a nine-slice piece) is sampled from the middle of its
    // edge texels, so filtering never pulls in the pixels next to it.
    const bool part =
        r.size.width < static_cast<float>(textureWidth) || r.size.height < static_cast<float>(textureHeight);
    // A 32 pixel wide frame at x = 64 is sampled from 64.5 to 95.5 instead of 64 to 96. A
    // rectangle of one pixel or less is left alone, because the inset would shrink it to nothing
    // or below.
    if (part && r.size.width > 1.f && r.size.height > 1.f)
        r = Rect(r.origin.x + 0.5f, r.origin.y + 0.5f, r.size.width - 1.f, r.size.height - 1.f);
    float x, y;
    // The rectangle's size is that of the unturned picture: one of 40 by 10 takes up 10 across and
    // 40 down in the texture. Leaving the inset aside, its top left corner (u = 0, v = 0) is read
    // at origin.x + 10, origin.y.
    if (quad.rotated) {
        // Stored turned 90 degrees clockwise: the picture's top row is the stored right column.
        x = r.origin.x + (1.f - v) * r.size.height;
        y = r.origin.y + u * r.size.width;
    } else {
        x = r.origin.x + u * r.size.width;
        y = r.origin.y + v * r.size.height;
    }
    return Vec2(x, y);
}

// The pixels (a box) where an upright quad samples only the opaque inside of its picture: the
// picture's pixels `inset` in from its edges, two more for filtering and the half-pixel inset of
// a part. False when the quad is turned or the box is empty.
bool opaqueInsideBox(const TextureQuad& quad, const AffineTransform& toPixels, int width, int height, int inset,
                     Rect& box) {
    if (quad.rotated || !keepsAxes(toPixels)) return false;
    const Rect& r = quad.textureRect;
    // Written with a negation so that a NaN size fails as well.
    if (!(r.size.width > 0.f) || !(r.size.height > 0.f)) return false;
    const float margin = static_cast<float>(inset) + 2.f;
    // Of a picture 100 pixels wide with an inset of 8, the columns 10 to 90 count. If all of it is
    // drawn 200 units wide, they become node x 20 to 180. A texture rectangle lying wholly in the
    // margin leaves an empty range.
    const float tx0 = std::max(r.getMinX(), margin), tx1 = std::min(r.getMaxX(), static_cast<float>(width) - margin);
    const float ty0 = std::max(r.getMinY(), margin), ty1 = std::min(r.getMaxY(), static_cast<float>(height) - margin);
    if (!(tx1 > tx0) || !(ty1 > ty0)) return false;
    // Texture pixels to node space: u across, v down the rectangle; flips mirror them.
    const auto node = [&](float tx, float ty) {
        float u = (tx - r.origin.x) / r.size.width, v = (ty - r.origin.y) / r.size.height;
        if (quad.flippedX) u = 1.f - u;
        if (quad.flippedY) v = 1.f - v;
        // Node y runs upwards while v runs down the picture, hence 1 - v.
        return toPixels.apply(Vec2(u * quad.size.width, (1.f - v) * quad.size.height));
    };
    const Vec2 a = node(tx0, ty0), b = node(tx1, ty1);
    // Flips and the projection can swap the two corners, so the box is built from the smaller
    // coordinates and absolute differences.
    box = Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
    return box.size.width > 0.f && box.size.height > 0.f;
}

}  // namespace

// --- Primitives -----------------------------------------------------------------------------------

void SdlRenderer::drawSolidRect(const AffineTransform& world, const Rect& rect, const Color4B& color) {
    const Vec2 corners[4] = {Vec2(rect.getMinX(), rect.getMinY()), Vec2(rect.getMaxX(), rect.getMinY()),
                             Vec2(rect.getMaxX(), rect.getMaxY()), Vec2(rect.getMinX(), rect.getMaxY())};
    drawSolidPolygon(world, corners, 4, color);
}

// The shared way for filled shapes. As a stencil's shape the colour plays no part and alpha
// matters through the threshold alone; as a drawing the polygon is triangulated and batched.
void SdlRenderer::drawSolidPolygon(const AffineTransform& world, const Vec2* points, std::size_t count,
                                   const Color4B& color) {
    StencilLayer* record = nullptr;
    const Sink sink = currentSink(&record);
    if (sink == Sink::Drop || !points || count < 3) return;
    const std::vector<Vec2> pixels = transformed(concat(world, _projection), points, count);
    if (sink == Sink::Record) {
        // At a threshold of 0.5 alpha has to exceed 127.5, so 128 counts and 127 does not. This
        // stands before the zero alpha test below, because at threshold 1 even a fully transparent
        // polygon shapes the stencil.
        if (record->threshold >= 1.f || color.a > record->threshold * 255.f) recordSolid(*record, pixels);
        return;
    }
    if (color.a == 0) return;
    fillPixelPolygon(pixels, color);
}

void SdlRenderer::fillPixelPolygon(const std::vector<Vec2>& pixels, const Color4B& color) {
    const std::vector<int> triangles = triangulate(pixels.data(), pixels.size());
    // An outline the triangulation makes nothing of is left undrawn.
    if (triangles.empty()) return;
    std::vector<SDL_Vertex> v(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) v[i] = vertex(pixels[i], color, Vec2());
    // Takes output pixels, not node units: the projection must not be applied again. Going through
    // submit lets open stencils cut the polygon.
    submit(nullptr, v.data(), static_cast<int>(v.size()), triangles.data(), static_cast<int>(triangles.size()),
           color.a == 255, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::strokePixelPolygon(const std::vector<Vec2>& pixels, float width, const Color4B& color) {
    const std::size_t n = pixels.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2& a = pixels[i];
        const Vec2& b = pixels[(i + 1) % n];
        const float length = a.distance(b);
        // Two equal points in a row have no direction, and the division below would be by zero.
        if (length <= 0.f) continue;
        // Inside the outline whichever way round it runs: the band hangs towards the centre.
        const Vec2 normal = Vec2(-(b.y - a.y), b.x - a.x) * (width * 0.5f / length);
        fillPixelPolygon({a + normal, b + normal, b - normal, a - normal}, color);
    }
}

// Works out corners in output pixels and two sets of texture coordinates, then either records the
// picture's outline or its alpha for a stencil, or draws it. A picture that cannot be had becomes
// a placeholder on screen and a full rectangle in a stencil.
void SdlRenderer::drawTexture(const AffineTransform& world, const TextureQuad& quad) {
    StencilLayer* record = nullptr;
    const Sink sink = currentSink(&record);
    if (sink == Sink::Drop) return;
    if (!(quad.size.width > 0.f) || !(quad.size.height > 0.f)) return;
    const AffineTransform m = concat(world, _projection);
    const Vec2 node[4] = {Vec2(0.f, 0.f), Vec2(quad.size.width, 0.f), Vec2(quad.size.width, quad.size.height),
                          Vec2(0.f, quad.size.height)};
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = m.apply(node[i]);

    // This can upload a picture, which the frame's statistics count, and that count later tells
    // whether the bottom picture is stale.
    GpuTexture* texture = _textures->acquire(quad.texturePath, _frame, _stats.texturesUploaded);
    Vec2 inPicture[4];  // texture coordinates in the picture alone (what its masks are made of)
    Vec2 uv[4];         // and in the texture it is drawn from, perhaps an atlas page
    if (texture) {
        // Node corners bottom-left, bottom-right, top-right, top-left; the texture runs top down.
        const Vec2 corner[4] = {Vec2(0.f, 1.f), Vec2(1.f, 1.f), Vec2(1.f, 0.f), Vec2(0.f, 0.f)};
        const auto w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
        const auto pageW = static_cast<float>(texture->textureWidth);
        const auto pageH = static_cast<float>(texture->textureHeight);
        for (int i = 0; i < 4; ++i) {
            const Vec2 p = picturePoint(quad, corner[i].x, corner[i].y, texture->width, texture->height);
            // For a 128 pixel wide picture stored at x = 256 on a page 1024 wide, pixel 64 is 0.5
            // in the picture but (256 + 64) / 1024 = 0.3125 on the page.
            inPicture[i] = Vec2(p.x / w, p.y / h);
            uv[i] = texture->page ? Vec2((static_cast<float>(texture->x) + p.x) / pageW,
                                         (static_cast<float>(texture->y) + p.y) / pageH)
                                  : inPicture[i];
        }
    }
    if (sink == Sink::Record) {
        const float thresholdAlpha = record->threshold * 255.f;
        // Without a picture there is no alpha to test, and at threshold 1 none is wanted, so the
        // whole quad counts.
        if (!texture || record->threshold >= 1.f) {
            recordSolid(*record, std::vector<Vec2>(corners, corners + 4));
            return;
        }
        if (quad.opacity == 0 || thresholdAlpha >= quad.opacity) return;  // no pixel gets over the threshold
        // The threshold applies to the picture's alpha after opacity, so it is converted to the
        // picture's own scale. Threshold 0.5 at opacity 200 gives 127.5 * 255 / 200 = 162.56, cut
        // to 162: picture alpha 163 ends at 127.8 and passes, 162 ends at 127.1 and does not.
        const float scaled = thresholdAlpha * 255.f / static_cast<float>(quad.opacity);
        const auto cut = static_cast<uint8_t>(std::clamp(std::floor(scaled), 0.f, 254.f));
        // If no mask can be had, the quad adds nothing to the stencil.
        if (SDL_Texture* mask =
                _textures->acquireMask(quad.texturePath, cut, _frame, _stats.texturesUploaded))
            recordTextured(*record, mask, corners, inPicture);
        return;
    }
    if (!texture) {
        drawPlaceholder(m, quad);
        return;
    }
    // A picture opaque but for its edges (rounded corners): the box of pixels that sample only
    // its opaque inside hides what is under it.
    Rect inside;
    // Needs full opacity too: a faded picture lets what is beneath it show through even in its
    // opaque middle.
    const bool insideKnown = !texture->opaque && texture->opaqueInset > 0 && quad.opacity == 255 &&
                             opaqueInsideBox(quad, m, texture->width, texture->height, texture->opaqueInset, inside);
    submitQuad(texture->texture, corners, uv, Color4B(quad.color.r, quad.color.g, quad.color.b, quad.opacity),
               texture->opaque && quad.opacity == 255, insideKnown ? &inside : nullptr);
}

// Stands in for a picture that could not be had: a tinted fill, then an outline and the file's
// name as far as there is room. Its colour follows the node's tint and opacity, so fades and tints
// still show.
void SdlRenderer::drawPlaceholder(const AffineTransform& toPixels, const TextureQuad& quad) {
    ++_stats.placeholders;
    const Vec2 node[4] = {Vec2(0.f, 0.f), Vec2(quad.size.width, 0.f), Vec2(quad.size.width, quad.size.height),
                          Vec2(0.f, quad.size.height)};
    const std::vector<Vec2> pixels = transformed(toPixels, node, 4);
    const Color3B hue = placeholderHue(quad.texturePath);
    const Color3B fill(detail::scaleChannel(hue.r, quad.color.r), detail::scaleChannel(hue.g, quad.color.g),
                       detail::scaleChannel(hue.b, quad.color.b));
    fillPixelPolygon(pixels, Color4B(fill.r, fill.g, fill.b, detail::scaleChannel(quad.opacity, 210)));
    const float wide = pixels[0].distance(pixels[1]);
    const float high = pixels[0].distance(pixels[3]);
    if (wide < 6.f || high < 6.f) return;  // a particle or a sliver: the tint is all there is room for
    strokePixelPolygon(pixels, 2.f, Color4B(fill.r / 3, fill.g / 3, fill.b / 3, quad.opacity));
    if (wide < 28.f || high < 14.f) return;
    const std::string& font = _text->resolveFont("");
    const LineImage* name = _text->line(font, 11, std::string(baseName(quad.texturePath)), _frame);
    if (!name) return;
    const Vec2 centre = (pixels[0] + pixels[2]) * 0.5f;
    // A long name is squeezed to leave 3 pixels at each side; it is not cut off or wrapped.
    const float w = std::min(static_cast<float>(name->width), wide - 6.f);
    const float h = static_cast<float>(name->height);
    // Laid out in output pixels, so the name stays level even on a turned node. y runs downwards,
    // which puts the bottom corners at + h / 2.
    const Vec2 corners[4] = {centre + Vec2(-w / 2, h / 2), centre + Vec2(w / 2, h / 2),
                             centre + Vec2(w / 2, -h / 2), centre + Vec2(-w / 2, -h / 2)};
    const Vec2 uv[4] = {Vec2(0.f, 1.f), Vec2(1.f, 1.f), Vec2(1.f, 0.f), Vec2(0.f, 0.f)};
    submitQuad(name->texture, corners, uv, Color4B(20, 20, 20, quad.opacity));
}

void SdlRenderer::drawText(const AffineTransform& world, const TextRun& run) {
    StencilLayer* record = nullptr;
    const Sink sink = currentSink(&record);
    if (sink == Sink::Drop || run.text.empty()) return;
    // If the bitmap font cannot be had, the text falls through and is drawn with an outline font
    // below.
    if (endsWithFnt(run.fontName)) {
        if (const BitmapFontFile* font = _text->bitmapFont(std::string(run.fontName))) {
            const text::Metrics metrics = text::bitmapMetrics(std::string(run.fontName));
            const std::vector<text::Line> lines =
                text::breakLines(text::decodeUtf8(run.text), metrics, run.dimensions.width);
            const float lineHeight = font->lineHeight;
            const float block = lineHeight * static_cast<float>(lines.size());
            const float boxW = run.dimensions.width;
            const float boxH = run.dimensions.height;
            // Top edge of the first line, measured upwards from the node's origin. In a box 100
            // high, two lines of 20 start at 100 for the top, 70 for the middle and 40 for the
            // bottom.
            const float top = run.verticalAlignment == 0   ? boxH
                              : run.verticalAlignment == 1 ? (boxH + block) / 2
                                                           : block;
            TextureQuad glyphQuad;
            glyphQuad.color = run.color;
            glyphQuad.opacity = run.opacity;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const text::Line& line = lines[i];
                const float lineTop = top - lineHeight * static_cast<float>(i);
                // Without a box width the line is placed about the origin: centred text starts at
                // minus half its width and right aligned text ends at 0.
                float pen = run.horizontalAlignment == 0   ? 0.f
                            : run.horizontalAlignment == 1 ? (boxW - line.width) / 2
                                                           : boxW - line.width;
                char32_t previous = 0;
                for (char32_t c : line.text) {
                    // The kerning of a pair moves the second glyph, so it is added before that
                    // glyph is placed. Each line starts without a previous character.
                    pen += font->kerningBetween(previous, c);
                    previous = c;
                    const BitmapGlyph* glyph = font->glyph(c);
                    if (!glyph) {
                        // A character the font lacks draws nothing but still takes up its
                        // estimated width.
                        pen += metrics.advance(c);
                        continue;
                    }
                    // An empty glyph such as a space, or one on a page the font does not have, is
                    // not drawn; the pen still moves past it.
                    if (glyph->rect.size.width > 0.f && glyph->rect.size.height > 0.f &&
                        static_cast<std::size_t>(glyph->page) < font->pages.size()) {
                        glyphQuad.texturePath = font->pages[static_cast<std::size_t>(glyph->page)];
                        glyphQuad.textureRect = glyph->rect;
                        glyphQuad.size = glyph->rect.size;
                        const Vec2 at(pen + glyph->xOffset,
                                      lineTop - glyph->yOffset - glyph->rect.size.height);
                        // Each glyph is an ordinary picture from here on, so recording, cutting
                        // and atlas lookup are handled by drawTexture.
                        drawTexture(detail::translated(world, at), glyphQuad);
                    }
                    pen += glyph->xAdvance;
                }
            }
            return;
        }
    }
    const AffineTransform m = concat(world, _projection);
    // Lengths of the transformed unit vectors, so a turn does not change them.
    const float sx = std::hypot(m.a, m.b);  // pixels per node unit across
    const float sy = std::hypot(m.c, m.d);  // and up
    // A node scaled to almost nothing shows no text, and the sizes below are divided by these
    // scales.
    if (sx < 1e-3f || sy < 1e-3f) return;
    // Text is rendered at the size it has on screen, not scaled up from its font size: 24 units at
    // scale 1.5 are rendered at 36 pixels.
    const int pixels = std::min(kMaxFontPixels, static_cast<int>(std::lround(run.fontSize * sy)));
    if (pixels < 2) return;
    const std::string& font = _text->resolveFont(run.fontName);
    // Lines are broken by metrics for the font size, not for the pixel size, so the same text
    // breaks at the same places at every scale.
    const text::Metrics metrics = text::ttfMetrics(run.fontSize);
    const std::vector<text::Line> lines =
        text::breakLines(text::decodeUtf8(run.text), metrics, run.dimensions.width);
    const float lineHeight = metrics.lineHeight();
    const float block = lineHeight * static_cast<float>(lines.size());
    const float boxW = run.dimensions.width;
    const float boxH = run.dimensions.height;
    const float top = run.verticalAlignment == 0   ? boxH
                      : run.verticalAlignment == 1 ? (boxH + block) / 2
                                                   : block;
    const Color4B color(run.color.r, run.color.g, run.color.b, run.opacity);
    const Vec2 uv[4] = {Vec2(0.f, 1.f), Vec2(1.f, 1.f), Vec2(1.f, 0.f), Vec2(0.f, 0.f)};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // An empty line draws nothing but keeps its slot, since the height below is worked out
        // from the line's number.
        if (lines[i].text.empty()) continue;
        const LineImage* image = _text->line(font, pixels, text::encodeUtf8(lines[i].text), _frame);
        if (!image) continue;
        // The image was rendered in pixels and goes back to node units, because the corners pass
        // through the full transform again.
        float w = static_cast<float>(image->width) / sx;
        const float h = static_cast<float>(image->height) / sy;
        if (boxW > 0.f && w > boxW) w = boxW;  // the real font is wider than the estimate
        const float x = run.horizontalAlignment == 0   ? 0.f
                        : run.horizontalAlignment == 1 ? (boxW - w) / 2
                                                       : boxW - w;
        const float slotTop = top - lineHeight * static_cast<float>(i);
        // Centres the image in its slot: with a line height of 30, an image 24 high and the slot's
        // top at 100, it runs from 73 to 97.
        const float y = slotTop - lineHeight + (lineHeight - h) / 2;
        const Vec2 node[4] = {Vec2(x, y), Vec2(x + w, y), Vec2(x + w, y + h), Vec2(x, y + h)};
        Vec2 corners[4];
        for (int k = 0; k < 4; ++k) corners[k] = m.apply(node[k]);
        if (sink == Sink::Record) {
            // The rendered letters' own alpha becomes the mask; the run's colour and opacity play
            // no part.
            recordTextured(*record, image->texture, corners, uv);
        } else {
            submitQuad(image->texture, corners, uv, color);
            ++_stats.textLines;
        }
    }
}

float SdlRenderer::advanceOf(char32_t c, const std::string& fontName, float fontSize) {
    // A large size gives finer advances than the font size itself. Size 20 is measured at 80
    // pixels, so a pen step of 44 becomes 11. The division below uses the size really measured, so
    // the cap at 400 does not distort the result.
    const int pixels = std::min(kMaxFontPixels, std::max(2, static_cast<int>(std::lround(fontSize * kMeasureScale))));
    const float pen = _text->advance(_text->resolveFont(fontName), pixels, c, _frame);
    // A negative advance means the painter has no answer, and the estimate takes its place.
    if (pen < 0.f) return text::ttfMetrics(fontSize).advance(c);
    return pen * fontSize / static_cast<float>(pixels);
}

// --- Clipping -------------------------------------------------------------------------------------

bool SdlRenderer::currentClip(int& x, int& y, int& w, int& h) const {
    // The four values are filled in either way. False says that they are the whole output and
    // nothing is clipped.
    if (_clips.empty() || !_clips.back().limited) {
        x = 0, y = 0, w = _outputWidth, h = _outputHeight;
        return false;
    }
    const PixelRect& r = _clips.back().rect;
    x = r.x, y = r.y, w = r.w, h = r.h;
    return true;
}

void SdlRenderer::pushClipRect(const AffineTransform& world, const Rect& rect) {
    StencilLayer* record = nullptr;
    const Sink sink = currentSink(&record);
    ClipEntry entry;
    // Starts as a copy of the clip around it, so an ignored push leaves that clip in force and
    // still gives popClip an entry to remove.
    if (!_clips.empty()) entry = _clips.back();
    if (sink != Sink::Draw) {
        entry.kind = ClipEntry::Kind::Ignored;
        _clips.push_back(entry);
        return;
    }
    const AffineTransform m = concat(world, _projection);
    // The rectangle is recorded as the stencil's one shape, and what is drawn until popClip is
    // that stencil's content. The entry is pushed after beginStencilContent so that it lies above
    // any region the stencil pushed.
    if (!keepsAxes(m)) {
        // A turned node clips to a turned rectangle: a mask does it.
        beginStencil(false, 1.f);
        drawSolidRect(world, rect, Color4B(255, 255, 255, 255));
        beginStencilContent();
        ClipEntry turned;
        if (!_clips.empty()) turned = _clips.back();
        turned.kind = ClipEntry::Kind::RotatedStencil;
        _clips.push_back(turned);
        return;
    }
    // Two opposite corners are enough once the transform is known to keep the axes; they may
    // arrive in either order.
    const Vec2 corners[2] = {m.apply(rect.origin), m.apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    const PixelRect wanted = pixelBounds(corners, 2);
    // A clip can narrow the one around it but not widen it: 50 to 150 inside 0 to 100 leaves 50 to
    // 100. Rectangles that do not meet leave an empty clip, which setSdlClip turns into one that
    // shows nothing.
    entry.rect = entry.limited ? intersect(entry.rect, wanted)
                               : intersect(wanted, {0, 0, _outputWidth, _outputHeight});
    entry.limited = true;
    entry.kind = ClipEntry::Kind::Rect;
    _clips.push_back(entry);
}

void SdlRenderer::popClip() {
    // A stencil's own region must not be popped here, because endStencil relies on finding it.
    if (_clips.empty() || _clips.back().kind == ClipEntry::Kind::StencilRegion) {
        log("SdlRenderer: popClip without a matching pushClipRect; ignored");
        return;
    }
    const ClipEntry::Kind kind = _clips.back().kind;
    // The entry goes before endStencil runs, so that the stencil's own region, if it pushed one,
    // is on top again.
    _clips.pop_back();
    if (kind == ClipEntry::Kind::RotatedStencil) {
        endStencil();
    }
}

// --- Stencils -------------------------------------------------------------------------------------

void SdlRenderer::setTarget(SDL_Texture* texture) {
    // Waiting pieces were meant for the old target and must reach it before the switch.
    flushBatch();
    SDL_SetRenderTarget(_sdl, texture);
    _currentTarget = texture;
    _sdlClipKnown = false;  // each target keeps its own
}

// The textures are made again when a mask stencil next needs them. The batch has to be flushed or
// discarded first, since it may still point at them.
void SdlRenderer::releaseLayerTextures() {
    for (LayerTextures& layer : _layerTextures) {
        if (layer.content) SDL_DestroyTexture((layer.content));
        if (layer.mask) SDL_DestroyTexture((layer.mask));
    }
    _layerTextures.clear();
    if (_compositeTexture) SDL_DestroyTexture((_compositeTexture));
    _compositeTexture = nullptr;
}

void SdlRenderer::ensureLayerTextures(std::size_t depth) {
    // Depths grow by one at a time, because a depth counts the masks already open; the shallower
    // entries therefore exist. A failed texture stays null and is not tried again until
    // releaseLayerTextures clears the list.
    if (_layerTextures.size() > depth) return;
    _layerTextures.resize(depth + 1);
    LayerTextures& layer = _layerTextures[depth];
    const auto make = [this] {
        SDL_Texture* t = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                           _outputWidth, _outputHeight);
        if (!t)
            log("SdlRenderer: cannot make a %d x %d mask target: %s", _outputWidth, _outputHeight,
                SDL_GetError());
        return t;
    };
    layer.content = make();
    layer.mask = make();
}

// Starts collecting shapes. Until beginStencilContent the primitives go into this layer, not to
// the screen.
void SdlRenderer::beginStencil(bool inverted, float alphaThreshold) {
    // What a stencil draws changes its targets' pictures every frame: no bottom picture after it.
    flushBatch();
    _firstBatchOfFrame = false;
    auto layer = std::make_unique<StencilLayer>();
    layer->inverted = inverted;
    // A threshold that is not finite cannot be compared, so it counts as 1, no alpha test.
    layer->threshold = std::isfinite(alphaThreshold) ? std::clamp(alphaThreshold, 0.f, 1.f) : 1.f;
    StencilLayer* record = nullptr;
    // Has to be judged before the layer is pushed, or the layer would find itself recording. A
    // stencil begun inside another's shape or inside dropped content counts as nested and takes no
    // effect of its own.
    layer->nested = currentSink(&record) != Sink::Draw;
    layer->parentTarget = _currentTarget;
    _stencils.push_back(std::move(layer));
}

void SdlRenderer::beginStencilContent() {
    if (_stencils.empty() || _stencils.back()->content) {
        log("SdlRenderer: beginStencilContent without beginStencil; ignored");
        return;
    }
    StencilLayer& layer = *_stencils.back();
    // A nested layer keeps its Recording mode, which does no harm because nested is tested before
    // the mode.
    layer.content = true;
    if (layer.nested) return;

    int cx, cy, cw, ch;
    currentClip(cx, cy, cw, ch);
    const PixelRect clip{cx, cy, cw, ch};
    const bool empty = layer.solid.empty() && layer.textured.empty();
    // Nothing was drawn as the shape: turned round that hides nothing, otherwise it hides
    // everything.
    if (empty) {
        layer.mode = layer.inverted ? StencilLayer::Mode::Pass : StencilLayer::Mode::Skip;
        return;
    }
    std::vector<Vec2> points;
    points.reserve(layer.solid.size() + layer.textured.size() * 4);
    for (const SDL_Vertex& v : layer.solid) points.emplace_back(v.position.x, v.position.y);
    for (const auto& op : layer.textured)
        for (const SDL_Vertex& v : op.vertices) points.emplace_back(v.position.x, v.position.y);

    // One upright rectangle (two triangles over four corners): a clip rectangle does it.
    if (!layer.inverted && layer.textured.empty() && layer.solid.size() == 6) {
        float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
        for (const Vec2& p : points) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        bool upright = true;
        for (const Vec2& p : points) {
            // Points may lie up to 0.01 pixels off a side of the box, which takes up the rounding
            // of the transform.
            const bool cornerX = std::fabs(p.x - minX) < 0.01f || std::fabs(p.x - maxX) < 0.01f;
            const bool cornerY = std::fabs(p.y - minY) < 0.01f || std::fabs(p.y - maxY) < 0.01f;
            upright = upright && cornerX && cornerY;
        }
        // Corners alone do not make the rectangle: the two triangles must cover it, not overlap.
        double covered = 0.0;
        for (std::size_t t = 0; t + 2 < points.size(); t += 3) {
            const Vec2 &a = points[t], &b = points[t + 1], &c = points[t + 2];
            covered += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
        }
        const double box = static_cast<double>(maxX - minX) * (maxY - minY);
        upright = upright && box > 0.0 && std::fabs(covered - box) < box * 0.01;
        if (upright) {
            layer.mode = StencilLayer::Mode::ClipRect;
            ClipEntry entry;
            entry.kind = ClipEntry::Kind::StencilRegion;
            entry.limited = true;
            // The content is then drawn straight to the current target under this clip, with no
            // texture and no cutting. endStencil removes the entry again.
            entry.rect = intersect(clip, pixelBounds(points.data(), points.size()));
            _clips.push_back(entry);
            layer.pushedClip = true;
            ++_stats.clipRectStencils;
            return;
        }
    }

    const PixelRect bounds = pixelBounds(points.data(), points.size(), true);
    // An inverted stencil whose shape lies outside the clip still shows its content, so it cannot
    // be skipped.
    if (!layer.inverted && intersect(clip, bounds).empty()) {
        layer.mode = StencilLayer::Mode::Skip;
        return;
    }
    if (layer.textured.empty()) {
        // Solid shapes only: the content is cut to them as it is drawn.
        layer.mode = StencilLayer::Mode::Cut;
        // Overlapping shapes do no harm when they are cut out, as removing an area twice changes
        // nothing. Where content is kept, an overlap would draw it twice and show through
        // translucent colours, so the pieces are made disjoint first.
        if (layer.inverted) {
            for (auto& shape : layer.shapes)
                for (auto& piece : shape) layer.pieces.push_back(std::move(piece));
        } else {
            layer.pieces = disjointPieces(layer.shapes);
        }
        layer.shapes.clear();
        ++_stats.cutStencils;
        return;
    }
    // Inverted content shows away from the shapes as well, so its textures must cover the whole
    // clip and not just the shapes' bounds.
    layer.region = layer.inverted ? clip : intersect(clip, bounds);
    if (layer.region.empty()) {
        layer.mode = StencilLayer::Mode::Skip;
        return;
    }
    // A mask stencil gets textures no enclosing one is using: with two others in Mask mode this is
    // depth 2. Stencils of other modes need no textures and are not counted.
    std::size_t depth = 0;
    for (const auto& other : _stencils)
        if (other.get() != &layer && !other->nested && other->mode == StencilLayer::Mode::Mask) ++depth;
    ensureLayerTextures(depth);
    LayerTextures& textures = _layerTextures[depth];
    if (!textures.content || !textures.mask) {
        layer.mode = StencilLayer::Mode::Pass;  // cannot mask: better the content whole than none
        return;
    }
    layer.mode = StencilLayer::Mode::Mask;
    layer.depth = depth;
    ++_stats.maskStencils;

    // Limits the mask and the content to the same region, which is also the part that is cleared
    // and composited.
    ClipEntry entry;
    entry.kind = ClipEntry::Kind::StencilRegion;
    entry.limited = true;
    entry.rect = layer.region;
    _clips.push_back(entry);
    layer.pushedClip = true;
    setTarget(textures.mask);
    prepareDirectDraw();
    const SDL_Rect region = toSdl(layer.region);
    const double regionPixels = static_cast<double>(region.w) * static_cast<double>(region.h);
    // Blending is off for the clear: zero alpha blended over old pixels would leave them as they
    // were. The region alone is cleared; the rest of the texture may hold old pixels that nothing
    // reads.
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_sdl, 0, 0, 0, 0);
    SDL_RenderFillRect(_sdl, &region);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
    drawMaskOps(layer);
    // The switch first flushes the mask's shapes onto the mask. From here until endStencil the
    // content texture is the target, so what is drawn collects there.
    setTarget(textures.content);
    prepareDirectDraw();
    _stats.pixelsDrawn += 2.0 * regionPixels;
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_NONE);
    // The draw colour is still zero from the mask's clear, because runs carry their colours in the
    // vertices.
    SDL_RenderFillRect(_sdl, &region);
    SDL_SetRenderDrawBlendMode(_sdl, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::drawMaskOps(const StencilLayer& layer) {
    // Straight onto the mask, not cut by the shape stencils further out.
    if (!layer.solid.empty())
        hold(stateFor(nullptr, SDL_BLENDMODE_BLEND), layer.solid.data(), static_cast<int>(layer.solid.size()),
             nullptr, 0, false);
    for (const auto& op : layer.textured)
        hold(stateFor(op.mask, SDL_BLENDMODE_BLEND), op.vertices, 4, kQuadIndices, 6, false);
}

// Closes the innermost stencil. Only Mask mode has work left to do; the other modes took effect
// while the content was drawn.
void SdlRenderer::endStencil() {
    if (_stencils.empty()) {
        log("SdlRenderer: endStencil without beginStencil; ignored");
        return;
    }
    // A stencil closed without a content part still goes through the switch, so that its mode,
    // clip and target are settled before they are undone.
    if (!_stencils.back()->content) beginStencilContent();
    std::unique_ptr<StencilLayer> layer = std::move(_stencils.back());
    // Removed before compositing, so that the result is cut by the stencils further out and not by
    // this one.
    _stencils.pop_back();
    if (layer->nested) return;
    if (layer->pushedClip) {
        // Clips pushed inside and not popped are dropped with the stencil.
        while (!_clips.empty() && _clips.back().kind != ClipEntry::Kind::StencilRegion) _clips.pop_back();
        if (!_clips.empty()) _clips.pop_back();
    }
    if (layer->mode == StencilLayer::Mode::Mask) {
        if (_gpuMasks)
            compositeOnGpu(*layer);
        else
            compositeOnCpu(*layer);
    }
}

void SdlRenderer::compositeOnGpu(StencilLayer& layer) {
    LayerTextures& textures = _layerTextures[layer.depth];
    const SDL_Rect region = toSdl(layer.region);
    // Still on the content target: multiply it by the mask.
    flushBatch();
    // The flush above may have left another clip set, and the mask must act on this region alone.
    setSdlClip(true, layer.region);
    SDL_SetTextureBlendMode(textures.mask, maskBlend(layer.inverted));
    SDL_RenderCopy(_sdl, textures.mask, &region, &region);
    ++_stats.drawCalls;
    _stats.pixelsDrawn += static_cast<double>(region.w) * static_cast<double>(region.h);
    setTarget(layer.parentTarget);
    // The quad now waits in the batch while its texture may be wanted again. beginStencil and
    // setTarget flush first, so the next stencil at this depth does not clear the texture under
    // it.
    drawRegion(textures.content, layer.region, premultipliedBlend());
}

void SdlRenderer::drawRegion(SDL_Texture* texture, const PixelRect& region, int blendMode) {
    // A quad rather than a copy, so that shape stencils further out cut it too.
    const float x0 = static_cast<float>(region.x), y0 = static_cast<float>(region.y);
    const float x1 = x0 + static_cast<float>(region.w), y1 = y0 + static_cast<float>(region.h);
    const float w = static_cast<float>(_outputWidth), h = static_cast<float>(_outputHeight);
    const Vec2 corners[4] = {Vec2(x0, y1), Vec2(x1, y1), Vec2(x1, y0), Vec2(x0, y0)};
    // The textures have the output's size, so a pixel has the same place in both: x = 480 of 1920
    // is 0.25.
    const Vec2 uv[4] = {Vec2(x0 / w, y1 / h), Vec2(x1 / w, y1 / h), Vec2(x1 / w, y0 / h),
                        Vec2(x0 / w, y0 / h)};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = vertex(corners[i], Color4B(255, 255, 255, 255), uv[i]);
    submit(texture, v, 4, kQuadIndices, 6, false, blendMode);
}

void SdlRenderer::compositeOnCpu(StencilLayer& layer) {
    LayerTextures& textures = _layerTextures[layer.depth];
    const SDL_Rect region = toSdl(layer.region);
    // The buffers hold the region alone, four bytes per pixel, with rows packed without gaps.
    const std::size_t count = static_cast<std::size_t>(region.w) * static_cast<std::size_t>(region.h);
    std::vector<uint8_t> content(count * 4), mask(count * 4);
    const int pitch = region.w * 4;
    flushBatch();  // the content is read back: all of it must be drawn
    setSdlClip(false, PixelRect());
    // The content is read first because it is still the current target. The switch to the mask
    // bypasses setTarget, so the clip is forgotten by hand below, and both ways out set the parent
    // target again.
    const bool read =
        SDL_RenderReadPixels(_sdl, &region, SDL_PIXELFORMAT_RGBA32, content.data(), pitch) == 0 &&
        (SDL_SetRenderTarget(_sdl, textures.mask) == 0) &&
        SDL_RenderReadPixels(_sdl, &region, SDL_PIXELFORMAT_RGBA32, mask.data(), pitch) == 0;
    _sdlClipKnown = false;
    // If the pixels cannot be read, this stencil's content is left out of the frame.
    if (!read) {
        log("SdlRenderer: cannot read a mask back: %s", SDL_GetError());
        setTarget(layer.parentTarget);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        uint8_t* px = &content[i * 4];
        const unsigned alpha = px[3];
        const unsigned keep = layer.inverted ? 255u - mask[i * 4 + 3] : mask[i * 4 + 3];
        // Division by a zero alpha is avoided here, and a pixel the mask hides needs no colour.
        if (alpha == 0 || keep == 0) {
            px[0] = px[1] = px[2] = px[3] = 0;
            continue;
        }
        // The target holds colour times alpha; the composite is drawn with the usual blend.
        for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(std::min(255u, px[c] * 255u / alpha));
        // Colour stored as 64 at alpha 128 was restored to 64 * 255 / 128 = 127 above. Under a
        // mask value of 128 the alpha becomes 128 * 128 / 255 = 64.
        px[3] = static_cast<uint8_t>(alpha * keep / 255u);
    }
    // One texture serves all depths. It is made on first use, and a resize releases it along with
    // the layer textures.
    if (!_compositeTexture) {
        _compositeTexture = SDL_CreateTexture(_sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                              _outputWidth, _outputHeight);
        if (_compositeTexture) SDL_SetTextureBlendMode((_compositeTexture), SDL_BLENDMODE_BLEND);
    }
    setTarget(layer.parentTarget);
    // Without the texture there is nothing to draw from, so the content is left out, with the
    // parent target already back in place.
    if (!_compositeTexture) return;
    flushBatch();  // nothing held may still use the composite's last picture
    // Replaces just the region; drawRegion reads from the same place, so older pixels elsewhere do
    // not show.
    SDL_UpdateTexture(_compositeTexture, &region, content.data(), pitch);
    drawRegion(_compositeTexture, layer.region, SDL_BLENDMODE_BLEND);
}

// --- Looking at the screen ------------------------------------------------------------------------

FrameImage SdlRenderer::readFrame() const {
    // Reads the current render target and does not flush, so pieces still waiting are missing
    // until endFrame has run. Call it before present, since the back buffer is undefined
    // afterwards.
    FrameImage image;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_sdl, &w, &h);
    if (w <= 0 || h <= 0) return image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    if (SDL_RenderReadPixels(_sdl, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
        log("SdlRenderer: cannot read the frame: %s", SDL_GetError());
        // A failed read gives an empty image, not a half filled one, and savePng then refuses to
        // write it.
        return FrameImage();
    }
    return image;
}

bool SdlRenderer::savePng(const FrameImage& image, const std::string& pngPath) {
    if (image.empty()) {
        log("SdlRenderer: no frame to write to %s", pngPath.c_str());
        return false;
    }
    // The surface borrows the image's pixels without copying them, so the image must outlive it
    // and freeing it leaves them alone. Saving merely reads them, which is why the const can be
    // cast away.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("SdlRenderer: cannot wrap the frame for %s: %s", pngPath.c_str(), SDL_GetError());
        return false;
    }
    const bool written = IMG_SavePNG(surface, pngPath.c_str()) == 0;
    if (!written) log("SdlRenderer: cannot write %s: %s", pngPath.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return written;
}

// False covers a failed read as well as a failed write, because a failed read arrives in savePng
// as an empty image.
bool SdlRenderer::saveFrame(const std::string& pngPath) const {
    return savePng(readFrame(), pngPath);
}

}  // namespace engine::sdl
