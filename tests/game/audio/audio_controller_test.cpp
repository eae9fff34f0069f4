// The game's sound player: the single persistent controller, the clip cache, the
// music against the Music switch, one-shots against the Sound switch, the click guard
// and looping effects. What played, and when, is read from the recording backend.
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/battlefield/field.h"
#include "game/battlefield/field_fake.h"
#include "game/battlefield/unit.h"
#include "tests/game/audio/audio_fixture.h"

using namespace audio_test;
using Controllers::AudioController;
using engine::AudioEventKind;

namespace {

// Runs the AudioController against a fresh engine for each test and judges it by the events the
// backend recorded. A test usually gets the controller from Audio(), makes its calls, moves the
// clock with Step() and then reads plays and stops back. Order matters throughout: the guard and a
// delayed click depend on the time between calls, and the switches act at the moment they change.
// The click guard cases build their own engine in a loop instead of using the fixture.
class AudioControllerTest : public AudioFixture {};

// Find() only looks, while Audio() goes through Instance() and creates, so the null check has to
// come before the first Audio() call.
TEST_F(AudioControllerTest, InstanceMakesOnePersistentControllerWithItsAudioSource) {
    EXPECT_EQ(AudioController::Find(), nullptr) << "nothing is made before the first Instance()";
    AudioController& audio = Audio();
    EXPECT_EQ(&Audio(), &audio);
    EXPECT_EQ(AudioController::Find(), &audio);
    EXPECT_EQ(audio.gameObject()->name(), "AudioController");
    ASSERT_NE(audio.audioSource(), nullptr);
    EXPECT_EQ(audio.audioSource()->gameObject(), audio.gameObject());
    EXPECT_FALSE(audio.audioSource()->playOnAwake);

    engine::SceneManager::Register("Other", [] { engine::GameObject::Create("Thing"); });
    engine::SceneManager::LoadScene("Other");
    // Frames run after the load so that the comparison is made once the new scene has taken over.
    Step(0.05);
    EXPECT_EQ(&Audio(), &audio) << "the controller survives a scene load";
}

// The component is placed before the first Instance() call, so Instance() has to adopt it rather
// than create a second one.
TEST_F(AudioControllerTest, AControllerAlreadyInTheSceneIsTheInstance) {
    auto* go = engine::GameObject::Create("SoundPlayer");
    auto* placed = go->AddComponent<AudioController>();
    EXPECT_EQ(&Audio(), placed);
    ASSERT_NE(placed->audioSource(), nullptr) << "a missing audio source is added on first use";
    Audio().PlayOneShot("Audios/Merge", 1);
    EXPECT_EQ(CountPlays("Audios/Merge"), 1);
}

TEST_F(AudioControllerTest, ClipsAreLoadedOnFirstUseAndKept) {
    AudioController& audio = Audio();
    EXPECT_TRUE(audio.AudioClips.empty());
    EXPECT_TRUE(audio.CheckClipExist("Audios/Merge"));
    // Asserted with contains() because operator[] on the next line would insert an empty entry for
    // a missing path and hide the failure.
    ASSERT_TRUE(audio.AudioClips.contains("Audios/Merge"));
    const auto first = audio.AudioClips["Audios/Merge"];

    // Replacing the engine's copy does not change what the controller holds.
    Put("Audios/Merge", 1.0);
    // The engine's cache now holds a different clip object under this path, so an unchanged
    // pointer shows that the controller answers from its own map.
    EXPECT_TRUE(audio.CheckClipExist("Audios/Merge"));
    EXPECT_EQ(audio.AudioClips["Audios/Merge"], first);

    // A clip put into the controller's cache by hand plays without any file behind it.
    audio.AudioClips["Audios/Custom"] = MakeClip("Audios/Custom", 0.2);
    audio.PlayOneShot("Audios/Custom", 0.5f);
    const auto plays = Plays("Audios/Custom");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
}

TEST_F(AudioControllerTest, ShippedClipsLoadFromContentByPath) {
    AudioController& audio = Audio();
    EXPECT_TRUE(audio.CheckClipExist("Audios/CoinCollect"));
    ASSERT_NE(audio.AudioClips["Audios/CoinCollect"], nullptr);
    EXPECT_GT(audio.AudioClips["Audios/CoinCollect"]->length(), 0.1f);
}

TEST_F(AudioControllerTest, AMissingPathIsIgnoredByEveryCallAndReportedOnlyOnce) {
    AudioController& audio = Audio();
    engine::LogCapture log;
    // Three rounds of five calls make fifteen uses of the missing path, against at most one logged
    // error.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(audio.CheckClipExist("Audios/Nothing"));
        audio.PlayOneShot("Audios/Nothing", 1);
        audio.PlayLoop("Audios/Nothing");
        audio.PlayLoopSoundEffect("Audios/Nothing", 1);
        audio.StopLoopSoundEffect("Audios/Nothing");
    }
    // The overload taking a clip must accept a null pointer and do nothing, just as the path
    // overload does with an unknown path.
    audio.PlayOneShot(std::shared_ptr<const engine::AudioClip>{}, 1);
    Step(0.2);
    EXPECT_TRUE(backend->events().empty());
    // A failed load must leave no entry behind, not even a null one, or the path would look known
    // later.
    EXPECT_FALSE(audio.AudioClips.contains("Audios/Nothing"));
    EXPECT_TRUE(audio.SoundEffectLoop.empty());
    EXPECT_EQ(audio.audioSource()->clip(), nullptr);
    EXPECT_LE(log.Count(engine::LogLevel::Error), 1) << "the engine remembers a path that failed";
}

