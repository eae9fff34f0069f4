// ZeoCommon::Initialize from "CommonSettingsData", the environment override, and
// addresses as they may be logged.
#include <cstdlib>

#include "engine/content/resources.h"
#include "game/services/connectivity/common_settings.h"
#include "game/services/connectivity/safe_address.h"
#include "game/services/connectivity/zeo_const.h"
#include "tests/game/services/connectivity/connectivity_fixture.h"
#include "tests/support/temp_dir.h"

namespace connectivity_test {
namespace {

// Runs the kit's settings load against a temporary content folder, so each test decides what
// CommonSettingsData.json says, or leaves it out. The constructor remembers the shipped content
// root before redirecting it, Write puts the settings file in place, and ZeoCommon::Initialize
// then copies the values into the ZeoCONST and ZeoConfig switches that the tests read. Write and
// any environment or developer override must come before Initialize, because a second call changes
// nothing. Address shortening for logs is checked separately at the end, without the fixture.
class CommonSettingsTest : public ConnectivityFixture {
protected:
    CommonSettingsTest() : shippedRoot(engine::Resources::Root()) {
        unsetenv(CommonSettings::ENV_CHECK_URLS);
        engine::Resources::SetRoot(content.path());
    }
    // Runs before the content member deletes its folder, so the resource root does not stay on a
    // removed path. The variable is cleared too, or the addresses set by one test would reach the
    // next.
    ~CommonSettingsTest() override {
        unsetenv(CommonSettings::ENV_CHECK_URLS);
        engine::Resources::SetRoot(shippedRoot);
    }
    void Write(const std::string& json) { kestrel::test::WriteFile(content / "CommonSettingsData.json", json); }

    std::filesystem::path shippedRoot;
    kestrel::test::TempDir content;
};

// Keys left out of the file take their defaults: EnableProductBuild is expected false and the
// reachability check true, though neither is written here.
TEST_F(CommonSettingsTest, InitializeAppliesTheSettingsOnce) {
    Write(R"({"PolicyLink": "https://policy.test/p", "TermOfService": "https://policy.test/t",
              "DisableAllDebugMode": true, "EnableCheckInternetConnection": false,
              "IntervalCheckConnection": 12, "DomainsCheckInternet": ["http://a.test/", "http://b.test/"],
              "TimeoutCheckConnection": 3000})");
    ZeoCommon::Initialize();
    EXPECT_TRUE(ZeoCommon::initialized());
    EXPECT_FALSE(ZeoCONST::EnableProductBuild());
    EXPECT_TRUE(ZeoCONST::DisableAllDebugMode());
    EXPECT_FALSE(ZeoCONST::DisableAllDebugLog());
    EXPECT_EQ(ZeoCONST::PolicyLink(), "https://policy.test/p");
    EXPECT_EQ(ZeoCONST::TermOfService(), "https://policy.test/t");
    EXPECT_TRUE(ZeoConfig::EnableNetworkReachable());
    EXPECT_FALSE(ZeoConfig::EnableInternetConnection());
    EXPECT_EQ(ZeoConfig::IntervalCheckInternetConnection(), 12);
    EXPECT_EQ(ZeoConfig::DomainsCheckInternet(), (std::vector<std::string>{"http://a.test/", "http://b.test/"}));
    EXPECT_EQ(ZeoConfig::TimeoutCheckInternetConnection(), 3000);

