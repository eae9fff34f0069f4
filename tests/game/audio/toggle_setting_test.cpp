// The settings toggles: inverted meaning, the "Background" opacity, the record written
// through the data manager, the audio controller following Music, and the analytics
// event with its "value".
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/audio/toggle_setting.h"
#include "game/services/analytics/i_analytics_cloud.h"
#include "game/services/analytics/zeo_analytics.h"
#include "tests/game/audio/audio_fixture.h"
#include "tests/support/recording_cloud.h"

using namespace audio_test;
using Controllers::ToggleSetting;
using kestrel::test::RecordingCloud;
using Setting = Controllers::ToggleSetting::SettingEnum;

namespace {

// Checks the settings toggle on a small hand-built object, without the popup around it. Activating
// the object shows the stored value inverted, and switching the toggle then writes the setting,
// saves the record, changes the background opacity and sends an analytics event. The table lets
// the same checks run for each setting through member pointers, while the later tests look at
// music, sound and vibration separately. Events end up in a recording cloud service that the
// fixture installs in the analytics singleton.
struct SettingCase {
    Setting type;
    const char* event;
    const char* storedKey;  // the field of the stored "SettingData" record
    bool (Puzzle::Data::SettingData::*get)() const;
    void (Puzzle::Data::SettingData::*set)(bool);
};

// Event name and stored key are listed separately because one can't be derived from the other:
// vibration is stored as "Vibration" but reported as "setting_vibrate".
const SettingCase kCases[] = {
    {Setting::MUSIC, "setting_music", "Music", &Puzzle::Data::SettingData::Music, &Puzzle::Data::SettingData::SetMusic},
    {Setting::SOUND, "setting_sound", "Sound", &Puzzle::Data::SettingData::Sound, &Puzzle::Data::SettingData::SetSound},
    {Setting::VIBRATION, "setting_vibrate", "Vibration", &Puzzle::Data::SettingData::Vibration,
     &Puzzle::Data::SettingData::SetVibration},
};

class ToggleSettingTest : public AudioFixture {
protected:
    ToggleSettingTest() {
        auto& analytics = Zeo::MOD::ZeoAnalytics::Instance();
        // The analytics object is a singleton, so its switches are set again for each test; one
        // test below turns EnableAnalytics off.
        analytics.EnableAnalytics = true;
        analytics.IsCloudInitialized = true;
        analytics.SetCloudService(cloud);
    }

    // A toggle object as the settings popup holds it: Toggle, a "Background" image child,
    // then the ToggleSetting.
    ToggleSetting* MakeToggle(Setting type) {
        auto* go = engine::GameObject::Create("Toggle");
        go->SetActive(false);  // fields are set before it first becomes active, as in a scene
        go->AddComponent<engine::ui::Toggle>();
        auto* background = engine::GameObject::Create(ToggleSetting::BACKGROUND, &go->transform());
        background->AddComponent<engine::ui::Image>();
        auto* setting = go->AddComponent<ToggleSetting>();
        // The type has to be set before activation, because activation is when the toggle looks up
        // the stored value it shows.
        setting->SettingType = type;
        go->SetActive(true);
        return setting;
    }
    static engine::ui::Toggle* ToggleOf(ToggleSetting* s) { return s->GetComponent<engine::ui::Toggle>(); }
    static float BackgroundAlpha(ToggleSetting* s) {
        return s->transform().Find(ToggleSetting::BACKGROUND)->gameObject()->GetComponent<engine::ui::Image>()->alpha();
    }
    // With no record saved, this parses an empty object. Looking up a key in it gives JSON null,
    // which equals neither true nor false, so a comparison fails as an ordinary expectation.
    static nlohmann::json StoredRecord() {
        return nlohmann::json::parse(engine::PlayerPrefs::GetString("SettingData", "{}"));
    }
    // Created by its initializer before the constructor body runs, so SetCloudService receives a
    // real object. Ownership is shared, which lets the tests read the events afterwards.
    std::shared_ptr<RecordingCloud> cloud = std::make_shared<RecordingCloud>();
};

TEST_F(ToggleSettingTest, ShowsTheStoredValueInvertedWithTheBackgroundOpacity) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.event);
        for (bool stored : {true, false}) {
            (Settings().*c.set)(stored);
            // A new toggle is made for each value because the value is taken on activation. Stored
            // true gives toggle off and opacity 1; stored false gives toggle on and opacity 0.
            ToggleSetting* toggle = MakeToggle(c.type);
            EXPECT_EQ(ToggleOf(toggle)->isOn(), !stored) << "the toggle is on while the setting is off";
            EXPECT_FLOAT_EQ(BackgroundAlpha(toggle), stored ? 1.0f : 0.0f);
        }
    }
    EXPECT_TRUE(cloud->events.empty()) << "showing the stored value reports nothing";
}

