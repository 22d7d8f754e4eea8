// The world map while the player sets the wall clock back or forward: the energy countdown and
// the back key keep working.

#include <gtest/gtest.h>

#include <string>

#include "foundation/global.h"
#include "player/user_data.h"
#include "world/main_view.h"
#include "world/world_fixture.h"

using testsupport::advanceSeconds;
using testsupport::pressBackKey;

namespace {

class MapClockChangeTest : public worldtest::WorldTest {
protected:
    void spendAllEnergy() {
        while (profile()->getAP() > 0) profile()->subAP(1);
    }
    void setWallClockBy(double seconds) { sandbox.clock.set(sandbox.clock.now() + seconds); }
    int exitQuestions() { return static_cast<int>(host.host().argsOf("showQuitDialog").size()); }
};

TEST_F(MapClockChangeTest, ClockSetBackTheCountdownShowsAtMostOnePointAndEnergyStillComes) {
    spendAllEnergy();
    MainView* map = enterMap(1);
    sandbox.clock.advance(300.0);
    setWallClockBy(-7200.0);
    advanceSeconds(1.0);
    EXPECT_EQ(map->getValue("MapView_num_2_1"), "15:00");

    profile()->timer(1.f);  // the application's energy tick
    sandbox.clock.advance(900.0);
    profile()->timer(1.f);
    EXPECT_EQ(profile()->getAP(), 1);
    EXPECT_EQ(map->getValue("MapView_num_2_1"), "1");

    setWallClockBy(7200.0);
    profile()->timer(1.f);
    EXPECT_EQ(profile()->getAP(), profile()->getMaxAP());
}

TEST_F(MapClockChangeTest, TheBackKeyAnswersOnceASecondWhateverTheWallClockDoes) {
    Global::setQuitPackage = 1;  // no exit-time offer: every accepted key asks the exit question
    enterMap(1);
    closeWindows();
    pressBackKey();
    ASSERT_EQ(exitQuestions(), 1);

    setWallClockBy(-3600.0);
    for (int press = 2; press <= 6; ++press) {
        sandbox.clock.advance(1.0);
        pressBackKey();
        EXPECT_EQ(exitQuestions(), press) << "press " << press << " an hour after the clock was set back";
    }
    pressBackKey();  // the same second
    EXPECT_EQ(exitQuestions(), 6);

    setWallClockBy(7200.0);
    pressBackKey();  // a wall clock set forward is no time passed
    EXPECT_EQ(exitQuestions(), 6);
    sandbox.clock.advance(1.0);
    pressBackKey();
    EXPECT_EQ(exitQuestions(), 7);
}

}  // namespace
