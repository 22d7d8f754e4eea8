/*
 * Exercises the static AudioEngine calls through whichever AudioBackend is installed behind them.
 * The fixture installs a new HeadlessAudio before each test and passes null afterwards, so ids and
 * records start afresh. A request made through AudioEngine then shows up either in the headless
 * backend's list of records or in the counter of a substitute backend, and headless() gives null
 * while such a substitute is in place.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"

using engine::AudioBackend;
using engine::AudioEngine;
using engine::AudioRecord;
using engine::HeadlessAudio;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { AudioEngine::setBackend(std::make_unique<HeadlessAudio>()); }
    void TearDown() override { AudioEngine::setBackend(nullptr); }
};

TEST_F(AudioTest, HeadlessRecordsEveryRequestInOrderWithRisingIds) {
    HeadlessAudio* audio = AudioEngine::headless();
    ASSERT_NE(audio, nullptr);
    const int music = AudioEngine::play2d("sound/bgm.mp3", true, 0.5f);
    const int hit = AudioEngine::play2d("sound/hit.ogg");
    AudioEngine::stop(hit);
    AudioEngine::pauseAll();
    AudioEngine::resumeAll();
    AudioEngine::stopAll();
    AudioEngine::end();
    EXPECT_EQ(music, 1);
    EXPECT_EQ(hit, 2);

    const std::vector<AudioRecord>& r = audio->records();
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0].op, AudioRecord::Op::Play);
    EXPECT_EQ(r[0].file, "sound/bgm.mp3");
    EXPECT_TRUE(r[0].loop);
    EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
    EXPECT_EQ(r[0].audioId, 1);
    EXPECT_FALSE(r[1].loop);
    EXPECT_FLOAT_EQ(r[1].volume, 1.f);
    EXPECT_EQ(r[2].op, AudioRecord::Op::Stop);
    EXPECT_EQ(r[2].audioId, hit);
    EXPECT_EQ(r[3].op, AudioRecord::Op::PauseAll);
    EXPECT_EQ(r[4].op, AudioRecord::Op::ResumeAll);
    EXPECT_EQ(r[5].op, AudioRecord::Op::StopAll);
    EXPECT_EQ(r[6].op, AudioRecord::Op::End);
    EXPECT_EQ(audio->playedFiles(), (std::vector<std::string>{"sound/bgm.mp3", "sound/hit.ogg"}));

    // end() is recorded like the other requests and does not close the backend: a later play still
    // gets an id.
    audio->clearRecords();
    EXPECT_TRUE(audio->records().empty());
    EXPECT_EQ(AudioEngine::play2d("sound/next.ogg"), 3) << "ids keep rising after the record is cleared";
}

// A backend that is not the headless one, as the desktop installs.
class CountingAudio : public AudioBackend {
public:
    explicit CountingAudio(int* plays) : _plays(plays) {}
    // Ids start at 101, which the headless backend would not give for a first play, so that result
    // proves the call arrived here.
    int play2d(const std::string&, bool, float) override { return 100 + ++*_plays; }
    void stop(int) override {}
    void stopAll() override {}
    void pauseAll() override {}
    void resumeAll() override {}
    void end() override {}

private:
    int* _plays;
};

TEST_F(AudioTest, InstalledBackendReceivesTheCallsAndEmptyRestoresHeadless) {
    int plays = 0;
    AudioEngine::setBackend(std::make_unique<CountingAudio>(&plays));
    EXPECT_EQ(AudioEngine::headless(), nullptr);
    EXPECT_EQ(AudioEngine::play2d("a.ogg"), 101);
    EXPECT_EQ(plays, 1);

    AudioEngine::setBackend(nullptr);
    ASSERT_NE(AudioEngine::headless(), nullptr);
    // Id 1 again: the restored headless backend counts from the start, unaffected by the 101
    // handed out before.
    EXPECT_EQ(AudioEngine::play2d("b.ogg"), 1);
    EXPECT_EQ(AudioEngine::headless()->playedFiles(), std::vector<std::string>{"b.ogg"});
}

}  // namespace
