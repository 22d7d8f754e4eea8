// Start-up and teardown of the game: launch in its order (view, design resolution, search paths,
// frame rate, the loading scene, the two timers), background and foreground, the seed, and a
// teardown that saves the profile and leaves nothing running.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/channel.h"
#include "app/game_application.h"
#include "app/launch_fixture.h"
#include "board/random.h"
#include "engine/audio.h"
#include "engine/glview.h"
#include "player/user_data.h"
#include "world/main_view.h"

using namespace engine;
using testsupport::advanceFrames;
using testsupport::advanceSeconds;

namespace {

class GameApplicationTest : public testsupport::LaunchTest {
protected:
    // Searches the whole audio record, so it tells that an operation happened at some time, not
    // when or how often.
    bool recorded(AudioRecord::Op op) {
        for (const AudioRecord& record : sandbox.audio().records())
            if (record.op == op) return true;
        return false;
    }
};

TEST_F(GameApplicationTest, LaunchSetsUpTheEngineAndRunsTheLoadingScene) {
    launch();
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getOpenGLView()->getDesignResolutionSize(), Size(640.f, 1136.f));
    EXPECT_EQ(director->getOpenGLView()->getResolutionPolicy(), ResolutionPolicy::NO_BORDER);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    const std::vector<std::string> expected = {"pellmoorUI/",        "export/",           "export/item/",
                                               "export/prop/",       "export/hp/",        "export/dialog/",
                                               "export/walkon/",     "export/enemy/",     "export/enemyitem/",
                                               "export/checkpoint/", "popWin/strengthen/"};
    // Vectors compare element by element, so the order of the paths is checked along with their
    // names.
    EXPECT_EQ(FileUtils::getInstance().getSearchPaths(), expected);
    EXPECT_NE(loading(), nullptr);
    const GLContextAttrs& attrs = app->getGLContextAttrs();
    // Only the sum of the four colour channels is checked, not how the bits are split among them.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
}

TEST_F(GameApplicationTest, TheEnergyClockAndTheGoodsChannelRunFromLaunch) {
    launch();
    UserData* profile = UserData::getInstance();
    // Spending a point first leaves room for the clock to give one back.
    ASSERT_TRUE(profile->subAP(1));
    const int energy = profile->getAP();
    // Two kinds of time are needed: the sandbox clock makes the next point due, and the frames run
    // by advanceSeconds let the timer notice it.
    sandbox.clock.advance(UserData::kApInterval);
    advanceSeconds(1.0);
    EXPECT_EQ(profile->getAP(), energy + 1);

    const int gold = profile->getGold();
    Channel::send(ChannelDataType::AddGold, 25);
    advanceSeconds(0.1);
    EXPECT_EQ(profile->getGold(), gold + 25);
}

TEST_F(GameApplicationTest, AFrontEndsWindowIsMadeOnceAndUsed) {
    int made = 0;
    std::string title;
    Size size;
    float zoom = 0.f;
    // The reference held here keeps the view alive for the checks after launch, whatever the
    // director does with it.
    RefPtr<GLView> window(GLView::create("desktop"));
    launch([&](const std::string& t, float w, float h, float z) -> GLView* {
        ++made;
        title = t;
        size = Size(w, h);
        zoom = z;
        return window.get();
    });
    EXPECT_EQ(made, 1);
    EXPECT_EQ(title, "Pellmoor");
    // The window's size and the design resolution are separate: the maker is asked for 540 x 960,
    // while the game still lays itself out in 640 x 1136.
    EXPECT_EQ(size, Size(540.f, 960.f));
    EXPECT_FLOAT_EQ(zoom, 1.f);
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), window.get());
    EXPECT_EQ(window->getDesignResolutionSize(), Size(640.f, 1136.f));
}

TEST_F(GameApplicationTest, AViewTheHostAlreadyGaveIsKept) {
    RefPtr<GLView> phone(GLView::create("phone"));
    Director::getInstance()->setOpenGLView(phone.get());
    int made = 0;
    launch([&](const std::string&, float, float, float) -> GLView* {
        ++made;
        // Null is never used as a view here: the count of 0 shows that the maker is not called at
        // all.
        return nullptr;
    });
    EXPECT_EQ(made, 0);
    EXPECT_EQ(Director::getInstance()->getOpenGLView(), phone.get());
}

