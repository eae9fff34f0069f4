// The fetch against a local server: success, errors, the 2000 ms time-out, kept values.
#include <chrono>
#include <filesystem>

#include "game/data/config/game_config.h"
#include "game/data/config/remote_config_data.h"
#include "game/services/connectivity/zeo_config.h"
#include "tests/game/services/remote_config/http_test_server.h"
#include "tests/game/services/remote_config/remote_config_fixture.h"

namespace remote_config_test {
namespace {

using Consts::GameConfig;
using Consts::RemoteConfigData;
using kestrel::test::HttpTestServer;
using ZeoPlugins::ZeoConfig;

// The body mixes JSON kinds: texts holding numbers or booleans, a bare boolean and number, an
// object, an empty text and a text that is no number. The checks follow them into typed values, so
// the text "1500" ends up as 1.5 in TimeShowLoadingAds.
constexpr const char* kServed = R"({
  "gem_gift_first_open": "9",
  "video_free_unit": false,
  "remove_unit_show": "False",
  "formation_show": "True",
  "free_coin_show": 4,
  "max_retry_load_ad": "3",
  "time_show_loading_ads": "1500",
  "enable_network_reachable": "False",
  "interval_check_internet_connection": "12",
  "network_key_0": "{\"rewarded_id\":\"unit-r0\",\"banner_id\":\"unit-b0\"}",
  "network_key_6": "",
  "ads_order": {"rewardedMediation": 1},
  "rate_show_first": "abc"
})";

// Runs the component with its real HTTP client against a server in the same process. A test adds
// its routes and starts the server first, then calls Register, UseAddress and Start, and lets
// FetchDone gate the checks on the outcome.
class FetchTest : public RemoteConfigFixture {
protected:
    // Both values differ from the served ones (5 against 9, True against false), so a check can
    // tell a registered value from a fetched one. This has to run before Start, because Initialize
    // merges the entries and the getters do not see later ones.
    void Register() {
        remote->SetDefault("gem_gift_first_open", int32_t{5});
        remote->modCustomRemoteConfigs = {{"video_free_unit", "True"}};
    }
    // An empty address makes the fetch fail without a server being asked. The token is expected
    // back in the Authorization header, behind "Bearer ".
    void UseAddress(const std::string& address) {
        remote->SetClient(std::make_shared<HttpRemoteConfigClient>(address, "tok-abc123"));
    }
    void Start() {
        remote->Initialize();
        remote->InitializeRemote();
    }
    // A member of the derived class is destroyed before the fixture base, so the server releases a
    // held request and joins its thread while the base is still intact.
    HttpTestServer server;
};

