/*
 * Judges one screen of the game by its geometry and pixels. placedNodes flattens the visible node
 * tree into a list of world boxes with paths and texts, and the check functions each read that
 * list and append a Problem for what they find, changing neither nodes nor list. textContrast
 * works apart from the list, on two frames drawn with and without a text. Boxes are compared in
 * world units with small tolerances, so that rounding does not count as a problem.
 */
#include "tour_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/button.h"
#include "engine/director.h"
#include "engine/glview.h"
#include "engine/image_view.h"
#include "engine/label.h"
#include "engine/layout.h"
#include "engine/loading_bar.h"
#include "engine/node.h"
#include "engine/scale9_sprite.h"
#include "engine/sprite.h"
#include "engine/text.h"

using namespace engine;

namespace tour {

namespace {

constexpr float kOverlapUnits = 3.f;     // texts touching by less than this do not overlap
constexpr float kEdgeUnits = 1.f;        // rounding allowed at the screen's edge
constexpr float kClearOfEdgeUnits = 6.f;  // a panel's border nearer the edge than this (not flush) looks cut
constexpr float kPanelMinWidth = 120.f;  // a picture this large is a panel the player reads on
constexpr float kPanelMinHeight = 80.f;
constexpr int kChangedSum = 24;  // r + g + b difference that marks a pixel as drawn by a text

Rect hullOf(const Node* node) {
    const Size size = node->getContentSize();
    return node->getNodeToWorldTransform().apply(Rect(0.f, 0.f, size.width, size.height));
}

bool hasArea(const Rect& r) {
    return r.size.width > 0.5f && r.size.height > 0.5f;
}

// Boxes that are apart or merely share an edge give an empty Rect, which the callers' size tests
// then pass over.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y0 = std::max(a.getMinY(), b.getMinY()), y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

const std::string* textOf(const Node* node) {
    if (auto* t = dynamic_cast<const Text*>(node)) return &t->getString();
    if (auto* t = dynamic_cast<const TextBMFont*>(node)) return &t->getString();
    if (auto* t = dynamic_cast<const Label*>(node)) return &t->getString();
    return nullptr;
}

bool blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\n' || c == '\t'; });
}

// Lists a node before its descendants, an order checkOverlaps relies on. A hidden or fully
// transparent node ends the walk for its whole subtree, while a node without area is only left out
// itself and its children are still visited. Paths grow by one name a level, as in
// "root/window/title".
void collect(Node* node, const std::string& parentPath, std::vector<Placed>& out) {
    if (!node->isVisible() || node->getDisplayedOpacity() == 0) return;
    const std::string name = node->getName().empty() ? "(unnamed)" : node->getName();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    Placed placed;
    placed.node = node;
    placed.path = path;
    placed.world = hullOf(node);
    // A text of nothing but blanks stays in the list as an ordinary node, so the text checks pass
    // over it.
    if (const std::string* text = textOf(node); text && !blank(*text)) {
        placed.isText = true;
        placed.text = *text;
        // World units times the view's vertical scale: a text 20 units high at scale 1.5 is 30
        // pixels high.
        placed.pixelHeight = placed.world.size.height * Director::getInstance()->getOpenGLView()->getScaleY();
    }
    if (hasArea(placed.world)) out.push_back(placed);
    for (Node* child : node->getChildren()) collect(child, path, out);
}

// The walk starts at the parent, so a node does not count as its own ancestor.
bool isAncestor(const Node* maybe, const Node* of) {
    for (const Node* p = of->getParent(); p; p = p->getParent())
        if (p == maybe) return true;
    return false;
}

bool isPanel(const Placed& p, const Rect& visible) {
    if (!dynamic_cast<ImageView*>(p.node) && !dynamic_cast<Scale9Sprite*>(p.node)) return false;
    // A backdrop meant to fill the screen is at least as wide as it and is cropped by design.
    return p.world.size.width >= kPanelMinWidth && p.world.size.height >= kPanelMinHeight &&
           p.world.size.width < visible.size.width;
}

// Sprites are not handled here, because checkPictures deals with them before it asks. Null means
// that the node is of none of these kinds.
const Picture* pictureOf(const Node* node) {
    if (auto* b = dynamic_cast<const Button*>(node)) return &b->getShownPicture();
    if (auto* v = dynamic_cast<const ImageView*>(node)) return &v->getPicture();
    if (auto* s = dynamic_cast<const Scale9Sprite*>(node)) return &s->getPicture();
    if (auto* l = dynamic_cast<const LoadingBar*>(node)) return &l->getPicture();
    return nullptr;
}

// Newlines become spaces because the report holds one problem a line.
std::string quoted(const std::string& text) {
    std::string line = text.substr(0, 40);
    std::replace(line.begin(), line.end(), '\n', ' ');
    return "\"" + line + (text.size() > 40 ? "..." : "") + "\"";
}

}  // namespace

