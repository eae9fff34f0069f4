// The player's music and sound volumes: kept in the preference store under keys of
// their own (the settings record keeps its form), applied to the music as it plays and
// to every effect, and read back safely whatever the store holds.
#include <cmath>
#include <limits>
#include <string>

#include "engine/store/pref_store.h"
#include "game/data/records/record_json.h"
#include "tests/game/audio/audio_fixture.h"

namespace {

using audio_test::AudioFixture;
using Controllers::AudioController;

class VolumeTest : public AudioFixture {
protected:
    // The volume the backend was last told for `voice` (its play, or a change since).
    float VoiceVolume(engine::VoiceId voice) const {
        float v = -1;
        for (const auto& e : backend->events())
            if (e.voice == voice &&
                (e.kind == engine::AudioEventKind::Play || e.kind == engine::AudioEventKind::Volume))
                v = e.volume;
        return v;
    }
};

TEST_F(VolumeTest, TheVolumesScaleTheMusicAndEveryEffectAndAreStored) {
    const std::string settingsBefore = Puzzle::Data::RecordJson::Write(Settings());
    AudioController& audio = Audio();
    EXPECT_FLOAT_EQ(AudioController::MusicVolume(), 1);
    EXPECT_FLOAT_EQ(AudioController::SoundVolume(), 1);

    audio.PlayLoop("Audios/Bg");
    const auto music = Plays("Audios/Bg");
    ASSERT_EQ(music.size(), 1u);
    EXPECT_FLOAT_EQ(music[0].volume, 1);
    // The music playing follows the slider at once.
    AudioController::SetMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(VoiceVolume(music[0].voice), 0.25f);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(AudioController::MUSIC_VOLUME), 0.25f);

    // Effects: the caller's volume times the sound volume; the music stays as it is.
    AudioController::SetSoundVolume(0.5f);
    audio.PlayOneShot("Audios/Merge", 0.8f);
    ASSERT_EQ(Plays("Audios/Merge").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("Audios/Merge")[0].volume, 0.4f);
    EXPECT_FLOAT_EQ(VoiceVolume(music[0].voice), 0.25f);
    Step(0.5);
    audio.PlayOneShot(AudioController::CLICK, 1);
    Step(0.2);
    ASSERT_EQ(Plays(AudioController::CLICK).size(), 1u);
    EXPECT_FLOAT_EQ(Plays(AudioController::CLICK)[0].volume, 0.5f) << "the click follows the sound volume too";

    // The Music switch off and on again restarts the music at the player's volume.
    Settings().SetMusic(false);
    Settings().SetMusic(true);
    ASSERT_EQ(Plays("Audios/Bg").size(), 2u);
    EXPECT_FLOAT_EQ(Plays("Audios/Bg")[1].volume, 0.25f);

    // Silence is a volume like any other.
    AudioController::SetSoundVolume(0);
    audio.PlayOneShot("Audios/Win", 1);
    ASSERT_EQ(Plays("Audios/Win").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("Audios/Win")[0].volume, 0);

    EXPECT_EQ(Puzzle::Data::RecordJson::Write(Settings()), settingsBefore) << "the settings record keeps its form";
}

TEST_F(VolumeTest, WhateverTheStoreHoldsAVolumeReadsFromZeroToOne) {
    const struct {
        const char* what;
        float stored;
        float expected;
    } cases[] = {
        {"below zero", -3, 0},
        {"above one", 7, 1},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1},
        {"infinite", std::numeric_limits<float>::infinity(), 1},
        {"in range", 0.3f, 0.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::SetFloat(AudioController::MUSIC_VOLUME, c.stored);
        EXPECT_FLOAT_EQ(AudioController::MusicVolume(), c.expected);
    }
    engine::PlayerPrefs::SetString(AudioController::SOUND_VOLUME, "loud");
    EXPECT_FLOAT_EQ(AudioController::SoundVolume(), 1) << "a value of another type reads as the default";
    AudioController::SetSoundVolume(2);
    EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(AudioController::SOUND_VOLUME), 1) << "stored clamped";
}

}  // namespace