TEST_F(FetchTest, ASuccessfulFetchChangesTheValuesAndIsAnnouncedOnce) {
    server.Answer("/config", 200, kServed);
    server.Start();
    Register();
    // Set before the fetch so that the empty network_key_6 in the body has something to overwrite;
    // the third field is rewarded_id.
    remote->NetworkKey6 = AdKey{"", "", "kept-r6", "", "", "", ""};
    // Url needs the port that Start of the server binds, so it is called after it. The query is
    // not part of the path that httplib matches, so the /config route still answers.
    UseAddress(server.Url("/config?app=kestrel"));
    Start();
    // Start returns before the served values are applied, so the getter still gives the registered
    // 5.
    EXPECT_EQ(remote->GetIntCustomConfig("gem_gift_first_open"), 5);
    ASSERT_TRUE(FetchDone());

    EXPECT_TRUE(remote->IsFetchSuccess);
    EXPECT_EQ(remote->GetIntCustomConfig("gem_gift_first_open"), 9);
    EXPECT_FALSE(remote->GetBoolCustomConfig("video_free_unit"));
    EXPECT_EQ(remote->MaxRetryLoadAd, 3);
    EXPECT_FLOAT_EQ(remote->TimeShowLoadingAds, 1.5f);
    // An assertion that stops the test, because the next check dereferences the optional.
    ASSERT_TRUE(remote->NetworkKey0.has_value());
    EXPECT_EQ(remote->NetworkKey0->rewarded_id, "unit-r0");
    EXPECT_EQ(remote->NetworkKey6->rewarded_id, "kept-r6") << "an empty unit-id text leaves the record";
    EXPECT_FALSE(remote->NetworkKey9.has_value());
    // The object is kept as compact JSON text: the space after the colon in the body is gone.
    EXPECT_EQ(remote->AdOrderJson, R"({"rewardedMediation":1})");
    // The served "abc" is no number, so the rate reads as 0 and a warning names the key.
    EXPECT_EQ(remote->FirstLevelShowRate, 0);
    EXPECT_FALSE(ZeoConfig::EnableNetworkReachable());
    EXPECT_EQ(ZeoConfig::IntervalCheckInternetConnection(), 12);
    EXPECT_FALSE(RemoteConfigData::RemoveUnitShow());
    // The served remove_unit_show reaches the game's own settings as well; without a value for
    // this key enableDelete is true.
    EXPECT_FALSE(GameConfig::Instance().enableDelete);
    EXPECT_TRUE(RemoteConfigData::FormationShow());
    EXPECT_TRUE(GameConfig::Instance().enableAutoFormat);
    EXPECT_EQ(RemoteConfigData::FreeCoinShow(), 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "rate_show_first"));

    // The order matters to listeners: "Set Fetch Done" comes after the groups have been read, so
    // whoever reacts to it finds the new values in place.
    log.ExpectInOrder({"[Zeo RemoteConfig] Initialize", "RemoteConfig configured and ready!", "Fetching data...",
                       "Fetch completed successfully!", "== Init Common Remote Config ==",
                       "== Init Mobile Ads Remote Config ==", "[Remote Config] max_retry_load_ad : 3",
                       "== Init Custom Remote Config ==", "[Remote Config] gem_gift_first_open : 9", "Set Fetch Done",
                       "Remote data loaded and ready (last fetch time "});

    // The second reading 2 s later does not announce again.
    const int readingsBefore = log.CountLines("== Init Mobile Ads Remote Config ==");
    // At 60 frames a second this is 2.5 s, enough to pass the second reading.
    eng->RunFrames(150);
    EXPECT_EQ(log.CountLines("== Init Mobile Ads Remote Config =="), readingsBefore + 1);
    EXPECT_EQ(fetchDoneRaised, 1);
    EXPECT_EQ(log.CountLines("Set Fetch Done"), 1);

    // The second reading works on values already fetched, so the server has still seen a single
    // request.
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].authorization, "Bearer tok-abc123");
    EXPECT_FALSE(log.Contains("tok-abc123"));
}

// Runs four ways to fail through the same checks: the fetch is reported as done but not as
// successful, and the registered values 5 and True stay readable.
TEST_F(FetchTest, FailedFetchesStillReportDoneAndKeepTheDefaults) {
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool withAddress;
        const char* expected;
    };
    const Case cases[] = {
        {"server error", 500, "oops", true, "Fetch failed for unknown reason"},
        {"not a JSON object", 200, "[1, 2, 3]", true, "Fetch failed for unknown reason"},
        {"throttled", 429, "slow down", true, "Fetch throttled until "},
        {"no address", 200, "{}", false, "Fetch failed for unknown reason"},
    };
    // The routes are named after their status, so the loop builds the address from the case, for
    // example /429 for the throttled one.
    server.Answer("/500", 500, "oops");
    server.Answer("/200", 200, "[1, 2, 3]");
    server.Answer("/429", 429, "slow down");
    server.Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The checks expect exactly one announcement and one reading per case, so engine and log
        // must not carry anything over from the case before.
        StartEngine();
        log.Clear();
        Register();
        UseAddress(c.withAddress ? server.Url("/" + std::to_string(c.status)) : "");
        Start();
        ASSERT_TRUE(FetchDone());
        EXPECT_FALSE(remote->IsFetchSuccess);
        EXPECT_EQ(fetchDoneRaised, 1);
        log.ExpectInOrder({"Fetching data...", "Fetch encountered an error.", c.expected, "Set Fetch Done"});
        EXPECT_EQ(remote->GetIntCustomConfig("gem_gift_first_open"), 5);
        EXPECT_TRUE(remote->GetBoolCustomConfig("video_free_unit"));
        EXPECT_TRUE(GameConfig::Instance().enableDelete) << "a key nobody holds keeps its built-in value";
        // Runs past the moment of the second reading, which a successful fetch would have had by
        // now.
        eng->RunFrames(150);
        EXPECT_EQ(fetchDoneRaised, 1);
        EXPECT_EQ(log.CountLines("== Init Mobile Ads Remote Config =="), 1) << "no second reading after a failure";
    }
}