std::vector<Placed> placedNodes(Node* root) {
    std::vector<Placed> out;
    if (root) collect(root, "", out);
    return out;
}

// Relative luminance of an sRGB colour: each channel is made linear before weighting, giving 0 for
// black and 1 for white. Alpha is ignored.
double luminance(const Color4B& c) {
    auto channel = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// The order of the arguments does not matter. Equal luminances give 1, and white against black
// gives 1.05 / 0.05 = 21.
double contrastRatio(double l1, double l2) {
    const double hi = std::max(l1, l2), lo = std::min(l1, l2);
    return (hi + 0.05) / (lo + 0.05);
}

// Finds the text's pixels by comparing the two frames, which must differ in the text alone, or
// other changes would be measured as strokes. The box is in frame pixels, rounded outwards and
// clamped to withText, so withoutText needs the same size.
TextContrast textContrast(const sdl::FrameImage& withText, const sdl::FrameImage& withoutText, const Rect& box) {
    std::vector<double> strokes, behind;
    const int x0 = std::max(0, static_cast<int>(std::floor(box.getMinX())));
    const int x1 = std::min(withText.width, static_cast<int>(std::ceil(box.getMaxX())));
    const int y0 = std::max(0, static_cast<int>(std::floor(box.getMinY())));
    const int y1 = std::min(withText.height, static_cast<int>(std::ceil(box.getMaxY())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color4B a = withText.pixel(x, y), b = withoutText.pixel(x, y);
            const int diff = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            // A grey shift of 8 in each channel sums to 24 and counts as drawn; a shift of 7 sums
            // to 21 and does not.
            if (diff < kChangedSum) continue;
            strokes.push_back(contrastRatio(luminance(a), luminance(b)));
            behind.push_back(luminance(b));
        }
    }
    // Too few changed pixels to measure: the caller gets a default TextContrast.
    if (strokes.size() < 4) return {};
    std::sort(strokes.begin(), strokes.end());
    std::sort(behind.begin(), behind.end());
    // Smoothed edge pixels blend into the background and have low contrast, so the 90th percentile
    // stands for the body of the strokes without resting on the single best pixel. The background
    // is the median. With 50 pixels these are the sorted entries 45 and 25.
    return {strokes[strokes.size() * 9 / 10], behind[behind.size() / 2]};
}

void checkOverlaps(const std::vector<Placed>& nodes, std::vector<Problem>& out) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].isText) continue;
        for (std::size_t j = i + 1; j < nodes.size(); ++j) {
            // Testing one direction is enough: parents come before their descendants in the list,
            // so the later node cannot be an ancestor of the earlier one. A text inside another
            // text is not an overlap.
            if (!nodes[j].isText || isAncestor(nodes[i].node, nodes[j].node)) continue;
            const Rect both = intersection(nodes[i].world, nodes[j].world);
            // The shared area must reach the limit in both directions. Texts that share 50 units
            // of width but only 2 of height are let through.
            if (both.size.width < kOverlapUnits || both.size.height < kOverlapUnits) continue;
            out.push_back({nodes[i].path, "text " + quoted(nodes[i].text) + " overlaps " + nodes[j].path + " " +
                                              quoted(nodes[j].text)});
        }
    }
}

