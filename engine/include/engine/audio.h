#pragma once
// Audio engine interface: play a file once or looping at a volume, stop, pause and resume all.
// The headless backend only records what was asked; the desktop backend plays through SDL_mixer.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual int play2d(const std::string& file, bool loop, float volume) = 0;  // id, or -1
    virtual void stop(int audioId) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void end() = 0;  // releases the device; later calls are ignored until re-created
};

// One request as the headless backend saw it.
struct AudioRecord {
    enum class Op { Play, Stop, StopAll, PauseAll, ResumeAll, End };
    Op op = Op::Play;
    std::string file;  // Play only
    bool loop = false;
    float volume = 1.f;
    int audioId = -1;
};

class HeadlessAudio : public AudioBackend {
public:
    int play2d(const std::string& file, bool loop, float volume) override;
    void stop(int audioId) override;
    void stopAll() override;
    void pauseAll() override;
    void resumeAll() override;
    void end() override;

    const std::vector<AudioRecord>& records() const { return _records; }
    std::vector<std::string> playedFiles() const;  // files of every Play, in order
    void clearRecords() { _records.clear(); }

private:
    std::vector<AudioRecord> _records;
    int _nextId = 1;
};

class AudioEngine {
public:
    static AudioBackend& backend();  // the headless backend unless another one was installed
    static void setBackend(std::unique_ptr<AudioBackend> backend);
    static HeadlessAudio* headless();  // the installed backend if it is the headless one, else null

    static int play2d(const std::string& file, bool loop = false, float volume = 1.f) {
        return backend().play2d(file, loop, volume);
    }
    static void stop(int audioId) { backend().stop(audioId); }
    static void stopAll() { backend().stopAll(); }
    static void pauseAll() { backend().pauseAll(); }
    static void resumeAll() { backend().resumeAll(); }
    static void end() { backend().end(); }
};

}  // namespace engine
