#pragma once
// SdlRenderer: the desktop renderer. Draws the running scene through SDL_Renderer - pictures
// (files, atlas frames, nine-slice parts), solid rectangles and polygons, TrueType and
// bitmap-font text, clip rectangles and stencil masks (inverted and nested ones too) - and reads
// the finished frame back for screenshots. Design space (origin at the bottom left) maps to the
// window's pixels through the Director's view: its scale and viewport, so NO_BORDER crops.
//
// Pictures: a texture is uploaded on the game thread the first time it is drawn, from the
// surface the SDL_image decoder attached on the loader thread (or decoded then, for a texture
// loaded before the decoder was installed). A picture whose file is missing is drawn as a
// placeholder: a tinted rectangle of its size with a border and the file's name.
//
// Masks: a stencil that is one upright rectangle becomes a clip rectangle. A stencil of solid
// shapes (rectangles, circles, polygons - the tutorial's holes, a radial sweep) cuts the
// triangles of what is drawn to its inside (inverted: outside) on the CPU. A stencil with a
// picture in it is drawn into a mask texture and the content into a second one, and the two
// are combined - on the GPU through blend modes where the driver has them (OpenGL, GLES), else
// on the CPU (software driver). Alpha threshold 1 lets every drawn pixel of the stencil count
// (a picture's whole quad); below 1 a pixel of a picture counts where its alpha is above it.
//
// Batching: triangles are held back and go out in runs that share a texture, blend mode and
// clip rectangle, in the order they were drawn; a piece that an opaque upright rectangle drawn
// later covers completely is not drawn, and opaque pictures are drawn without blending (the
// same pixels, less work). What SDL must see in order - another render target, a read back, a
// texture changed or freed - sends what is held first.
//
// Text: a label's lines are broken where the engine's measurement broke them (so they fit the
// content size it computed); each line is drawn with the real font at the pixel size the node
// is shown at, squeezed sideways when the font is wider than the estimate. A bitmap font is
// drawn from its .fnt and page pictures when they exist, with the TrueType font otherwise.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw_batch.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/types.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace engine::sdl {

class TextureStore;
class TextPainter;
struct StencilLayer;

// The pixels of a frame read back from the screen: RGBA, 8 bits each, rows from the top.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    Color4B pixel(int x, int y) const;  // x from the left, y from the top; transparent outside
};

// What the last frame cost, for tests and benchmarks.
struct FrameStats {
    int drawCalls = 0;         // geometry handed to SDL
    int quads = 0;             // pieces drawn (a picture, a rectangle, a polygon), before batching
    int hiddenQuads = 0;       // pieces not drawn: something opaque drawn later covered them
    int trimmedQuads = 0;      // pieces drawn only round the opaque ones drawn over them later
    int unblendedInsides = 0;  // pictures opaque but for their edges drawn unblended inside
    int cachedQuads = 0;       // pieces at the frame's bottom drawn as the picture kept of them
    double pixelsDrawn = 0.0;  // pixels filled by what was drawn (masks' targets too), clears aside
    int texturesUploaded = 0;  // pictures turned into GPU textures during the frame
    int placeholders = 0;      // missing pictures drawn as placeholders
    int clipRectStencils = 0;  // stencils done as a clip rectangle
    int cutStencils = 0;       // stencils of solid shapes, done by cutting what is drawn
    int maskStencils = 0;      // stencils done with mask textures
    int textLines = 0;         // lines of TrueType text drawn
};

struct RendererOptions {
    std::string renderDriver;  // "" = SDL's best choice; "software", "opengl", "opengles2"
    bool vsync = false;
    std::string fontFile;  // default TrueType font; "" = DejaVuSans from fonts-dejavu-core
    Color4B clearColor{0, 0, 0, 255};
};

// The SDL_image decoder for TextureCache::setDecoder: PNG and JPEG bytes become an RGBA
// surface on the loader thread; the texture releases it when it dies.
TextureDecoder makeImageDecoder();

class SdlRenderer : public Renderer {
public:
    // --- Creation ---------------------------------------------------------------------------
    // A renderer for the window; null and one log line when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, const RendererOptions& options = {});
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // --- Frame ------------------------------------------------------------------------------
    void beginFrame(const Size& designSize, const Rect& visibleRect) override;  // clears, maps the view
    void endFrame() override;  // closes masks left open; the frame stays on the back buffer
    void present();            // shows the frame drawn since the last present (no-op if none)

    // --- Primitives (see renderer.h) --------------------------------------------------------
    void drawSolidRect(const AffineTransform& world, const Rect& rect, const Color4B& color) override;
    void drawTexture(const AffineTransform& world, const TextureQuad& quad) override;
    void drawText(const AffineTransform& world, const TextRun& run) override;
    void pushClipRect(const AffineTransform& world, const Rect& rect) override;
    void popClip() override;
    void drawSolidPolygon(const AffineTransform& world, const Vec2* points, std::size_t count,
                          const Color4B& color) override;
    void beginStencil(bool inverted, float alphaThreshold) override;
    void beginStencilContent() override;
    void endStencil() override;

    // --- Measuring text ---------------------------------------------------------------------
    // The advance of c in design units at fontSize, as the real font draws it (measured at a
    // large size, so it holds at any scale); the estimate when the font lacks the glyph.
    float advanceOf(char32_t c, const std::string& fontName, float fontSize);

    // --- Looking at the screen (after a frame is drawn, before present) ---------------------
    FrameImage readFrame() const;                      // empty (one log line) on failure
    bool saveFrame(const std::string& pngPath) const;  // PNG; false and one log line on failure
    static bool savePng(const FrameImage& image, const std::string& pngPath);  // any frame image

