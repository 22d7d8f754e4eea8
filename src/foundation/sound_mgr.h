#pragma once
// The one place that plays music and sound effects: sound numbers to files, the three looping
// music tracks, and the player's two switches (stored in the profile). Everything reaches the
// engine's audio through here. Game thread only (the host's end of playing comes through the
// goods channel).

#include <string>
#include <vector>

// A sound by its number, 1..70; numbers without files (29, 30, others) play nothing.
using SoundType = int;

// The sound table by name; each value is the sound's number (named after its file).
enum class Sound : SoundType {
    Click = 1,
    Click2 = 2,
    OpenWin = 3,
    GetGoods = 4,
    LightStar = 5,
    LightStar1 = 6,
    Countdown = 7,
    SelectItem = 8,
    ExchangeItem = 9,
    ClearItem = 10,
    DropItem = 11,
    ExchangeItem2 = 12,
    CreateBomb = 13,
    LineOrVertical = 14,
    RangeBomb = 15,
    LaunchBomb = 16,
    ColorBomb = 17,
    LaunchProp = 18,
    ExchangeItem3 = 19,
    AddTime = 20,
    ItemPtfx = 21,
    ItemPtmz = 22,
    ItemHxmz = 23,
    ItemXzfx = 24,
    ItemZdmz = 25,
    ItemZdfx = 26,
    ItemLineClear = 27,
    ItemRangeClear = 28,
    ItemRange1 = 31,  // 31..35: piece 1..5 (pieceRangeSound)
    ItemLine = 36,
    UseShield = 37,
    UseEncourage = 38,
    UseOtherProps = 39,
    ColorSwapColor = 40,  // the only sound that may loop
    Skill1 = 41,
    Skill2 = 42,
    Skill3 = 43,
    Skill4 = 44,
    Skill5 = 45,
    Skill6 = 46,
    Skill7 = 47,
    Skill8 = 48,
    CheckpointGq = 49,
    CheckpointGz = 50,
    Fail1 = 51,
    Fail2 = 52,
    Victory = 53,
    BeginSkill = 54,
    BossFall = 55,
    EnemyFall = 56,
    Forward = 57,
    SpecialFall = 58,
    QuanJunTuJi = 59,
    OpenBox = 60,
    Strengthen = 61,
    Strengthen1 = 62,
    SkillZg = 63,
    SkillOther = 64,
    ChangePage = 65,
    AddGold = 66,
    PmDead = 67,
    AppearOrLavin = 68,
    GetGoldAndExp = 69,
    BoxAppearGold = 70,
};

// The "item_N_range" sound of piece 1..5.
constexpr Sound pieceRangeSound(int piece) {
    return static_cast<Sound>(static_cast<SoundType>(Sound::ItemRange1) + piece - 1);
}

class SoundMgr {
public:
    static constexpr float kDefaultVolume = 0.5f;
    static constexpr SoundType kLoopableSound = static_cast<SoundType>(Sound::ColorSwapColor);  // the only sound that may loop

    // --- Lifecycle ---
    static SoundMgr* getInstance();  // created on first use, with the switches of the profile
    static void destroyInstance();   // deletes the manager; the audio engine is left to playEnd
    static void playEnd();           // logs "playSoundEnd:playSoundEnd" and shuts the audio engine down

    // --- Effects ---
    void playSound(Sound sound) { playSound(static_cast<SoundType>(sound)); }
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