TEST_F(FetchTest, AServerThatNeverAnswersTimesOutAfter2000MsAndTheFetchCountsAsDone) {
    server.Hold("/config");
    server.Start();
    Register();
    // Kept in a variable so that the time-out set on the client can be read back below.
    auto client = std::make_shared<HttpRemoteConfigClient>(server.Url("/config"));
    remote->SetClient(client);
    Start();
    // The clock is read after Start, when part of the 2000 ms may already have passed; the lower
    // bound of 1900 allows for that. The upper bound leaves room for a slow machine.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(FetchDone());
    const auto waited = std::chrono::steady_clock::now() - started;

    EXPECT_EQ(client->settings().FetchTimeoutInMilliseconds, 2000u);
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    EXPECT_LT(waited, std::chrono::seconds(15));
    EXPECT_FALSE(remote->IsFetchSuccess);
    EXPECT_TRUE(log.Contains("timed out after 2000 ms"));
    log.ExpectInOrder({"Fetch encountered an error.", "Fetch failed for unknown reason", "Set Fetch Done"});
    EXPECT_EQ(remote->GetIntCustomConfig("gem_gift_first_open"), 5);
    EXPECT_EQ(fetchDoneRaised, 1);
}

TEST_F(FetchTest, ActivatedValuesAreKeptForTheNextStartWhenItsFetchFails) {
    server.Answer("/config", 200, kServed);
    server.Answer("/broken", 500, "oops");
    server.Start();
    Register();
    UseAddress(server.Url("/config"));
    Start();
    ASSERT_TRUE(FetchDone());
    ASSERT_TRUE(remote->IsFetchSuccess);
    EXPECT_TRUE(std::filesystem::exists(dir / HttpRemoteConfigClient::CACHE_FILE));

    // Two failing starts follow the good one: a server that answers 500, and no address at all.
    for (const std::string& address : {server.Url("/broken"), std::string()}) {
        SCOPED_TRACE(address.empty() ? "no address" : "server error");
        StartEngine();
        Register();
        UseAddress(address);
        Start();
        ASSERT_TRUE(FetchDone());
        EXPECT_FALSE(remote->IsFetchSuccess);
        // Register supplied 5 and True again, so 9 and false can only come from the values kept by
        // the first start.
        EXPECT_EQ(remote->GetIntCustomConfig("gem_gift_first_open"), 9);
        EXPECT_FALSE(remote->GetBoolCustomConfig("video_free_unit"));
        EXPECT_EQ(remote->MaxRetryLoadAd, 3);
        EXPECT_FALSE(GameConfig::Instance().enableDelete);
        ASSERT_TRUE(remote->NetworkKey0.has_value());
        EXPECT_EQ(remote->NetworkKey0->rewarded_id, "unit-r0");
    }
}

TEST_F(FetchTest, WithoutADataFolderNothingIsKept) {
    server.Answer("/config", 200, kServed);
    server.Start();
    eng.reset();
    eng.emplace(engine::EngineOptions{3, ""});
    // The old pointer belongs to the engine just replaced, so the instance is fetched again before
    // Register uses it.
    remote = &ZeoRemoteConfig::Instance();
    Register();
    UseAddress(server.Url("/config"));
    Start();
    ASSERT_TRUE(FetchDone());
    EXPECT_EQ(remote->GetIntCustomConfig("gem_gift_first_open"), 9);

    eng.reset();
    eng.emplace(engine::EngineOptions{3, ""});
    remote = &ZeoRemoteConfig::Instance();
    Register();
    UseAddress("");
    Start();
    ASSERT_TRUE(FetchDone());
    // The first run read 9, but with no folder to keep it in, the next start falls back to the
    // registered 5.
    EXPECT_EQ(remote->GetIntCustomConfig("gem_gift_first_open"), 5);
}

}  // namespace
}  // namespace remote_config_test
