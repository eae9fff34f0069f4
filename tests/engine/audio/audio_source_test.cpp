/*
 * Drives an AudioSource through engine frames and checks what reaches the recording backend. The
 * source turns its calls into voices on the backend, which keeps a list of events and decides from
 * elapsed time whether a voice is still active. Frames advance the clock by 1/60 s, so the tests
 * choose frame counts just before and just after a clip's end. Later tests cover what ends or
 * holds voices from outside: deactivation, a replaced backend and the listener's global pause.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "tests/engine/audio/wav_bytes.h"

using namespace engine;

namespace {

// The rate is fixed at 8000, so a clip lasts frames / 8000 seconds. EXPECT is used because ASSERT
// macros cannot return from a function that yields a value.
std::shared_ptr<const AudioClip> Clip(const char* name, uint32_t frames) {
    auto clip = AudioClip::FromWav(kestrel::test::MakeWav({.rate = 8000, .frames = frames}), name);
    EXPECT_TRUE(clip.ok());
    return std::make_shared<const AudioClip>(std::move(clip).value());
}

class AudioSourceTest : public ::testing::Test {
protected:
    // The engine is a member and so exists before this body creates objects in it and asks for the
    // current audio system. Both pointers are borrowed: the fixture frees neither.
    AudioSourceTest() {
        source = GameObject::Create("AudioController")->AddComponent<AudioSource>();
        backend = AudioSystem::Current().nullBackend();
    }
    Engine eng;
    AudioSource* source = nullptr;
    NullAudioBackend* backend = nullptr;
    std::shared_ptr<const AudioClip> merge = Clip("Audios/Merge", 4000);  // 0.5 s
    std::shared_ptr<const AudioClip> music = Clip("Audios/Bg", 8000);     // 1 s
};

TEST_F(AudioSourceTest, OneShotsAreRecordedWithTheirVolumeAndTime) {
    ASSERT_NE(backend, nullptr) << "the recording backend is the default";
    // Six frames of 1/60 s put the clock at 0.1 s, the time the plays must carry.
    eng.RunFrames(6);
    source->SetVolume(0.8f);
    source->PlayOneShot(merge, 0.5f);
    source->PlayOneShot(merge);
    const auto plays = backend->Plays("Audios/Merge");
    ASSERT_EQ(plays.size(), 2u);
    // The source's volume times the shot's own scale: 0.8 * 0.5 = 0.4. Without a scale the shot
    // plays at the source's 0.8.
    EXPECT_FLOAT_EQ(plays[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.8f);
    EXPECT_NEAR(plays[0].time, 0.1, 1e-6);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(backend->activeVoiceCount(), 2) << "one-shots overlap";
}

TEST_F(AudioSourceTest, IsPlayingEndsWhenTheClipsLengthHasGoneByInUnscaledTime) {
    Time::SetTimeScale(0);  // a paused game does not hold sounds back
    source->PlayOneShot(merge);
    EXPECT_TRUE(source->isPlaying());
    eng.RunFrames(29);  // 0.483 s
    EXPECT_TRUE(source->isPlaying());
    eng.RunFrames(2);  // 0.517 s
    EXPECT_FALSE(source->isPlaying());

    source->SetClip(music);
    source->Play();
    // Half of the 1 s clip. The 31 frames that follow make 61 in all, or 1.017 s, just past its
    // end, and the position then reads 0 again.
    eng.RunFrames(30);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    eng.RunFrames(31);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    eng.RunFrames(150);  // 2.5 s of a 1 s clip
    EXPECT_TRUE(source->isPlaying());
    // The position wraps at the clip's length: 2.5 s into a 1 s loop is 0.5 s. The passes share
    // one voice, so the backend records a single play.
    EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
    ASSERT_EQ(backend->Plays().size(), 1u);
    EXPECT_TRUE(backend->Plays()[0].loop);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend->events().back().kind, AudioEventKind::Stop);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipsTime) {
    source->SetClip(merge);
    source->Play();
    eng.RunFrames(15);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Two seconds, four times the clip's length, which must not count. The clip stands at 15
    // frames (0.25 s) before and after; 14 more make 0.483 s and the last 2 pass 0.5 s.
    eng.RunFrames(120);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
    eng.RunFrames(14);
    EXPECT_TRUE(source->isPlaying());
    eng.RunFrames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsAndSetClipStopsTheOldOne) {
    source->SetClip(merge);
    source->Play();
    eng.RunFrames(20);
    source->Play();
    // Play replaces the source's own voice, where PlayOneShot would add another. After 20 frames a
    // voice that simply went on would read 0.333 s, not 0.
    EXPECT_EQ(backend->activeVoiceCount(), 1);
    EXPECT_NEAR(source->time(), 0, 1e-6f);
    source->SetClip(music);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend->activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, MuteAndVolumeReachWhatIsPlaying) {
    source->SetClip(music);
    source->SetLoop(true);
    // Muting comes before Play, so the voice starts at volume 0 but still runs. Unmuting then
    // changes that voice through a Volume event instead of starting it again.
    source->SetMute(true);
    source->Play();
    EXPECT_FLOAT_EQ(backend->Plays()[0].volume, 0) << "a muted source plays silently";
    EXPECT_TRUE(source->isPlaying());
    source->SetMute(false);
    EXPECT_EQ(backend->events().back().kind, AudioEventKind::Volume);
    EXPECT_FLOAT_EQ(backend->events().back().volume, 1);
    // Out of range: the volume is clamped to 1.
    source->SetVolume(3);
    EXPECT_FLOAT_EQ(source->volume(), 1);
}

TEST_F(AudioSourceTest, DeactivatingStopsAndPlayOnAwakePlaysOnActivation) {
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(merge);
    // Ends the looping clip and the one-shot alike. Neither resumes later: what plays after
    // reactivation is a new start caused by playOnAwake, as the second round with the flag off
    // shows.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(backend->activeVoiceCount(), 0);
    source->gameObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake with a clip";
    source->playOnAwake = false;
    source->gameObject()->SetActive(false);
    source->gameObject()->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, CopiesPlayNothingAndAMissingClipIsRefused) {
    // Switched off so that the copy cannot start by itself on activation. The check is then about
    // the running voice, which is not copied, while the clip is shared by pointer.
    source->playOnAwake = false;
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    GameObject* copy = Instantiate(source->gameObject());
    EXPECT_FALSE(copy->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip(), music);
    LogCapture log;
    source->PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayOneShot"));
}

TEST_F(AudioSourceTest, AReplacedBackendEndsTheOldVoices) {
    source->SetClip(music);
    source->SetLoop(true);
    source->Play();
    auto fresh = std::make_unique<NullAudioBackend>();
    // Kept before the move, because SetBackend takes ownership. From here on the test looks at
    // this pointer and no longer at the fixture's backend.
    NullAudioBackend* second = fresh.get();
    AudioSystem::Current().SetBackend(std::move(fresh));
    // The voice belonged to the old backend, so the source must not take it for one on the new
    // backend. The loop is not carried over either: the count of one play below comes from the
    // explicit Play.
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(second->CountPlays("Audios/Bg"), 1);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverything) {
    GameObject::Create("Main Camera")->AddComponent<AudioListener>();
    source->PlayOneShot(merge);
    AudioListener::SetPause(true);
    // One second of pause, twice the clip's length, so the shot would be over if its time had run
    // on. It then needs its full 0.5 s, and 31 frames are just enough.
    eng.RunFrames(60);
    AudioListener::SetPause(false);
    EXPECT_TRUE(source->isPlaying());
    eng.RunFrames(31);
    EXPECT_FALSE(source->isPlaying());
    // The listener's volume goes to the backend as a master level, separate from the volumes of
    // the voices.
    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(backend->masterVolume(), 0.25f);
}

TEST_F(AudioSourceTest, ASecondListenerIsReported) {
    GameObject::Create("A")->AddComponent<AudioListener>();
    LogCapture log;
    auto* second = GameObject::Create("B")->AddComponent<AudioListener>();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "2 listeners"));
    Destroy(second->gameObject());
    // Destroy takes effect at the end of a frame, so the listener count drops only after one has
    // run.
    eng.RunFrames(1);
    EXPECT_EQ(AudioSystem::Current().listenerCount(), 1);
}

}  // namespace
