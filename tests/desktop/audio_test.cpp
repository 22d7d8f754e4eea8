// The SDL_mixer backend on SDL's dummy audio driver (a device that plays nowhere): plays, loops,
// stops, pauses, the ".wav" namesake of a missing ".mp3", missing files said once, the end, and
// silence with one log line when there is no device at all. Needs no display.

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/audio.h"
#include "engine/file_utils.h"
#include "engine/sdl_audio.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace desktoptest {
namespace {

using engine::sdl::SdlAudio;

// A mono 16-bit WAV of a sine tone.
std::string toneWav(double seconds, double hertz) {
    const int rate = 22050;
    // The fraction is cut off, so 3.0 seconds at 22050 Hz give 66150 samples.
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::string data;
    // WAV numbers are little-endian. Shifting out the lowest byte first writes them that way
    // whatever the byte order of the host.
    const auto put32 = [&data](uint32_t v) {
        for (int i = 0; i < 4; ++i) data.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto put16 = [&data](uint16_t v) {
        data.push_back(static_cast<char>(v & 0xFF));
        data.push_back(static_cast<char>(v >> 8));
    };
    data += "RIFF";
    // The RIFF size leaves out its own tag and size field: 36 header bytes plus two per sample.
    // One second gives 36 + 44100 = 44136.
    put32(36 + samples * 2);
    data += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(rate);
    // Bytes per second: one channel of two bytes per sample, which is also why the block size
    // below is 2.
    put32(rate * 2);
    put16(2);
    put16(16);
    data += "data";
    put32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        put16(static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * hertz * i / rate))));
    return data;
}

// Gives each test its own sound folder and the dummy driver, then puts back the process-wide state
// it touched: the environment variable, the search paths and the audio backend.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* before = std::getenv("SDL_AUDIODRIVER");
        // An unset variable and an empty one are different states to restore, so the flag is kept
        // apart from the text. The text is copied because setenv may invalidate the pointer from
        // getenv.
        _hadDriver = before != nullptr;
        if (before) _driver = before;
        // Has to happen before a test calls SdlAudio::open(), as SDL reads the variable when it
        // opens its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Three seconds leave an unlooped effect still sounding while a test makes its checks.
        _files.write("sound/clickbtn.wav", toneWav(3.0, 880.0));
        _files.write("sound/colorbomb.wav", toneWav(3.0, 440.0));
        _files.write("music/bg.wav", toneWav(1.0, 220.0));
        _searchPaths = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().addSearchPath(_files.path(), true);
    }
    void TearDown() override {
        // AudioEngine is reached through static calls, so an installed backend would otherwise
        // carry over into the next test.
        engine::AudioEngine::setBackend(nullptr);
        engine::FileUtils::getInstance().setSearchPaths(_searchPaths);
        if (_hadDriver)
            setenv("SDL_AUDIODRIVER", _driver.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    const testsupport::TempDir& files() const { return _files; }

private:
    testsupport::TempDir _files;
    std::vector<std::string> _searchPaths;
    bool _hadDriver = false;
    std::string _driver;
};

TEST_F(AudioTest, PlaysLoopsAndStopsOnTheDummyDevice) {
    auto audio = SdlAudio::open();
    ASSERT_FALSE(audio->isSilent());
    const int effect = audio->play2d("sound/clickbtn.wav", false, 0.5f);
    const int music = audio->play2d("music/bg.wav", true, 0.5f);
    EXPECT_GE(effect, 1);
    EXPECT_GE(music, 1);
    EXPECT_NE(effect, music);
    EXPECT_TRUE(audio->isPlaying(music));
    EXPECT_TRUE(audio->isPlaying(effect));
    // The music loops and would not finish by itself, so its silence afterwards can only come from
    // this call.
    audio->stop(music);
    EXPECT_FALSE(audio->isPlaying(music));
    EXPECT_TRUE(audio->isPlaying(effect)) << "stopping one leaves the others";
    audio->stopAll();
    EXPECT_EQ(audio->playingCount(), 0);
}

TEST_F(AudioTest, PauseAllHoldsEverythingIncludingWhatStartsMeanwhile) {
    auto audio = SdlAudio::open();
    ASSERT_FALSE(audio->isSilent());
    audio->play2d("music/bg.wav", true, 0.5f);
    audio->pauseAll();
    EXPECT_TRUE(audio->isPaused());
    audio->play2d("sound/clickbtn.wav", false, 0.5f);
    // With -1 SDL_mixer returns the number of paused channels. Two means that the effect started
    // after pauseAll() is held as well as the music.
    EXPECT_EQ(Mix_Paused(-1), 2);
    audio->resumeAll();
    EXPECT_FALSE(audio->isPaused());
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(audio->playingCount(), 2);
}

TEST_F(AudioTest, MissingMp3OrOggPlaysItsWavNamesake) {
    auto audio = SdlAudio::open();
    ASSERT_FALSE(audio->isSilent());
    EXPECT_EQ(SdlAudio::resolveSoundFile("sound/clickbtn.mp3"), files().file("sound/clickbtn.wav"));
    EXPECT_EQ(SdlAudio::resolveSoundFile("sound/colorbomb.ogg"), files().file("sound/colorbomb.wav"));
    // With neither the file nor a ".wav" of that name, the result is an empty string.
    EXPECT_EQ(SdlAudio::resolveSoundFile("sound/none.mp3"), "");
    EXPECT_GE(audio->play2d("sound/clickbtn.mp3", false, 1.f), 1);
    EXPECT_GE(audio->play2d("sound/colorbomb.ogg", false, 1.f), 1);
}

TEST_F(AudioTest, MissingOrUndecodableSoundIsSaidOnce) {
    // This file is found but cannot be decoded, while "nothing.mp3" is not found at all; both ways
    // of failing must return -1.
    files().write("sound/broken.wav", "RIFF this is not a sound");
    testsupport::LogCapture logs;
    auto audio = SdlAudio::open();
    ASSERT_FALSE(audio->isSilent());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio->play2d("sound/nothing.mp3", false, 1.f), -1);
        EXPECT_EQ(audio->play2d("sound/broken.wav", false, 1.f), -1);
    }
    EXPECT_EQ(logs.count("sound/nothing.mp3"), 1);
    EXPECT_EQ(logs.count("sound/broken.wav"), 1);
}