TEST_F(AudioControllerTest, OneShotsPlayAtTheirVolumeAndTheClickAtFullVolume) {
    AudioController& audio = Audio();
    audio.PlayOneShot("Audios/Merge", 0.8f);
    // The call by path just above has put the clip into AudioClips, so this lookup yields a real
    // clip and not a null one.
    audio.PlayOneShot(audio.AudioClips["Audios/Merge"], 0.5f);
    // Lets the guard raised by the merges run out; a click straight after them would be dropped.
    Step(0.2);
    audio.PlayOneShot("Audios/Click", 0.3f);
    // The click is heard 0.07 s after it is asked for, so time has to pass before it is counted.
    Step(0.2);
    const auto merges = Plays("Audios/Merge");
    ASSERT_EQ(merges.size(), 2u);
    EXPECT_FLOAT_EQ(merges[0].volume, 0.8f);
    EXPECT_FLOAT_EQ(merges[1].volume, 0.5f);
    const auto clicks = Plays("Audios/Click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_FLOAT_EQ(clicks[0].volume, 1.0f);
}

TEST_F(AudioControllerTest, BattlefieldSoundsPlayThroughTheControllerWhileItLives) {
    std::vector<std::string> recorded;
    // Set before the controller exists, so that the controller finds this hook already taken when
    // it fills in the battlefield hooks.
    Puzzle::FieldFake::PlayOneShot() = [&recorded](const std::string& path, float) { recorded.push_back(path); };
    AudioController& audio = Audio();
    // Asserted rather than expected because the lines below call both hooks.
    ASSERT_TRUE(Puzzle::Unit::PlaySound());
    ASSERT_TRUE(Puzzle::Field::PlayOneShot());
    Puzzle::Unit::PlaySound()("Audios/Merge", 0.5f);
    Step(0.2);
    Puzzle::Field::PlayOneShot()("Audios/Win", 1);
    const auto merges = Plays("Audios/Merge");
    ASSERT_EQ(merges.size(), 1u);
    EXPECT_FLOAT_EQ(merges[0].volume, 0.5f);
    EXPECT_EQ(CountPlays("Audios/Win"), 1);

    Puzzle::FieldFake::PlayOneShot()("Audios/Merge", 1);
    EXPECT_EQ(recorded, (std::vector<std::string>{"Audios/Merge"})) << "a hook set by someone else is kept";
    // Still one merge: the call through the foreign hook reached only the recording lambda and not
    // the controller.
    EXPECT_EQ(CountPlays("Audios/Merge"), 1);

    // Destroying the controller must empty the two hooks it filled, or they would go on calling an
    // object that is gone. The reference audio must not be used from here on.
    engine::DestroyImmediate(audio.gameObject());
    EXPECT_FALSE(Puzzle::Unit::PlaySound());
    EXPECT_FALSE(Puzzle::Field::PlayOneShot());
    EXPECT_TRUE(Puzzle::FieldFake::PlayOneShot());
    // The lambda refers to the local vector recorded, so the hook is cleared before that vector
    // goes out of scope.
    Puzzle::FieldFake::PlayOneShot() = nullptr;
}

// --- the click guard ---------------------------------------------------------------

struct GuardCase {
    const char* label;
    // Times must not decrease, because the clock is run forward by the difference from the
    // previous call.
    std::vector<std::pair<double, const char*>> calls;  // (time, path), in order
    // Counted from the start of the case; an empty list means that the click must be dropped.
    std::vector<double> clickTimes;                     // when clicks are heard
};

// A click waits 0.07 s, is lost if another sound came shortly before it or arrives during the
// wait, and starts waiting again when clicked again. In the last case the click at 0.1 is 0.1 s
// after the merge, which alone would let it through, but only 0.05 s after the win sound, so it is
// dropped; the click at 0.2 is heard at 0.27.
TEST(ClickGuard, DelaysClicksAndDropsThoseNearAnotherSound) {
    const std::vector<GuardCase> cases = {
        {"a click alone plays 0.07 s late", {{0.0, "Audios/Click"}}, {0.07}},
        {"a click 0.03 s after a merge is dropped", {{0.0, "Audios/Merge"}, {0.03, "Audios/Click"}}, {}},
        {"a click 0.1 s after a merge plays 0.07 s late", {{0.0, "Audios/Merge"}, {0.1, "Audios/Click"}}, {0.17}},
        {"a click followed 0.05 s later by a merge is dropped", {{0.0, "Audios/Click"}, {0.05, "Audios/Merge"}}, {}},
        {"a click followed 0.1 s later by a merge plays", {{0.0, "Audios/Click"}, {0.1, "Audios/Merge"}}, {0.07}},
        {"a second click restarts the wait", {{0.0, "Audios/Click"}, {0.03, "Audios/Click"}}, {0.10}},
        {"the guard runs from the latest sound",
         {{0.0, "Audios/Merge"}, {0.05, "Audios/Win"}, {0.1, "Audios/Click"}, {0.2, "Audios/Click"}},
         {0.27}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Engine fresh;  // a clean clock, controller and backend per case
        engine::Debug::SetStderrEnabled(false);
        // Fetched after the engine of this case is made, since the recorder belongs to that
        // engine.
        auto* rec = engine::AudioSystem::Current().nullBackend();
        for (const char* path : {"Audios/Click", "Audios/Merge", "Audios/Win"})
            engine::AudioClipCache::Current().Add(path, MakeClip(path, 0.3));
        AudioController& audio = AudioController::Instance();
        double t = 0;
        for (const auto& [at, path] : c.calls) {
            // The gap is rounded to whole frames, so 0.03 to 0.1 gives 7 frames even if the
            // division comes out slightly below 7. A first call at 0 runs no frame.
            fresh.RunFrames(static_cast<int>(std::lround((at - t) / kStep)), kStep);
            t = at;
            audio.PlayOneShot(path, 1);
        }
        // Half a second more, enough for a waiting click to sound and for the guard to run out.
        fresh.RunFrames(50, kStep);
        const auto clicks = rec->Plays("Audios/Click");
        ASSERT_EQ(clicks.size(), c.clickTimes.size());
        // The tolerance is a tenth of a frame, so a click one frame early or late fails.
        for (size_t i = 0; i < clicks.size(); ++i) EXPECT_NEAR(clicks[i].time, c.clickTimes[i], 1e-3);
        EXPECT_FALSE(audio.haveOtherSoundPlay()) << "the guard clears itself";
    }
    engine::Debug::SetStderrEnabled(true);
}

TEST_F(AudioControllerTest, GuardAndClickRunOnRealTimeSoAPausedGameStillClicks) {
    AudioController& audio = Audio();
    // With the scale at 0 the scaled clock stands still, so a delay measured on it would never
    // end.
    engine::Time::SetTimeScale(0);
    audio.PlayOneShot("Audios/Click", 1);
    Step(0.2);
    EXPECT_EQ(CountPlays("Audios/Click"), 1);
    audio.PlayOneShot("Audios/Merge", 1);
    Step(0.1);
    EXPECT_FALSE(audio.haveOtherSoundPlay());
}

// --- switches ----------------------------------------------------------------------

TEST_F(AudioControllerTest, SoundOffStopsNewEffectsButNotTheMusic) {
    AudioController& audio = Audio();
    audio.PlayLoop("Audios/Bg");
    Settings().SetSound(false);
    audio.PlayOneShot("Audios/Merge", 1);
    audio.PlayOneShot(audio.AudioClips["Audios/Merge"], 1);
    audio.PlayOneShot("Audios/Click", 1);
    audio.PlayLoopSoundEffect("Audios/FortuneWheel", 0.5f);
    // Twice the 0.5 s length of the wheel clip, so a loop that had started in spite of the switch
    // would have shown itself.
    Step(1.0);
    EXPECT_EQ(CountPlays("Audios/Merge"), 0);
    EXPECT_EQ(CountPlays("Audios/Click"), 0);
    EXPECT_EQ(CountPlays("Audios/FortuneWheel"), 0);
    EXPECT_TRUE(audio.SoundEffectLoop.empty());
    EXPECT_FALSE(audio.haveOtherSoundPlay()) << "a sound that did not play does not hold clicks back";
    EXPECT_EQ(CountPlays("Audios/Bg"), 1);
    EXPECT_EQ(CountStops("Audios/Bg"), 0);
    EXPECT_TRUE(audio.isPlaying());

    Settings().SetSound(true);
    audio.PlayOneShot("Audios/Merge", 1);
    // Counted without a step: an effect other than the click plays within the call.
    EXPECT_EQ(CountPlays("Audios/Merge"), 1);
    EXPECT_EQ(CountPlays("Audios/Bg"), 1) << "the Sound switch never restarts the music";
}

TEST_F(AudioControllerTest, SoundSwitchedOffLeavesSoundsAlreadyPlaying) {
    AudioController& audio = Audio();
    audio.PlayOneShot("Audios/Win", 1);
    Settings().SetSound(false);
    // The clip lasts 1.5 s and no frame has run, so it can only have stopped if the switch cut it
    // off.
    EXPECT_TRUE(audio.audioSource()->isPlaying());
    EXPECT_EQ(CountStops("Audios/Win"), 0);
}

TEST_F(AudioControllerTest, MusicLoopsAndFollowsTheMusicSwitch) {
    AudioController& audio = Audio();
    audio.PlayLoop("Audios/Bg");
    auto plays = Plays("Audios/Bg");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_TRUE(audio.isPlaying());

    Settings().SetMusic(false);
    EXPECT_EQ(CountStops("Audios/Bg"), 1);
    EXPECT_FALSE(audio.isPlaying());
    EXPECT_FALSE(backend->IsActive(plays[0].voice));

    Step(0.5);
    Settings().SetMusic(true);
    // Read again because the earlier list is a snapshot; the restart is a new play with a voice of
    // its own.
    plays = Plays("Audios/Bg");
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_TRUE(plays[1].loop);
    EXPECT_TRUE(audio.isPlaying());
    // Two and a half times the 2 s length of the clip.
    Step(5.0);
    EXPECT_TRUE(backend->IsActive(plays[1].voice)) << "the music loops past its length";
}

TEST_F(AudioControllerTest, WithMusicOffTheLoopIsOnlyPreparedUntilMusicComesOn) {
    // Switched off before the controller is created, so it has to read the setting itself and
    // cannot rely on a change being announced.
    Settings().SetMusic(false);
    AudioController& audio = Audio();
    audio.PlayLoop("Audios/Bg");
    EXPECT_EQ(CountPlays("Audios/Bg"), 0);
    EXPECT_FALSE(audio.isPlaying());
    // The source keeps the clip and the loop flag, which is what lets the switch start the music
    // later without a second PlayLoop call.
    ASSERT_NE(audio.audioSource()->clip(), nullptr);
    EXPECT_TRUE(audio.audioSource()->loop());

    Settings().SetMusic(true);
    const auto plays = Plays("Audios/Bg");
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_TRUE(plays[0].loop);
}

TEST_F(AudioControllerTest, ASettingChangeWithNoMusicPreparedDoesNothing) {
    AudioController& audio = Audio();
    Settings().SetMusic(false);
    Settings().SetMusic(true);
    // No events at all, so switching off must not even record a stop when nothing was playing.
    EXPECT_TRUE(backend->events().empty());
    EXPECT_FALSE(audio.isPlaying());
}

// --- looping effects ---------------------------------------------------------------

TEST_F(AudioControllerTest, ALoopingEffectRepeatsEveryClipLengthUntilStopped) {
    AudioController& audio = Audio();
    audio.PlayLoopSoundEffect("Audios/FortuneWheel", 0.5f);
    // Ends between the third turn at 1.0 s and a fourth at 1.5 s, so the count does not hang on a
    // frame boundary.
    Step(1.2);  // turns at 0, 0.5, 1.0
    auto plays = Plays("Audios/FortuneWheel");
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_NEAR(plays[1].time - plays[0].time, 0.5, 1e-3);
    EXPECT_NEAR(plays[2].time - plays[1].time, 0.5, 1e-3);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);

    audio.StopLoopSoundEffect("Audios/FortuneWheel");
    EXPECT_TRUE(audio.SoundEffectLoop.empty());
    EXPECT_EQ(CountStops("Audios/FortuneWheel"), 0) << "the turn already playing finishes";
    // Long enough for four more turns if the loop were still alive.
    Step(2.0);
    EXPECT_EQ(CountPlays("Audios/FortuneWheel"), 3);
}

TEST_F(AudioControllerTest, WheelLoopStartedTwiceAndStoppedOnceKeepsOneLoopPlaying) {
    AudioController& audio = Audio();
    audio.PlayLoopSoundEffect("Audios/FortuneWheel", 0.5f);
    Step(0.2);
    audio.PlayLoopSoundEffect("Audios/FortuneWheel", 0.5f);
    // The same path may be held twice: each start adds an entry, and each stop takes one away.
    EXPECT_EQ(audio.SoundEffectLoop.size(), 2u);
    Step(0.1);
    audio.StopLoopSoundEffect("Audios/FortuneWheel");
    EXPECT_EQ(audio.SoundEffectLoop.size(), 1u);
    Step(1.0);  // by 1.3 s every loop has had a turn since the stop
    const double from = Now();
    Step(2.0);
    // The window runs from 1.3 s to 3.3 s. The loop begun at 0 turns at 1.5, 2.0, 2.5 and 3.0, the
    // one begun at 0.2 at 1.7, 2.2, 2.7 and 3.2, so the count is 4 whichever survived and 8 if
    // both did.
    EXPECT_EQ(CountPlaysBetween("Audios/FortuneWheel", from, Now()), 4) << "one loop: a turn every 0.5 s";

    audio.StopLoopSoundEffect("Audios/FortuneWheel");
    // Longer than one turn, so a stopped loop has passed its next due time before counting begins.
    Step(0.6);
    const double after = Now();
    Step(2.0);
    EXPECT_EQ(CountPlaysBetween("Audios/FortuneWheel", after, Now()), 0);
}

TEST_F(AudioControllerTest, TurnsOfALoopGoThroughTheSoundSwitchAndTheClickGuard) {
    AudioController& audio = Audio();
    audio.PlayLoopSoundEffect("Audios/FortuneWheel", 0.5f);
    EXPECT_TRUE(audio.haveOtherSoundPlay());
    Settings().SetSound(false);
    // Passes the turns due at 0.5 s and 1.0 s, both silent.
    Step(1.2);
    EXPECT_EQ(CountPlays("Audios/FortuneWheel"), 1) << "turns after Sound went off stay silent";
    Settings().SetSound(true);
    // Reaches 1.7 s, so only the turn at 1.5 s is added.
    Step(0.5);
    EXPECT_EQ(CountPlays("Audios/FortuneWheel"), 2) << "the loop kept going and is heard again";
}

TEST_F(AudioControllerTest, DeactivatingTheControllerEndsLoopsAndClearsTheGuard) {
    AudioController& audio = Audio();
    audio.PlayLoop("Audios/Bg");
    audio.PlayLoopSoundEffect("Audios/FortuneWheel", 0.5f);
    audio.gameObject()->SetActive(false);
    EXPECT_TRUE(audio.SoundEffectLoop.empty());
    // No frame has run since the wheel raised the guard, so it was the deactivation that cleared
    // it and not the passing of time.
    EXPECT_FALSE(audio.haveOtherSoundPlay());
    EXPECT_FALSE(audio.isPlaying());
    audio.gameObject()->SetActive(true);
    EXPECT_TRUE(audio.isPlaying()) << "the music comes back with the controller";
    EXPECT_EQ(CountPlays("Audios/Bg"), 2);

    // A fresh loop after the reactivation is stopped by one stop.
    audio.PlayLoopSoundEffect("Audios/FortuneWheel", 0.5f);
    audio.StopLoopSoundEffect("Audios/FortuneWheel");
    // Taken after the stop, so it already includes the first turn of the fresh loop; any later
    // turn would come from an entry left over from before.
    const int before = CountPlays("Audios/FortuneWheel");
    Step(2.0);
    EXPECT_EQ(CountPlays("Audios/FortuneWheel"), before);
}

}  // namespace