TEST_F(GameApplicationTest, BackgroundStopsTimeSavesAndPausesAudioUntilForeground) {
    launch();
    UserData* profile = UserData::getInstance();
    profile->addGold(33);
    ASSERT_TRUE(profile->subAP(1));
    const int energy = profile->getAP();
    app->applicationDidEnterBackground();
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    // The test itself never saves, so the new gold can be in the file only because going to the
    // background wrote it.
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), profile->getGold());
    EXPECT_TRUE(recorded(AudioRecord::Op::PauseAll));
    // A full energy interval passes while the game is away. The frames asked for next must not
    // grant the point, since the director has stopped.
    sandbox.clock.advance(UserData::kApInterval);
    advanceSeconds(2.0);
    EXPECT_EQ(profile->getAP(), energy);  // no frame loop, no timers

    app->applicationWillEnterForeground();
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    EXPECT_TRUE(recorded(AudioRecord::Op::ResumeAll));
    advanceSeconds(1.0);
    // The interval that went by in the background still counts: one second of frames after the
    // return brings exactly the one point due.
    EXPECT_EQ(profile->getAP(), energy + 1);
}

// Constructing the application seeds the random numbers from the clock, without a launch. Each set
// of draws must be taken before the next application is built, because that seeds the shared
// generator again.
TEST_F(GameApplicationTest, TheSameClockSecondGivesTheSameGame) {
    auto draws = [] {
        std::vector<int> values;
        for (int i = 0; i < 5; ++i) values.push_back(random(1, 1000000));
        return values;
    };
    sandbox.clock.set(1'800'000'123.0);
    GameApplication first;
    const std::vector<int> a = draws();
    GameApplication second;
    const std::vector<int> b = draws();
    // One second later is enough for another seed. Five draws out of a million values make an
    // accidental match practically impossible.
    sandbox.clock.set(1'800'000'124.0);
    GameApplication third;
    const std::vector<int> c = draws();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Tears the game down at a busy moment: the map is up and the first story is open, about 0.2 s
// into its 10 s reveal, with actions running and a touch listener registered.
TEST_F(GameApplicationTest, TeardownSavesTheProfileAndLeavesNothingBehind) {
    launch();
    // The play button is tapped only once the images are loaded and the loading scene has had half
    // a second more to settle.
    ASSERT_TRUE(waitForImages());
    advanceSeconds(0.5);
    testsupport::tap(centreOf(loading()->getWidgetByName("Loading_img_btnPlay")));
    advanceSeconds(0.2);
    // Without these two checks, a tap that missed would leave nothing open, and the checks for
    // empty lists after the teardown would prove little.
    ASSERT_NE(Global::mainView, nullptr);
    ASSERT_FALSE(PublicPopWin::getOpenWins().empty());  // the first story
    UserData::getInstance()->addGold(41);
    // Taken before the teardown, so that the later comparisons do not depend on the profile object
    // still being there.
    const int gold = UserData::getInstance()->getGold();

    // Destroying the application is the whole teardown. Nothing here saves the profile, so the
    // added 41 gold reaches the file only through it.
    app.reset();
    EXPECT_EQ(sandbox.savedFile().at("gold").asInt(), gold);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
    EXPECT_EQ(Global::mainView, nullptr);
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    // A timer or listener left behind could still call into objects that are gone, so both counts
    // must be exactly zero.
    EXPECT_EQ(Director::getInstance()->getScheduler()->getTimerCount(), 0u);
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->getListenerCount(), 0u);
    EXPECT_EQ(TextureCache::getInstance().getTextureCount(), 0u);
    EXPECT_TRUE(logs.contains("playSoundEnd:playSoundEnd"));
    // What the next start reads is what the player had.
    EXPECT_EQ(sandbox.reload()->getGold(), gold);
}

}  // namespace
