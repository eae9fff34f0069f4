// The mod settings asset and its environment overrides.
#include <algorithm>
#include <cstdlib>

#include "game/services/startup/mod_settings.h"
#include "tests/game/services/startup/startup_fixture.h"

namespace startup_test {
namespace {

using ModSettingsTest = StartupFixture;

TEST_F(ModSettingsTest, TheShippedSettingsReadCleanlyAndHoldEveryPlacementSwitch) {
    // The fixture has pointed the content root at its temporary folder, so the shipped one is put
    // back to read the real asset.
    engine::Resources::SetRoot(shippedRoot);
    const auto settings = ModSettings::Load();
    ASSERT_TRUE(settings.has_value());
    // Entries of the wrong kind are skipped with a warning, so a count of zero shows that nothing
    // in the asset was dropped.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    for (const char* placement : {"video_free_unit", "video_formation", "video_win_claim", "video_lose_claim",
                                  "video_offline_claim", "video_free_gift_claim"}) {
        // The keys are compared exactly, so a renamed or misspelled switch fails here under its
        // own name.
        const bool present = std::any_of(settings->CustomRemoteConfigs.begin(), settings->CustomRemoteConfigs.end(),
                                         [&](const CustomRemoteConfig& e) { return e.key == placement; });
        EXPECT_TRUE(present) << placement;
    }
    EXPECT_TRUE(settings->remoteConfigToken.empty()) << "tokens are not shipped";
}

TEST_F(ModSettingsTest, TheEnvironmentReplacesTheAddressAndToken) {
    WriteModSettings(ModSettingsJson({{"remoteConfigUrl", "http://from.settings/cfg"}, {"remoteConfigToken", "s"}}));
    auto settings = ModSettings::Load();
    ASSERT_TRUE(settings.has_value());
    EXPECT_EQ(settings->remoteConfigUrl, "http://from.settings/cfg");
    setenv(ModSettings::ENV_REMOTE_CONFIG_URL, "http://from.env/cfg", 1);
    // A variable that is set but empty still counts as an override: it replaces the "s" from the
    // file. Testing for a non-empty value would leave "s" in place. The fixture's destructor
    // unsets both variables.
    setenv(ModSettings::ENV_REMOTE_CONFIG_TOKEN, "", 1);
    // The environment is read on each Load, so a second call picks up the change without a new
    // engine.
    settings = ModSettings::Load();
    EXPECT_EQ(settings->remoteConfigUrl, "http://from.env/cfg");
    EXPECT_EQ(settings->remoteConfigToken, "") << "an empty value clears the setting";
}

TEST_F(ModSettingsTest, EntriesOfTheWrongKindAreReportedAndSkipped) {
    // Three entries are at fault: debugMode is a text, one config has no key and one has a null
    // value. The others are turned into text, true into "True" and 12 into "12", and the token
    // event is accepted with just these two members.
    const auto s = ModSettings::FromJson(nlohmann::json::parse(R"({
        "debugMode": "yes",
        "CustomRemoteConfigs": [{"key": "a", "value": true}, {"key": "b", "value": 12}, {"value": "x"},
                                {"key": "c", "value": null}],
        "CustomTokenEvents": [{"eventName": "main_setting", "androidToken": "tk"}]
    })"));
    EXPECT_FALSE(s.debugMode);
    EXPECT_EQ(s.CustomRemoteConfigs, (std::vector<CustomRemoteConfig>{{"a", "True"}, {"b", "12"}}));
    ASSERT_EQ(s.CustomTokenEvents.size(), 1u);
    EXPECT_EQ(s.CustomTokenEvents[0].androidToken, "tk");
    // One warning for each of the three bad entries, and none for the converted ones.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

}  // namespace
}  // namespace startup_test
