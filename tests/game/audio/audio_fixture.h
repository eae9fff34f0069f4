#pragma once
// A fresh engine (settings in memory) with the recording audio backend, test clips of
// known length put into the engine's clip cache under the game's paths, and a clock
// stepped in 10 ms frames so the click-guard timings land on frame boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clip_cache.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/audio/audio_controller.h"
#include "game/data/records/data_manager.h"
#include "tests/engine/audio/wav_bytes.h"

namespace audio_test {

inline constexpr double kStep = 0.01;

inline std::shared_ptr<const engine::AudioClip> MakeClip(const std::string& name, double seconds) {
    const auto frames = static_cast<uint32_t>(std::lround(seconds * 8000));
    auto clip = engine::AudioClip::FromWav(kestrel::test::MakeWav({.rate = 8000, .frames = frames}), name);
    EXPECT_TRUE(clip.ok()) << name;
    return std::make_shared<const engine::AudioClip>(std::move(clip).value());
}

class AudioFixture : public ::testing::Test {
protected:
    AudioFixture() {
        engine::Debug::SetStderrEnabled(false);
        backend = engine::AudioSystem::Current().nullBackend();
        Put("Audios/Bg", 2.0);
        Put("Audios/Click", 0.05);
        Put("Audios/Merge", 0.4);
        Put("Audios/Win", 1.5);
        Put("Audios/FortuneWheel", 0.5);
    }
    ~AudioFixture() override { engine::Debug::SetStderrEnabled(true); }

    // A clip the controller will find under `path` as if it were loaded from content.
    std::shared_ptr<const engine::AudioClip> Put(const std::string& path, double seconds) {
        auto clip = MakeClip(path, seconds);
        engine::AudioClipCache::Current().Add(path, clip);
        return clip;
    }

    Controllers::AudioController& Audio() { return Controllers::AudioController::Instance(); }
    Puzzle::Data::SettingData& Settings() { return Puzzle::Data::DataManager::Instance().SettingData; }

    void Step(double seconds) { eng.RunFrames(static_cast<int>(std::lround(seconds / kStep)), kStep); }
    double Now() const { return engine::Time::unscaledTimeAsDouble(); }

    std::vector<engine::AudioEvent> Plays(const std::string& clip) const { return backend->Plays(clip); }
    int CountPlays(const std::string& clip) const { return backend->CountPlays(clip); }
    int CountStops(const std::string& clip) const {
        int n = 0;
        for (const auto& e : backend->events())
            if (e.kind == engine::AudioEventKind::Stop && e.clip == clip) ++n;
        return n;
    }
    // Plays of `clip` requested in [from, to).
    int CountPlaysBetween(const std::string& clip, double from, double to) const {
        int n = 0;
        for (const auto& e : Plays(clip))
            if (e.time >= from - 1e-6 && e.time < to - 1e-6) ++n;
        return n;
    }

    engine::Engine eng;
    engine::NullAudioBackend* backend = nullptr;
};

}  // namespace audio_test