void checkTextsOverButtons(const std::vector<Placed>& nodes, std::vector<Problem>& out) {
    for (const Placed& text : nodes) {
        if (!text.isText) continue;
        // What a button says is drawn on its face: its label or picture children. A text laid on
        // a bare face (a level's number on its map node) is that button's own label.
        for (const Placed& face : nodes) {
            // A face is any listed node whose direct parent is a button. The cast also rules out
            // the root, whose parent may be null, and a text anywhere beneath the same button is
            // left to the other checks.
            Node* button = face.node->getParent();
            if (face.node == text.node || !dynamic_cast<Button*>(button) || isAncestor(button, text.node)) continue;
            const Rect both = intersection(text.world, face.world);
            if (both.size.width < kOverlapUnits || both.size.height < kOverlapUnits) continue;
            out.push_back({text.path, "text " + quoted(text.text) + " runs over " + face.path + " on a button"});
        }
    }
}

void checkWindowPanels(const std::vector<Placed>& nodes, std::vector<Problem>& out) {
    // A picture large enough to read on, or a box drawn with a background picture or colour.
    auto isBacking = [](const Placed& p) {
        const auto* layout = dynamic_cast<const Layout*>(p.node);
        const bool box = dynamic_cast<ImageView*>(p.node) || dynamic_cast<Scale9Sprite*>(p.node) ||
                         (layout && (!layout->getBackGroundImage().empty() ||
                                     layout->getBackGroundColorType() != Layout::BackGroundColorType::NONE));
        return box && p.world.size.width >= kPanelMinWidth && p.world.size.height >= kPanelMinHeight;
    };
    for (const Placed& text : nodes) {
        if (!text.isText) continue;
        bool onButton = false;
        // Looks through all ancestors, not just the parent, so a text nested deeper inside a
        // button is exempt too.
        for (const Node* p = text.node->getParent(); p && !onButton; p = p->getParent())
            onButton = dynamic_cast<const Button*>(p) != nullptr;
        if (onButton) continue;
        const Vec2 centre(text.world.getMidX(), text.world.getMidY());
        // Only the text's centre has to lie on a backing, so a text may stick out of its panel
        // here. The backing may be any listed node, whether or not it is related to the text.
        const bool backed = std::any_of(nodes.begin(), nodes.end(), [&](const Placed& p) {
            return p.node != text.node && isBacking(p) && p.world.containsPoint(centre);
        });
        if (!backed)
            out.push_back({text.path, "text " + quoted(text.text) + " floats over the screen with no panel of its window behind it"});
    }
}

// Looks at texts, buttons and panels only; other nodes may cross the edge freely.
void checkScreenEdges(const std::vector<Placed>& nodes, const Rect& visible, std::vector<Problem>& out) {
    for (const Placed& p : nodes) {
        const bool button = dynamic_cast<Button*>(p.node) != nullptr;
        if (!p.isText && !button && !isPanel(p, visible)) continue;
        const Rect on = intersection(p.world, visible);
        if (!hasArea(on)) continue;  // wholly off the screen: a page or a window not yet in
        // Distance from each side of the node to the same side of the screen, negative where the
        // node sticks out. For a panel, a gap of -2 is cut, 0.5 passes as flush, 4 grazes and 6 is
        // clear. Texts and buttons can only be cut.
        const float gaps[4] = {p.world.getMinX() - visible.getMinX(), visible.getMaxX() - p.world.getMaxX(),
                               p.world.getMinY() - visible.getMinY(), visible.getMaxY() - p.world.getMaxY()};
        const bool cut = std::any_of(gaps, gaps + 4, [](float gap) { return gap < -kEdgeUnits; });
        // A panel's border a hair inside the edge reads as cut by it: a panel either lies flush
        // with the edge, as a bar does, or keeps clear of it.
        const bool grazing = !p.isText && !button &&
                             std::any_of(gaps, gaps + 4, [](float gap) { return gap > kEdgeUnits && gap < kClearOfEdgeUnits; });
        if (!cut && !grazing) continue;
        const char* kind = p.isText ? "text" : button ? "button" : "panel";
        char where[96];
        std::snprintf(where, sizeof where, " (%.0f,%.0f to %.0f,%.0f; screen %.0f,%.0f to %.0f,%.0f)",
                      p.world.getMinX(), p.world.getMinY(), p.world.getMaxX(), p.world.getMaxY(), visible.getMinX(),
                      visible.getMinY(), visible.getMaxX(), visible.getMaxY());
        // A panel that is cut on one side and grazes on another is reported once, as cut.
        out.push_back({p.path, std::string(kind) + (p.isText ? " " + quoted(p.text) : "") +
                                   (cut ? " is cut by the screen edge" : " grazes the screen edge (looks cut)") + where});
    }
}

