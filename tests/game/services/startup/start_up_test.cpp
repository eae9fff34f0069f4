// The order of the start-up, the cloud check's outcomes, and the fetch through ZeoMOD.
#include <algorithm>
#include <cstdlib>

#include "game/services/analytics/event_level_play.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "tests/game/services/remote_config/http_test_server.h"
#include "tests/game/services/startup/startup_fixture.h"

namespace startup_test {
namespace {

using StartUpTest = StartupFixture;

// The default of 5 and the served 11 differ on purpose, so the value read at the end shows which
// source won. Both listeners and the server are in place before Initialize, and the log, the
// recorded cloud calls and the flags are then compared after the fetch has finished.
TEST_F(StartUpTest, TheStepsRunInOrderWithTheCloudServicesOn) {
    kestrel::test::HttpTestServer server;
    server.Answer("/config", 200, R"({"gem_gift_first_open": "11"})");
    server.Start();
    // The address of the local server goes into the environment before the engine starts, so the
    // fetch is answered here with the body given above.
    setenv("KESTREL_REMOTE_CONFIG_URL", server.Url("/config").c_str(), 1);
    StartEngine();
    std::vector<bool> cloudResults;
    int fetchDone = 0;
    // Listeners go in before Initialize because these events are not replayed: with the cloud
    // services off they fire inside that call, and a listener added later hears nothing.
    ZeoMOD::OnCloudInitializedEvent().Add([&](bool ok) { cloudResults.push_back(ok); });
    ZeoMOD::OnRemoteFetchDoneEvent().Add([&] { ++fetchDone; });

    ZeoMOD::Initialize();
    // The main controller registers the game's keys right after.
    ZeoMOD::RemoteConfig().SetDefault("gem_gift_first_open", int32_t{5});
    // Initialize returns with the fetch still open. That gap is what lets the game register its
    // defaults after the call; frames must then be pumped for the fetch to end.
    EXPECT_FALSE(ZeoMOD::RemoteConfig().IsFetchDone);
    ASSERT_TRUE(PumpUntil([] { return ZeoMOD::RemoteConfig().IsFetchDone; }));

    log.ExpectInOrder({"[Zeo MOD] ==> Initialized MOD", "[User Active] Session 1, Day 0", "Cloud Services initialized",
                       "[Zeo RemoteConfig] Initialize", "[Analytics] loading_start", "[Analytics] campaign_first_open",
                       "[Analytics] campaign_session_1", "[Analytics] general_user_active",
                       "RemoteConfig configured and ready!", "Fetching data...", "Fetch completed successfully!",
                       "Set Fetch Done"});
    // The whole list is compared, so an extra, repeated or reordered event fails. No campaign_day
    // event belongs here, because the first run is on active day 0.
    EXPECT_EQ(cloud->events, (std::vector<std::string>{"loading_start", "campaign_first_open", "campaign_session_1",
                                                       "general_user_active"}));
    EXPECT_EQ(cloud->properties, (std::vector<std::pair<std::string, std::string>>{
                                     {"up_level", "level_1"}, {"day_count", "day_0"}, {"session_count", "session_1"}}));
    EXPECT_EQ(cloudResults, std::vector<bool>{true});
    EXPECT_EQ(fetchDone, 1);
    // The served text "11" is read back as the integer 11 and wins over the registered default of
    // 5.
    EXPECT_EQ(ZeoMOD::RemoteConfig().GetIntCustomConfig("gem_gift_first_open"), 11);
    // This key is neither in the served body nor registered by the test, so its value cannot have
    // come from the fetch.
    EXPECT_TRUE(ZeoMOD::RemoteConfig().GetBoolCustomConfig("video_free_unit"));

    const ZeoMOD& mod = ZeoMOD::Instance();
    EXPECT_EQ(mod.gameObject()->name(), "ZeoMOD");
    EXPECT_TRUE(mod.IsCloudInitialized);
    EXPECT_TRUE(mod.IsCheckDependencyCloudDone);
    EXPECT_TRUE(ZeoMOD::Analytics().IsCloudInitialized);
    EXPECT_TRUE(ZeoMOD::RemoteConfig().IsCloudInitialized);
    // The static accessors and the members of the instance must lead to the same objects, not to
    // second copies.
    EXPECT_EQ(mod.analytics.get(), &ZeoMOD::Analytics());
    EXPECT_EQ(mod.eventLevelPlay.get(), &ZeoMOD::EventLevelPlay());
    EXPECT_EQ(ZeoMOD::Analytics().gameObject(), mod.gameObject());

    // Idempotent.
    log.Clear();
    // The log was cleared just before, since the first call left the same line in it; now only a
    // second start could bring the line back.
    ZeoMOD::Initialize();
    EXPECT_FALSE(log.Contains("Initialized MOD"));
}

// The results are checked straight after Initialize without a frame in between, which proves that
// this path is synchronous. Listeners and defaults that are to count must therefore be registered
// before the call.
TEST_F(StartUpTest, WithTheCloudServicesOffEverythingHappensInsideInitialize) {
    WriteModSettings(ModSettingsJson({{"enableCloudServices", false}}));
    StartEngine();
    std::vector<bool> cloudResults;
    ZeoMOD::OnCloudInitializedEvent().Add([&](bool ok) { cloudResults.push_back(ok); });
    ZeoMOD::RemoteConfig().SetDefault("registered_before", int32_t{3});

    ZeoMOD::Initialize();
    ZeoRemoteConfig& remote = ZeoMOD::RemoteConfig();
    EXPECT_TRUE(remote.IsFetchDone);
    // Listeners are still told, exactly once, with false, so code waiting for the cloud's outcome
    // is not left hanging.
    EXPECT_EQ(cloudResults, std::vector<bool>{false});
    EXPECT_TRUE(cloud->events.empty());
    EXPECT_TRUE(cloud->properties.empty());
    // Switching the cloud off silences only the cloud's analytics. The attribution service still
    // gets the session events, without loading_start.
    EXPECT_EQ(attribution->events,
              (std::vector<std::string>{"campaign_first_open", "campaign_session_1", "general_user_active"}));

    // The event has already fired, so this listener must stay at 0 even after 200 more frames.
    int lateListener = 0;
    ZeoMOD::OnRemoteFetchDoneEvent().Add([&] { ++lateListener; });
    remote.SetDefault("registered_after", int32_t{4});
    RunFrames(200);
    EXPECT_EQ(lateListener, 0);
    // Only the default registered before the fetch was reported done is kept: 3 is read back,
    // while the key added afterwards yields no value at all.
    EXPECT_EQ(remote.GetIntCustomConfig("registered_before"), 3);
    EXPECT_EQ(remote.GetStringCustomConfig("registered_after"), std::nullopt);
    EXPECT_TRUE(remote.GetBoolCustomConfig("video_free_unit"));
    EXPECT_FALSE(log.Contains("Fetching data..."));
}

TEST_F(StartUpTest, AFailedCloudCheckReportsTheFetchDoneWithoutFetching) {
    auto scripted = std::make_shared<ScriptedCloud>();
    scripted->status = DependencyStatus::UnavailableMissing;
    StartEngine();
    // The scripted cloud is set after the engine starts and before Initialize, so the start-up
    // runs its check against this one.
    KitServices::SetCloud(scripted);
    std::vector<bool> cloudResults;
    ZeoMOD::OnCloudInitializedEvent().Add([&](bool ok) { cloudResults.push_back(ok); });
    ZeoMOD::Initialize();
    RunFrames(3);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "Could not resolve all Scripted Cloud dependencies: UnavailableMissing"));
    EXPECT_EQ(cloudResults, std::vector<bool>{false});
    // A failed check still ends the wait: the fetch counts as done though none was made, so
    // whatever waits on this flag can go on with the defaults.
    EXPECT_TRUE(ZeoMOD::RemoteConfig().IsFetchDone);
    EXPECT_FALSE(ZeoMOD::Instance().IsCloudInitialized);
    EXPECT_FALSE(log.Contains("Fetching data..."));
    EXPECT_TRUE(cloud->events.empty());
    EXPECT_FALSE(attribution->events.empty());
}

