/*
 * Builds WAV files in memory, and takes the shipped Ogg music, to check what the audio clip reader
 * accepts, reports and refuses. The first tests hand bytes straight to the reader, so format and
 * damage cases need no disk. The later ones go through a fixture that writes good and broken files
 * into a temporary folder and makes it the resource root, so loading by path and the clip cache
 * run on known files. Refusals are checked by a fragment of the error text plus the clip's name,
 * so rewording an error can fail a test here.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/audio/ogg_bytes.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using kestrel::test::MakeWav;
using kestrel::test::OggPages;
using kestrel::test::WavLayout;

namespace {

// A real Vorbis stream: the shipped music (mono, 22050 Hz).
std::string ShippedMusic() { return kestrel::test::ReadFile(KESTREL_SOURCE_CONTENT_DIR "/Audios/Bg.ogg"); }

// The span borrows the string's storage, so the string must outlive it. A temporary passed inside
// one call is fine, because it lives to the end of that full expression.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// The stream's length in frames as its last page states it.
uint64_t LastGranule(const std::string& ogg) {
    // back() needs at least one page, so the caller asserts the page count first.
    const auto last = OggPages(ogg).back();
    uint64_t g = 0;
    // The granule position is 8 bytes, least significant first, at offset 6 of the page header, so
    // the loop starts at the highest byte. Bytes 22 56 followed by six zeros (hex) give 0x5622, or
    // 22050 frames. The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over
    // the bits already gathered.
    for (int i = 7; i >= 0; --i) g = (g << 8) | static_cast<uint8_t>(ogg[last.at + 6 + static_cast<size_t>(i)]);
    return g;
}

TEST(AudioClipTest, ReadsTheFormatAndLengthOfValidFiles) {
    struct Case {
        const char* what;
        WavLayout layout;
        AudioSampleFormat format;
        float length;
    };
    std::string list = "LIST";
    // The size field says 3 and leaves out the pad byte, so the chunk takes 12 bytes in all: 4 of
    // id, 4 of size, 3 of text and 1 of padding. A reader that skipped only the stated 3 would
    // look for the fmt chunk one byte too early.
    kestrel::test::PutU32(list, 3);
    list += "abc";
    list += '\0';  // an odd chunk is padded to an even size
    // The expected length is frames divided by rate: 4000 / 8000 gives 0.5 s and 12000 / 48000
    // gives 0.25 s. Fields a case leaves out keep the defaults of WavLayout, so changing those
    // defaults can change the expected values.
    const Case cases[] = {
        {"mono 16-bit", {.rate = 8000, .bits = 16, .frames = 4000}, AudioSampleFormat::Pcm16, 0.5f},
        {"stereo 8-bit", {.channels = 2, .rate = 11025, .bits = 8, .frames = 11025}, AudioSampleFormat::Pcm8, 1},
        {"24-bit", {.rate = 48000, .bits = 24, .frames = 12000}, AudioSampleFormat::Pcm24, 0.25f},
        {"float",
         {.format = 3, .channels = 2, .rate = 44100, .bits = 32, .frames = 4410},
         AudioSampleFormat::Float32,
         0.1f},
        {"extensible", {.format = 0xFFFE, .rate = 16000, .bits = 16, .frames = 8000}, AudioSampleFormat::Pcm16, 0.5f},
        {"chunk before fmt", {.frames = 800, .extraChunkBefore = list}, AudioSampleFormat::Pcm16, 0.1f},
        {"empty", {.frames = 0}, AudioSampleFormat::Pcm16, 0},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::FromWav(MakeWav(c.layout), "Audios/Test");
        ASSERT_TRUE(clip.ok()) << c.what << ": " << clip.error();
        EXPECT_EQ(clip->format(), c.format) << c.what;
        EXPECT_EQ(clip->channels(), c.layout.channels) << c.what;
        EXPECT_EQ(clip->frequency(), static_cast<int>(c.layout.rate)) << c.what;
        EXPECT_EQ(clip->samples(), static_cast<int>(c.layout.frames)) << c.what;
        EXPECT_NEAR(clip->length(), c.length, 1e-6f) << c.what;
        // Multiplying before dividing by 8 gives whole bytes: the stereo float case is 4410 * 2 *
        // 32 / 8 = 35280. It also shows that the extra chunk in front of fmt is not counted as
        // sound.
        EXPECT_EQ(clip->data().size(), c.layout.frames * c.layout.channels * c.layout.bits / 8u) << c.what;
        EXPECT_EQ(clip->name(), "Audios/Test");
    }
}

TEST(AudioClipTest, RefusesMalformedFiles) {
    const std::string valid = MakeWav({});
    // Only the tail is cut, so the headers still state the full size and the reader has to compare
    // it with the bytes it really has.
    std::string truncatedData = valid.substr(0, valid.size() - 100);
    std::string notWave = valid;
    // Offset 8 holds the form type, after "RIFF" and the 4-byte size. The replacement is also 4
    // characters long, so everything behind it stays in place.
    notWave.replace(8, 4, "AVI ");
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    const Case cases[] = {
        {"empty file", "", "not a RIFF WAVE"},
        {"not RIFF", "ID3\x04 some mp3 bytes here", "not a RIFF WAVE"},
        {"RIFF but not WAVE", notWave, "not a RIFF WAVE"},
        {"truncated header", valid.substr(0, 30), "truncated"},
        {"truncated samples", truncatedData, "truncated"},
        {"no fmt", MakeWav({.withFmt = false}), "no fmt chunk"},
        {"no data", MakeWav({.withData = false}), "no data chunk"},
        {"compressed", MakeWav({.format = 2, .bits = 4}), "unsupported sample format"},
        {"odd sample size", MakeWav({.bits = 12, .blockAlignOverride = 2}), "unsupported PCM sample size"},
        {"block size lies", MakeWav({.bits = 16, .blockAlignOverride = 3}), "block size"},
        {"no channels", MakeWav({.channels = 0, .blockAlignOverride = 0}), "channel count"},
        {"rate zero", MakeWav({.rate = 0}), "sample rate"},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::FromWav(c.bytes, "Audios/Bad");
        ASSERT_FALSE(clip.ok()) << c.what;
        EXPECT_NE(clip.error().find(c.error), std::string::npos) << c.what << ": " << clip.error();
        EXPECT_NE(clip.error().find("Audios/Bad"), std::string::npos) << "errors name the clip";
    }
}

TEST(AudioClipTest, DecodesAVorbisStreamWholeTo16BitSamples) {
    const std::string ogg = ShippedMusic();
    // Several pages are needed for a meaningful whole-stream decode, and this also guards the
    // back() call in LastGranule.
    ASSERT_GT(OggPages(ogg).size(), 3u);
    auto clip = AudioClip::FromBytes(Bytes(ogg), "Audios/Bg");
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_EQ(clip->format(), AudioSampleFormat::Pcm16);
    EXPECT_EQ(clip->bitsPerSample(), 16);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_EQ(static_cast<uint64_t>(clip->samples()), LastGranule(ogg)) << "every frame, no more";
    EXPECT_EQ(clip->data().size(), static_cast<size_t>(clip->samples()) * 2);
    EXPECT_EQ(clip->name(), "Audios/Bg");
    // The first bytes decide the reader: the same bytes as a WAV are refused.
    EXPECT_FALSE(AudioClip::FromWav(Bytes(ogg), "Audios/Bg").ok());
    EXPECT_TRUE(AudioClip::FromBytes(Bytes(MakeWav({})), "Audios/Wav").ok());
}

TEST(AudioClipTest, RefusesDamagedOrTruncatedVorbisStreams) {
    const std::string valid = ShippedMusic();
    const auto pages = OggPages(valid);
    // The third page must lie well before the last one, so that damaging or removing it tests the
    // middle of the stream and not its end.
    ASSERT_GT(pages.size(), 4u);
    const auto& last = pages.back();
    const auto& third = pages[2];
    // Works on a copy, so each case starts from the intact stream. Without restamping, a changed
    // byte is caught by the page checksum; with it, the checksums match again and the damage
    // reaches the deeper check the case is about. Restamping has to come after the change.
    auto edit = [&](auto change, bool restamp) {
        std::string b = valid;
        change(b);
        if (restamp) kestrel::test::RestampOggChecksums(b);
        return b;
    };
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Cutting at the start of the last page leaves only whole pages, so just the missing end of
    // stream can give it away. In the first page, 27 header bytes, one segment-table byte and the
    // packet type put the "v" of "vorbis" at offset 29. Byte 8 of the last page is the third
    // granule byte, where one step is worth 65536 frames, about 3 seconds at 22050 Hz.
    const Case cases[] = {
        {"only the first bytes", valid.substr(0, 4), "truncated page header"},
        {"cut inside a page", valid.substr(0, valid.size() / 2), "truncated page"},
        {"one byte short", valid.substr(0, valid.size() - 1), "truncated page"},
        {"cut where a page ends", valid.substr(0, last.at), "no last page"},
        {"a byte of sound changed", edit([&](std::string& b) { b[third.at + third.size - 9] ^= 0x20; }, false),
         "checksum"},
        {"a page left out", valid.substr(0, third.at) + valid.substr(third.at + third.size), "pages missing"},
        {"a second stream after the first", valid + valid, "after the end of the stream"},
        {"the identification header damaged", edit([&](std::string& b) { b[pages[0].at + 29] = 'x'; }, true),
         "not a Vorbis stream"},
        {"a comment count the comment header cannot hold",
         edit(
             [&](std::string& b) {
                 // After the 7-byte packet mark comes the vendor length, 4 bytes with the lowest
                 // first, of which the low two are read here. The comment count follows the vendor
                 // text, and setting its top byte to 0x7f asks for at least 0x7f000000 comments,
                 // far more than the header can hold.
                 const size_t header = b.find("\x03vorbis");
                 const size_t vendor = static_cast<uint8_t>(b[header + 7]) | (static_cast<uint8_t>(b[header + 8]) << 8);
                 b[header + 7 + 4 + vendor + 3] = 0x7f;
             },
             true),
         "damaged comment header"},
        {"the last page claims more sound than there is",
         edit([&](std::string& b) { b[last.at + 8] = static_cast<char>(b[last.at + 8] + 1); }, true),
         "shorter than its last page"},
        {"neither WAV nor Ogg", "ID3\x04 some mp3 bytes here", "neither a RIFF WAVE nor an Ogg Vorbis"},
    };
    for (const Case& c : cases) {
        auto clip = AudioClip::FromBytes(Bytes(c.bytes), "Audios/Bad");
        ASSERT_FALSE(clip.ok()) << c.what;
        EXPECT_NE(clip.error().find(c.error), std::string::npos) << c.what << ": " << clip.error();
        EXPECT_NE(clip.error().find("Audios/Bad"), std::string::npos) << "errors name the clip";
    }
}

// Gives each test its own resource root with two readable clips and two damaged ones. The root is
// process-wide state, so the previous one is kept and put back.
class AudioClipFilesTest : public ::testing::Test {
protected:
    // The old root is read in the initializer list, before the body replaces it; read any later,
    // it would be the temporary folder itself.
    AudioClipFilesTest() : oldRoot_(Resources::Root()) {
        std::filesystem::create_directories(dir.path() / "Audios");
        kestrel::test::WriteFile(dir / "Audios/Merge.wav", MakeWav({.frames = 2000}));
        // The explicit length of 16 is needed because the literal contains zero bytes, and without
        // it the string would stop after "RIFF" and 0x10. The file ends right after a chunk id
        // that has no size.
        kestrel::test::WriteFile(dir / "Audios/Broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
        const std::string music = ShippedMusic();
        kestrel::test::WriteFile(dir / "Audios/Music.ogg", music);
        kestrel::test::WriteFile(dir / "Audios/Cut.ogg", music.substr(0, music.size() * 2 / 3));
        Resources::SetRoot(dir.path());
    }
    // Runs before the members are destroyed, so the root no longer points at the temporary folder
    // when that member goes.
    ~AudioClipFilesTest() override { Resources::SetRoot(oldRoot_); }
    kestrel::test::TempDir dir;
    std::filesystem::path oldRoot_;
    Engine eng;
};

TEST_F(AudioClipFilesTest, LoadsByResourcePath) {
    auto clip = AudioClip::Load("Audios/Merge");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.25f);
    EXPECT_EQ(clip->filePath().filename(), "Merge.wav");
    EXPECT_NE(AudioClip::Load("Audios/Merge.wav"), nullptr) << "an explicit extension works too";
    auto music = AudioClip::Load("Audios/Music");
    ASSERT_NE(music, nullptr) << "a path with no WAV finds the Ogg file";
    EXPECT_EQ(music->filePath().filename(), "Music.ogg");
    EXPECT_GT(music->length(), 1.0f);
}

TEST_F(AudioClipFilesTest, MissingMalformedOrOutsidePathsAreLoggedErrors) {
    // In order: no such file, a damaged WAV, a cut Ogg, a path climbing out of the root and an
    // absolute path. Each must yield null and exactly one error, even where more than one
    // extension could be tried.
    for (const char* path : {"Audios/Nothing", "Audios/Broken", "Audios/Cut", "../Audios/Merge", "/etc/passwd"}) {
        // A new capture for each path, so the count of one does not include errors from earlier
        // paths.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(path), nullptr) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << path;
        EXPECT_TRUE(log.Contains("AudioClip.Load")) << path;
    }
}

TEST_F(AudioClipFilesTest, CacheLoadsEachPathOnceAndRemembersFailures) {
    AudioClipCache& cache = AudioClipCache::Current();
    auto first = cache.Get("Audios/Merge");
    ASSERT_NE(first, nullptr);
    // Compares the pointers, so a second load with equal contents would not pass.
    EXPECT_EQ(cache.Get("Audios/Merge"), first);
    LogCapture log;
    EXPECT_EQ(cache.Get("Audios/Gone"), nullptr);
    EXPECT_EQ(cache.Get("Audios/Gone"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a missing sound is reported once";
    EXPECT_TRUE(cache.Contains("Audios/Gone"));
    // The failed path takes an entry just as the loaded one does, which makes two. This also
    // relies on the cache being empty when the test starts.
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