    // The file now differs, but the second Initialize does not apply it and the first link stays.
    Write(R"({"PolicyLink": "https://other.test/"})");
    ZeoCommon::Initialize();
    EXPECT_EQ(ZeoCONST::PolicyLink(), "https://policy.test/p");
}

// The product switch outranks the file's own values: DisableAllDebugLog is written as false and
// still reads true.
TEST_F(CommonSettingsTest, AProductBuildSilencesEveryDebugSwitchAndTheKitsLines) {
    Write(R"({"EnableProductBuild": true, "DisableAllDebugLog": false})");
    ZeoCommon::Initialize();
    EXPECT_TRUE(ZeoCONST::DisableAllDebugMode());
    EXPECT_TRUE(ZeoCONST::DisableAllDebugLog());
    EXPECT_TRUE(ZeoCONST::DisableInGameDebug());
    // Handling a result normally logs a line with the [ZeoCommon] prefix, so this call gives the
    // silenced log something to hide.
    ZeoCommon::Instance().HandleConnectionResult(ConnectionResult::CannotReachInternet);
    EXPECT_FALSE(log.Contains("[ZeoCommon]"));
}

// One row of the switch table. A null settings text means the shipped file is read instead of a
// written one; inGameDebugOff is the expected value of both DisableInGameDebug and
// DisableAllDebugMode, and product that of EnableProductBuild.
struct DeveloperCase {
    const char* what;
    const char* settings;
    bool developer;
    bool inGameDebugOff;
    bool product;
};

// WithParamInterface is added instead of TestWithParam because the fixture already derives from
// testing::Test, and a second Test base would be ambiguous.
class DeveloperRunTest : public CommonSettingsTest, public ::testing::WithParamInterface<DeveloperCase> {};

TEST_P(DeveloperRunTest, KeepsTheInGameToolsWhateverTheShippedSwitchesSay) {
    const DeveloperCase& c = GetParam();
    if (c.settings) Write(c.settings);
    else engine::Resources::SetRoot(shippedRoot);
    // Developer mode is set before Initialize so that it is known when the settings are applied.
    // With it on, the product_dev row reads EnableProductBuild as false although its file says
    // true.
    ZeoCONST::SetDeveloperMode(c.developer);
    ZeoCommon::Initialize();
    EXPECT_EQ(ZeoCONST::DisableInGameDebug(), c.inGameDebugOff);
    EXPECT_EQ(ZeoCONST::DisableAllDebugMode(), c.inGameDebugOff);
    EXPECT_EQ(ZeoCONST::EnableProductBuild(), c.product);
}

// The what text becomes the suffix of the test name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Switches, DeveloperRunTest,
    ::testing::Values(DeveloperCase{"product", R"({"EnableProductBuild": true})", false, true, true},
                      DeveloperCase{"product_dev", R"({"EnableProductBuild": true})", true, false, false},
                      DeveloperCase{"debug_off", R"({"DisableAllDebugMode": true, "DisableInGameDebug": true})", false,
                                    true, false},
                      DeveloperCase{"debug_off_dev", R"({"DisableAllDebugMode": true, "DisableInGameDebug": true})",
                                    true, false, false},
                      DeveloperCase{"nothing_off", R"({})", false, false, false},
                      // What players get hides the tools; a developer's run of it shows them.
                      DeveloperCase{"shipped", nullptr, false, true, false},
                      DeveloperCase{"shipped_dev", nullptr, true, false, false}),
    [](const ::testing::TestParamInfo<DeveloperCase>& info) { return std::string(info.param.what); });

// The variable is a comma-separated list whose entries lose surrounding spaces. It replaces the
// file's list rather than adding to it: a.test is gone from the result.
TEST_F(CommonSettingsTest, TheEnvironmentReplacesTheCheckAddresses) {
    Write(R"({"DomainsCheckInternet": ["http://a.test/"]})");
    setenv(CommonSettings::ENV_CHECK_URLS, "http://x.test/, http://y.test/", 1);
    ZeoCommon::Initialize();
    EXPECT_EQ(ZeoConfig::DomainsCheckInternet(), (std::vector<std::string>{"http://x.test/", "http://y.test/"}));
}

TEST_F(CommonSettingsTest, MissingOrBrokenSettingsAreReportedAndKeepTheSwitches) {
    // No file has been written, so the load fails. The value 77 is set beforehand to show that a
    // failed load leaves the switches alone instead of resetting them to defaults.
    ZeoConfig::SetIntervalCheckInternetConnection(77);
    ZeoCommon::Initialize();
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error,
                     "The common settings CommonSettingsData.json in the content folder are missing or unreadable"));
    EXPECT_EQ(ZeoConfig::IntervalCheckInternetConnection(), 77);

    // A value of the wrong kind falls back to its default, with one warning per key: the text
    // "often" gives 30, the number 1 leaves the switch true, and a list holding a number gives an
    // empty list.
    const auto wrongKinds = CommonSettings::FromJson(nlohmann::json::parse(
        R"({"IntervalCheckConnection": "often", "EnableCheckNetworkReachability": 1, "DomainsCheckInternet": [1]})"));
    EXPECT_EQ(wrongKinds.IntervalCheckConnection, 30);
    EXPECT_TRUE(wrongKinds.EnableCheckNetworkReachability);
    EXPECT_TRUE(wrongKinds.DomainsCheckInternet.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

TEST_F(CommonSettingsTest, TheShippedSettingsReadCleanly) {
    engine::Resources::SetRoot(shippedRoot);
    log.Clear();
    const auto shipped = CommonSettings::Load();
    ASSERT_TRUE(shipped.has_value());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // No outside address is built into this tree; a release sets its own.
    EXPECT_TRUE(shipped->DomainsCheckInternet.empty());
    EXPECT_TRUE(shipped->EnableCheckNetworkReachability);
    // While the connection works the probe waits at least five seconds, so a smaller shipped
    // interval would have no effect.
    EXPECT_GE(shipped->IntervalCheckConnection, 5);
}

TEST(SafeAddressTest, UserQueryAndFragmentAreCutOff) {
    struct Case {
        const char* address;
        const char* logged;
    };
    const Case cases[] = {
        {"https://user:pw@host.test:8080/cfg?key=abc#x", "https://host.test:8080/cfg"},
        {"http://host.test/path/to?token=1", "http://host.test/path/to"},
        {"http://host.test", "http://host.test"},
        {"host.test/a#frag", "host.test/a"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(SafeAddress(c.address), c.logged) << c.address;
}

}  // namespace
}  // namespace connectivity_test
