/*
 * Turns sound files into clips that hold interleaved samples and their format. Load wraps TryLoad,
 * which finds the file, reads it whole and passes the bytes to FromBytes, where the first four
 * bytes choose the WAV or the Ogg Vorbis reader. FromWav walks the RIFF chunks until it has both a
 * format and samples, validates the format, then copies the whole frames. Failures travel up as
 * Result errors, which Load turns into a log entry and null.
 */
#include "engine/audio/audio_clip.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/content/resources.h"
#include "engine/core/log.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The largest sound file read; the shipped ones are well under a megabyte.
constexpr uintmax_t kMaxFileBytes = 64u << 20;

// U16, U32 and Tag do no bounds checks; the caller must have made sure that the bytes exist. Both
// readers are little-endian whatever the host: bytes 44 AC give 0xAC44, or 44100.
uint16_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    // Each byte is widened to unsigned first, since a top byte of 0x80 or more shifted by 24 would
    // not fit a signed int.
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
bool Tag(std::span<const uint8_t> b, size_t at, const char* tag) { return std::memcmp(b.data() + at, tag, 4) == 0; }

struct Format {
    uint16_t code = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// Extracts the fields without judging them; SampleFormat and FromWav do that.
Result<Format> ReadFormat(std::span<const uint8_t> chunk) {
    if (chunk.size() < 16) return Error{"fmt chunk is too short"};
    Format f;
    f.code = U16(chunk, 0);
    f.channels = U16(chunk, 2);
    // Capped so that the value fits an int instead of turning negative; a capped rate is then
    // refused by the 384000 limit in FromWav.
    f.rate = static_cast<int>(std::min<uint32_t>(U32(chunk, 4), 0x7fffffff));
    f.blockAlign = U16(chunk, 12);
    f.bits = U16(chunk, 14);
    if (f.code == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format GUID.
        if (chunk.size() < 26) return Error{"extensible fmt chunk is too short"};
        // Replaces the extensible marker, so SampleFormat handles plain and extensible files
        // alike.
        f.code = U16(chunk, 24);
    }
    return f;
}

Result<AudioSampleFormat> SampleFormat(const Format& f) {
    if (f.code == kFormatPcm) {
        switch (f.bits) {
            case 8: return AudioSampleFormat::Pcm8;
            case 16: return AudioSampleFormat::Pcm16;
            case 24: return AudioSampleFormat::Pcm24;
            case 32: return AudioSampleFormat::Pcm32;
            default: break;
        }
        return Error{"unsupported PCM sample size " + std::to_string(f.bits)};
    }
    if (f.code == kFormatFloat && f.bits == 32) return AudioSampleFormat::Float32;
    return Error{"unsupported sample format " + std::to_string(f.code) + " (" + std::to_string(f.bits) + " bits)"};
}

}  // namespace

float AudioClip::length() const {
    // Divides as double because a float cannot hold every frame count above 2^24 exactly. 22050
    // frames at 44100 give 0.5; a clip without a rate gives 0.
    return frequency_ > 0 ? static_cast<float>(static_cast<double>(frames_) / frequency_) : 0.0f;
}

Result<AudioClip> AudioClip::FromWav(std::string_view bytes, std::string name) {
    return FromWav(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), std::move(name));
}