// No answer is a different state from a failed one. Without an answer neither flag is set within
// 300 frames and the session events are held back, whereas a failure releases both.
TEST_F(StartUpTest, ACloudCheckThatNeverAnswersKeepsTheFetchWaiting) {
    auto scripted = std::make_shared<ScriptedCloud>();
    scripted->answers = false;
    StartEngine();
    KitServices::SetCloud(scripted);
    ZeoMOD::Initialize();
    RunFrames(300);
    EXPECT_FALSE(ZeoMOD::RemoteConfig().IsFetchDone);
    EXPECT_FALSE(ZeoMOD::Instance().IsCheckDependencyCloudDone);
    EXPECT_TRUE(attribution->events.empty()) << "the session events wait for the check";
}

// The switch stops both the cloud and the attribution events but not the remote fetch. The lists
// are examined only after the fetch and five more frames, when a late event would have shown up.
TEST_F(StartUpTest, AnalyticsSwitchedOffSendsNothing) {
    WriteModSettings(ModSettingsJson({{"enableAnalytics", false}}));
    StartEngine();
    ZeoMOD::Initialize();
    ASSERT_TRUE(PumpUntil([] { return ZeoMOD::RemoteConfig().IsFetchDone; }));
    RunFrames(5);
    EXPECT_TRUE(cloud->events.empty());
    EXPECT_TRUE(cloud->properties.empty());
    EXPECT_TRUE(attribution->events.empty());
}

