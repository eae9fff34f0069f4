/*
 * A WavLayout describes the file and MakeWav writes it out chunk by chunk, with the little-endian
 * Put helpers for the numbers. The fields are written as given, without checks, so a test can
 * produce broken files as easily as valid ones.
 */
#pragma once
// Builds small WAV files in memory for the audio tests.
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel::test {

// The defaults give a valid file: 16-bit mono PCM lasting 4000 / 8000 = 0.5 s. A test names only
// the fields it wants to differ.
struct WavLayout {
    uint16_t format = 1;  // 1 PCM, 3 float, 0xFFFE extensible
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    uint32_t frames = 4000;
    // Negative means computed from channels and bits. Zero and above are written as they are,
    // which allows a block size that contradicts the other fields.
    int blockAlignOverride = -1;
    bool withFmt = true;
    bool withData = true;
    std::string_view extraChunkBefore = {};  // a whole chunk (id + size + body) put before "fmt "
};

inline void PutU16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}
inline void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

inline std::string MakeWav(const WavLayout& w) {
    const uint16_t block = w.blockAlignOverride >= 0 ? static_cast<uint16_t>(w.blockAlignOverride)
                                                     : static_cast<uint16_t>(w.channels * w.bits / 8);
    // Starts at "WAVE" because the RIFF size counts everything after the size field itself, so
    // body.size() is that number.
    std::string body = "WAVE" + std::string(w.extraChunkBefore);
    if (w.withFmt) {
        const bool ext = w.format == 0xFFFE;
        body += "fmt ";
        // The extensible form adds 24 bytes to the basic 16: a 2-byte extension size and the 22
        // bytes it announces, made of valid bits (2), channel mask (4) and sub-format (16).
        PutU32(body, ext ? 40 : 16);
        PutU16(body, w.format);
        PutU16(body, w.channels);
        PutU32(body, w.rate);
        PutU32(body, w.rate * block);
        PutU16(body, block);
        PutU16(body, w.bits);
        if (ext) {
            PutU16(body, 22);
            PutU16(body, w.bits);
            PutU32(body, 0);
            PutU16(body, 1);  // sub-format: PCM
            body += std::string(14, '\0');
        }
    }
    if (w.withData) {
        body += "data";
        // Uses the block size after any override, so the data chunk agrees with the header even
        // when the block size is wrong for the format.
        const uint32_t size = w.frames * block;
        PutU32(body, size);
        for (uint32_t i = 0; i < size; ++i) body += static_cast<char>(i * 7);
        // Chunks are padded to an even length. The pad is left out of the chunk's size but counts
        // towards the RIFF size.
        if (size & 1) body += '\0';
    }
    std::string out = "RIFF";
    PutU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

}  // namespace kestrel::test
