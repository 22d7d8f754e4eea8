#pragma once
// The checks of one stop of the tour, over the live scene graph and the pixels of its frame:
// every visible text must stand out from what is drawn behind it (the WCAG AA contrast: 4.5 : 1,
// 3 : 1 for large text), no two texts may overlap, nothing the player must see may be cut by the
// screen's edge, no text may run over a button it is not part of, a window's texts must sit on
// the window's panels, a text must fit the box it sits in, a button's icon must leave its label
// clear and every picture a visible node names must have been found.

#include <string>
#include <vector>

#include "engine/sdl_renderer.h"
#include "engine/types.h"

namespace engine {
class Node;
}

namespace tour {

struct Problem {
    std::string node;  // the node's path of names from the checked root
    std::string what;  // what is wrong, in a few words
};

// A visible node and where it is drawn.
struct Placed {
    engine::Node* node = nullptr;
    std::string path;
    engine::Rect world;  // its content rectangle in design units (axis-aligned hull)
    bool isText = false;
    std::string text;
    float pixelHeight = 0.f;  // drawn height of a text, window pixels
};

// What a stop looks at: the nodes under root that are drawn (visible, not fully transparent).
std::vector<Placed> placedNodes(engine::Node* root);

// WCAG relative luminance of an sRGB colour, and the contrast ratio of two luminances.
double luminance(const engine::Color4B& c);
double contrastRatio(double l1, double l2);
// Large text by WCAG: drawn at least this many pixels high reads at 3 : 1.
constexpr float kLargeTextPixels = 24.f;

// The contrast of a text: the frame with the texts and the frame without them differ where the
// glyphs are; the strokes (the strongest tenth of those pixels, as anti-aliased edges blend into
// the background) are compared with the same pixels behind them. 1 when no pixel differs.
struct TextContrast {
    double ratio = 1.0;       // at the strokes
    double background = 0.0;  // luminance behind the strokes (their median)
};
TextContrast textContrast(const engine::sdl::FrameImage& withText, const engine::sdl::FrameImage& withoutText,
                          const engine::Rect& pixelBox);

// The checks that need only the scene graph; visible is the screen in design units.
void checkOverlaps(const std::vector<Placed>& nodes, std::vector<Problem>& out);
// A text over what a button it is not part of shows on its face (its label or picture).
void checkTextsOverButtons(const std::vector<Placed>& nodes, std::vector<Problem>& out);
// A window's text must sit on one of the window's panels (or on a button), not on whatever
// the screen shows under the window.
void checkWindowPanels(const std::vector<Placed>& nodes, std::vector<Problem>& out);
void checkScreenEdges(const std::vector<Placed>& nodes, const engine::Rect& visible, std::vector<Problem>& out);
void checkTextBoxes(const std::vector<Placed>& nodes, std::vector<Problem>& out);
void checkButtonIcons(const std::vector<Placed>& nodes, std::vector<Problem>& out);
void checkPictures(const std::vector<Placed>& nodes, std::vector<Problem>& out);

}  // namespace tour
