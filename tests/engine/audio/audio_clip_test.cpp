#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/engine/audio/wav_bytes.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using kestrel::test::MakeWav;
using kestrel::test::WavLayout;

namespace {

TEST(AudioClipTest, ReadsTheFormatAndLengthOfValidFiles) {
    struct Case {
        const char* what;
        WavLayout layout;
        AudioSampleFormat format;
        float length;
    };
    std::string list = "LIST";
    kestrel::test::PutU32(list, 3);
    list += "abc";
    list += '\0';  // an odd chunk is padded to an even size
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
        EXPECT_EQ(clip->data().size(), c.layout.frames * c.layout.channels * c.layout.bits / 8u) << c.what;
        EXPECT_EQ(clip->name(), "Audios/Test");
    }
}

TEST(AudioClipTest, RefusesMalformedFiles) {
    const std::string valid = MakeWav({});
    std::string truncatedData = valid.substr(0, valid.size() - 100);
    std::string notWave = valid;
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

class AudioClipFilesTest : public ::testing::Test {
protected:
    AudioClipFilesTest() : oldRoot_(Resources::Root()) {
        std::filesystem::create_directories(dir.path() / "Audios");
        kestrel::test::WriteFile(dir / "Audios/Merge.wav", MakeWav({.frames = 2000}));
        kestrel::test::WriteFile(dir / "Audios/Broken.wav", std::string("RIFF\x10\0\0\0WAVEjunk", 16));
        Resources::SetRoot(dir.path());
    }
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
}

TEST_F(AudioClipFilesTest, MissingMalformedOrOutsidePathsAreLoggedErrors) {
    for (const char* path : {"Audios/Nothing", "Audios/Broken", "../Audios/Merge", "/etc/passwd"}) {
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
    EXPECT_EQ(cache.Get("Audios/Merge"), first);
    LogCapture log;
    EXPECT_EQ(cache.Get("Audios/Gone"), nullptr);
    EXPECT_EQ(cache.Get("Audios/Gone"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a missing sound is reported once";
    EXPECT_TRUE(cache.Contains("Audios/Gone"));
    EXPECT_EQ(cache.size(), 2u);
}

}  // namespace
