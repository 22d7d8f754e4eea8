/*
 * Turns sound and track numbers into file names and plays them through the audio engine, under two
 * switches copied from the profile. An effect number goes to filesOf, which looks it up in kSounds
 * and adds the extension, and from there to playSound or playSoundLoop. Music is one looping track
 * at a time: musicId holds its audio id, below 0 when none plays, and requestedTrack holds what to
 * start when music is switched on or resumed.
 */
#include "foundation/sound_mgr.h"

#include <array>
#include <memory>

#include "engine/audio.h"
#include "engine/log.h"
#include "player/user_data.h"

namespace {

// Holds the single manager. The static is made on the first call, and keeping a unique_ptr in it
// lets destroyInstance empty it and a later getInstance fill it again.
std::unique_ptr<SoundMgr>& instance() {
    static std::unique_ptr<SoundMgr> mgr;
    return mgr;
}

// One extension for music and sounds; names that already end in ".ogg" keep theirs.
constexpr const char* kExtension = ".mp3";

// Up to two files for one sound number; a null pointer means no file in that place. Number 15 has
// both, so rangebomb and clearitem start together.
struct SoundFiles {
    const char* first = nullptr;
    const char* second = nullptr;
};

// Also sets the size of kSounds, whose extra entry 0 makes a sound's number its index. Raise this
// when adding a sound at the end of the table.
constexpr int kLastSound = 70;

// Index = sound number; entries without a file play nothing.
constexpr std::array<SoundFiles, kLastSound + 1> kSounds = {{
    {},
    {"sound/clickbtn"},  // 1
    {"sound/clickbtn"},
    {"sound/openwin"},
    {"sound/getgoods"},
    {"sound/lightstar"},  // 5
    {"sound/lightstar1"},
    {"sound/countdown"},
    {"sound/selectitem"},
    {"sound/exchangeitem"},
    {"sound/clearitem"},  // 10
    {"sound/dropitem"},
    {"sound/exchangeitem"},
    {"sound/createbomb"},
    {"sound/lineorvertical"},
    {"sound/rangebomb", "sound/clearitem"},  // 15
    {"sound/launchbomb"},
    {"sound/colorbomb.ogg", "sound/clearitem"},
    {"sound/launchprop.ogg"},
    {"sound/exchangeitem"},
    {"sound/addtime.ogg"},  // 20
    {"sound/item_ptfx"},
    {"sound/item_ptmz"},
    {"sound/item_hxmz"},
    {"sound/item_xzfx"},
    {"sound/item_zdmz"},  // 25
    {"sound/item_zdfx"},
    {"sound/item_lineclear"},
    {"sound/item_rangeclear"},
    {},
    {},  // 30
    {"sound/item_1_range"},
    {"sound/item_2_range"},
    {"sound/item_3_range"},
    {"sound/item_4_range"},
    {"sound/item_5_range"},  // 35
    {"sound/item_line."},
    {"sound/useShield"},
    {"sound/useEncourage"},
    {"sound/useOtherProps"},
    {"sound/colorSwapColor"},  // 40
    {"sound/skill_1"},
    {"sound/item_ptfx"},
    {"sound/skill_3"},
    {"sound/skill_4"},
    {"sound/skill_5"},  // 45
    {"sound/skill_6"},
    {"sound/skill_7"},
    {"sound/skill_8"},
    {"sound/checkpoint_gq.ogg"},
    {"sound/checkpoint_gz.ogg"},  // 50
    {"sound/fail_1"},
    {"sound/fail_2"},
    {"sound/victory"},
    {"sound/begin_skill"},
    {"sound/boss_fall"},  // 55
    {"sound/enemy_fall"},
    {"sound/forward"},
    {"sound/special_fall"},
    {"sound/quanjuntuji"},
    {"sound/openbox"},  // 60
    {"sound/strengthen"},
    {"sound/strengthen_1"},
    {"sound/skill_zg"},
    {"sound/skill_other"},
    {"sound/changepage"},  // 65
    {"sound/addgold"},
    {"sound/pmdead"},
    {"sound/appearorlavin"},
    {"sound/getgoldandexp"},
    {"sound/boxappeargold"},  // 70
}};

// The size test must come first: with a suffix longer than the text, the unsigned subtraction
// would wrap to a huge start position.
bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// "sound/clickbtn" becomes "sound/clickbtn.mp3", while "sound/addtime.ogg" stays as it is.
std::string withExtension(const std::string& name) {
    return endsWith(name, ".ogg") ? name : name + kExtension;
}

}  // namespace

