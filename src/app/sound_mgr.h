#pragma once
// The one place that plays music and sound effects: sound numbers to files, the three looping
// music tracks, and the player's two switches (stored in the profile). Everything reaches the
// engine's audio through here. Game thread only (the host's end of playing comes through the
// goods channel).

#include <string>
#include <vector>

// A sound by its number, 1..70; numbers without files (29, 30, others) play nothing.
using SoundType = int;

class SoundMgr {
public:
    static constexpr float kDefaultVolume = 0.5f;
    static constexpr SoundType kLoopableSound = 40;  // the only sound that may loop

    // --- Lifecycle ---
    static SoundMgr* getInstance();  // created on first use, with the switches of the profile
    static void destroyInstance();   // deletes the manager; the audio engine is left to playEnd
    static void playEnd();           // logs "playSoundEnd:playSoundEnd" and shuts the audio engine down

    // --- Effects ---
    void playSound(SoundType type);                           // the type's files, once each, if sound is on
    void playSound(const std::vector<std::string>& files);    // each file once, if sound is on
    int playSoundLoop(SoundType type);                        // audio id of looping sound 40, else -1
    void stopLoopSound(int audioId);                          // stops a looping sound (ids below 0 ignored)
    static std::vector<std::string> filesOf(SoundType type);  // file names with their extension

    // --- Music (track 1 world map, 2 battle, other numbers the dialogue) ---
    void playBgMusic(int track);  // remembers the track; starts it if music is on and none plays
    void stopBgMusic();
    void pauseSound();   // stops the music (if music is on)
    void resumeSound();  // plays the last requested track again (if music is on)
    static std::string musicFileOf(int track);

    // --- Switches ---
    void setMusicOn();             // flips music on/off and stores it in the profile
    void setSoundOn();             // flips effects on/off and stores it in the profile
    void setSoundStatus(bool on);  // both switches at once, in memory only (the host's switch)
    bool isMusicOn() const { return musicOn; }
    bool isSoundOn() const { return soundOn; }
    int getMusicId() const { return musicId; }                // audio id of the playing track, -1 if none
    int getRequestedTrack() const { return requestedTrack; }  // last track asked for, -1 if none

private:
    SoundMgr();

    bool musicOn = true;
    bool soundOn = true;
    float musicVolume = kDefaultVolume;
    float soundVolume = kDefaultVolume;
    int musicId = -1;
    int requestedTrack = -1;
};
