// Ogg Vorbis clips: the pages are checked here (framing, checksums, one stream that
// ends where the file ends), then stb_vorbis decodes the whole clip once, into 16-bit
// samples, inside a fixed block of memory. The compressed bytes are dropped after.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/stb_vorbis_decoder.h"

namespace engine {
namespace {

// Everything the decoder holds (its tables and its work space) comes out of this
// block; a stream that asks for more is refused. The shipped music needs about a
// sixth of it.
constexpr size_t kDecoderMemory = 1u << 20;
// The longest clip decoded: a few minutes of music (16-bit samples).
constexpr uint64_t kMaxDecodedBytes = 32u << 20;

// A comment header holds a few short texts (the encoder's name); the decoder keeps
// them in its own memory, so a long one is refused.
constexpr size_t kMaxCommentBytes = 64u << 10;
constexpr size_t kPageHeader = 27;
constexpr uint8_t kContinued = 1, kFirst = 2, kLast = 4;

uint32_t Le32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

uint64_t Le64(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint64_t>(Le32(b, at)) | (static_cast<uint64_t>(Le32(b, at + 4)) << 32);
}

// The page checksum: CRC-32, polynomial 0x04c11db7, not reflected, starting at zero.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    return table;
}

uint32_t PageCrc(std::span<const uint8_t> page) {
    const auto& table = CrcTable();
    uint32_t crc = 0;
    for (size_t i = 0; i < page.size(); ++i) {
        const uint8_t byte = (i >= 22 && i < 26) ? 0 : page[i];  // the checksum field counts as zero
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

// The comment header (the stream's second packet): its lengths and count must fit in
// the packet. The decoder trusts them when it sets aside memory for the texts, and a
// count it cannot meet leaves it reading a list it never made.
Result<bool> CheckComments(std::span<const uint8_t> packet) {
    if (packet.size() < 7 || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0)
        return Error{"the second packet is not a comment header"};
    size_t at = 7;
    auto length = [&](size_t& out) {
        if (packet.size() - at < 4) return false;
        out = Le32(packet, at);
        at += 4;
        return out <= packet.size() - at;
    };
    size_t vendor = 0;
    if (!length(vendor)) return Error{"damaged comment header"};
    at += vendor;
    size_t count = 0;
    if (packet.size() - at < 4) return Error{"damaged comment header"};
    count = Le32(packet, at);
    at += 4;
    if (count > (packet.size() - at) / 4) return Error{"damaged comment header"};
    for (size_t i = 0; i < count; ++i) {
        size_t text = 0;
        if (!length(text)) return Error{"damaged comment header"};
        at += text;
    }
    if (at >= packet.size() || (packet[at] & 1) == 0) return Error{"damaged comment header"};
    return true;
}

// Walks every page from the first byte to the last: one logical stream, its pages in
// order with sound checksums, the last one marked so and ending the file, and a sound
// comment header. Returns the stream's length in frames (the last page's granule
// position).
Result<uint64_t> CheckPages(std::span<const uint8_t> b) {
    size_t at = 0;
    uint32_t serial = 0;
    uint32_t sequence = 0;
    bool ended = false;
    uint64_t granule = 0;
    size_t packet = 0;  // which packet the next segment belongs to
    std::vector<uint8_t> comments;
    while (at < b.size()) {
        if (ended) return Error{"data after the end of the stream"};
        if (b.size() - at < kPageHeader) return Error{"truncated page header"};
        if (std::memcmp(b.data() + at, "OggS", 4) != 0) return Error{"damaged page framing"};
        if (b[at + 4] != 0) return Error{"unknown page version"};
        const uint8_t flags = b[at + 5];
        const size_t segments = b[at + 26];
        if (b.size() - at - kPageHeader < segments) return Error{"truncated page header"};
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s) body += b[at + kPageHeader + s];
        const size_t size = kPageHeader + segments + body;
        if (b.size() - at < size) return Error{"truncated page"};
        const auto page = b.subspan(at, size);
        if (PageCrc(page) != Le32(page, 22)) return Error{"page checksum does not match (damaged file)"};
        const bool first = at == 0;
        if (first != ((flags & kFirst) != 0)) return Error{"stream start is not on the first page"};
        if (first && (flags & kContinued)) return Error{"the first page continues nothing"};
        if (first) {
            serial = Le32(page, 14);
        } else {
            if (Le32(page, 14) != serial) return Error{"more than one stream in the file"};
            if (Le32(page, 18) != sequence + 1) return Error{"pages missing or out of order"};
        }
        sequence = Le32(page, 18);
        const uint64_t position = Le64(page, 6);
        if (position != ~uint64_t{0}) granule = position;  // all ones: no packet ends on this page
        // The comment header's bytes, gathered across segments and pages.
        for (size_t s = 0, offset = kPageHeader + segments; s < segments && packet <= 1; ++s) {
            const size_t lace = page[kPageHeader + s];
            if (packet == 1) {
                if (comments.size() + lace > kMaxCommentBytes) return Error{"comment header too long"};
                comments.insert(comments.end(), page.begin() + static_cast<std::ptrdiff_t>(offset),
                                page.begin() + static_cast<std::ptrdiff_t>(offset + lace));
            }
            offset += lace;
            if (lace < 255) ++packet;
        }
        ended = (flags & kLast) != 0;
        at += size;
    }
    if (!ended) return Error{"truncated stream (no last page)"};
    if (packet < 2) return Error{"no comment header"};
    auto comment = CheckComments(comments);
    if (!comment) return Error{comment.error()};
    return granule;
}

// A decoded sample (nominally -1 to 1) as a 16-bit one, rounded; louder values, and the
// infinities and NaNs of a damaged stream, are held at full scale.
int16_t ToPcm16(float f) {
    float v = f * 32768.0f;
    if (!(v > -32768.0f)) v = -32768.0f;
    if (!(v < 32767.0f)) v = 32767.0f;
    return static_cast<int16_t>(std::lround(v));
}

struct Decoder {
    explicit Decoder(stb_vorbis* v) : vorbis(v) {}
    ~Decoder() {
        if (vorbis) stb_vorbis_close(vorbis);
    }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    stb_vorbis* vorbis;
};

}  // namespace

Result<AudioClip> AudioClip::FromOggVorbis(std::span<const uint8_t> b, std::string name) {
    auto fail = [&](const std::string& why) { return Error{"Ogg Vorbis: " + why + ": '" + name + "'"}; };
    if (b.size() > 0x7fffffff) return fail("file too large");
    auto frames = CheckPages(b);
    if (!frames) return fail(frames.error());

    std::vector<char> memory(kDecoderMemory);
    const stb_vorbis_alloc arena{memory.data(), static_cast<int>(memory.size())};
    int error = 0;
    Decoder decoder(stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &error, &arena));
    if (!decoder.vorbis) {
        if (error == VORBIS_outofmem) return fail("the stream needs more decoder memory than a clip gets");
        return fail("not a Vorbis stream the decoder reads (error " + std::to_string(error) + ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder.vorbis);
    const int channels = info.channels;
    if (channels < 1 || channels > 8) return fail("unsupported channel count " + std::to_string(channels));
    if (info.sample_rate < 1 || info.sample_rate > 384000)
        return fail("unsupported sample rate " + std::to_string(info.sample_rate));
    if (*frames > kMaxDecodedBytes / 2 / static_cast<uint64_t>(channels)) return fail("clip too long");

    AudioClip clip;
    clip.channels_ = channels;
    clip.frequency_ = static_cast<int>(info.sample_rate);
    clip.bits_ = 16;
    clip.format_ = AudioSampleFormat::Pcm16;
    clip.data_.reserve(static_cast<size_t>(*frames) * static_cast<size_t>(channels) * 2);
    // One decoded block at a time, appended little-endian as a WAV file holds samples.
    uint64_t decoded = 0;  // frames
    for (;;) {
        float** block = nullptr;
        const int got = stb_vorbis_get_frame_float(decoder.vorbis, nullptr, &block);
        if (got <= 0) break;
        decoded += static_cast<uint64_t>(got);
        if (decoded > *frames) return fail("the stream runs past its last page (damaged file)");
        for (int i = 0; i < got; ++i) {
            for (int c = 0; c < channels; ++c) {
                const auto sample = static_cast<uint16_t>(ToPcm16(block[c][i]));
                clip.data_.push_back(static_cast<uint8_t>(sample & 0xff));
                clip.data_.push_back(static_cast<uint8_t>(sample >> 8));
            }
        }
    }
    const int status = stb_vorbis_get_error(decoder.vorbis);
    if (status != VORBIS__no_error) return fail("damaged audio packets (error " + std::to_string(status) + ")");
    if (decoded != *frames) return fail("the stream is shorter than its last page says (damaged file)");
    clip.frames_ = static_cast<int>(decoded);
    clip.name_ = std::move(name);
    return clip;
}

}  // namespace engine
