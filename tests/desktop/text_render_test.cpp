// Text on screen: TrueType labels placed by their alignment and coloured, a font that is not
// there replaced by the default one, bitmap-font labels from their .fnt and page, and rich text.

#include "desktop_fixture.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/rich_text.h"
#include "support/log_capture.h"

namespace desktoptest {
namespace {

using namespace engine;

// The tests judge text by the pixels it leaves on a black frame. inkBetween tells how far the ink
// reaches across and inkColour what colour it has; both sample the frame once per design unit, so
// a position they give is good to about one unit.
class TextRenderTest : public DesktopTest {
protected:
    // The design x range of the pixels in a band that are far from black, or {0, -1} if none.
    std::pair<float, float> inkBetween(const FrameImage& frame, float y0, float y1, float x0 = 0.f,
                                       float x1 = 640.f) {
        // Starting with last below first marks that no ink has been found. The first bright column
        // sets both ends and later ones move last alone: ink in columns 420 and 421 gives {420,
        // 420}, then {420, 421}.
        float first = 0.f, last = -1.f;
        for (float x = x0; x < x1; x += 1.f)
            for (float y = y0; y < y1; y += 1.f)
                if (brightness(at(frame, Vec2(x, y))) > 150) {
                    if (last < first) first = x;
                    last = x;
                }
        return {first, last};
    }
    Color4B inkColour(const FrameImage& frame, const Rect& box) {
        // The brightest sample wins because glyph edges are blended with the background and would
        // give a darker shade than the text colour. A box with no ink, or an empty one, gives this
        // opaque black.
        Color4B best(0, 0, 0, 255);
        for (float x = box.getMinX(); x < box.getMaxX(); x += 1.f)
            for (float y = box.getMinY(); y < box.getMaxY(); y += 1.f) {
                const Color4B c = at(frame, Vec2(x, y));
                if (brightness(c) > brightness(best)) best = c;
            }
        return best;
    }
};

TEST_F(TextRenderTest, AlignmentPlacesTheLineInsideItsBox) {
    Label* right = Label::createWithTTF("ab", "", 40.f, Size(400.f, 60.f), TextHAlignment::RIGHT);
    right->setPosition(320.f, 800.f);
    scene()->addChild(right);
    Label* left = Label::createWithTTF("ab", "", 40.f, Size(400.f, 60.f), TextHAlignment::LEFT);
    left->setPosition(320.f, 600.f);
    scene()->addChild(left);
    const FrameImage frame = drawFrame();

    // Each band is as high as its label's box and centred on it. The labels are 200 apart, so
    // neither band can pick up the other's ink.
    const auto [rightFirst, rightLast] = inkBetween(frame, 770.f, 830.f);
    const auto [leftFirst, leftLast] = inkBetween(frame, 570.f, 630.f);
    // A blank band comes back as {0, -1}; stopping on it keeps the placement checks from reading a
    // range that means nothing.
    ASSERT_GE(rightLast, rightFirst) << "no ink for the right-aligned label";
    ASSERT_GE(leftLast, leftFirst) << "no ink for the left-aligned label";
    // The box is 400 wide around x = 320, so it spans 120..520. Right-aligned ink has to lie
    // within its last 100 units, 420..520, and left-aligned ink within 120..220; the outer limits
    // allow one unit more.
    EXPECT_GT(rightFirst, 320.f + 100.f);
    EXPECT_LE(rightLast, 320.f + 201.f);
    EXPECT_GE(leftFirst, 320.f - 201.f);
    EXPECT_LT(leftLast, 320.f - 100.f);
}

TEST_F(TextRenderTest, TextColourAndAMissingFontFile) {
    // Capturing starts before the label exists, so the message is counted whether it comes on
    // creation or on drawing.
    testsupport::LogCapture logs;
    Label* red = Label::createWithTTF("Red text", "fonts/nowhere.ttf", 36.f);
    red->setTextColor(Color4B(255, 0, 0, 255));
    red->setPosition(320.f, 568.f);
    scene()->addChild(red);
    const FrameImage frame = drawFrame();

    const Color4B ink = inkColour(frame, red->getBoundingBox());
    EXPECT_GT(ink.r, 200) << "drawn with the default font";
    EXPECT_LT(ink.g, 40);
    EXPECT_LT(ink.b, 40);
    EXPECT_EQ(logs.count("fonts/nowhere.ttf not found"), 1);
    // The capture still holds the first frame's line, so a count of 1 after a second frame means
    // that drawing again added none.
    drawFrame();
    EXPECT_EQ(logs.count("fonts/nowhere.ttf not found"), 1) << "said once";
}

TEST_F(TextRenderTest, BitmapFontDrawsItsGlyphsTintedByTheLabel) {
    // Two glyphs, "1" and "2", each a solid 10 x 20 block; 12 apart on a line 24 high.
    Label* digits = Label::createWithBMFont(digitsFont(), "12");
    digits->setColor(Color3B(0, 255, 0));
    digits->setScale(4.f);
    digits->setPosition(320.f, 568.f);
    scene()->addChild(digits);
    const FrameImage frame = drawFrame();

    // Two advances of 12 make the width of 24, and the line height gives the other 24. The content
    // size leaves out the scale of 4, which the sample points below have to multiply in.
    ASSERT_EQ(digits->getContentSize(), Size(24.f, 24.f)) << "measured from the .fnt";
    EXPECT_EQ(renderer().getLastFrameStats().textLines, 0) << "no TrueType text";
    // Glyph "1" covers x 0..10 of the label, "2" x 12..22, both y 2..22 from the top (scaled by 4).
    const Vec2 origin(320.f - 48.f, 568.f - 48.f);
    // The scaled label is 96 on a side, so its lower left corner is 48 from the centre, at (272,
    // 520). The point (5, 12) in glyph units lands at (292, 568), in the middle of "1".
    EXPECT_PRED3(near, at(frame, origin + Vec2(5.f, 12.f) * 4.f), Color4B(0, 255, 0, 255), 6);
    EXPECT_PRED3(near, at(frame, origin + Vec2(17.f, 12.f) * 4.f), Color4B(0, 255, 0, 255), 6);
    EXPECT_PRED3(near, at(frame, origin + Vec2(11.f, 12.f) * 4.f), Color4B(0, 0, 0, 255), 6) << "the gap";
    // y runs upwards from the origin, so 23 is one unit below the top of the line, while the
    // glyphs begin two units below it.
    EXPECT_PRED3(near, at(frame, origin + Vec2(5.f, 23.f) * 4.f), Color4B(0, 0, 0, 255), 6)
        << "above the glyph";
}

TEST_F(TextRenderTest, BitmapFontWithoutItsFileFallsBackToTrueType) {
    Label* label = Label::createWithBMFont("fnt/nowhere.fnt", "120");
    label->setPosition(320.f, 568.f);
    scene()->addChild(label);
    const FrameImage frame = drawFrame();
    // This counter stays at zero for a label drawn from a bitmap font, so a positive value shows
    // that the fallback was taken.
    EXPECT_GT(renderer().getLastFrameStats().textLines, 0);
    EXPECT_GT(brightness(inkColour(frame, label->getBoundingBox())), 300);
}

TEST_F(TextRenderTest, RichTextRunsKeepTheirColoursInOrder) {
    RichText* rich = RichText::create();
    rich->pushBackElement(RichElementText::create(1, Color3B(255, 0, 0), 255, "Red ", "", 40.f));
    rich->pushBackElement(RichElementText::create(2, Color3B(0, 0, 255), 255, "Blue", "", 40.f));
    rich->setPosition(Vec2(320.f, 568.f));
    scene()->addChild(rich);
    const FrameImage frame = drawFrame();

    const Rect box = rich->getBoundingBox();
    const float middle = box.getMidX();
    // The box is split at its middle and the brightest colour taken from each half, so runs in the
    // wrong order would swap red and blue. The right part starts 10 units further on and is 10
    // narrower, which keeps its right edge on the box's.
    const Color4B leftInk =
        inkColour(frame, Rect(box.getMinX(), box.getMinY(), middle - box.getMinX(), box.size.height));
    const Color4B rightInk =
        inkColour(frame, Rect(middle + 10.f, box.getMinY(), box.getMaxX() - middle - 10.f, box.size.height));
    EXPECT_GT(leftInk.r, 200);
    EXPECT_LT(leftInk.b, 60);
    EXPECT_GT(rightInk.b, 200);
    EXPECT_LT(rightInk.r, 60);
}

TEST_F(TextRenderTest, RichTextRunsJoinAsTheFontDrawsThem) {
    // Two runs meeting at one space: the widest blank between ink columns is about a space,
    // never the room the estimate would leave for the first run.
    constexpr float kSize = 40.f;
    RichText* rich = RichText::create();
    rich->pushBackElement(RichElementText::create(1, Color3B(255, 255, 255), 255, "Tap the first battle", "", kSize));
    rich->pushBackElement(RichElementText::create(2, Color3B(255, 255, 255), 255, " to begin", "", kSize));
    rich->setPosition(Vec2(320.f, 568.f));
    scene()->addChild(rich);
    // Without a measurer the runs would be placed by the estimate, and the limits on the gap and
    // the right edge would be testing something else.
    ASSERT_TRUE(RichText::hasAdvanceMeasurer()) << "the window measures rich text with its fonts";
    const FrameImage frame = drawFrame();

    const Rect box = rich->getBoundingBox();
    // A blank stretch counts once an inked column closes it and ink has been seen before it, so
    // the margins at both ends are left out. Ink at columns 10 and 15 with nothing between gives a
    // blank of 4.
    float widestBlank = 0.f, blank = 0.f;
    bool inked = false;
    float lastInk = box.getMinX();
    for (float x = box.getMinX(); x < box.getMaxX(); x += 1.f) {
        bool ink = false;
        for (float y = box.getMinY(); y < box.getMaxY() && !ink; y += 1.f) ink = brightness(at(frame, Vec2(x, y))) > 150;
        if (ink) {
            if (inked) widestBlank = std::max(widestBlank, blank);
            inked = true;
            blank = 0.f;
            lastInk = x;
        } else {
            blank += 1.f;
        }
    }
    // The limit is 24 units for a 40-unit font. The check after it catches the opposite error, a
    // box laid out more than 40 units wider than the text drawn in it.
    EXPECT_LT(widestBlank, kSize * 0.6f) << "a gap wider than a space between the runs";
    EXPECT_GT(lastInk, box.getMaxX() - kSize) << "the text fills the box it was laid out in";
}

}  // namespace
}  // namespace desktoptest
