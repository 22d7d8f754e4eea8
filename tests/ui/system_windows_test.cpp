// Settings, help, about and exit windows on the running game: the music switch in a battle,
// where the settings' two buttons lead on the map and in a battle, the help pages, the about
// texts and the restart and quit questions.

#include <gtest/gtest.h>

#include "foundation/sound_mgr.h"
#include "engine/audio.h"
#include "engine/file_utils.h"
#include "engine/image_view.h"
#include "engine/text.h"
#include "scene/start_game_pop_win.h"
#include "ui/about_pop_win.h"
#include "ui/economy_fixture.h"
#include "ui/help_pop_win.h"
#include "ui/pop_exit.h"
#include "ui/setting_pop_win.h"

using namespace engine;
using testsupport::advanceSeconds;

namespace {

// Helpers for windows that are reached through the running game, and for comparing what happened
// with the recorded audio and the shipped texts.
class SystemWindowTest : public economytest::EconomyTest {
protected:
    // Uses the battle's pause button, which opens the settings in their battle version. Returns
    // null if either step fails, so callers check it first.
    SettingPopWin* pauseTheBattle() {
        BoardView* view = playLevel(1);
        if (!view) return nullptr;
        press(view, "pause_btn");
        settle();
        return openWin<SettingPopWin>();
    }
    // The last audio request, and the id of the music the sound manager plays.
    const AudioRecord& lastAudio() { return sandbox.audio().records().back(); }
    // The plist is read on each call, and an unknown key gives an empty string instead of an
    // error. A comparison with an empty label would then succeed, so the tests also check that the
    // text is not empty.
    static std::string textOf(const std::string& key) {
        const ValueMap texts = FileUtils::getInstance().getValueMapFromFile("Plist/text.plist");
        const auto it = texts.find(key);
        return it == texts.end() ? "" : it->second.asString();
    }
};

TEST_F(SystemWindowTest, MusicOffInABattleStopsItAtOnceAndOnPlaysTheBattleMusicAgain) {
    SettingPopWin* settings = pauseTheBattle();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->isBattleVersion());
    // The id has to be kept before the switch is pressed, because the stop request is compared
    // with the music that was playing until then.
    const int music = SoundMgr::getInstance()->getMusicId();
    ASSERT_GE(music, 0);

    press(settings, "musicSwitch");
    // lastAudio looks at the newest record each time it is called, so these checks must come
    // before the next press adds more.
    EXPECT_EQ(lastAudio().op, AudioRecord::Op::Stop);
    EXPECT_EQ(lastAudio().audioId, music);
    EXPECT_FALSE(SoundMgr::getInstance()->isMusicOn());
    // The switch has to reach both the sound manager, which acts on it now, and the profile, which
    // holds the player's setting.
    EXPECT_FALSE(profile()->isMusicOn);
    EXPECT_TRUE(shown(settings, "music_img_1"));
    EXPECT_FALSE(shown(settings, "music_img_2"));
    EXPECT_EQ(settings->getWidget<ImageView>("music_img_status")->getRenderFile(),
              "pellmoorUI/images/PopSetting_img_off.png");

    press(settings, "musicSwitch");
    EXPECT_EQ(lastAudio().op, AudioRecord::Op::Play);
    // Switching on again must start the looped battle track, not merely clear the flag.
    EXPECT_EQ(lastAudio().file, SoundMgr::musicFileOf(2));
    EXPECT_TRUE(lastAudio().loop);
    EXPECT_TRUE(profile()->isMusicOn);
    EXPECT_EQ(settings->getWidget<ImageView>("music_img_status")->getRenderFile(),
              "pellmoorUI/images/PopSetting_img_on.png");

    press(settings, "soundSwitch");
    EXPECT_FALSE(SoundMgr::getInstance()->isSoundOn());
    EXPECT_TRUE(shown(settings, "sound_img_1"));
    EXPECT_EQ(SoundMgr::getInstance()->getMusicId() >= 0, true);  // the music is not the sound switch's
}

