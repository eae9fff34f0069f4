// What the component asks of the service and how it answers the service's notices, with a
// scripted client.
#include "game/services/connectivity/zeo_config.h"
#include "tests/game/services/remote_config/remote_config_fixture.h"

namespace remote_config_test {
namespace {

// Replaces the HTTP client with a scripted one, so a test decides the fetch status, the values and
// the notices itself. The client is set in the constructor, before Initialize and InitializeRemote
// run in the test body, and reports a successful last fetch unless a test changes it.
class ServiceStepsTest : public RemoteConfigFixture {
protected:
    ServiceStepsTest() {
        client = std::make_shared<ScriptedClient>();
        client->info.LastFetchStatus = LastFetchStatus::Success;
        remote->SetClient(client);
    }
    std::shared_ptr<ScriptedClient> client;
};

TEST_F(ServiceStepsTest, DefaultsHoldTheCustomEntriesFirstThenTheKitKeys) {
    // Changed before the start, because the registered default for the interval is taken from the
    // current setting: 45 comes out below.
    ZeoPlugins::ZeoConfig::SetIntervalCheckInternetConnection(45);
    remote->modNotificationPermissionsAndroid = true;
    remote->SetDefault("max_retry_load_ad", int32_t{7});  // a custom entry with a kit key's name
    remote->SetDefault("gem_win_level", int32_t{25});
    remote->Initialize();
    remote->InitializeRemote();
    eng->RunFrames(1);

    ASSERT_GE(client->defaults.size(), 4u);
    EXPECT_EQ(client->defaults[0].first, "max_retry_load_ad");
    EXPECT_EQ(client->defaults[1].first, "gem_win_level");
    EXPECT_EQ(client->DefaultOf("max_retry_load_ad"), "7");
    int clashes = 0;
    // The custom entry keeps the key: the kit does not add a second default under the same name,
    // so the service gets 7 once.
    for (const auto& [key, value] : client->defaults) clashes += key == "max_retry_load_ad";
    EXPECT_EQ(clashes, 1);
    EXPECT_EQ(client->DefaultOf("notification_permissions_android"), "True");
    EXPECT_EQ(client->DefaultOf("interval_check_internet_connection"), "45");
    EXPECT_EQ(client->DefaultOf("enable_network_reachable"), "True");
    EXPECT_EQ(client->DefaultOf("time_show_loading_ads"), "0");
    EXPECT_EQ(client->DefaultOf("ads_order"), "");
    EXPECT_EQ(client->DefaultOf("remove_unit_show"), std::nullopt) << "game keys have no registered default";
    EXPECT_TRUE(log.Contains("Custom Remote Config gem_win_level 25"));
}

// Normally the answer to the activation leads to the first reading. Here it stays out, and the
// second reading at 2 s must pick up the values and raise the done notice, while IsFetchSuccess
// stays false.
TEST_F(ServiceStepsTest, AnActivationThatNeverAnswersIsEndedByTheSecondReading) {
    client->answerActivation = false;
    client->values = {{"gem_win_level", "31"}, {"max_retry_load_ad", "2"}};
    remote->SetDefault("gem_win_level", int32_t{25});
    remote->Initialize();
    remote->InitializeRemote();
    eng->RunFrames(60);  // one second of real time
    EXPECT_EQ(client->activations, 1);
    EXPECT_FALSE(remote->IsFetchDone);
    EXPECT_FALSE(remote->IsFetchSuccess);

    // Together 130 frames, a little over 2 s, so the second reading has happened.
    eng->RunFrames(70);
    EXPECT_TRUE(remote->IsFetchDone);
    EXPECT_FALSE(remote->IsFetchSuccess);
    EXPECT_EQ(remote->GetIntCustomConfig("gem_win_level"), 31);
    EXPECT_EQ(remote->MaxRetryLoadAd, 2);
    EXPECT_EQ(fetchDoneRaised, 1);
}

// A canceled fetch whose last status is still pending ends the wait without activating anything,
// so whoever waits for the done notice is not held up.
TEST_F(ServiceStepsTest, APendingFetchIsReportedAndCountsAsDone) {
    client->info.LastFetchStatus = LastFetchStatus::Pending;
    client->fetchStatus = TaskStatus::Canceled;
    remote->Initialize();
    remote->InitializeRemote();
    eng->RunFrames(3);
    EXPECT_TRUE(remote->IsFetchDone);
    log.ExpectInOrder({"Fetch canceled.", "Latest Fetch call still pending.", "Set Fetch Done"});
    EXPECT_EQ(client->activations, 0);
}

// The exception is caught per group. In the Mobile Ads group the keys before ads_order keep their
// new values and the later ones are skipped; the custom group, read afterwards, still gets its 31.
TEST_F(ServiceStepsTest, AnErrorInOneGroupEndsThatGroupOnly) {
    client->throwOnKey = "ads_order";
    client->values = {{"gem_win_level", "31"},
                      {"max_retry_load_ad", "2"},
                      {"rate_show_first", "4"},
                      {"notification_permissions_android", "True"}};
    remote->SetDefault("gem_win_level", int32_t{25});
    remote->Initialize();
    remote->InitializeRemote();
    ASSERT_TRUE(FetchDone());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Mobile Ads values could not be read: read failed"));
    EXPECT_EQ(remote->MaxRetryLoadAd, 2) << "read before the failing key";
    EXPECT_EQ(remote->FirstLevelShowRate, 0) << "after the failing key: not read";
    EXPECT_TRUE(remote->NotificationPermissionsAndroid);
    EXPECT_EQ(remote->GetIntCustomConfig("gem_win_level"), 31);
}

// Unlike a read that throws, a record that cannot be parsed costs just that one record: the old
// one stays, a warning names the key, and the other ad values are read.
TEST_F(ServiceStepsTest, AMalformedUnitIdRecordLeavesThatNetworkAndTheRestIsRead) {
    remote->NetworkKey9 = AdKey{"", "", "kept-r9", "", "", "", ""};
    client->values = {
        {"network_key_9", "{not json"}, {"network_key_0", R"({"rewarded_id":"r0"})"}, {"rate_show_second", "6"}};
    remote->Initialize();
    remote->InitializeRemote();
    ASSERT_TRUE(FetchDone());
    EXPECT_EQ(remote->NetworkKey9->rewarded_id, "kept-r9");
    EXPECT_EQ(remote->NetworkKey0->rewarded_id, "r0");
    EXPECT_EQ(remote->SecondsLevelShowRate, 6);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "network_key_9"));
}

