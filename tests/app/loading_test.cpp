// The loading scene: the preload list through the engine's loader thread, the bar's movement,
// the play button's appearance and wiggle, the way on to the world map and the back key.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/global.h"
#include "app/launch_fixture.h"
#include "app/loading.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/widget.h"
#include "world/check_point.h"
#include "world/main_view.h"

using namespace engine;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;
using testsupport::tap;

namespace {

// playButton() dereferences the result of loading(), so it may be called only while the running
// scene holds a Loading layer.
class LoadingTest : public testsupport::LaunchTest {
protected:
    Node* playButton() { return loading()->getWidgetByName("Loading_img_btnPlay"); }
};

// The size is asserted first because the indices below would run past a shorter list. The picked
// entries pin the order as well as the content: 6 and 19 are 13 apart, as are frames 0001 and
// 0014.
TEST(LoadingListTest, NinetyNineImagesInRequestOrder) {
    const auto names = Loading::preloadList();
    ASSERT_EQ(names.size(), 99u);
    EXPECT_EQ(names.front(), "export/item/item_1.png");
    EXPECT_EQ(names[6], "export/checkpoint/newCheckPoint/effect_newgate_0001.png");
    EXPECT_EQ(names[19], "export/checkpoint/newCheckPoint/effect_newgate_0014.png");
    EXPECT_EQ(names[22], "export/enemy/ShiHua/ShiHuaYanWu_4.png");
    EXPECT_EQ(names[51], "export/enemyitem/enemy_7/mingnv_02.png");
    EXPECT_EQ(names[66], "export/item/item_0/bombEffect_00.png");
    EXPECT_EQ(names[74], "export/item/item_0/FengLinHuoShan_01.png");
    EXPECT_EQ(names[83], "export/item/item_0/ZhuGongBodyEffect_0001.png");
    EXPECT_EQ(names.back(), "export/walkon/images/faguang0007.png");
}

// Each pass checks the state for the current count before it runs the next frame, so the finished
// state, where the button may start to grow, is checked only after the loop. The limit of 36000
// frames is ten minutes at 60 frames a second and ends the loop if loading stalls.
TEST_F(LoadingTest, TheBarAdvancesPerImageAndThePlayButtonWaitsForTheLast) {
    launch();
    Loading* screen = loading();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getTotal(), 99);
    ASSERT_NE(screen->getBar(), nullptr);
    const float step = Loading::kBarTravel / 99.f;
    int frames = 0;
    while (screen->getLoaded() < screen->getTotal() && frames < 36000) {
        EXPECT_NEAR(screen->getBar()->getPositionX(), Loading::kBarStartX + step * screen->getLoaded(), 1e-3);
        EXPECT_FLOAT_EQ(playButton()->getScale(), 0.f);
        EXPECT_EQ(playButton()->getOpacity(), 0);
        advanceFrames(1);
        ++frames;
    }
    ASSERT_EQ(screen->getLoaded(), 99);
    EXPECT_FLOAT_EQ(screen->getBar()->getPositionX(), Loading::kBarEndX);
    EXPECT_NE(TextureCache::getInstance().getTextureForKey("export/walkon/images/faguang0007.png"), nullptr);

    advanceSeconds(0.55);  // the button has grown (0.4 s) and the bar has gone (0.5 s)
    EXPECT_FLOAT_EQ(playButton()->getScale(), 1.f);
    EXPECT_EQ(playButton()->getOpacity(), 255);
    EXPECT_FALSE(screen->getWidgetByName("Loading_img_BarBg")->isVisible());
    EXPECT_FALSE(screen->getWidgetByName("Loading_img_loading")->isVisible());
    EXPECT_TRUE(playButton()->isVisible());
    // The button turns both ways, so the largest absolute angle counts. Sampling once a frame can
    // miss the exact peak, hence the tolerance of 0.5 around 8.
    float widest = 0.f;
    for (int i = 0; i < 180; ++i) {  // a wiggle within three seconds
        advanceFrames(1);
        widest = std::max(widest, std::fabs(playButton()->getRotation()));
    }
    EXPECT_NEAR(widest, 8.f, 0.5f);
}

// Calls the call-back by hand. As no frame passes, each new position must come from the call
// itself and not from an action played over time.
TEST_F(LoadingTest, EachReportedImageMovesTheBarByItsShareAndTheLastPutsItAtTheEnd) {
    launch();  // no frame runs: the loader's own reports wait in the game-thread queue
    Loading* screen = loading();
    const float step = Loading::kBarTravel / 99.f;
    // Stops at 98 calls, where the bar is one step short of its end and the button has no action
    // yet. The 99th call stands apart because it alone starts the button.
    for (int k = 1; k < 99; ++k) {
        screen->imgCallBack(nullptr, "0");
        ASSERT_NEAR(screen->getBar()->getPositionX(), Loading::kBarStartX + step * k, 1e-3) << k;
        ASSERT_EQ(playButton()->getNumberOfRunningActions(), 0u) << k;
    }
    screen->imgCallBack(nullptr, "0");
    EXPECT_FLOAT_EQ(screen->getBar()->getPositionX(), Loading::kBarEndX);
    EXPECT_EQ(playButton()->getNumberOfRunningActions(), 1u);
}

TEST_F(LoadingTest, PlayLeadsToTheMapWithLevelOneCurrentAndTheFirstStory) {
    launch();
    ASSERT_TRUE(waitForImages());
    // The button is at scale 0 until the last image is in and then takes 0.4 s to grow, so the tap
    // has to wait for both.
    advanceSeconds(0.5);
    tap(centreOf(playButton()));
    EXPECT_NE(loading(), nullptr);  // 0.1 s later
    advanceSeconds(0.15);
    ASSERT_NE(Global::mainView, nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getTag(), MainView::kSceneTag);
    EXPECT_EQ(Global::mainView->getChapterCount(), 1);
    EXPECT_TRUE(Global::mainView->getCheckPoint(1)->isNowPass());
    EXPECT_TRUE(PublicPopWin::isOpen("storyView"));
    // Adds 1 for each played file whose name contains the click sound. Other sounds may play, but
    // one tap must click exactly once.
    int clicks = 0;
    for (const std::string& file : sandbox.audio().playedFiles())
        clicks += file.find("clickbtn") != std::string::npos;
    EXPECT_EQ(clicks, 1);
}

TEST_F(LoadingTest, BackOnTheLoadingScreenAsksForTheHostsExitDialog) {
    launch();
    testsupport::pressBackKey();
    EXPECT_EQ(hostCalls("showQuitDialog"), 1);
}

// Under the sanitizers a call-back reaching the freed screen would be reported here.
TEST_F(LoadingTest, ImagesArrivingAfterTheScreenIsGoneAreIgnored) {
    // The scene is replaced before a frame has run, while images are still being requested for it.
    // Waiting for the pending count to reach 0 then makes the remaining loads finish without their
    // screen.
    launch();
    Director::getInstance()->replaceScene(Scene::create());
    advanceFrames(1);  // the loading layer is released at the end of this frame
    ASSERT_EQ(loading(), nullptr);
    EXPECT_TRUE(
        testsupport::runUntil([] { return TextureCache::getInstance().getPendingCount() == 0; }, 600.0));
    // Two more frames give a completion that is still queued the chance to run.
    advanceFrames(2);
    EXPECT_EQ(loading(), nullptr);
}

}  // namespace