    // --- Batching (on by default) ------------------------------------------------------------
    // Off: every piece is drawn at once in a draw call of its own, nothing is left out and
    // everything blends - the plain way, to compare against.
    void setBatching(bool on);
    bool batching() const { return _batchingOn; }

    // --- Information ------------------------------------------------------------------------
    const std::string& getDriverName() const { return _driverName; }  // "opengl", "software", ...
    bool masksOnGpu() const { return _gpuMasks; }                     // false: masks are combined on the CPU
    const FrameStats& getLastFrameStats() const { return _lastStats; }
    double lastOverdraw() const;  // pixels drawn in the last frame / the output's pixels
    int getOutputWidth() const { return _outputWidth; }  // pixels
    int getOutputHeight() const { return _outputHeight; }
    SDL_Renderer* getSdlRenderer() const { return _sdl; }

private:
    SdlRenderer(SDL_Renderer* renderer, const RendererOptions& options);

    enum class Sink { Draw, Record, Drop };  // drawn, kept as a mask shape, or not shown
    struct ClipEntry;
    class BatchOutput;
    struct LayerTextures {  // render targets of the output's size for one depth of masks
        SDL_Texture* content = nullptr;
        SDL_Texture* mask = nullptr;
    };

    Sink currentSink(StencilLayer** recordInto);
    // Draws triangles, cut by the shape stencils in force. opaque: they paint every pixel they
    // cover with full alpha (an opaque picture or colour at full opacity).
    void submit(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                int indexCount, bool opaque, int blendMode, const Rect* opaqueBox = nullptr);
    void submitQuad(SDL_Texture* texture, const Vec2 corners[4], const Vec2 uv[4], const Color4B& color,
                    bool opaque = false, const Rect* opaqueBox = nullptr);
    BatchState stateFor(SDL_Texture* texture, int blendMode) const;  // with the clip in force
    void hold(const BatchState& state, const SDL_Vertex* vertices, int vertexCount, const int* indices,
              int indexCount, bool opaque, const Rect* opaqueBox = nullptr);  // into the batch as they are
    void flushBatch();         // what is held back goes to SDL
    void prepareDirectDraw();  // before drawing straight to SDL: the batch out, SDL's clip ours
    void drawRun(const BatchState& state, const BatchVertex* vertices, int vertexCount, const int* indices,
                 int indexCount);
    void setSdlClip(bool clipped, const PixelRect& rect);
    void drawPlaceholder(const AffineTransform& toPixels, const TextureQuad& quad);
    void fillPixelPolygon(const std::vector<Vec2>& pixels, const Color4B& color);
    void strokePixelPolygon(const std::vector<Vec2>& pixels, float width, const Color4B& color);
    bool currentClip(int& x, int& y, int& w, int& h) const;
    void setTarget(SDL_Texture* texture);
    void ensureLayerTextures(std::size_t depth);
    void releaseLayerTextures();
    void drawMaskOps(const StencilLayer& layer);
    void compositeOnGpu(StencilLayer& layer);
    void compositeOnCpu(StencilLayer& layer);
    void drawRegion(SDL_Texture* texture, const PixelRect& region, int blendMode);
    void sweepCaches();
    // The frame's bottom: the pieces its first batch starts with, when they are the same as in
    // the frames before, are drawn once into a picture of the output's size, which then stands
    // in for them (one unblended copy) until one of them changes.
    void drawBottomFromPicture();
    bool buildBottomPicture(std::size_t pieces);
    void forgetBottomPicture() { _bottomPieces.clear(); }

    SDL_Renderer* _sdl = nullptr;
    RendererOptions _options;
    std::string _driverName;
    bool _gpuMasks = false;
    int _outputWidth = 0;
    int _outputHeight = 0;
    AffineTransform _projection;  // design space -> output pixels (y down)
    uint64_t _frame = 0;
    bool _frameDrawn = false;

    std::unique_ptr<TextureStore> _textures;
    std::unique_ptr<TextPainter> _text;
    std::vector<ClipEntry> _clips;
    std::vector<std::unique_ptr<StencilLayer>> _stencils;
    std::vector<LayerTextures> _layerTextures;  // by mask depth
    SDL_Texture* _compositeTexture = nullptr;   // masks combined on the CPU
    SDL_Texture* _currentTarget = nullptr;      // null: the window

    DrawBatch _batch;
    std::unique_ptr<BatchOutput> _batchOutput;
    bool _batchingOn = true;
    bool _bottomCaching = false;           // batching with a driver that fills by pixel centres
    bool _firstBatchOfFrame = false;       // the next flush is the frame's first
    std::vector<uint64_t> _bottomPieces;   // keys of what the bottom picture holds; empty: none
    std::vector<uint64_t> _keys;           // this frame's first batch
    std::vector<uint64_t> _lastKeys;       // the frame before's
    std::size_t _lastSame = 0;             // pieces the frame before shared with its own predecessor
    SDL_Texture* _bottomPicture = nullptr;
    int _pictureWidth = 0, _pictureHeight = 0;
    uint64_t _textureChanges = 0;  // textures made, changed or freed (what equal keys may hide)
    uint64_t _pictureChanges = 0;  // that count when the picture was drawn
    int _linesSeen = 0;            // text lines made so far, as last seen
    bool _sdlClipKnown = false;  // false: SDL's clip rectangle may not be _sdlClip
    bool _sdlClipped = false;
    PixelRect _sdlClip;
    std::vector<SDL_Vertex> _runVertices;     // reused by drawRun
    std::vector<BatchVertex> _heldVertices;  // reused by hold

    FrameStats _stats;
    FrameStats _lastStats;
};

}  // namespace engine::sdl