// A button of the settings and the exit question it must lead to in a battle.
struct BattleChoice {
    const char* button;
    ExitType type;
};

class SettingsInBattleTest : public SystemWindowTest, public ::testing::WithParamInterface<BattleChoice> {};

TEST_P(SettingsInBattleTest, EachButtonAsksItsExitQuestionAndClosesTheSettings) {
    SettingPopWin* settings = pauseTheBattle();
    ASSERT_NE(settings, nullptr);
    press(settings, GetParam().button);
    settle();
    EXPECT_FALSE(isListed(settings));
    auto* exit = openWin<PopExit>();
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->getType(), GetParam().type);
    // Comparing two truth values lets one line serve both cases: for Restart the restart text must
    // be shown and the quit text hidden, for Quit the other way round.
    EXPECT_EQ(shown(exit, "PE_text_restart"), GetParam().type == ExitType::Restart);
    EXPECT_EQ(shown(exit, "PE_text_quit"), GetParam().type == ExitType::Quit);
}

// These are the buttons that open help and about on the map; in a battle they ask about restarting
// and quitting.
INSTANTIATE_TEST_SUITE_P(Buttons, SettingsInBattleTest,
                         ::testing::Values(BattleChoice{"PopSetting_helpBtn", ExitType::Restart},
                                           BattleChoice{"PopSettings_aboutBtn", ExitType::Quit}));

TEST_F(SystemWindowTest, OnTheMapSettingsLeadToHelpAndToAbout) {
    MainView* map = enterWorldMap();
    ASSERT_NE(map, nullptr);
    press(map->getWidgetByName("MapView_btn_16"));
    settle();
    auto* settings = openWin<SettingPopWin>();
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->isBattleVersion());
    press(settings, "PopSetting_helpBtn");
    settle();
    auto* help = openWin<HelpPopWin>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getPage(), 1);
    EXPECT_TRUE(isListed(settings));  // help opens over the settings
    // Help lies over the settings and has to be closed before the settings' next button is
    // pressed.
    press(help, "com_back");
    settle();
    ASSERT_FALSE(isListed(help));

    press(settings, "PopSettings_aboutBtn");
    settle();
    // About takes the place of the settings, where help was stacked on top of them.
    EXPECT_FALSE(isListed(settings));
    auto* about = openWin<AboutPopWin>();
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->hasTexts());
    for (const char* key : {"gameName", "companyName", "gameVersion", "phone"}) {
        const std::string label = std::string("PA_") + key;
        EXPECT_EQ(about->getValue(label), textOf(key)) << label;
        // Without this check a key missing from the plist would match an empty label and go
        // unnoticed.
        EXPECT_FALSE(textOf(key).empty()) << key;
    }
    EXPECT_FALSE(about->getWidget<Text>("PA_phone")->isIgnoreContentAdaptWithSize());
    press(about, "PA_okBtn");
    settle();
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
}

TEST_F(SystemWindowTest, HelpFromStrengtheningStartsAtPageThreeAndClosesAfterTheLast) {
    MainView* map = enterWorldMap();
    ASSERT_NE(map, nullptr);
    press(map->getWidgetByName("MapView_btn_18"));
    settle();
    ASSERT_FALSE(PublicPopWin::getOpenWins().empty());
    press(PublicPopWin::newestWin(), "helpBtn");
    settle();
    auto* help = openWin<HelpPopWin>();
    ASSERT_NE(help, nullptr);
    // The starting page depends on who opens help: 3 from strengthening, where the settings and
    // the store start it at 1.
    ASSERT_EQ(help->getPage(), 3);
    EXPECT_TRUE(shown(help, "title_yxsm"));
    EXPECT_FALSE(shown(help, "title_djsm") || shown(help, "title_3"));
    // Exactly one of the five pages may be visible, so a page left showing under the third fails
    // here.
    for (int page = 1; page <= 5; ++page)
        EXPECT_EQ(shown(help, "Page_" + std::to_string(page)), page == 3) << page;
    EXPECT_EQ(help->getValue("Page_3_text"), textOf("helpText3"));

    press(help, "PH_btn");
    EXPECT_EQ(help->getPage(), 4);
    // Pages 3 and 4 share a title; it changes only with page 5, together with the picture on the
    // button.
    EXPECT_TRUE(shown(help, "title_yxsm"));
    press(help, "PH_btn");
    EXPECT_EQ(help->getPage(), 5);
    EXPECT_TRUE(shown(help, "title_3"));
    EXPECT_TRUE(shown(help, "PopConfirm_img_3"));
    EXPECT_FALSE(shown(help, "PopHelp_img_4"));
    // On the last page the same button closes the window instead of turning the page.
    press(help, "PH_btn");
    settle();
    EXPECT_FALSE(isListed(help));
    EXPECT_EQ(PublicPopWin::getOpenWins().size(), 1u);  // the strengthening window stays
}