TEST_F(AudioTest, EndClosesTheDeviceAndLaterCallsDoNothing) {
    auto audio = SdlAudio::open();
    ASSERT_FALSE(audio->isSilent());
    // Looped, so that isPlaying() turning false below is the work of end() and not of the tone
    // running out.
    const int id = audio->play2d("music/bg.wav", true, 1.f);
    audio->end();
    EXPECT_TRUE(audio->isSilent());
    EXPECT_FALSE(audio->isPlaying(id));
    EXPECT_EQ(audio->play2d("music/bg.wav", true, 1.f), -1);
    // An id from before the end, and a second end(), must be harmless.
    audio->stop(id);
    audio->pauseAll();
    audio->resumeAll();
    audio->end();
    EXPECT_TRUE(audio->isSilent());
}

TEST_F(AudioTest, NoDeviceMeansSilenceAndOneLogLine) {
    // Replaces the "dummy" set by SetUp with a name SDL has no driver for, so opening the device
    // fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testsupport::LogCapture logs;
    auto audio = SdlAudio::open();
    EXPECT_TRUE(audio->isSilent());
    EXPECT_EQ(audio->play2d("sound/clickbtn.wav", false, 1.f), -1);
    EXPECT_EQ(audio->play2d("sound/nothing.mp3", false, 1.f), -1);
    EXPECT_EQ(logs.count("SdlAudio"), 1);
    EXPECT_TRUE(logs.contains("silent"));
}

TEST_F(AudioTest, TheAudioEnginePlaysThroughTheInstalledBackend) {
    engine::AudioEngine::setBackend(SdlAudio::open());
    // Casting the pointer yields null for a backend of another type, where casting the reference
    // would throw. The pointer is borrowed and still read after end(), so end() must leave the
    // backend object in place.
    auto* installed = dynamic_cast<SdlAudio*>(&engine::AudioEngine::backend());
    ASSERT_NE(installed, nullptr);
    ASSERT_FALSE(installed->isSilent());
    const int id = engine::AudioEngine::play2d("sound/clickbtn.mp3", true, 0.5f);
    EXPECT_TRUE(installed->isPlaying(id));
    engine::AudioEngine::stop(id);
    EXPECT_FALSE(installed->isPlaying(id));
    engine::AudioEngine::end();
    EXPECT_TRUE(installed->isSilent());
}

}  // namespace
}  // namespace desktoptest
