#pragma once
// A sound loaded from a WAV or an Ogg Vorbis file: its PCM samples and what they are
// (channels, rate, sample format, length). Loaded by resource path under the content
// root:
//   auto clip = AudioClip::Load("Audios/Merge");   // content/Audios/Merge.wav
//   auto music = AudioClip::Load("Audios/Bg");     // content/Audios/Bg.ogg
// A Vorbis clip is decoded once, whole, to 16-bit samples. A missing, malformed,
// damaged or truncated file is a logged error and none. Clips are shared read-only.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace engine {

enum class AudioSampleFormat { Pcm8, Pcm16, Pcm24, Pcm32, Float32 };

class AudioClip {
public:
    // Reads a RIFF/WAVE file held in memory (PCM 8/16/24/32-bit or 32-bit float, plain
    // or extensible). `name` labels the clip and its errors.
    static Result<AudioClip> FromWav(std::span<const uint8_t> bytes, std::string name);
    static Result<AudioClip> FromWav(std::string_view bytes, std::string name);
    // Decodes an Ogg Vorbis file held in memory (one stream, 1 to 8 channels) to 16-bit
    // samples. Every page is checked, so a damaged or truncated file is refused whole.
    static Result<AudioClip> FromOggVorbis(std::span<const uint8_t> bytes, std::string name);
    // A WAV or an Ogg Vorbis file, told apart by its first bytes, not by its name.
    static Result<AudioClip> FromBytes(std::span<const uint8_t> bytes, std::string name);
    // "<path>.wav" or else "<path>.ogg" (or `path` itself when it has an extension)
    // under the content root.
    static Result<AudioClip> TryLoad(std::string_view path);
    static std::shared_ptr<const AudioClip> Load(std::string_view path);

    const std::string& name() const { return name_; }
    float length() const;  // seconds
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  // frames per second
    int samples() const { return frames_; }       // frames (samples per channel)
    int bitsPerSample() const { return bits_; }
    AudioSampleFormat format() const { return format_; }
    // Interleaved little-endian samples: as stored in a WAV file, as decoded from Vorbis.
    std::span<const uint8_t> data() const { return data_; }
    // Where the clip was read from; empty for a clip made from bytes.
    const std::filesystem::path& filePath() const { return filePath_; }

private:
    std::string name_;
    int channels_ = 0;
    int frequency_ = 0;
    int frames_ = 0;
    int bits_ = 0;
    AudioSampleFormat format_ = AudioSampleFormat::Pcm16;
    std::vector<uint8_t> data_;
    std::filesystem::path filePath_;
};

}  // namespace engine