Result<AudioClip> AudioClip::FromWav(std::span<const uint8_t> b, std::string name) {
    // Captures `name` by reference, so `name` may be moved from only after the last possible
    // failure.
    auto fail = [&](const std::string& why) { return Error{why + ": '" + name + "'"}; };
    if (b.size() < 12 || !Tag(b, 0, "RIFF") || !Tag(b, 8, "WAVE")) return fail("not a RIFF WAVE file");

    std::optional<Format> format;
    std::optional<std::span<const uint8_t>> samples;
    // Stops once both chunks are found, so later chunks are neither read nor checked. The two may
    // come in either order, and unknown chunks are skipped.
    for (size_t at = 12; at < b.size() && !(format && samples);) {
        if (b.size() - at < 8) return fail("truncated chunk header");
        const uint32_t size = U32(b, at + 4);
        const size_t body = at + 8;
        // Compared by subtraction, which cannot wrap because the header check guarantees body <=
        // b.size(); body + size could overflow where size_t is 32 bits.
        if (size > b.size() - body) return fail("truncated chunk");
        const auto chunk = b.subspan(body, size);
        if (Tag(b, at, "fmt ")) {
            auto f = ReadFormat(chunk);
            if (!f) return fail(f.error());
            format = f.value();
        } else if (Tag(b, at, "data")) {
            samples = chunk;
        }
        // A 5-byte chunk at 12 has its body at 20 and the next header at 26. If the last chunk
        // lacks its padding byte, `at` ends one past the end and the loop stops.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!format) return fail("no fmt chunk");
    if (!samples) return fail("no data chunk");

    const Format& f = *format;
    auto sampleFormat = SampleFormat(f);
    if (!sampleFormat) return fail(sampleFormat.error());
    if (f.channels < 1 || f.channels > 8) return fail("unsupported channel count " + std::to_string(f.channels));
    if (f.rate < 1 || f.rate > 384000) return fail("unsupported sample rate " + std::to_string(f.rate));
    // 2 channels of 16 bits need 4 bytes per frame. With the earlier checks on channels and bits,
    // this also rules out a zero blockAlign, by which the frame count is divided below.
    if (f.blockAlign != f.channels * f.bits / 8) return fail("block size does not match the sample format");

    AudioClip clip;
    clip.name_ = std::move(name);
    clip.channels_ = f.channels;
    clip.frequency_ = f.rate;
    clip.bits_ = f.bits;
    clip.format_ = sampleFormat.value();
    // A partial frame at the end carries no whole sample for every channel: drop it.
    const size_t frames = samples->size() / static_cast<size_t>(f.blockAlign);
    // With 4-byte frames, 10 bytes of data give 2 frames and 8 bytes kept. An empty data chunk is
    // accepted and gives a clip of zero frames.
    clip.frames_ = static_cast<int>(std::min<size_t>(frames, 0x7fffffff));
    const auto used = samples->first(static_cast<size_t>(clip.frames_) * static_cast<size_t>(f.blockAlign));
    clip.data_.assign(used.begin(), used.end());
    return clip;
}

Result<AudioClip> AudioClip::FromBytes(std::span<const uint8_t> b, std::string name) {
    // The size test must come first, as Tag reads four bytes unconditionally.
    if (b.size() >= 4 && Tag(b, 0, "OggS")) return FromOggVorbis(b, std::move(name));
    if (b.size() >= 4 && Tag(b, 0, "RIFF")) return FromWav(b, std::move(name));
    return Error{"neither a RIFF WAVE nor an Ogg Vorbis file: '" + name + "'"};
}

Result<AudioClip> AudioClip::TryLoad(std::string_view path) {
    // A path without an extension names a WAV effect or compressed (Ogg) music.
    auto resolved = Resources::Resolve(path, ".wav");
    if (!resolved) return Error{resolved.error()};
    std::error_code ec;
    // If both files exist the WAV wins. If neither does, `resolved` keeps the .wav path and
    // opening it below reports the clip as not found.
    if (!std::filesystem::path(path).has_extension() && !std::filesystem::is_regular_file(resolved.value(), ec)) {
        auto ogg = Resources::Resolve(path, ".ogg");
        if (ogg && std::filesystem::is_regular_file(ogg.value(), ec)) resolved = std::move(ogg);
    }
    std::ifstream in(resolved.value(), std::ios::binary);
    if (!in) return Error{"audio clip not found: '" + std::string(path) + "'"};
    // Measured before reading, so an oversized file is refused without being loaded. Success
    // clears `ec`, so an error left from the lookups above does not matter.
    const auto size = std::filesystem::file_size(resolved.value(), ec);
    if (ec || size > kMaxFileBytes)
        return Error{"audio clip is not a readable file of at most 64 MB: '" + std::string(path) + "'"};
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = FromBytes(std::span<const uint8_t>(bytes), std::string(path));
    // Set here because FromBytes sees no path; the clip's name stays the path as requested, not
    // the resolved one.
    if (clip) clip->filePath_ = resolved.value();
    return clip;
}

// For callers that can go on without the sound; use TryLoad to get the error itself.
std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    auto clip = TryLoad(path);
    if (!clip) {
        Debug::LogError("AudioClip.Load: " + clip.error());
        return nullptr;
    }
    return std::make_shared<const AudioClip>(std::move(clip).value());
}

}  // namespace engine
