#pragma once
// Walks and re-stamps the pages of an Ogg file held in memory, for the tests and the
// fuzz target that damage a stream on purpose: a changed byte with its page's
// checksum made good again reaches the Vorbis decoder instead of the page check.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrel::test {

struct OggPage {
    size_t at = 0;    // first byte in the file
    size_t size = 0;  // header, segment table and body
};

// The pages from the start for as long as they are whole and framed.
inline std::vector<OggPage> OggPages(const std::string& b) {
    std::vector<OggPage> pages;
    for (size_t at = 0; b.size() - at >= 27 && b.compare(at, 4, "OggS") == 0;) {
        const size_t segments = static_cast<uint8_t>(b[at + 26]);
        if (b.size() - at - 27 < segments) break;
        size_t size = 27 + segments;
        for (size_t s = 0; s < segments; ++s) size += static_cast<uint8_t>(b[at + 27 + s]);
        if (b.size() - at < size) break;
        pages.push_back({at, size});
        at += size;
    }
    return pages;
}

// Writes a sound checksum (CRC-32, polynomial 0x04c11db7, the field itself as zeros)
// into every whole page.
inline void RestampOggChecksums(std::string& b) {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
        table[i] = r;
    }
    for (const OggPage& p : OggPages(b)) {
        for (size_t i = 22; i < 26; ++i) b[p.at + i] = 0;
        uint32_t crc = 0;
        for (size_t i = 0; i < p.size; ++i)
            crc = (crc << 8) ^ table[((crc >> 24) ^ static_cast<uint8_t>(b[p.at + i])) & 0xff];
        for (size_t i = 0; i < 4; ++i) b[p.at + 22 + i] = static_cast<char>((crc >> (8 * i)) & 0xff);
    }
}

}  // namespace kestrel::test