TEST_F(ToggleSettingTest, SwitchingStoresTheOppositeOfTheToggleAndLogsTheNewValue) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.event);
        (Settings().*c.set)(true);
        // Starts with the setting on and the toggle off, so the SetIsOn(true) that follows is a
        // real change.
        ToggleSetting* toggle = MakeToggle(c.type);

        ToggleOf(toggle)->SetIsOn(true);  // switched to "on": the setting goes off
        EXPECT_FALSE((Settings().*c.get)());
        EXPECT_EQ(StoredRecord()[c.storedKey], false) << "written to the store at once";
        EXPECT_FLOAT_EQ(BackgroundAlpha(toggle), 0.0f);
        auto events = cloud->Named(c.event);
        ASSERT_EQ(events.size(), 1u);
        ASSERT_EQ(events[0].parameters.size(), 1u);
        EXPECT_EQ(events[0].parameters[0].name, "value");
        // The event carries the new setting and not the toggle state: toggle on sends 0, toggle
        // off sends 1. The int64_t makes the expected value an integer, not a bool.
        EXPECT_EQ(events[0].parameters[0].value, Zeo::MOD::AnalyticsParameter::Value(int64_t{0}));

        ToggleOf(toggle)->SetIsOn(false);
        EXPECT_TRUE((Settings().*c.get)());
        EXPECT_EQ(StoredRecord()[c.storedKey], true);
        EXPECT_FLOAT_EQ(BackgroundAlpha(toggle), 1.0f);
        events = cloud->Named(c.event);
        // The cloud keeps earlier events, so the second switch is found at index 1. Filtering by
        // event name keeps the other table rows out of the count.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].parameters[0].value, Zeo::MOD::AnalyticsParameter::Value(int64_t{1}));
    }
}

TEST_F(ToggleSettingTest, OnlyItsOwnSettingChanges) {
    ToggleSetting* vibration = MakeToggle(Setting::VIBRATION);
    ToggleOf(vibration)->SetIsOn(false);  // vibration starts off, so the toggle starts on
    EXPECT_TRUE(Settings().Vibration());
    EXPECT_TRUE(Settings().Music());
    EXPECT_TRUE(Settings().Sound());
    EXPECT_TRUE(cloud->Named("setting_music").empty());
    EXPECT_TRUE(cloud->Named("setting_sound").empty());
}

TEST_F(ToggleSettingTest, TheMusicToggleStopsAndRestartsTheMusic) {
    Audio().PlayLoop("Audios/Bg");
    ToggleSetting* music = MakeToggle(Setting::MUSIC);
    ToggleOf(music)->SetIsOn(true);
    EXPECT_FALSE(Audio().isPlaying());
    EXPECT_EQ(CountStops("Audios/Bg"), 1);
    ToggleOf(music)->SetIsOn(false);
    EXPECT_TRUE(Audio().isPlaying());
    // The first play is the PlayLoop call above and the second is the restart by the toggle.
    EXPECT_EQ(CountPlays("Audios/Bg"), 2);
}

TEST_F(ToggleSettingTest, TheSoundToggleGatesEffects) {
    ToggleSetting* sound = MakeToggle(Setting::SOUND);
    ToggleOf(sound)->SetIsOn(true);
    Audio().PlayOneShot("Audios/Merge", 1);
    EXPECT_EQ(CountPlays("Audios/Merge"), 0);
    ToggleOf(sound)->SetIsOn(false);
    Audio().PlayOneShot("Audios/Merge", 1);
    // A count of exactly one shows that the effect requested while sound was off was dropped, not
    // held back and played later.
    EXPECT_EQ(CountPlays("Audios/Merge"), 1);
}

TEST_F(ToggleSettingTest, ShowsTheCurrentValueAgainWhenReopened) {
    ToggleSetting* sound = MakeToggle(Setting::SOUND);
    sound->gameObject()->SetActive(false);
    // The setting is changed directly while the toggle is inactive, so only the next activation
    // can bring the display up to date. That refresh must not count as a switch by the player,
    // hence no events.
    Settings().SetSound(false);
    sound->gameObject()->SetActive(true);
    EXPECT_TRUE(ToggleOf(sound)->isOn());
    EXPECT_FLOAT_EQ(BackgroundAlpha(sound), 0.0f);
    EXPECT_TRUE(cloud->events.empty());
}

TEST_F(ToggleSettingTest, WithAnalyticsOffTheSettingIsStillSaved) {
    // IsCloudInitialized stays true and the cloud stays installed, so this flag alone accounts for
    // the empty event list.
    Zeo::MOD::ZeoAnalytics::Instance().EnableAnalytics = false;
    ToggleSetting* music = MakeToggle(Setting::MUSIC);
    ToggleOf(music)->SetIsOn(true);
    EXPECT_FALSE(Settings().Music());
    EXPECT_EQ(StoredRecord()["Music"], false);
    EXPECT_TRUE(cloud->events.empty());
}

}  // namespace
