// The loading bar's mask: the layout's hidden picture becomes the stencil of the bar's clipping
// node, so the fill shows inside the bar's frame, and only there.

#include <gtest/gtest.h>

#include "app/launch_fixture.h"
#include "app/loading.h"
#include "engine/clipping_node.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

class LoadingMaskTest : public testsupport::LaunchTest {
protected:
    ClippingNode* barClip() {
        Node* background = loading()->getWidgetByName("Loading_img_BarBg");
        return background ? dynamic_cast<ClippingNode*>(background->getChildByName("loadingBarClip"))
                          : nullptr;
    }
};

TEST_F(LoadingMaskTest, TheFillShowsInsideTheMaskAndNowhereElse) {
    launch();
    ClippingNode* clip = barClip();
    ASSERT_NE(clip, nullptr);
    Node* mask = clip->getStencil();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getName(), "Loading_Mask");
    EXPECT_TRUE(mask->isVisible()) << "a hidden stencil lets nothing through";
    // The stencil stands in the clip's space, which is the bar background's.
    Node* background = clip->getParent();
    const Vec2 inside = background->convertToWorldSpace(mask->getPosition());
    EXPECT_TRUE(clip->showsContentAt(inside));
    const Vec2 right = background->convertToWorldSpace(mask->getPosition() +
                                                       Vec2(mask->getContentSize().width / 2.f + 10.f, 0.f));
    EXPECT_FALSE(clip->showsContentAt(right)) << "the fill beyond the bar's end stays hidden";
}

TEST_F(LoadingMaskTest, TheMaskIsNotAlsoDrawnOverTheBar) {
    launch();
    ClippingNode* clip = barClip();
    ASSERT_NE(clip, nullptr);
    ASSERT_NE(clip->getStencil(), nullptr);
    EXPECT_EQ(clip->getStencil()->getParent(), nullptr) << "the stencil is drawn by the clip alone";
    EXPECT_EQ(loading()->getWidgetByName("Loading_img_BarBg")->getChildByName("Loading_Mask"), nullptr);
}

}  // namespace
