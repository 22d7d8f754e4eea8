/*
 * Checks which audio files SoundMgr starts and stops. Three things decide that: the music and
 * sound switches stored in the profile, a separate sound status set by the host, and the track
 * last asked for. Tests fetch the manager through managerWith, make their calls, and then compare
 * the sandbox's audio records with the expected files, in order. A request made during silence is
 * treated by kind: an effect is dropped, while a music track is remembered and can start later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/sound_mgr.h"
#include "player/user_data.h"
#include "support/log_capture.h"
#include "support/profile_sandbox.h"

namespace {

using engine::AudioRecord;
using Files = std::vector<std::string>;

class SoundMgrTest : public ::testing::Test {
protected:
    // Sets the profile's stored switches before the manager reads them.
    SoundMgr* managerWith(bool musicOn, bool soundOn) {
        sandbox.profile()->isMusicOn = musicOn;
        sandbox.profile()->isSoundOn = soundOn;
        return SoundMgr::getInstance();
    }
    Files played() { return sandbox.audio().playedFiles(); }
    // Adds each comparison as 0 or 1, which gives the number of records with that operation.
    int count(AudioRecord::Op op) {
        int n = 0;
        for (const auto& r : sandbox.audio().records()) n += r.op == op;
        return n;
    }

    // gtest builds a new fixture for each test, so each test has its own sandbox. The exact file
    // lists and record counts below rely on the records starting out empty.
    testsupport::ProfileSandbox sandbox;
};

// An empty file list means that the number must play nothing.
struct SoundCase {
    SoundType type;
    Files files;
};

class SoundTableTest : public SoundMgrTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(SoundTableTest, PlaysTheFilesOfTheNumberOnceEachAtHalfVolume) {
    SoundMgr* mgr = managerWith(true, true);
    mgr->playSound(GetParam().type);
    // The lists must match in order and length, so 15 has to give rangebomb and then clearitem,
    // once each.
    EXPECT_EQ(played(), GetParam().files);
    for (const auto& r : sandbox.audio().records()) {
        EXPECT_FALSE(r.loop);
        EXPECT_FLOAT_EQ(r.volume, 0.5f);
    }
}

// Besides numbers with one or two files, the cases cover numbers inside the range that have no
// sound (29 and 30) and numbers outside it: 0, -3, and 71, just past the last one listed with a
// file.
INSTANTIATE_TEST_SUITE_P(
    Numbers, SoundTableTest,
    ::testing::Values(SoundCase{1, {"sound/clickbtn.mp3"}},
                      SoundCase{15, {"sound/rangebomb.mp3", "sound/clearitem.mp3"}},
                      SoundCase{17, {"sound/colorbomb.ogg", "sound/clearitem.mp3"}},
                      SoundCase{20, {"sound/addtime.ogg"}}, SoundCase{28, {"sound/item_rangeclear.mp3"}},
                      SoundCase{29, {}}, SoundCase{30, {}}, SoundCase{31, {"sound/item_1_range.mp3"}},
                      SoundCase{36, {"sound/item_line..mp3"}}, SoundCase{42, {"sound/item_ptfx.mp3"}},
                      SoundCase{50, {"sound/checkpoint_gz.ogg"}}, SoundCase{70, {"sound/boxappeargold.mp3"}},
                      SoundCase{0, {}}, SoundCase{71, {}}, SoundCase{-3, {}}));

TEST_F(SoundMgrTest, SoundOffPlaysNoEffect) {
    SoundMgr* mgr = managerWith(true, false);
    // The three ways to start an effect, by number, by file list and as a loop, must each respect
    // the switch; the loop reports the refusal as -1.
    mgr->playSound(15);
    mgr->playSound(Files{"sound/x.mp3"});
    EXPECT_EQ(mgr->playSoundLoop(40), -1);
    EXPECT_TRUE(played().empty());
}

TEST_F(SoundMgrTest, OnlySound40Loops) {
    SoundMgr* mgr = managerWith(true, true);
    // Sound 15 has files for playSound but is refused as a loop. The single record checked below
    // shows that the refusal played nothing.
    EXPECT_EQ(mgr->playSoundLoop(15), -1);
    const int id = mgr->playSoundLoop(40);
    ASSERT_GE(id, 0);
    ASSERT_EQ(sandbox.audio().records().size(), 1u);
    EXPECT_EQ(sandbox.audio().records()[0].file, "sound/colorSwapColor.mp3");
    EXPECT_TRUE(sandbox.audio().records()[0].loop);

    // The id of a refused loop may be passed back here: -1 must not reach the audio layer, so only
    // the real id leaves a Stop record.
    mgr->stopLoopSound(-1);
    mgr->stopLoopSound(id);
    ASSERT_EQ(count(AudioRecord::Op::Stop), 1);
    EXPECT_EQ(sandbox.audio().records().back().audioId, id);
}

TEST_F(SoundMgrTest, ATrackAskedForWhileAnotherPlaysKeepsTheFirstPlaying) {
    SoundMgr* mgr = managerWith(true, true);
    mgr->playBgMusic(1);
    const int first = mgr->getMusicId();
    mgr->playBgMusic(2);
    // The second request neither starts a file nor changes the music id while track 1 is playing.
    EXPECT_EQ(played(), (Files{"music/bg.mp3"}));
    EXPECT_EQ(mgr->getMusicId(), first);
    EXPECT_TRUE(sandbox.audio().records()[0].loop);

    mgr->stopBgMusic();  // callers that change tracks stop the music first
    mgr->playBgMusic(2);
    mgr->stopBgMusic();
    mgr->playBgMusic(3);
    EXPECT_EQ(played(), (Files{"music/bg.mp3", "music/war.mp3", "music/talk.mp3"}));
    EXPECT_EQ(mgr->getRequestedTrack(), 3);
}

TEST_F(SoundMgrTest, MusicOffAtStartWithNoTrackAskedForThenSwitchedOnPlaysTheTalkTrack) {
    SoundMgr* mgr = managerWith(false, true);
    // This call flips the switch whatever its name suggests: the first call turns music on, and
    // the second one below turns it off, stops the track and resets the id to -1.
    mgr->setMusicOn();
    EXPECT_EQ(played(), (Files{"music/talk.mp3"}));
    EXPECT_TRUE(sandbox.profile()->isMusicOn);

    mgr->setMusicOn();
    EXPECT_EQ(mgr->getMusicId(), -1);
    EXPECT_EQ(count(AudioRecord::Op::Stop), 1);
    EXPECT_FALSE(sandbox.profile()->isMusicOn);
}

// A screen asks for its track while music is off; switching music on later must play that track.
struct MutedTrackCase {
    // Used as the suffix of the test name, where gtest accepts only letters, digits and
    // underscores and needs each one to be unique.
    const char* name;
    std::vector<int> askedWhileOff;  // tracks asked for in this order while music is off
    Files playedWhenSwitchedOn;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// MutedTrackCase. Failure messages then show the case name.
void PrintTo(const MutedTrackCase& c, std::ostream* os) {
    *os << c.name;
}

class MutedTrackTest : public SoundMgrTest, public ::testing::WithParamInterface<MutedTrackCase> {};

TEST_P(MutedTrackTest, SwitchingMusicOnPlaysTheLastTrackAskedForWhileOff) {
    SoundMgr* mgr = managerWith(false, true);
    // Each request replaces the one before it: with 3 and then 2, only track 2 is left to play.
    for (int track : GetParam().askedWhileOff) mgr->playBgMusic(track);
    EXPECT_TRUE(played().empty());
    EXPECT_EQ(mgr->getMusicId(), -1);

    mgr->setMusicOn();
    EXPECT_EQ(played(), GetParam().playedWhenSwitchedOn);
    EXPECT_GE(mgr->getMusicId(), 0);
    // One record in total means that the earlier requests were not queued and played in turn.
    ASSERT_EQ(sandbox.audio().records().size(), 1u);
    EXPECT_TRUE(sandbox.audio().records()[0].loop);
}

INSTANTIATE_TEST_SUITE_P(Tracks, MutedTrackTest,
                         ::testing::Values(MutedTrackCase{"worldMap", {1}, {"music/bg.mp3"}},
                                           MutedTrackCase{"battle", {2}, {"music/war.mp3"}},
                                           MutedTrackCase{"mapThenBattle", {1, 2}, {"music/war.mp3"}},
                                           MutedTrackCase{"dialogueThenBattle", {3, 2}, {"music/war.mp3"}},
                                           MutedTrackCase{"battleThenMap", {2, 1}, {"music/bg.mp3"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundMgrTest, HostSilenceThenSoundOnResumesTheTrackAskedForMeanwhile) {
    SoundMgr* mgr = managerWith(true, true);
    // The profile switches stay on here, so the host status alone holds the track back. The
    // request for track 2 is still remembered, and resumeSound is what acts on it.
    mgr->setSoundStatus(false);
    mgr->playBgMusic(2);  // the battle starts while the host keeps the game silent
    EXPECT_TRUE(played().empty());

    mgr->setSoundStatus(true);
    mgr->resumeSound();
    EXPECT_EQ(played(), (Files{"music/war.mp3"}));
}

TEST_F(SoundMgrTest, SetSoundOnFlipsTheSwitchAndStoresIt) {
    SoundMgr* mgr = managerWith(true, true);
    mgr->setSoundOn();
    EXPECT_FALSE(sandbox.profile()->isSoundOn);
    mgr->playSound(1);
    mgr->setSoundOn();
    EXPECT_TRUE(sandbox.profile()->isSoundOn);
    mgr->playSound(2);
    // Two calls but one file: the sound asked for while the switch was off is dropped, not played
    // late.
    EXPECT_EQ(played(), (Files{"sound/clickbtn.mp3"}));
}

TEST_F(SoundMgrTest, SoundStatusSilencesWithoutTouchingStoredSwitchesOrPlayingMusic) {
    SoundMgr* mgr = managerWith(true, true);
    mgr->playBgMusic(1);
    mgr->setSoundStatus(false);

    mgr->playSound(15);
    // Track 1 must stop first. While it plays, a request for track 2 would be ignored anyway, and
    // the check below would say nothing about the sound status.
    mgr->stopBgMusic();
    // Removes the earlier start of track 1, so that played() covers only what happens during the
    // silence.
    sandbox.audio().clearRecords();
    mgr->playBgMusic(2);
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(sandbox.profile()->isMusicOn);
    EXPECT_TRUE(sandbox.profile()->isSoundOn);

    mgr->setSoundStatus(true);
    mgr->playSound(1);
    // Track 2 is absent from the list, so turning the status back on does not start music by
    // itself.
    EXPECT_EQ(played(), (Files{"sound/clickbtn.mp3"}));
}

TEST_F(SoundMgrTest, SoundStatusOffLeavesTheTrackThatPlays) {
    SoundMgr* mgr = managerWith(true, true);
    mgr->playBgMusic(1);
    mgr->setSoundStatus(false);
    // The status blocks new sounds only; a track that has already started keeps its id and gets no
    // Stop.
    EXPECT_EQ(count(AudioRecord::Op::Stop), 0);
    EXPECT_GE(mgr->getMusicId(), 0);
}

TEST_F(SoundMgrTest, PauseStopsTheMusicAndResumePlaysTheRequestedTrackAgain) {
    SoundMgr* mgr = managerWith(true, true);
    mgr->playBgMusic(2);
    mgr->pauseSound();
    EXPECT_EQ(mgr->getMusicId(), -1);
    mgr->resumeSound();
    // The track appears twice because resuming starts it again as a new play instead of continuing
    // the old one.
    EXPECT_EQ(played(), (Files{"music/war.mp3", "music/war.mp3"}));
}

TEST_F(SoundMgrTest, PlayEndLogsAndShutsTheAudioDown) {
    testsupport::LogCapture log;
    SoundMgr::playEnd();
    EXPECT_TRUE(log.contains("playSoundEnd:playSoundEnd"));
    EXPECT_EQ(count(AudioRecord::Op::End), 1);
}

}  // namespace
