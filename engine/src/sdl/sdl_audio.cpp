#include "engine/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cmath>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine::sdl {
namespace {

// Maps 0 to 1 onto the mixer's integer scale, so 0.5 gives half of MIX_MAX_VOLUME. NaN and
// infinities count as full volume, as they have no useful rounded value.
int mixVolume(float volume) {
    if (!std::isfinite(volume)) return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(std::clamp(volume, 0.f, 1.f) * MIX_MAX_VOLUME));
}

std::string withWavExtension(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::size_t dot = file.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? file.substr(0, dot) : file) + ".wav";
}

#if !defined(__EMSCRIPTEN__)
// ALSA's own error handler, when SDL would use it.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints its own error lines to stderr while SDL probes it; the game
// says once that it is silent instead. ALSA is looked up at run time, as SDL loads it, so the
// build needs no ALSA headers; where it is absent there is nothing to quieten. The library is
// kept loaded for the process, so the handler stays valid when SDL loads it again.
void quietenAlsa() {
    static const bool done = [] {
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        auto set = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
        if (set) set(&ignoreAlsaError);
        return set != nullptr;
    }();
    (void)done;
}
#else
void quietenAlsa() {}  // the browser's sound has no ALSA, and a page cannot load libraries
#endif

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(const AudioOptions& options) {
    std::unique_ptr<SdlAudio> audio(new SdlAudio());
    quietenAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logInfo("SdlAudio: no audio device (%s); the game is silent", SDL_GetError());
        return audio;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);  // WAV needs no decoder library
    if (Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.chunkSize) != 0) {
        logInfo("SdlAudio: the audio device cannot be opened (%s); the game is silent", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return audio;
    }
    Mix_AllocateChannels(kChannels);
    audio->_channelOwner.assign(kChannels, 0);
    // SDL_mixer marks a paused channel with the tick count it was paused at, so a pause in SDL's
    // very first millisecond would not hold: wait for the clock to leave 0 (at most a millisecond).
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    audio->_open = true;
    return audio;
}

SdlAudio::~SdlAudio() {
    end();
}

std::string SdlAudio::resolveSoundFile(const std::string& file) {
    if (file.empty()) return {};
    const FileUtils& files = FileUtils::getInstance();
    std::string full = files.fullPathForFilename(file);
    if (full.empty()) {
        const std::string wav = withWavExtension(file);
        if (wav != file) full = files.fullPathForFilename(wav);
    }
    return full;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& file) {
    const std::string full = resolveSoundFile(file);
    if (full.empty()) {
        // insert() reports whether the name is new, so a missing sound is logged once, not on each
        // play.
        if (_reported.insert(file).second) log("SdlAudio: sound not found: %s", file.c_str());
        return nullptr;
    }
    auto it = _chunks.find(full);
    if (it != _chunks.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
    if (!chunk && _reported.insert(file).second)
        log("SdlAudio: cannot decode %s: %s", full.c_str(), Mix_GetError());
    // The null is cached under the full path as well, which is why end() tests each chunk before
    // freeing it.
    _chunks.emplace(full, chunk);  // a file that cannot be decoded is not tried again
    return chunk;
}

int SdlAudio::play2d(const std::string& file, bool loop, float volume) {
    if (!_open) return -1;
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return -1;
    // Channel -1 asks for the first free one; a loop count of -1 repeats endlessly and 0 plays
    // once.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        log("SdlAudio: no free channel for %s (%d playing)", file.c_str(), playingCount());
        return -1;
    }
    Mix_Volume(channel, mixVolume(volume));
    // A new sound started while everything is paused waits with the rest.
    if (_paused) Mix_Pause(channel);
    // Ids keep rising while channels are reused, so the id of a finished sound does not match the
    // newer one on its channel.
    const int id = _nextId++;
    _channelOwner[static_cast<std::size_t>(channel)] = id;
    return id;
}

bool SdlAudio::isPlaying(int audioId) const {
    // 0 marks a channel without an owner, so it must not be searched for as an id.
    if (!_open || audioId <= 0) return false;
    for (int channel = 0; channel < kChannels; ++channel)
        if (_channelOwner[static_cast<std::size_t>(channel)] == audioId) return Mix_Playing(channel) != 0;
    return false;
}

// An owner stays noted after its sound has run out, so the mixer is asked too. Mix_Playing() also
// reports paused channels, which therefore count.
int SdlAudio::playingCount() const {
    if (!_open) return 0;
    int count = 0;
    for (int channel = 0; channel < kChannels; ++channel)
        if (_channelOwner[static_cast<std::size_t>(channel)] != 0 && Mix_Playing(channel)) ++count;
    return count;
}

void SdlAudio::stop(int audioId) {
    if (!_open || audioId <= 0) return;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (_channelOwner[static_cast<std::size_t>(channel)] != audioId) continue;
        Mix_HaltChannel(channel);
        _channelOwner[static_cast<std::size_t>(channel)] = 0;
        return;
    }
}

void SdlAudio::stopAll() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    std::fill(_channelOwner.begin(), _channelOwner.end(), 0);
}

void SdlAudio::pauseAll() {
    if (!_open) return;
    Mix_Pause(-1);
    // Mix_Pause(-1) affects only channels in use now; the flag lets play2d() hold back sounds
    // started later.
    _paused = true;
}

void SdlAudio::resumeAll() {
    if (!_open) return;
    Mix_Resume(-1);
    _paused = false;
}

// Channels are halted before their chunks are freed, and the chunks are freed while the device is
// still open. The _open flag makes a second call, such as the destructor's after an explicit
// end(), do nothing.
void SdlAudio::end() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : _chunks)
        if (chunk) Mix_FreeChunk(chunk);
    _chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::fill(_channelOwner.begin(), _channelOwner.end(), 0);
    _open = false;
}

}  // namespace engine::sdl
