// The SDL_mixer backend, heard through SDL's disk driver: the mix goes to a file whose
// samples the tests measure. The device runs on its own thread, so the tests wait (with
// a deadline) for it to have mixed what they look for.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/sdl/sdl_mixer_backend.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using engine::sdl::SdlMixerBackend;

namespace {

// Appends the low byte first, as WAV files want it whatever the host's own byte order: 0x1234
// becomes 0x34, 0x12.
void PutU16(std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void PutU32(std::string& s, uint32_t v) {
    PutU16(s, v & 0xffff);
    PutU16(s, v >> 16);
}

// A mono 16-bit sine tone as a WAV file.
std::string ToneWav(float seconds, int rate = 22050, float amplitude = 0.5f) {
    // 0.1 s at 22050 Hz gives 2205 frames, which makes 4410 bytes of samples.
    const auto frames = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    std::string data;
    for (uint32_t i = 0; i < frames; ++i) {
        const float v = amplitude * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / static_cast<float>(rate));
        // The sample goes through int16_t first because converting a negative float straight to an
        // unsigned type is undefined; the second cast only keeps the bits. At amplitude 0.5 the
        // peak is 16383.
        PutU16(data, static_cast<uint16_t>(static_cast<int16_t>(v * 32767)));
    }
    // The fmt chunk holds 16 bytes: PCM, one channel, the rate, bytes per second (rate * 2), 2
    // bytes per frame and 16 bits per sample. These must agree with the one 16-bit value written
    // per frame above.
    std::string body = "WAVEfmt ";
    PutU32(body, 16);
    PutU16(body, 1);
    PutU16(body, 1);
    PutU32(body, static_cast<uint32_t>(rate));
    PutU32(body, static_cast<uint32_t>(rate) * 2);
    PutU16(body, 2);
    PutU16(body, 16);
    body += "data";
    PutU32(body, static_cast<uint32_t>(data.size()));
    body += data;
    std::string out = "RIFF";
    // The RIFF size counts what follows it, so the body has to be complete before the header can
    // be written.
    PutU32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

// Polls about once a millisecond and returns false once the deadline has passed. The condition is
// tested before the clock, so one that already holds succeeds without a wait.
bool WaitUntil(const std::function<bool()>& done, double seconds = 5) {
    const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(seconds * 1000);
    while (!done()) {
        if (SDL_GetTicks64() > end) return false;
        SDL_Delay(1);
    }
    return true;
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mixFile_ = (dir_ / "mix.raw").string();
        // SDL reads these variables when the audio device opens, so they must be set before a test
        // opens or installs the backend.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", mixFile_.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "2", 1);  // a buffer every 2 ms: ten times real time
        oldRoot_ = Resources::Root();
        Resources::SetRoot(dir_.path());
        std::filesystem::create_directories(dir_ / "Audios");
        kestrel::test::WriteFile(dir_ / "Audios/Beep.wav", ToneWav(0.1f));
    }
    // The content root and the environment belong to the whole process; left as they are, they
    // would leak into the tests that run next.
    void TearDown() override {
        Resources::SetRoot(oldRoot_);
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
        unsetenv("SDL_DISKAUDIODELAY");
    }

    // Stereo 16-bit frames of the mix with a clearly audible sample.
    int LoudFrames() const {
        const std::string mix = kestrel::test::ReadFile(mixFile_);
        int loud = 0;
        // A frame is 4 bytes, left then right, and only the left sample is read. The bound skips a
        // last frame that is cut short.
        for (size_t i = 0; i + 3 < mix.size(); i += 4) {
            // The bytes go through uint8_t so that a negative char does not spread its sign over
            // the other byte; int16_t then restores the sample's own sign. Bytes 0x00, 0xF0 give
            // -4096, which counts as loud.
            const auto left =
                static_cast<int16_t>(static_cast<uint8_t>(mix[i]) | (static_cast<uint8_t>(mix[i + 1]) << 8));
            if (std::abs(left) > 2000) ++loud;
        }
        return loud;
    }
    // The size of the growing file serves as the tests' clock for mixed sound. A file that cannot
    // be read, or is not there yet, counts as 0 bytes.
    uintmax_t MixBytes() const {
        std::error_code ec;
        const auto n = std::filesystem::file_size(mixFile_, ec);
        return ec ? 0 : n;
    }

    kestrel::test::TempDir dir_;
    std::string mixFile_;
    std::filesystem::path oldRoot_;
    Engine eng_;
};

TEST_F(MixerTest, OneShotsFromContentReachTheMixAtTheirVolume) {
    struct Case {
        float volume;
        bool heard;
    };
    // The silent case must run its full course as well: volume 0 still yields an active voice that
    // ends by itself, and only the samples differ.
    for (const Case c : {Case{1, true}, Case{0, false}}) {
        std::string error;
        auto backend = SdlMixerBackend::Open(&error);
        ASSERT_TRUE(backend) << error;
        auto clip = AudioClip::Load("Audios/Beep");
        ASSERT_TRUE(clip);
        const VoiceId voice = backend->Play(clip, {c.volume, false});
        ASSERT_NE(voice, kNoVoice);
        EXPECT_TRUE(backend->IsActive(voice));
        ASSERT_TRUE(WaitUntil([&] { return !backend->IsActive(voice); })) << "the one-shot never finished";
        backend.reset();  // closes the device and its file
        // 0.1 s at 44.1 kHz, of which a sine is loud most of the time.
        if (c.heard) EXPECT_GT(LoudFrames(), 2500) << "volume " << c.volume;
        else EXPECT_EQ(LoudFrames(), 0) << "volume " << c.volume;
    }
}

TEST_F(MixerTest, LoopsPlayUntilStoppedAndStopEndsAVoiceAtOnce) {
    std::string error;
    auto backend = SdlMixerBackend::Open(&error);
    ASSERT_TRUE(backend) << error;
    auto clip = AudioClip::FromWav(ToneWav(0.02f), "Audios/Hum");
    ASSERT_TRUE(clip.ok()) << clip.error();
    auto shared = std::make_shared<const AudioClip>(std::move(clip.value()));
    // Taken before Play, so that the growth measured below starts no later than the loop does.
    const uintmax_t before = MixBytes();
    const VoiceId loop = backend->Play(shared, {1, true});
    ASSERT_NE(loop, kNoVoice);
    // Ten lengths of the clip mixed since it started (stereo 16-bit at the device rate).
    const auto tenLengths = static_cast<uintmax_t>(0.2 * backend->deviceFrequency() * 4);
    // At 44.1 kHz this waits for 35280 more bytes, or 0.2 s of sound. A clip of 0.02 s that did
    // not repeat would have ended long before.
    ASSERT_TRUE(WaitUntil([&] { return MixBytes() > before + tenLengths; }));
    EXPECT_TRUE(backend->IsActive(loop));
    backend->Stop(loop);
    // Asked straight after Stop with no wait, so the voice may not linger until the device mixes
    // its next buffer.
    EXPECT_FALSE(backend->IsActive(loop));
    EXPECT_EQ(backend->activeVoiceCount(), 0);
    backend.reset();
    EXPECT_GT(LoudFrames(), 0);
}

TEST_F(MixerTest, PausedVoicesHoldTheirPlaceUntilResumed) {
    std::string error;
    auto backend = SdlMixerBackend::Open(&error);
    ASSERT_TRUE(backend) << error;
    // A second of sound: long enough that it cannot run out before the pause lands.
    auto clip = AudioClip::FromWav(ToneWav(1), "Audios/Long");
    ASSERT_TRUE(clip.ok()) << clip.error();
    const VoiceId voice = backend->Play(std::make_shared<const AudioClip>(std::move(clip.value())), {1, false});
    backend->SetMasterPaused(true);
    const uintmax_t at = MixBytes();
    const auto moreThanTheClip = static_cast<uintmax_t>(1.5 * backend->deviceFrequency() * 4);
    // The file keeps growing while the voices are paused, so its size can still tell the time: 1.5
    // s of mix passes, more than the 1 s clip would need.
    ASSERT_TRUE(WaitUntil([&] { return MixBytes() > at + moreThanTheClip; }));
    EXPECT_TRUE(backend->IsActive(voice)) << "a paused voice must not run out";
    backend->SetMasterPaused(false);
    EXPECT_TRUE(WaitUntil([&] { return !backend->IsActive(voice); }));
}

TEST_F(MixerTest, InstalledBackendPlaysTheEnginesSourcesAndUninstallRestoresTheNullOne) {
    ASSERT_TRUE(SdlMixerBackend::Install());
    ASSERT_NE(dynamic_cast<SdlMixerBackend*>(&AudioSystem::Current().backend()), nullptr);
    auto* go = GameObject::Create("Speaker");
    auto* source = go->AddComponent<AudioSource>();
    source->PlayOneShot(AudioClip::Load("Audios/Beep"));
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(WaitUntil([&] { return !source->isPlaying(); }));
    // Started again so that a voice is still playing when the backend is taken away.
    source->PlayOneShot(AudioClip::Load("Audios/Beep"));
    SdlMixerBackend::Uninstall();
    EXPECT_NE(AudioSystem::Current().nullBackend(), nullptr);
    EXPECT_FALSE(source->isPlaying()) << "voices end with their backend";
    // Read only after Uninstall; the first beep, which played to its end, is enough to pass the
    // threshold.
    EXPECT_GT(LoudFrames(), 2500);
}

TEST_F(MixerTest, WithoutADeviceTheNullBackendStaysAndOneWarningSaysWhy) {
    // Replaces the disk driver chosen in SetUp with a name SDL does not know, so opening the
    // device fails. TearDown clears the variable.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    EXPECT_FALSE(SdlMixerBackend::Install());
    EXPECT_NE(AudioSystem::Current().nullBackend(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound device"));
}

}  // namespace