TEST_F(StartUpTest, MissingModSettingsAreReportedAndTheKitRunsWithoutServices) {
    std::filesystem::remove(content / "ModSettingsData.json");
    StartEngine();
    ZeoMOD::Initialize();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "The mod settings ModSettingsData.json in the content folder are missing or unreadable"));
    // Without settings the fetch is reported done before any frame runs, and the session is still
    // counted.
    EXPECT_TRUE(ZeoMOD::RemoteConfig().IsFetchDone);
    EXPECT_EQ(ZeoMOD::Instance().userActiveData.UserActiveSession, 1);
}

TEST_F(StartUpTest, PushTokensAreNeverLogged) {
    auto push = std::make_shared<ScriptedPush>();
    StartEngine();
    KitServices::SetPush(push);
    ZeoMOD::Initialize();
    RunFrames(3);
    // Exactly one handler of each kind may be subscribed. The assertions also stop the test before
    // begin() is dereferenced on an empty container.
    ASSERT_EQ(push->tokens.size(), 1u);
    ASSERT_EQ(push->messages.size(), 1u);
    // The test plays the push service by calling the stored handler itself. The log must gain the
    // label of the line but not the token's text, while a message's sender may appear in full.
    push->tokens.begin()->second("tok-SECRET-4f2a");
    push->messages.begin()->second("sender-42");
    EXPECT_TRUE(log.Contains("Received Registration Token: "));
    EXPECT_FALSE(log.Contains("tok-SECRET-4f2a"));
    EXPECT_TRUE(log.Contains("Received a new message from: sender-42"));

    // Destroying the object must take both handlers back, as they would otherwise stay with a
    // service that outlives it. DestroyImmediate does this without waiting for a frame.
    engine::DestroyImmediate(ZeoMOD::Instance().gameObject());
    EXPECT_TRUE(push->tokens.empty());
    EXPECT_TRUE(push->messages.empty());
}

TEST_F(StartUpTest, PushIsNotSubscribedWhenSwitchedOff) {
    WriteModSettings(ModSettingsJson({{"enablePushMessaging", false}}));
    auto push = std::make_shared<ScriptedPush>();
    StartEngine();
    KitServices::SetPush(push);
    ZeoMOD::Initialize();
    RunFrames(3);
    EXPECT_TRUE(push->tokens.empty());
    EXPECT_TRUE(push->messages.empty());
}

// Either setting is enough by itself: the first case turns debug mode off, the second leaves the
// mod settings at the fixture's form and marks a product build. Waiting for the fetch shows that
// the start-up really ran, since an empty log would otherwise prove nothing.
TEST_F(StartUpTest, ADebugModeOffOrAProductBuildKeepsTheKitQuiet) {
    for (const auto& [mod, common] : std::vector<std::pair<std::string, std::string>>{
             {ModSettingsJson({{"debugMode", false}}), R"({"DomainsCheckInternet": []})"},
             {ModSettingsJson(), R"({"EnableProductBuild": true, "DomainsCheckInternet": []})"}}) {
        WriteModSettings(mod);
        WriteCommonSettings(common);
        StartEngine();
        // Drops what the engine start and the previous case logged, so the checks below see only
        // this start-up.
        log.Clear();
        ZeoMOD::Initialize();
        ASSERT_TRUE(PumpUntil([] { return ZeoMOD::RemoteConfig().IsFetchDone; }));
        EXPECT_FALSE(log.Contains("Zeo MOD"));
        EXPECT_FALSE(log.Contains("Zeo RemoteConfig"));
        EXPECT_FALSE(log.Contains("[User Active]"));
        EXPECT_FALSE(ZeoMOD::Instance().enableDebug);
    }
}

}  // namespace
}  // namespace startup_test
