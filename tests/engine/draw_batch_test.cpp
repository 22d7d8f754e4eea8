// The desktop renderer's batch: which pieces merge into one draw call, where a run ends, and
// that leaving out covered pieces never leaves out a pixel that would have shown.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/draw_batch.h"

using namespace engine;

namespace {

// Two triangles sharing the diagonal from corner 0 to corner 2. They fit the corner order of
// rect(): lower left, lower right, upper right, upper left.
constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
// The geometry in these tests is chosen against this size: what lies outside it counts neither as
// drawn pixels nor as something a cover has to hide.
const PixelRect kTarget{0, 0, 200, 100};

struct DrawnRun {
    BatchState state;
    std::vector<BatchVertex> vertices;
    std::vector<int> indices;
};

// Copies the vertices and indices it is handed, so a test can look at them after the flush. Runs
// pile up over several flushes of the same sink, which the hiding-order test relies on.
class RecordingSink : public BatchSink {
public:
    void drawRun(const BatchState& state, const BatchVertex* vertices, int vertexCount, const int* indices,
                 int indexCount) override {
        runs.push_back({state, std::vector<BatchVertex>(vertices, vertices + vertexCount),
                        std::vector<int>(indices, indices + indexCount)});
    }
    std::vector<DrawnRun> runs;
};

// An upright rectangle x0..x1, y0..y1 in pixels (y down), corners in the renderer's order.
std::vector<BatchVertex> rect(float x0, float y0, float x1, float y1, Color4B color = Color4B(255, 255, 255, 255)) {
    // With y down, y1 is the lower edge and has texture coordinate 1. Vertex 0 of a quad therefore
    // gives its left and bottom edges and vertex 3 its top; several tests read edges by these
    // positions.
    return {BatchVertex{Vec2(x0, y1), color, Vec2(0.f, 1.f)}, BatchVertex{Vec2(x1, y1), color, Vec2(1.f, 1.f)},
            BatchVertex{Vec2(x1, y0), color, Vec2(1.f, 0.f)}, BatchVertex{Vec2(x0, y0), color, Vec2(0.f, 0.f)}};
}

// The texture number becomes a pointer that serves as an identity to compare and points at no real
// texture. Zero gives null, which stands for a solid colour.
BatchState state(int texture, int blend = 1, const PixelRect* clip = nullptr) {
    BatchState s;
    s.texture = texture ? reinterpret_cast<const void*>(static_cast<uintptr_t>(texture)) : nullptr;
    s.blend = blend;
    if (clip) {
        s.clipped = true;
        s.clip = *clip;
    }
    return s;
}

// Expects exactly four corners in the order of kQuad. The opaque flag is the caller's word that
// the piece may hide earlier ones; it is passed apart from the blend mode in the state.
void addQuad(DrawBatch& batch, const BatchState& s, const std::vector<BatchVertex>& corners, bool opaque = false) {
    batch.add(s, corners.data(), 4, kQuad, 6, opaque);
}

// --- Merging ------------------------------------------------------------------------------------

const PixelRect kClipA{0, 0, 50, 50};
// Touches kClipA along x = 50 and has the same size, so the two states differ in the clip's
// position alone.
const PixelRect kClipB{50, 0, 50, 50};

// piecesPerRun has to add up to the number of pieces, since the test walks through both together
// and checks that it ends on the last piece.
struct MergeCase {
    const char* name;
    std::vector<BatchState> pieces;
    std::vector<int> piecesPerRun;
};

class BatchMerging : public ::testing::TestWithParam<MergeCase> {};

TEST_P(BatchMerging, MergesOnlyNeighboursWithTheSameState) {
    DrawBatch batch;
    batch.setTarget(kTarget);
    const MergeCase& c = GetParam();
    for (std::size_t i = 0; i < c.pieces.size(); ++i) {
        // Piece i starts at x = 10 i and is 8 wide, so no piece overlaps another and its left edge
        // tells which one it is.
        const float x = 10.f * static_cast<float>(i);
        addQuad(batch, c.pieces[i], rect(x, 0.f, x + 8.f, 8.f));
    }
    RecordingSink sink;
    batch.flush(sink);
    // Has to stop the test on a mismatch, because the loop below indexes piecesPerRun by run.
    ASSERT_EQ(sink.runs.size(), c.piecesPerRun.size());
    std::size_t piece = 0;
    for (std::size_t r = 0; r < sink.runs.size(); ++r) {
        const DrawnRun& run = sink.runs[r];
        EXPECT_EQ(run.vertices.size(), 4u * static_cast<std::size_t>(c.piecesPerRun[r])) << "run " << r;
        // At this point piece is the first piece of the run. With runs of {2, 1, 1} the states
        // compared are those of pieces 0, 2 and 3.
        EXPECT_TRUE(run.state == c.pieces[piece]) << "run " << r;
        // Painter's order: the run's pieces are the next ones added, left to right here.
        for (int k = 0; k < c.piecesPerRun[r]; ++k, ++piece)
            EXPECT_FLOAT_EQ(run.vertices[4u * static_cast<std::size_t>(k)].position.x, 10.f * static_cast<float>(piece));
    }
    EXPECT_EQ(piece, c.pieces.size());
    EXPECT_EQ(batch.stats().runs, static_cast<int>(c.piecesPerRun.size()));
    EXPECT_TRUE(batch.empty());
}

// When texture 1 comes back after texture 2, its piece may not join the first run: it would then
// be drawn before the piece that was added ahead of it.
INSTANTIATE_TEST_SUITE_P(
    Runs, BatchMerging,
    ::testing::Values(MergeCase{"OneTexture", {state(1), state(1), state(1)}, {3}},
                      MergeCase{"ATextureComingBackStartsANewRun", {state(1), state(1), state(2), state(1)}, {2, 1, 1}},
                      MergeCase{"BlendModeChange", {state(1, 1), state(1, 0), state(1, 0), state(1, 1)}, {1, 2, 1}},
                      MergeCase{"ClipChange", {state(1, 1, &kClipA), state(1, 1, &kClipA), state(1, 1, &kClipB)}, {2, 1}},
                      MergeCase{"ClippedAndUnclipped", {state(1), state(1, 1, &kClipA), state(1)}, {1, 1, 1}},
                      MergeCase{"SolidColourAndPicture", {state(0), state(0), state(3), state(0)}, {2, 1, 1}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return info.param.name; });

TEST(BatchRuns, KeepEachPiecesColoursAndPointIndicesAtItsOwnCorners) {
    DrawBatch batch;
    batch.setTarget(kTarget);
    addQuad(batch, state(1), rect(0.f, 0.f, 10.f, 10.f, Color4B(255, 0, 0, 255)));
    // Triangles given without indices, in threes, merge with indexed ones.
    const std::vector<BatchVertex> triangle = {BatchVertex{Vec2(20.f, 0.f), Color4B(0, 0, 255, 128), Vec2()},
                                               BatchVertex{Vec2(30.f, 0.f), Color4B(0, 0, 255, 128), Vec2()},
                                               BatchVertex{Vec2(20.f, 10.f), Color4B(0, 0, 255, 128), Vec2()}};
    batch.add(state(1), triangle.data(), 3, nullptr, 0);
    addQuad(batch, state(1), rect(40.f, 0.f, 50.f, 10.f, Color4B(0, 255, 0, 100)));
    RecordingSink sink;
    batch.flush(sink);
    ASSERT_EQ(sink.runs.size(), 1u);
    const DrawnRun& run = sink.runs[0];
    ASSERT_EQ(run.vertices.size(), 11u);
    ASSERT_EQ(run.indices.size(), 15u);
    // Each piece's indices are moved up by the vertices before it: the triangle by 4 and the last
    // quad by 4 + 3 = 7, which turns {0, 1, 2, 0, 2, 3} into {7, 8, 9, 7, 9, 10}.
    const std::vector<int> expected = {0, 1, 2, 0, 2, 3, 4, 5, 6, 7, 8, 9, 7, 9, 10};
    EXPECT_EQ(run.indices, expected);
    EXPECT_EQ(run.vertices[0].color.r, 255);
    EXPECT_EQ(run.vertices[4].color.b, 255);
    EXPECT_EQ(run.vertices[4].color.a, 128);
    EXPECT_EQ(run.vertices[7].color.g, 255);
    EXPECT_EQ(run.vertices[7].color.a, 100);
    // Vertex 9 is corner 2 of the last quad, its upper right one, so its x is the right edge at
    // 50.
    EXPECT_FLOAT_EQ(run.vertices[9].position.x, 50.f);
}

TEST(BatchRuns, WithMergingOffEveryPieceIsItsOwnDrawCall) {
    DrawBatch batch;
    batch.setTarget(kTarget);
    batch.setMerging(false);
    // Four pieces of one state would otherwise make a single run. None is opaque, so hiding cannot
    // change the count.
    for (int i = 0; i < 4; ++i) addQuad(batch, state(1), rect(0.f, 0.f, 10.f, 10.f));
    RecordingSink sink;
    batch.flush(sink);
    EXPECT_EQ(sink.runs.size(), 4u);
}

TEST(BatchRuns, BadIndicesAreNotDrawnAndEmptyFlushesDrawNothing) {
    DrawBatch batch;
    batch.setTarget(kTarget);
    const std::vector<BatchVertex> corners = rect(0.f, 0.f, 10.f, 10.f);
    // Four corners allow indices 0 to 3, so the 4 is out of range. The first triangle is valid,
    // yet the whole piece is refused, as the empty batch shows.
    const int outOfRange[6] = {0, 1, 2, 0, 2, 4};
    batch.add(state(1), corners.data(), 4, outOfRange, 6);
    batch.add(state(1), corners.data(), 2, nullptr, 0);  // not even a triangle
    EXPECT_TRUE(batch.empty());
    RecordingSink sink;
    batch.flush(sink);
    EXPECT_TRUE(sink.runs.empty());
}

TEST(BatchRuns, CountsThePixelsDrawnInsideTheClipAndTheTarget) {
    DrawBatch batch;
    batch.setTarget(kTarget);
    addQuad(batch, state(1), rect(0.f, 0.f, 10.f, 10.f));                    // 100
    addQuad(batch, state(1, 1, &kClipA), rect(45.f, 0.f, 55.f, 10.f));       // half inside: 50
    addQuad(batch, state(1), rect(190.f, 90.f, 210.f, 110.f));               // a quarter on the target: 100
    addQuad(batch, state(1), rect(10.f, 10.f, 10.5f, 10.5f));                // 0.25
    RecordingSink sink;
    batch.flush(sink);
    // 100 + 50 + 100 + 0.25. The count is an area, so a quad smaller than a pixel adds its
    // fraction instead of nothing or a whole pixel.
    EXPECT_NEAR(batch.stats().pixels, 250.25, 1e-3);
}

// --- Leaving out what is covered ------------------------------------------------------------------

struct HideCase {
    // The under quad is added first and the over quad second; hidden tells whether the first one
    // should be dropped.
    const char* name;
    std::vector<BatchVertex> under;
    BatchState underState;
    std::vector<BatchVertex> over;
    BatchState overState;
    bool overOpaque;
    bool hidden;
};

class BatchHiding : public ::testing::TestWithParam<HideCase> {};

TEST_P(BatchHiding, LeavesOutOnlyWhatALaterOpaqueRectangleCovers) {
    const HideCase& c = GetParam();
    DrawBatch batch;
    batch.setTarget(kTarget);
    addQuad(batch, c.underState, c.under);
    addQuad(batch, c.overState, c.over, c.overOpaque);
    RecordingSink sink;
    batch.flush(sink);
    EXPECT_EQ(batch.stats().hidden, c.hidden ? 1 : 0);
    // Quads are counted by their vertices, four to each, and not by runs, so the result would hold
    // even if the two quads shared a run.
    std::size_t drawn = 0;
    for (const DrawnRun& run : sink.runs) drawn += run.vertices.size() / 4;
    EXPECT_EQ(drawn, c.hidden ? 1u : 2u);
}

// These clips are set against the covers in the cases. kInside spans 20..50, within a cover of
// 10..80; kHalfOutside reaches x = 120, past a cover ending at 100; kSmallClip cuts a cover down
// to 0..60 while the quad under it reaches 90.
const PixelRect kInside{20, 20, 30, 30};
const PixelRect kHalfOutside{0, 0, 120, 100};
const PixelRect kSmallClip{0, 0, 60, 60};

// It does cover the square at (80..120, 30..70) completely, but hiding works with upright
// rectangles. A cover at an angle has to be passed over, not judged by its bounding box.
std::vector<BatchVertex> turned() {  // a square stood on a corner, over the whole middle
    const Color4B white(255, 255, 255, 255);
    return {BatchVertex{Vec2(100.f, -200.f), white, Vec2()}, BatchVertex{Vec2(400.f, 50.f), white, Vec2()},
            BatchVertex{Vec2(100.f, 300.f), white, Vec2()}, BatchVertex{Vec2(-200.f, 50.f), white, Vec2()}};
}

// Covers on whole pixels may match the quad under them exactly, as with the full target. On half
// pixels more room is needed: a cover of 10.5..80.5 does not hide 11..80 but does hide 12..79.
// What sticks out of the target does not count, so a cover of -5..205 hides a background of
// -30..260.
INSTANTIATE_TEST_SUITE_P(
    Cases, BatchHiding,
    ::testing::Values(
        HideCase{"InsideAnOpaqueRectangle", rect(20, 20, 60, 60), state(1), rect(10, 10, 80, 80), state(2, 0), true, true},
        HideCase{"FullTargetUnderFullTarget", rect(0, 0, 200, 100), state(1), rect(0, 0, 200, 100), state(2, 0), true, true},
        HideCase{"BackgroundLargerThanTheTarget", rect(-30, -30, 260, 140), state(1), rect(-5, -5, 205, 105), state(2, 0), true, true},
        HideCase{"CoverNotOpaque", rect(20, 20, 60, 60), state(1), rect(10, 10, 80, 80), state(2), false, false},
        HideCase{"PartlyCovered", rect(20, 20, 90, 60), state(1), rect(10, 10, 80, 80), state(2, 0), true, false},
        HideCase{"EdgesOnHalfPixels", rect(11, 11, 80, 80), state(1), rect(10.5f, 10.5f, 80.5f, 80.5f), state(2, 0), true, false},
        HideCase{"EdgesAPixelInside", rect(12, 12, 79, 79), state(1), rect(10.5f, 10.5f, 80.5f, 80.5f), state(2, 0), true, true},
        HideCase{"CoverCutByItsClip", rect(20, 20, 90, 60), state(1), rect(0, 0, 200, 100), state(2, 0, &kSmallClip), true, false},
        HideCase{"UnderCutByItsClipToTheCoveredPart", rect(0, 0, 200, 100), state(1, 1, &kInside), rect(10, 10, 80, 80), state(2, 0), true, true},
        HideCase{"UnderClippedHalfOutsideTheCover", rect(0, 0, 200, 100), state(1, 1, &kHalfOutside), rect(0, 0, 100, 100), state(2, 0), true, false},
        HideCase{"TurnedCoverHidesNothing", rect(80, 30, 120, 70), state(1), turned(), state(2, 0), true, false},
        HideCase{"ThinCover", rect(20, 20, 21, 60), state(1), rect(20, 10, 20.9f, 80), state(2, 0), true, false}),
    [](const ::testing::TestParamInfo<HideCase>& info) { return info.param.name; });

TEST(BatchHidingOrder, AnOpaqueRectangleHidesOnlyWhatCameBeforeItAndInTheSameFlush) {
    DrawBatch batch;
    batch.setTarget(kTarget);
    RecordingSink sink;
    // The sink has already received this quad when the cover arrives, so it makes the first of the
    // three runs. The same quad added after the flush is the one that disappears.
    addQuad(batch, state(1), rect(20, 20, 60, 60));  // before the flush: stays
    batch.flush(sink);
    addQuad(batch, state(2), rect(20, 20, 60, 60));             // hidden
    addQuad(batch, state(3, 0), rect(0, 0, 100, 100), true);    // the cover
    addQuad(batch, state(1), rect(20, 20, 60, 60));             // after it: stays
    batch.flush(sink);
    ASSERT_EQ(sink.runs.size(), 3u);
    EXPECT_EQ(sink.runs[0].state.texture, state(1).texture);
    EXPECT_EQ(sink.runs[1].state.texture, state(3).texture);
    EXPECT_EQ(sink.runs[2].state.texture, state(1).texture);
    EXPECT_EQ(batch.stats().hidden, 1);
}

TEST(BatchHidingOrder, PiecesEitherSideOfAHiddenOneStillMerge) {
    DrawBatch batch;
    batch.setTarget(kTarget);
    addQuad(batch, state(1), rect(0, 0, 10, 10));
    // All three small quads share one state, and this one lies within the cover's 110..190 by
    // 10..90. Dropping it must leave one run of the other two, 8 vertices, and not split them.
    addQuad(batch, state(1), rect(120, 20, 130, 30));  // under the cover
    addQuad(batch, state(1), rect(20, 0, 30, 10));
    addQuad(batch, state(2, 0), rect(110, 10, 190, 90), true);
    RecordingSink sink;
    batch.flush(sink);
    ASSERT_EQ(sink.runs.size(), 2u);
    EXPECT_EQ(sink.runs[0].vertices.size(), 8u);
    EXPECT_EQ(batch.stats().hidden, 1);
}

TEST(BatchHidingOrder, WithHidingOffEverythingIsDrawn) {
    DrawBatch batch;
    batch.setTarget(kTarget);
    // The first quad lies well inside an opaque one and would be dropped with hiding on.
    batch.setHiding(false);
    addQuad(batch, state(1), rect(20, 20, 60, 60));
    addQuad(batch, state(2, 0), rect(0, 0, 100, 100), true);
    RecordingSink sink;
    batch.flush(sink);
    EXPECT_EQ(batch.stats().hidden, 0);
    EXPECT_EQ(sink.runs.size(), 2u);
}

// Every pixel a back end may fill for an upright rectangle: those with their centre inside (how
// triangles are filled), and those a copy with corner and size truncated to whole pixels fills
// (how the software driver draws one).
std::set<std::pair<int, int>> pixelsTouched(float x0, float y0, float x1, float y1) {
    // Joins both rules, so it errs towards too many pixels. For x from 10.5 to 12.5 the centre
    // rule takes pixels 10, 11 and 12 and the copy rule 10 and 11, which together make 10 to 12.
    std::set<std::pair<int, int>> out;
    // The margin of two pixels leaves room for the casts, which round towards zero and so move
    // negative corners to the right.
    for (int y = static_cast<int>(y0) - 2; y <= static_cast<int>(y1) + 2; ++y)
        for (int x = static_cast<int>(x0) - 2; x <= static_cast<int>(x1) + 2; ++x) {
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            const bool centre = cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1;
            const int copyX = static_cast<int>(x0), copyY = static_cast<int>(y0);
            const bool copy = x >= copyX && x < copyX + static_cast<int>(x1 - x0) && y >= copyY &&
                              y < copyY + static_cast<int>(y1 - y0);
            if (centre || copy) out.insert({x, y});
        }
    return out;
}

// A pixel an opaque rectangle surely fills, by both rules.
bool surelyFilled(float x0, float y0, float x1, float y1, int x, int y) {
    // Takes the pixels both rules agree on, with the edges themselves left out, so it errs towards
    // too few. For x from 10.5 to 12.5 that leaves pixel 11 alone.
    const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
    const bool centre = cx > x0 && cx < x1 && cy > y0 && cy < y1;
    const int copyX = static_cast<int>(x0), copyY = static_cast<int>(y0);
    const bool copy = x >= copyX && x < copyX + static_cast<int>(x1 - x0) && y >= copyY &&
                      y < copyY + static_cast<int>(y1 - y0);
    return centre && copy;
}

// Random scenes of a dozen upright quads, some opaque, corners often on whole and half pixels.
struct SceneQuad {
    // Serves both for the quads of a scene and for the pieces read back from the sink; opaque has
    // no meaning for the latter.
    float x0, y0, x1, y1;
    bool opaque;
};

// The generator is passed by reference, so each call goes on from the last and gives a new scene,
// while a fixed seed repeats the same series on the next run.
std::vector<SceneQuad> randomScene(std::mt19937& random) {
    std::uniform_real_distribution<float> along(-20.f, 220.f);
    std::uniform_real_distribution<float> size(0.5f, 150.f);
    std::uniform_int_distribution<int> coin(0, 2);
    // Snap some corners to whole and half pixels, where rounding is closest to going wrong.
    auto corner = [&](float v) { return coin(random) == 0 ? std::round(v * 2.f) / 2.f : v; };
    std::vector<SceneQuad> quads;
    for (int i = 0; i < 12; ++i) {
        // Vertical positions and sizes are halved because the target is half as high as it is
        // wide. Some quads start or end off the target, so its edges are tested too.
        const float x0 = corner(along(random)), y0 = corner(along(random) / 2.f);
        // The braces evaluate the random calls from left to right, which keeps the series in a
        // fixed order. Two quads in three come out opaque.
        quads.push_back({x0, y0, corner(x0 + size(random)), corner(y0 + size(random) / 2.f), coin(random) != 0});
    }
    return quads;
}

// The pieces drawn for each quad of a scene (a quad, or the pieces it was trimmed to), found by
// the red channel its colour carries; each piece's texture coordinates must follow the quad's.
std::vector<std::vector<SceneQuad>> drawScene(const std::vector<SceneQuad>& quads, bool trimming) {
    DrawBatch batch;
    batch.setTarget(kTarget);
    batch.setTrimming(trimming);
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const SceneQuad& q = quads[i];
        // The index travels in the red channel, which has room for 256 quads; a scene has 12.
        std::vector<BatchVertex> corners = rect(q.x0, q.y0, q.x1, q.y1, Color4B(static_cast<uint8_t>(i), 0, 0, 255));
        // Replaces the corners' 0..1 coordinates with ones that follow the position on the target.
        // A piece cut from the quad can then be checked at its new corners without knowing where
        // the cut was made.
        for (BatchVertex& v : corners) v.uv = Vec2(v.position.x / 200.f, v.position.y / 100.f);
        // Three textures in turn give neighbouring quads different states, so the runs change
        // often and the order is put to the test.
        addQuad(batch, state(1 + static_cast<int>(i) % 3, q.opaque ? 0 : 1), corners, q.opaque);
    }
    RecordingSink sink;
    batch.flush(sink);
    std::vector<std::vector<SceneQuad>> drawn(quads.size());
    int previous = -1;
    for (const DrawnRun& run : sink.runs)
        for (std::size_t v = 0; v < run.vertices.size(); v += 4) {
            const int which = run.vertices[v].color.r;
            // Equal indices are allowed because trimming may turn one quad into several pieces.
            EXPECT_GE(which, previous) << "out of painter's order";
            previous = which;
            float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
            for (std::size_t k = v; k < v + 4; ++k) {
                const BatchVertex& c = run.vertices[k];
                EXPECT_NEAR(c.uv.x, c.position.x / 200.f, 1e-4f);
                EXPECT_NEAR(c.uv.y, c.position.y / 100.f, 1e-4f);
                x0 = std::min(x0, c.position.x), x1 = std::max(x1, c.position.x);
                y0 = std::min(y0, c.position.y), y1 = std::max(y1, c.position.y);
            }
            // A quad that was left out keeps an empty list, which is how the tests recognise it.
            drawn[static_cast<std::size_t>(which)].push_back({x0, y0, x1, y1, false});
        }
    return drawn;
}

bool onTarget(int x, int y) {
    return x >= kTarget.x && y >= kTarget.y && x < kTarget.x + kTarget.w && y < kTarget.y + kTarget.h;
}

// Both edges count as inside. Two pieces that met on a line through pixel centres would therefore
// both claim those pixels, which the trimming test reports as drawn twice.
bool centreInside(const SceneQuad& q, int x, int y) {
    const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
    return cx >= q.x0 && cx <= q.x1 && cy >= q.y0 && cy <= q.y1;
}

// Looks only at quads after i, since the earlier ones lie beneath it, and uses the strict rule for
// what a cover fills.
bool coveredLater(const std::vector<SceneQuad>& quads, std::size_t i, int x, int y) {
    for (std::size_t j = i + 1; j < quads.size(); ++j)
        if (quads[j].opaque && surelyFilled(quads[j].x0, quads[j].y0, quads[j].x1, quads[j].y1, x, y)) return true;
    return false;
}

TEST(BatchHidingScenes, NeverLeavesOutAPixelThatWouldShow) {
    std::mt19937 random(20270102u);
    int hiddenSeen = 0;
    for (int scene = 0; scene < 300; ++scene) {
        const std::vector<SceneQuad> quads = randomScene(random);
        const std::vector<std::vector<SceneQuad>> drawn = drawScene(quads, false);
        for (std::size_t i = 0; i < quads.size(); ++i) {
            // With trimming off a quad is drawn whole or not at all, so an empty list means that
            // it was hidden.
            if (!drawn[i].empty()) continue;
            ++hiddenSeen;
            const SceneQuad& q = quads[i];
            // The widest view of what the quad might fill is set against the narrowest view of
            // what the covers fill, so the result holds for either way of drawing.
            for (const auto& [x, y] : pixelsTouched(q.x0, q.y0, q.x1, q.y1))
                ASSERT_TRUE(!onTarget(x, y) || coveredLater(quads, i, x, y))
                    << "scene " << scene << ": quad " << i << " left out but pixel " << x << "," << y << " would show";
        }
    }
    // Without this count the test would also pass if nothing were ever hidden.
    EXPECT_GT(hiddenSeen, 50);  // the scenes do exercise the hiding
}

TEST(BatchHidingScenes, TrimmedQuadsDrawEveryPixelNoCoverHidesAndNoOther) {
    std::mt19937 random(7u);
    int trimmedSeen = 0;
    for (int scene = 0; scene < 300; ++scene) {
        const std::vector<SceneQuad> quads = randomScene(random);
        const std::vector<std::vector<SceneQuad>> drawn = drawScene(quads, true);
        for (std::size_t i = 0; i < quads.size(); ++i) {
            const SceneQuad& q = quads[i];
            // Counts quads split into several pieces or left as one narrower piece. A quad that
            // lost height alone is not counted, so the number is a lower bound.
            if (drawn[i].size() > 1 || (drawn[i].size() == 1 && drawn[i][0].x1 - drawn[i][0].x0 < q.x1 - q.x0 - 1e-3f))
                ++trimmedSeen;
            for (int y = static_cast<int>(q.y0) - 2; y <= static_cast<int>(q.y1) + 2; ++y)
                for (int x = static_cast<int>(q.x0) - 2; x <= static_cast<int>(q.x1) + 2; ++x) {
                    if (!onTarget(x, y)) continue;
                    // Counts how many pieces of this quad fill the pixel. Outside the quad it must
                    // be 0; inside it may be 1, or 0 where a later opaque quad surely fills the
                    // pixel. Two would blend a translucent quad twice.
                    int times = 0;
                    for (const SceneQuad& piece : drawn[i]) times += centreInside(piece, x, y) ? 1 : 0;
                    const bool wanted = centreInside(q, x, y);
                    ASSERT_LE(times, wanted ? 1 : 0) << "scene " << scene << ": quad " << i << " fills " << x << ","
                                                     << y << " twice or outside itself";
                    ASSERT_TRUE(times == 1 || !wanted || coveredLater(quads, i, x, y))
                        << "scene " << scene << ": quad " << i << " misses pixel " << x << "," << y;
                }
        }
    }
    EXPECT_GT(trimmedSeen, 50);  // the scenes do exercise the trimming
}

TEST(BatchTrimming, ABackgroundUnderABandIsDrawnAboveAndBelowIt) {
    DrawBatch batch;
    batch.setTarget(kTarget);
    batch.setTrimming(true);
    std::vector<BatchVertex> background = rect(0, 0, 200, 100);
    addQuad(batch, state(1), background);
    // The band reaches past both sides of the target, so nothing of the background is left beside
    // it and two pieces are enough.
    addQuad(batch, state(2, 0), rect(-10, 30, 210, 70), true);
    RecordingSink sink;
    batch.flush(sink);
    ASSERT_EQ(sink.runs.size(), 2u);
    const DrawnRun& run = sink.runs[0];
    ASSERT_EQ(run.vertices.size(), 8u) << "two pieces: above and below the band";
    // Vertices 0 and 4 are the lower left corners of the two pieces and vertex 7 the upper left of
    // the second, so the pieces span y 0..30 and 70..100. The background maps 0..1 onto 100
    // pixels, which makes the cut at 30 fall at 0.3.
    EXPECT_FLOAT_EQ(run.vertices[0].position.y, 30.f);  // the piece above: its bottom edge
    EXPECT_FLOAT_EQ(run.vertices[0].uv.y, 0.3f);
    EXPECT_FLOAT_EQ(run.vertices[4].position.y, 100.f);
    EXPECT_FLOAT_EQ(run.vertices[7].position.y, 70.f);
    EXPECT_FLOAT_EQ(run.vertices[7].uv.y, 0.7f);
    // The two pieces fill 200 x 60 = 12000 pixels and the part of the band on the target 200 x 40
    // = 8000. Together that is 20000, the whole target filled exactly once.
    EXPECT_NEAR(batch.stats().pixels, 200.0 * 60.0 + 220.0 * 40.0 * 200.0 / 220.0, 1e-3);
}

}  // namespace
