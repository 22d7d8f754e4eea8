// The tour's scene-graph checks on small hand-made screens: a text over what a button shows on
// its face, a window's text with no panel of the window behind it, and a panel whose border lies
// a hair inside the screen's edge. Each case is a fault the tour once let through, and the
// layout that mends it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.h"
#include "engine/image_view.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "tour/tour_checks.h"

namespace {

using engine::Rect;
using tour::Placed;
using tour::Problem;

// Nodes of a screen built by hand, each with the box the checks see.
class Screen {
public:
    ~Screen() {
        for (engine::Node* node : _owned) node->release();
    }
    template <class N>
    N* add(N* node, engine::Node* parent = nullptr) {
        node->retain();
        _owned.push_back(node);
        if (parent) parent->addChild(node);
        return node;
    }
    void place(engine::Node* node, const Rect& world, const std::string& text = "") {
        Placed p;
        p.node = node;
        p.path = "n" + std::to_string(placed.size());
        p.world = world;
        p.isText = !text.empty();
        p.text = text;
        placed.push_back(p);
    }
    std::vector<Placed> placed;

private:
    std::vector<engine::Node*> _owned;
};

const Rect kLabelBox(100.f, 100.f, 60.f, 20.f);

TEST(TourChecksTest, ATextOverWhatAButtonShowsIsReportedAndALabelOnABareFaceIsNot) {
    struct Case {
        const char* name;
        bool faceHasPicture;  // the button shows a picture ("Buy") on its face
        bool textInButton;    // the text is the button's own label
        int problems;
    };
    for (const Case& c : {Case{"count over the Buy picture", true, false, 1},
                          Case{"level number on its bare map node", false, false, 0},
                          Case{"the button's own label", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        Screen screen;
        engine::Node* root = screen.add(engine::Node::create());
        engine::Button* button = screen.add(engine::Button::create(), root);
        screen.place(button, Rect(90.f, 90.f, 150.f, 70.f));
        if (c.faceHasPicture)
            screen.place(screen.add(engine::ImageView::create(), button), Rect(90.f, 95.f, 150.f, 60.f));
        screen.place(
            screen.add(engine::Node::create(), c.textInButton ? static_cast<engine::Node*>(button) : root),
            kLabelBox, "moves");
        std::vector<Problem> out;
        tour::checkTextsOverButtons(screen.placed, out);
        EXPECT_EQ(static_cast<int>(out.size()), c.problems);
    }
}

TEST(TourChecksTest, AWindowsTextMustSitOnAPanelOfTheWindow) {
    struct Case {
        const char* name;
        int backing;  // 0 nothing, 1 a panel picture, 2 a large glow sprite, 3 the text is on a button
        int problems;
    };
    for (const Case& c : {Case{"floating over the board", 0, 1}, Case{"on the window's frame", 1, 0},
                          Case{"over a glow only", 2, 1}, Case{"on a button", 3, 0}}) {
        SCOPED_TRACE(c.name);
        Screen screen;
        engine::Node* root = screen.add(engine::Node::create());
        engine::Node* holder = root;
        const Rect behind(50.f, 50.f, 300.f, 200.f);
        if (c.backing == 1) screen.place(screen.add(engine::ImageView::create(), root), behind);
        if (c.backing == 2) screen.place(screen.add(engine::Sprite::create(), root), behind);
        if (c.backing == 3) {
            holder = screen.add(engine::Button::create(), root);
            screen.place(holder, Rect(90.f, 90.f, 100.f, 50.f));
        }
        screen.place(screen.add(engine::Node::create(), holder), kLabelBox, "Keep going?");
        std::vector<Problem> out;
        tour::checkWindowPanels(screen.placed, out);
        EXPECT_EQ(static_cast<int>(out.size()), c.problems);
    }
}

TEST(TourChecksTest, APanelIsFlushWithTheScreensEdgeOrClearOfIt) {
    const Rect screenBox(0.f, 0.f, 640.f, 1136.f);
    struct Case {
        const char* name;
        float top;         // the panel's upper edge
        const char* said;  // "" when nothing is wrong
    };
    for (const Case& c :
         {Case{"flush with the top", 1136.f, ""}, Case{"a hair inside the top", 1133.f, "grazes"},
          Case{"clear of the top", 1120.f, ""}, Case{"over the top", 1150.f, "cut"}}) {
        SCOPED_TRACE(c.name);
        Screen screen;
        screen.place(screen.add(engine::ImageView::create()), Rect(10.f, c.top - 80.f, 160.f, 80.f));
        std::vector<Problem> out;
        tour::checkScreenEdges(screen.placed, screenBox, out);
        if (*c.said == '\0') {
            EXPECT_TRUE(out.empty()) << (out.empty() ? "" : out[0].what);
        } else {
            ASSERT_EQ(out.size(), 1u);
            EXPECT_NE(out[0].what.find(c.said), std::string::npos) << out[0].what;
        }
    }
}

}  // namespace