void checkTextBoxes(const std::vector<Placed>& nodes, std::vector<Problem>& out) {
    for (const Placed& p : nodes) {
        if (!p.isText) continue;
        if (auto* text = dynamic_cast<Text*>(p.node)) {
            const Size area = text->getTextAreaSize();
            const Size needed = text->getVirtualRenderer()->getContentSize();
            // The first test applies only to a text area fixed in both directions; a zero width or
            // height skips it. It compares the size the rendered text needs with the size it was
            // given, allowing one unit for rounding.
            if (area.width > 0.f && area.height > 0.f &&
                (needed.height > area.height + 1.f || needed.width > area.width + 1.f)) {
                out.push_back({p.path, "text " + quoted(p.text) + " needs more than its box"});
                // One problem a text is enough, so the parent's box is not tested as well.
                continue;
            }
        }
        Node* parent = p.node->getParent();
        if (!dynamic_cast<Button*>(parent) && !dynamic_cast<Scale9Sprite*>(parent)) continue;
        const Rect box = hullOf(parent);
        const Rect inside = intersection(p.world, box);
        // Compares the part of the text inside the parent with the whole text. Of a text 100 units
        // wide, 98 inside is accepted and 97 is reported.
        if (inside.size.width + 2.f < p.world.size.width || inside.size.height + 2.f < p.world.size.height)
            out.push_back({p.path, "text " + quoted(p.text) + " overflows its box " + parent->getName()});
    }
}

void checkButtonIcons(const std::vector<Placed>& nodes, std::vector<Problem>& out) {
    for (const Placed& label : nodes) {
        if (!label.isText || !dynamic_cast<Button*>(label.node->getParent())) continue;
        for (const Placed& icon : nodes) {
            // Only siblings under the same button are compared, and the drawing order plays no
            // part: an icon behind the label is reported like one in front.
            if (icon.node->getParent() != label.node->getParent() || icon.isText) continue;
            if (!dynamic_cast<Sprite*>(icon.node) && !dynamic_cast<ImageView*>(icon.node)) continue;
            const Rect both = intersection(label.world, icon.world);
            if (both.size.width >= kOverlapUnits && both.size.height >= kOverlapUnits)
                out.push_back({label.path, "label " + quoted(label.text) + " is covered by the icon " + icon.node->getName()});
        }
    }
}

void checkPictures(const std::vector<Placed>& nodes, std::vector<Problem>& out) {
    for (const Placed& p : nodes) {
        if (auto* sprite = dynamic_cast<Sprite*>(p.node)) {
            const Rect& rect = sprite->getTextureRect();
            // A sprite that names a texture but has an empty texture rectangle counts as missing
            // its picture. One without a path was given nothing to show and is passed over.
            if (!sprite->getTexturePath().empty() && (rect.size.width <= 0.f || rect.size.height <= 0.f))
                out.push_back({p.path, "picture " + sprite->getTexturePath() + " is missing (placeholder drawn)"});
            continue;
        }
        const Picture* picture = pictureOf(p.node);
        // An empty picture means none was set, which is no problem; one that is set but has no
        // image is. The message falls back to the texture path when the picture has no name.
        if (picture && !picture->empty() && !picture->hasImage())
            out.push_back({p.path, "picture " + (picture->name.empty() ? picture->texturePath : picture->name) +
                                       " is missing (placeholder drawn)"});
    }
}

}  // namespace tour
