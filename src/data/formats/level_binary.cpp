/*
 * Converts level data between raw bytes, 32-bit words and the bit fields packed into cell and wave
 * codes. Reading goes from wordsFromBytes to decodeCell or decodeWave; writing goes back through
 * the encoders and bytesFromWords. Each decoder and its encoder must use the same shifts and
 * widths.
 */
#include "data/formats/level_binary.h"

namespace datafile {

namespace {
// Reads `width` bits starting at `shift`.
constexpr unsigned bits(uint32_t code, unsigned shift, unsigned width) {
    // The width must stay below 32 for the mask's shift to be defined; the widest field here has
    // 12 bits.
    return (code >> shift) & ((1u << width) - 1u);
}
// Places the low `width` bits of value at `shift`.
constexpr uint32_t place(unsigned value, unsigned shift, unsigned width) {
    // Larger values are cut, not rejected: 5 in a 2-bit field is stored as 1.
    return (static_cast<uint32_t>(value) & ((1u << width) - 1u)) << shift;
}
}  // namespace

LevelWords wordsFromBytes(const uint8_t* data, std::size_t size) {
    LevelWords words{};
    // Only whole words count: 10 bytes give two, and the last two bytes are ignored. Words without
    // data stay 0.
    const std::size_t whole = size / 4 < kLevelWordCount ? size / 4 : kLevelWordCount;
    for (std::size_t i = 0; i < whole; ++i) {
        const uint8_t* p = data + 4 * i;
        const uint32_t u = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
        words[i] = static_cast<int32_t>(u);
    }
    return words;
}

std::vector<uint8_t> bytesFromWords(const LevelWords& words) {
    std::vector<uint8_t> bytes;
    bytes.reserve(kLevelByteSize);
    for (const int32_t word : words) {
        const auto u = static_cast<uint32_t>(word);
        // Low byte first, matching wordsFromBytes on any machine.
        for (unsigned shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(u >> shift));
    }
    return bytes;
}

// The fields cover all 32 bits, so encodeCell restores the same code. For example, 0x5013 gives
// blockKind 3, fogCount 1 and itemId 5.
CellFields decodeCell(uint32_t code) {
    CellFields f;
    f.blockKind = bits(code, 0, 2);
    f.chainCount = bits(code, 2, 2);
    f.fogCount = bits(code, 4, 3);
    f.iceCount = bits(code, 7, 2);
    f.counterValue = bits(code, 9, 3);
    f.itemId = bits(code, 12, 4);
    f.itemBuff = bits(code, 16, 4);
    f.highBits = bits(code, 20, 12);
    return f;
}

uint32_t encodeCell(const CellFields& f) {
    return place(f.blockKind, 0, 2) | place(f.chainCount, 2, 2) | place(f.fogCount, 4, 3) |
           place(f.iceCount, 7, 2) | place(f.counterValue, 9, 3) | place(f.itemId, 12, 4) |
           place(f.itemBuff, 16, 4) | place(f.highBits, 20, 12);
}

WaveFields decodeWave(uint32_t code) {
    WaveFields f;
    f.kind = bits(code, 0, 4);
    f.skillId = bits(code, 4, 6);
    f.size = bits(code, 10, 2);
    f.bossId = bits(code, 12, 6);
    f.level = bits(code, 18, 6);
    // Kept so that encoding the wave again loses nothing.
    f.highBits = bits(code, 24, 8);
    return f;
}

uint32_t encodeWave(const WaveFields& f) {
    return place(f.kind, 0, 4) | place(f.skillId, 4, 6) | place(f.size, 10, 2) | place(f.bossId, 12, 6) |
           place(f.level, 18, 6) | place(f.highBits, 24, 8);
}

}  // namespace datafile
