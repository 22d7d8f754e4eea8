/*
 * Synthesises sounds in a float buffer and converts them to and from 16-bit WAV bytes. addTone and
 * addNoise add onto what the buffer holds and lengthen it when needed, so layers can overlap; both
 * shape their samples with level. normalise belongs after the last layer, since anything added
 * later is not scaled and encodeWav clips whatever lies beyond -1..1.
 */
#include "sound.h"

#include <algorithm>
#include <cmath>

namespace artgen {
namespace {

// Multiplies an attack ramp, a decay that starts once the attack ends, and a release ramp. In a
// short sound they overlap: duration 0.04, attack 0.005 and release 0.05 give 0.02 / 0.05 = 0.4 at
// t = 0.02. A stage set to 0 is skipped, which also avoids dividing by zero.
float level(const Envelope& e, float t, float duration) {
    float v = e.attack > 0.f ? std::min(1.f, t / e.attack) : 1.f;
    if (e.decay > 0.f && t > e.attack) v *= std::exp(-e.decay * (t - e.attack));
    const float left = duration - t;
    if (e.release > 0.f && left < e.release) v *= std::max(0.f, left / e.release);
    return v;
}

// Phase counts cycles, not radians, and only its fraction matters. The triangle starts at -1,
// crosses 0 at p = 0.25 and peaks at p = 0.5.
float wave(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Square:
            return p < 0.5 ? 1.f : -1.f;
        case Wave::Triangle:
            return static_cast<float>(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        case Wave::Saw:
            return static_cast<float>(2.0 * p - 1.0);
        case Wave::Sine:
        default:
            return static_cast<float>(std::sin(2.0 * M_PI * p));
    }
}

void reach(Sound& sound, std::size_t samples) {
    if (sound.samples.size() < samples) sound.samples.resize(samples, 0.f);
}

// Lowest byte first, as WAV requires: 0x1234 in two bytes becomes 0x34, 0x12.
void put(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// The caller must make sure that at + bytes stays inside the string. The uint8_t cast keeps a
// negative char from filling the upper bits with ones.
uint32_t get(const std::string& in, std::size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    return v;
}

}  // namespace

Sound silence(float seconds) {
    Sound s;
    s.samples.assign(static_cast<std::size_t>(std::max(0.f, seconds) * kSampleRate), 0.f);
    return s;
}

void addTone(Sound& sound, float start, float duration, float hzFrom, float hzTo, float amount, Wave w,
             const Envelope& envelope) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(duration * kSampleRate);
    reach(sound, first + count);
    double phase = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        const float hz = hzFrom + (hzTo - hzFrom) * (duration > 0.f ? t / duration : 0.f);
        // Phase is summed step by step because the pitch may slide; hz * t with a changing hz
        // would give the wrong pitch.
        phase += hz / kSampleRate;
        sound.samples[first + i] += amount * level(envelope, t, duration) * wave(w, phase);
    }
}

void addNoise(Sound& sound, float start, float duration, float amount, float smoothing, uint32_t seed,
              const Envelope& envelope) {
    const auto first = static_cast<std::size_t>(start * kSampleRate);
    const auto count = static_cast<std::size_t>(duration * kSampleRate);
    reach(sound, first + count);
    uint32_t state = seed ? seed : 1u;
    float smooth = 0.f;
    // Held below 1 because at 1 no new noise would enter the filter and the result would be
    // silence.
    const float keep = std::clamp(smoothing, 0.f, 0.99f);
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly and map to -1 up to just under 1.
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
        smooth = smooth * keep + white * (1.f - keep);
        const float t = static_cast<float>(i) / kSampleRate;
        sound.samples[first + i] +=
            amount * level(envelope, t, duration) * smooth / std::max(0.05f, 1.f - keep * 0.9f);
    }
}

void normalise(Sound& sound, float peak) {
    float loudest = 0.f;
    for (float s : sound.samples) loudest = std::max(loudest, std::fabs(s));
    // An empty or silent buffer stays as it is; scaling it would divide by zero.
    if (loudest <= 0.f) return;
    const float k = peak / loudest;
    for (float& s : sound.samples) s *= k;
}

std::string encodeWav(const Sound& sound) {
    const auto count = static_cast<uint32_t>(sound.samples.size());
    std::string out;
    out.reserve(44 + count * 2);
    out += "RIFF";
    // The RIFF size leaves out the first 8 bytes: 44 - 8 = 36, plus the data.
    put(out, 36 + count * 2, 4);
    out += "WAVEfmt ";
    put(out, 16, 4);
    put(out, 1, 2);  // PCM
    put(out, 1, 2);  // mono
    put(out, kSampleRate, 4);
    put(out, kSampleRate * 2, 4);
    put(out, 2, 2);
    put(out, 16, 2);
    out += "data";
    put(out, count * 2, 4);
    for (float s : sound.samples) {
        // Full scale is 32767 both ways, so -1 becomes -32767 and -32768 is not produced.
        const long v = std::lround(std::clamp(s, -1.f, 1.f) * 32767.f);
        put(out, static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(v))), 2);
    }
    return out;
}

bool decodeWav(const std::string& bytes, std::vector<int16_t>& samples) {
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 ||
        bytes.compare(36, 4, "data") != 0 || get(bytes, 34, 2) != 16)
        return false;
    const uint32_t size = get(bytes, 40, 4);
    // Checked before any sample is read. Bytes after the data are ignored, and an odd last data
    // byte is dropped: size 5 gives 2 samples.
    if (44 + static_cast<std::size_t>(size) > bytes.size()) return false;
    samples.resize(size / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(get(bytes, 44 + i * 2, 2)));
    return true;
}

}  // namespace artgen