// ---- Lifecycle -------------------------------------------------------------------------------

SoundMgr* SoundMgr::getInstance() {
    // Plain new, because std::make_unique could not reach the private constructor.
    if (!instance()) instance().reset(new SoundMgr());
    return instance().get();
}

void SoundMgr::destroyInstance() {
    instance().reset();
}

// Reads the profile's switches once. After that setMusicOn and setSoundOn write both copies to
// keep them equal.
SoundMgr::SoundMgr() {
    const UserData* profile = UserData::getInstance();
    musicOn = profile->isMusicOn;
    soundOn = profile->isSoundOn;
}

void SoundMgr::playEnd() {
    engine::log("playSoundEnd:%s", "playSoundEnd");
    engine::AudioEngine::end();
}

// ---- Effects ---------------------------------------------------------------------------------

std::vector<std::string> SoundMgr::filesOf(SoundType type) {
    // Checked before the table is indexed: 0 and 71 give an empty list, just as 29 and 30 do
    // through their empty entries.
    if (type < 1 || type > kLastSound) return {};
    std::vector<std::string> files;
    const SoundFiles& entry = kSounds[static_cast<std::size_t>(type)];
    if (entry.first) files.push_back(withExtension(entry.first));
    if (entry.second) files.push_back(withExtension(entry.second));
    return files;
}

void SoundMgr::playSound(SoundType type) {
    playSound(filesOf(type));
}

void SoundMgr::playSound(const std::vector<std::string>& files) {
    if (!soundOn) return;
    // Effects overlap freely and their ids are not kept.
    for (const auto& file : files) engine::AudioEngine::play2d(file, false, soundVolume);
}

int SoundMgr::playSoundLoop(SoundType type) {
    // This test also protects front() below: entry 40 has a file, so its list is not empty.
    if (type != kLoopableSound || !soundOn) return -1;
    return engine::AudioEngine::play2d(filesOf(type).front(), true, soundVolume);
}

void SoundMgr::stopLoopSound(int audioId) {
    if (audioId >= 0) engine::AudioEngine::stop(audioId);
}

// ---- Music -----------------------------------------------------------------------------------

std::string SoundMgr::musicFileOf(int track) {
    // The default also takes in -1, so switching music on before any track was requested plays the
    // talk music.
    switch (track) {
        case 1:
            return withExtension("music/bg");
        case 2:
            return withExtension("music/war");
        default:
            return withExtension("music/talk");
    }
}

void SoundMgr::playBgMusic(int track) {
    // Remembered even while music is off, so that switching it on later plays the track of the
    // screen the player is on.
    requestedTrack = track;
    if (!musicOn) return;
    // If play2d gives back a negative id, musicId stays below 0 and the next call tries again.
    if (musicId < 0) {
        musicId = engine::AudioEngine::play2d(musicFileOf(track), true, musicVolume);
        return;
    }
    // A playing track goes on even when another is asked for; callers that change tracks stop
    // the music first.
    engine::AudioEngine::resumeAll();
}

// Resetting musicId is what lets the next playBgMusic start a track instead of resuming;
// requestedTrack is kept for that call.
void SoundMgr::stopBgMusic() {
    if (musicId >= 0) engine::AudioEngine::stop(musicId);
    musicId = -1;
}

void SoundMgr::pauseSound() {
    if (musicOn) stopBgMusic();
}

void SoundMgr::resumeSound() {
    if (musicOn) playBgMusic(requestedTrack);
}

// ---- Switches --------------------------------------------------------------------------------

void SoundMgr::setMusicOn() {
    // Flipped before the calls below, because playBgMusic returns early while musicOn is false.
    musicOn = !musicOn;
    UserData::getInstance()->isMusicOn = musicOn;
    if (musicOn)
        playBgMusic(requestedTrack);
    else
        stopBgMusic();
}

void SoundMgr::setSoundOn() {
    soundOn = !soundOn;
    UserData::getInstance()->isSoundOn = soundOn;
}

// Leaves the profile alone, so a manager created later starts from the stored switches again.
void SoundMgr::setSoundStatus(bool on) {
    musicOn = on;
    soundOn = on;
}
