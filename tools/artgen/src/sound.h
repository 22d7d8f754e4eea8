#pragma once
// Placeholder sounds: a mono buffer of samples built from tones, sweeps and noise bursts with
// simple envelopes, written as 16-bit PCM WAV (which SDL_mixer reads without a decoder).
// Deterministic: noise comes from a generator seeded by the caller.

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

constexpr int kSampleRate = 22050;

enum class Wave { Sine, Square, Triangle, Saw };

struct Sound {
    std::vector<float> samples;  // -1..1, kSampleRate per second

    float seconds() const { return static_cast<float>(samples.size()) / kSampleRate; }
};

struct Envelope {
    float attack = 0.005f;  // seconds to full level
    float release = 0.05f;  // seconds to fade at the end
    float decay = 0.f;      // exponential fall per second after the attack (0 = none)
};

Sound silence(float seconds);
// A tone from `start` for `duration` seconds whose pitch slides from hzFrom to hzTo.
void addTone(Sound& sound, float start, float duration, float hzFrom, float hzTo, float level, Wave wave,
             const Envelope& envelope = {});
// Noise, low-passed by `smoothing` (0 = white, towards 1 = duller).
void addNoise(Sound& sound, float start, float duration, float level, float smoothing, uint32_t seed,
              const Envelope& envelope = {});
void normalise(Sound& sound, float peak);  // scales so the loudest sample is `peak`

std::string encodeWav(const Sound& sound);                                // 16-bit mono PCM
bool decodeWav(const std::string& bytes, std::vector<int16_t>& samples);  // only what encodeWav writes

}  // namespace artgen