TEST_F(ServiceStepsTest, UpdateNoticesActivateWithoutTouchingTheValuesAndAreLoggedWithoutDebug) {
    remote->SetDefault("gem_win_level", int32_t{25});
    remote->Initialize();
    remote->InitializeRemote();
    ASSERT_TRUE(FetchDone());
    // Registration errors go quiet with this flag off; the update notices must not.
    remote->EnableDebug = false;
    // The start has already activated once or more, so the notice is measured against this count.
    const int activations = client->activations;
    client->values["gem_win_level"] = "50";

    client->Emit({{"gem_win_level", "rate_order"}, std::nullopt});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Updated keys: gem_win_level, rate_order"));
    EXPECT_EQ(client->activations, activations + 1);
    // Gives a late reading the chance to show up before the getter is checked.
    eng->RunFrames(2);
    EXPECT_EQ(remote->GetIntCustomConfig("gem_win_level"), 25) << "new values reach the getters at the next start";

    // A notice with an error message and no keys is logged as an error.
    client->Emit({{}, std::string("stream closed")});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error occurred while listening: stream closed"));

    // The test still holds the client after the component is gone. A listener left in it would
    // call into a destroyed object, so the list must be empty.
    engine::DestroyImmediate(remote);
    remote = nullptr;
    EXPECT_TRUE(client->listeners.empty());
}

}  // namespace
}  // namespace remote_config_test
