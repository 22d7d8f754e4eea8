/*
 * Keeps the one installed audio backend, which by default plays nothing and writes each call down
 * as a record. AudioEngine::backend puts a headless one back if the slot is empty, and headless
 * returns null when another kind is installed.
 */
#include "engine/audio.h"

namespace engine {
namespace {

std::unique_ptr<AudioBackend>& installedBackend() {
    static std::unique_ptr<AudioBackend> backend = std::make_unique<HeadlessAudio>();
    return backend;
}

}  // namespace

// ---- HeadlessAudio --------------------------------------------------------------------------

int HeadlessAudio::play2d(const std::string& file, bool loop, float volume) {
    AudioRecord record;
    record.op = AudioRecord::Op::Play;
    record.file = file;
    record.loop = loop;
    record.volume = volume;
    // Ids count up with each play; stop records whatever id it is given without checking it was
    // played.
    record.audioId = _nextId++;
    _records.push_back(record);
    return record.audioId;
}

void HeadlessAudio::stop(int audioId) {
    AudioRecord record;
    record.op = AudioRecord::Op::Stop;
    record.audioId = audioId;
    _records.push_back(record);
}

void HeadlessAudio::stopAll() {
    // The values follow the order op, file, loop, volume, audioId; -1 stands for no single sound.
    _records.push_back({AudioRecord::Op::StopAll, {}, false, 1.f, -1});
}

void HeadlessAudio::pauseAll() {
    _records.push_back({AudioRecord::Op::PauseAll, {}, false, 1.f, -1});
}

void HeadlessAudio::resumeAll() {
    _records.push_back({AudioRecord::Op::ResumeAll, {}, false, 1.f, -1});
}

void HeadlessAudio::end() {
    _records.push_back({AudioRecord::Op::End, {}, false, 1.f, -1});
}

// Files come in play order, repeats included, and a later stop does not remove them.
std::vector<std::string> HeadlessAudio::playedFiles() const {
    std::vector<std::string> files;
    for (const auto& r : _records)
        if (r.op == AudioRecord::Op::Play) files.push_back(r.file);
    return files;
}

// ---- AudioEngine ----------------------------------------------------------------------------

AudioBackend& AudioEngine::backend() {
    auto& installed = installedBackend();
    if (!installed) installed = std::make_unique<HeadlessAudio>();
    return *installed;
}

// The previous backend is destroyed here, so references to it must not be kept.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // An empty backend puts a fresh headless one back.
    installedBackend() = backend ? std::move(backend) : std::make_unique<HeadlessAudio>();
}

HeadlessAudio* AudioEngine::headless() {
    return dynamic_cast<HeadlessAudio*>(&backend());
}

}  // namespace engine