TEST_F(SystemWindowTest, EveryHelpPageHasItsOwnTitleAndWords) {
    for (int page = 1; page <= HelpPopWin::kPageCount; ++page) {
        SCOPED_TRACE(page);
        const std::string title = textOf("helpTitle" + std::to_string(page));
        const std::string words = textOf("helpText" + std::to_string(page));
        EXPECT_FALSE(title.empty());
        EXPECT_GT(words.size(), 200u) << "a page that explains something";
        // Each page is compared only with those before it, which covers every pair once: page 3
        // against 1 and 2.
        for (int other = 1; other < page; ++other)
            EXPECT_NE(words, textOf("helpText" + std::to_string(other)));
    }
}

TEST_F(SystemWindowTest, RestartOpensTheStartWindowOverTheBattle) {
    SettingPopWin* settings = pauseTheBattle();
    ASSERT_NE(settings, nullptr);
    press(settings, "PopSetting_helpBtn");
    settle();
    auto* exit = openWin<PopExit>();
    ASSERT_NE(exit, nullptr);
    press(exit, "PE_exitBtn");
    advanceSeconds(0.05);
    EXPECT_EQ(openWin<StartGamePopWin>(), nullptr);  // a tenth of a second first
    // Now 0.15 seconds have passed since the press, just beyond the delay; at 0.05 the start
    // window had to be absent still.
    advanceSeconds(0.1);
    EXPECT_NE(openWin<StartGamePopWin>(), nullptr);
    EXPECT_FALSE(isListed(exit));
    advanceSeconds(0.2);
    // The battle scene stays in place behind the start window, even after more time has passed.
    EXPECT_EQ(runningSceneTag(), 2);
    EXPECT_NE(Global::boardView, nullptr);
}

TEST_F(SystemWindowTest, QuitReturnsToTheWorldMapAndStayKeepsTheBattle) {
    SettingPopWin* settings = pauseTheBattle();
    ASSERT_NE(settings, nullptr);
    press(settings, "PopSettings_aboutBtn");
    settle();
    auto* exit = openWin<PopExit>();
    ASSERT_NE(exit, nullptr);
    press(exit, "PE_backBtn");
    settle();
    EXPECT_FALSE(isListed(exit));
    EXPECT_EQ(runningSceneTag(), 2);

    // The settings closed when they opened the first question, so the second one is asked by a
    // direct call.
    auto* quit = dynamic_cast<PopExit*>(PublicPopWin::showExitWin(ExitType::Quit, nullptr));
    ASSERT_NE(quit, nullptr);
    settle();
    press(quit, "PE_exitBtn");
    advanceSeconds(0.3);
    // Tag 1 is the world map and 2 the battle; the board view has to be cleared along with its
    // scene.
    EXPECT_EQ(runningSceneTag(), 1);
    EXPECT_EQ(Global::boardView, nullptr);
    EXPECT_TRUE(PublicPopWin::getOpenWins().empty());
}

}  // namespace
