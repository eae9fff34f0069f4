/*
 * Tests the recording audio backend on its own, with a hand-driven clock in place of an engine.
 * Each play adds an event to the record and a voice that ends once the clock has passed its clip's
 * length, unless it loops. The tests check that the record stays bounded over a long run without
 * losing track of live voices, and that it can name clips already released.
 */
#include "engine/audio/null_audio_backend.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_clip.h"
#include "tests/engine/audio/wav_bytes.h"

using namespace engine;

namespace {

std::shared_ptr<const AudioClip> Clip(const std::string& name, uint32_t frames) {
    auto clip = AudioClip::FromWav(kestrel::test::MakeWav({.rate = 8000, .frames = frames}), name);
    EXPECT_TRUE(clip.ok());
    return std::make_shared<const AudioClip>(std::move(clip).value());
}

// A headless run plays sounds for hours: the record keeps only the latest requests, and
// voices from long ago neither pile up nor get mixed up with new ones.
TEST(NullAudioBackendTest, LongRunsKeepTheLatestRequestsAndTheRightVoices) {
    double now = 0;
    // The backend reads the time through this function, so adding to now is all it takes to let
    // sounds end. now is declared first and so outlives the backend.
    NullAudioBackend backend([&now] { return now; });
    auto shot = Clip("Audios/AVeryLongEffectName", 800);  // 0.1 s
    auto loop = Clip("Audios/Bg", 8000);
    const VoiceId music = backend.Play(loop, {0.5f, true});
    // More than three times what the record may hold, so old events have to be dropped along the
    // way.
    const size_t plays = NullAudioBackend::kKeptEvents * 3 + 7;
    VoiceId last = kNoVoice;
    for (size_t i = 0; i < plays; ++i) {
        // Longer than the 0.1 s shot, so each shot has ended before the next begins. Only the loop
        // and the newest shot can be active at the end.
        now += 0.25;
        last = backend.Play(shot, {static_cast<float>(i % 10) / 10, false});
    }
    EXPECT_LE(backend.events().size(), NullAudioBackend::kKeptEvents);
    // Trimming may drop many events at once, but at least half the limit must remain.
    EXPECT_GE(backend.events().size(), NullAudioBackend::kKeptEvents / 2);
    EXPECT_EQ(backend.events().back().voice, last);
    EXPECT_FLOAT_EQ(backend.events().back().volume, static_cast<float>((plays - 1) % 10) / 10);
    EXPECT_EQ(backend.activeVoiceCount(), 2) << "the music and the last shot";
    EXPECT_TRUE(backend.IsActive(music));
    backend.Stop(music);
    EXPECT_FALSE(backend.IsActive(music));
    EXPECT_EQ(backend.events().back().kind, AudioEventKind::Stop);
    // The music's Play event is long gone from the record, so the name and loop flag must come
    // from the voice itself.
    EXPECT_EQ(backend.events().back().clip, "Audios/Bg");
    EXPECT_TRUE(backend.events().back().loop);
    now += 1;
    EXPECT_EQ(backend.activeVoiceCount(), 0);
}

TEST(NullAudioBackendTest, TheRecordStillNamesClipsNobodyElseHolds) {
    double now = 0;
    NullAudioBackend backend([&now] { return now; });
    // 47 characters, too long for the in-place buffer of common std::string implementations. The
    // test's own reference to the clip ends with the Play call, so the record needs its own copy
    // of the text.
    const std::string name = "Audios/" + std::string(40, 'x');
    backend.Play(Clip(name, 800), {1, false});
    now += 1;  // that voice has ended; the next play forgets it
    backend.Play(Clip("Audios/Win", 800), {1, false});
    ASSERT_EQ(backend.Plays().size(), 2u);
    EXPECT_EQ(backend.Plays()[0].clip, name);
    EXPECT_EQ(backend.CountPlays(name), 1);
    // An empty name counts the plays of all clips.
    EXPECT_EQ(backend.CountPlays({}), 2);
    backend.ClearEvents();
    EXPECT_EQ(backend.CountPlays({}), 0);
}

}  // namespace
