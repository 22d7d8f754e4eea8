#pragma once
// SdlAudio: the desktop audio backend, through SDL_mixer. Every file (music and effects alike)
// is decoded whole on its first play and kept until end(); plays mix on up to kChannels
// channels, so effects overlap and music loops beside them. Debian's SDL_mixer reads WAV, MP3
// and OGG.
//
// Missing files: a name is looked up through the search paths as given; when it is not there,
// the same name with ".wav" in place of its extension is tried (the generated placeholder
// sounds are WAV, and the game asks for ".mp3" and ".ogg"). A sound found under neither name is
// logged once and its plays return -1.
//
// No audio device (CI, a machine without a sound card): open() still returns a backend, silent,
// after one log line; its plays return -1. Tests of the real mixer path set SDL_AUDIODRIVER=dummy.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace engine::sdl {

struct AudioOptions {
    int frequency = 44100;  // samples per second
    int chunkSize = 1024;   // samples per mixing step (latency)
};

class SdlAudio : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // --- Creation ---------------------------------------------------------------------------
    static std::unique_ptr<SdlAudio> open(const AudioOptions& options = {});  // never null
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // --- AudioBackend -----------------------------------------------------------------------
    int play2d(const std::string& file, bool loop, float volume) override;  // id >= 1, or -1
    void stop(int audioId) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void end() override;  // closes the device; later calls do nothing

    // --- State ------------------------------------------------------------------------------
    bool isSilent() const { return !_open; }   // no device, or ended
    bool isPlaying(int audioId) const;         // started, not stopped, not finished (paused counts)
    bool isPaused() const { return _paused; }  // pauseAll without resumeAll since
    int playingCount() const;                  // ids playing now
    // The file a name plays: the name itself, or its ".wav" namesake; "" if neither exists.
    static std::string resolveSoundFile(const std::string& file);

private:
    SdlAudio() = default;
    Mix_Chunk* chunkFor(const std::string& file);

    bool _open = false;
    bool _paused = false;
    int _nextId = 1;
    std::vector<int> _channelOwner;                       // audio id playing on each channel, 0 = none
    std::unordered_map<std::string, Mix_Chunk*> _chunks;  // by full path
    std::set<std::string> _reported;                      // names already logged as missing
};

}  // namespace engine::sdl
