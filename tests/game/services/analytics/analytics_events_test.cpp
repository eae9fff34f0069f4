// What ZeoAnalytics records for the cloud and attribution services: names, typed
// parameters, first-time values, activity parameters, switches and the debug log.
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/game/services/analytics/analytics_fixture.h"
#include "game/services/analytics/i_attribution_client.h"

using namespace analytics_test;
using namespace Zeo::MOD;
using engine::LogCapture;
using engine::PlayerPrefs;

namespace {

// Adds nothing to KitFixture but a suite name of its own. The tests call analytics, attribution or
// level and then read back what was recorded through CloudEvents, Tracked, Attribution and
// Properties. Those lists grow with each call, and the cloud list even spans a StartEngine, so a
// test that makes several calls looks at the last record or slices from a count taken beforehand.
class AnalyticsEvents : public KitFixture {};

// One row per LogEvent overload. A null partner is a stronger claim than an empty object: the
// attribution record must then have no "partner" key at all.
struct GenericCase {
    const char* label;
    std::function<void(ZeoAnalytics&)> call;
    std::string name;
    Json cloudParams;  // array
    Json partner;      // object; null for none
};

// The 64-bit row uses 5,000,000,000 because it does not fit in 32 bits; cut down to 32 bits it
// would arrive as 705,032,704 and fail in both copies. The same value is a number for the cloud
// and text for attribution.
TEST_F(AnalyticsEvents, GenericFormsSendTypedParametersToTheCloudAndTextToAttribution) {
    const std::vector<GenericCase> cases = {
        {"no parameter", [](ZeoAnalytics& a) { a.LogEvent("main_setting"); }, "main_setting", Json::array(), nullptr},
        {"text", [](ZeoAnalytics& a) { a.LogEvent("gameplay_next", "level_name", "Level 4"); }, "gameplay_next",
         Json::array({S("level_name", "Level 4")}), Json{{"level_name", "Level 4"}}},
        {"32-bit", [](ZeoAnalytics& a) { a.LogEvent("setting_sound", "value", int32_t{1}); }, "setting_sound",
         Json::array({L("value", 1)}), Json{{"value", "1"}}},
        {"64-bit", [](ZeoAnalytics& a) { a.LogEvent("unit_offer_buy", "price", int64_t{5'000'000'000}); },
         "unit_offer_buy", Json::array({L("price", 5'000'000'000)}), Json{{"price", "5000000000"}}},
        {"real", [](ZeoAnalytics& a) { a.LogEvent("unit_offer_buy", "ratio", 0.25); }, "unit_offer_buy",
         Json::array({R("ratio", 0.25)}), Json{{"ratio", "0.25"}}},
        {"text table in order",
         [](ZeoAnalytics& a) {
             // The cloud parameters are compared as a JSON array, where order counts, so "race"
             // has to stay ahead of "level" just as in the table passed in.
             a.LogEvent("free_unit_click", ParamTable{{"race", "Melee"}, {"level", "3"}});
         },
         "free_unit_click", Json::array({S("race", "Melee"), S("level", "3")}),
         Json{{"race", "Melee"}, {"level", "3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Records of earlier rows are still in both lists, so each row is judged by growth of
        // exactly one and by the last element.
        const size_t cloudBefore = CloudEvents().size(), trackedBefore = Tracked().size();
        c.call(*analytics);
        auto cloud = CloudEvents();
        // Has to be an ASSERT: back() on an empty list is undefined, so the test must stop here if
        // nothing was recorded.
        ASSERT_EQ(cloud.size(), cloudBefore + 1);
        EXPECT_EQ(cloud.back()["name"], c.name);
        EXPECT_EQ(cloud.back()["params"], c.cloudParams);
        // The time differs from run to run, so only its type is checked.
        EXPECT_TRUE(cloud.back()["time"].is_string());
        auto tracked = Tracked();
        ASSERT_EQ(tracked.size(), trackedBefore + 1);
        EXPECT_EQ(tracked.back()["event"], c.name);
        // Looked up rather than written out, so the token table can change without touching this
        // test. Each event name in the table above still needs a token, or the count check before
        // this fails.
        EXPECT_EQ(tracked.back()["token"], attribution->GetToken(c.name));
        if (c.partner.is_null()) {
            EXPECT_FALSE(tracked.back().contains("partner"));  // "main_setting" goes without partner parameters
        } else {
            EXPECT_EQ(tracked.back()["partner"], c.partner);
        }
    }
}

// LogObjectParamEvent is the one logging form here that leaves the cloud record empty even with
// the cloud on. Booleans become "True" with a single capital, unlike the "TRUE" and "FALSE" that
// the first-time flags use, so the two conversions must not be merged.
TEST_F(AnalyticsEvents, ObjectTablesGoToAttributionOnlyAsText) {
    analytics->LogObjectParamEvent(
        "free_unit_click",
        {{"watched", true}, {"level", int32_t{3}}, {"gems", int64_t{120}}, {"x", 1.5}, {"race", "Melee"}});
    EXPECT_TRUE(CloudEvents().empty());
    auto tracked = Tracked("free_unit_click");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["partner"],
              (Json{{"watched", "True"}, {"level", "3"}, {"gems", "120"}, {"x", "1.5"}, {"race", "Melee"}}));
}

// The token decides only about attribution. All three names reach the cloud in call order, while
// the two without a usable token leave no attribution record.
TEST_F(AnalyticsEvents, AttributionGetsOnlyEventsWithAConfiguredToken) {
    analytics->LogEvent("melee_click");  // no row
    analytics->LogEvent("no_token");     // a row with an empty token
    analytics->LogEvent("main_setting");
    EXPECT_EQ(CloudNames(), (std::vector<std::string>{"melee_click", "no_token", "main_setting"}));
    auto tracked = Tracked();
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked[0]["event"], "main_setting");

    // With the switch off even an event that has a token is held back, so the count stays at the 1
    // from before.
    attribution->enableTokenAttribution = false;
    analytics->LogEvent("main_setting");
    EXPECT_EQ(Tracked().size(), 1u);
}

// Has no partner column, unlike GenericCase: the text copy is checked once, for the spend event,
// after the loop.
struct NamedCase {
    const char* label;
    std::function<void(ZeoAnalytics&)> call;
    std::string name;
    Json cloudParams;
};

TEST_F(AnalyticsEvents, NamedOperationsSendTheirNamesAndParameters) {
    // The first number is the session and the second the day, while the events list day first.
    // Using 4 and 2 rather than equal numbers makes a swap visible. Only the two currency events
    // carry them; the other rows expect no day or session.
    analytics->SetUserActivity({4, 2, false, false});
    const std::vector<NamedCase> cases = {
        {"spend", [](ZeoAnalytics& a) { a.SpendVirtualCurrency(300, "Gem", "Melee 1"); }, "spend_virtual_currency",
         Json::array({L("day", 2), L("session", 4), L("value", 300), S("virtual_currency_name", "Gem"),
                      S("item_name", "Melee 1")})},
        {"earn", [](ZeoAnalytics& a) { a.EarnVirtualCurrency(9'000'000'000, "Gem", "win"); }, "earn_virtual_currency",
         Json::array({L("day", 2), L("session", 4), L("value", 9'000'000'000), S("virtual_currency_name", "Gem"),
                      S("source", "win")})},
        {"tutorial begin", [](ZeoAnalytics& a) { a.TutorialBegin(); }, "tutorial_begin", Json::array()},
        {"tutorial complete", [](ZeoAnalytics& a) { a.TutorialComplete(); }, "tutorial_complete", Json::array()},
        {"rate show", [](ZeoAnalytics& a) { a.RateShow("level_5"); }, "rate_show",
         Json::array({S("rate_position", "level_5")})},
        {"rate not now", [](ZeoAnalytics& a) { a.RateNotNow(); }, "rate_notnow", Json::array()},
        {"rate submit", [](ZeoAnalytics& a) { a.RateSubmit(4); }, "rate_submit", Json::array({L("rate_star", 4)})},
        {"video reward", [](ZeoAnalytics& a) { a.AdVideoRewarded("video_win_claim", "gem"); }, "ad_video_reward",
         Json::array({S("ad_video_position", "video_win_claim"), S("ad_video_rewardType", "gem")})},
        {"loading start", [](ZeoAnalytics& a) { a.LoadingStart(); }, "loading_start", Json::array()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        c.call(*analytics);
        auto cloud = CloudEvents();
        // Guards back() for the first row. In later rows the list is never empty, but neighbouring
        // names differ, so a call that records nothing leaves the previous name at the end and
        // fails the next check.
        ASSERT_FALSE(cloud.empty());
        EXPECT_EQ(cloud.back()["name"], c.name);
        EXPECT_EQ(cloud.back()["params"], c.cloudParams);
    }
    // The attribution copy carries the same values as text.
    auto spend = Tracked("spend_virtual_currency");
    // Tracked is filtered by name here, so attribution records of the other operations do not
    // disturb the count.
    ASSERT_EQ(spend.size(), 1u);
    EXPECT_EQ(spend[0]["partner"], (Json{{"day", "2"},
                                         {"session", "4"},
                                         {"value", "300"},
                                         {"virtual_currency_name", "Gem"},
                                         {"item_name", "Melee 1"}}));
}

TEST_F(AnalyticsEvents, LoadingTimeCountsGameSecondsSinceTheKitStarted) {
    // Moves the start mark by hand so that the result cannot be confused with the plain clock: 2.5
    // s of frames minus 1.0 gives the 1.5 expected below.
    analytics->TimeStart = 1.0f;
    eng->RunFrames(150);  // 2.5 s
    analytics->LoadingEnd();
    auto end = CloudEvents("loading_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["params"][0]["name"], "loading_time");
    EXPECT_EQ(end[0]["params"][0]["type"], "double");
    // The clock adds up 150 small frame steps in floating point, so the difference is compared
    // within a thousandth of a second, not exactly.
    EXPECT_NEAR(end[0]["params"][0]["value"].get<double>(), 1.5, 1e-3);
}

// The flag is kept per checkpoint and survives a restart. Step 1 gives TRUE then FALSE, step 2
// gives TRUE, and the same step 2 after StartEngine gives FALSE because the stored mark is found
// again.
TEST_F(AnalyticsEvents, FunnelCheckpointIsFirstTimeOnceThenNotAcrossRuns) {
    analytics->FunnelUser("tutorial_step_1");
    analytics->FunnelUser("tutorial_step_1");
    analytics->FunnelUser("tutorial_step_2");
    StartEngine();
    analytics->FunnelUser("tutorial_step_2");
    std::vector<std::string> firsts;
    for (auto& e : CloudEvents("funnel_user")) {
        // The expected text is taken from the record itself, so this line pins the parameter's
        // name and position; the sequence of flags below ties the records to the calls.
        EXPECT_EQ(e["params"][0], S("checkpoint", e["params"][0]["value"]));
        firsts.push_back(e["params"][1]["value"]);
        EXPECT_EQ(e["params"][1]["name"], "is_first_time");
    }
    // Four entries, two of them from before the restart: the local cloud record is continued by
    // the new run, not started over.
    EXPECT_EQ(firsts, (std::vector<std::string>{"TRUE", "FALSE", "TRUE", "FALSE"}));
    // The mark is stored under the bare checkpoint name, without a prefix, so a checkpoint must
    // not share its name with another preference.
    EXPECT_EQ(PlayerPrefs::GetInt("tutorial_step_1"), 1);
}

// The recorded name is the key joined to AdAction, here ad_reward and "loaded" giving
// ad_reward_loaded. That full name is also the preference that remembers the first time, so each
// action of an ad type has its own first-time flag.
TEST_F(AnalyticsEvents, AdEventsCarryTheNineParametersAndFirstTimeFlag) {
    bool online = true;
    // Captures by reference, so flipping the variable later changes what the next ADSEvent call is
    // told.
    analytics->InternetStatus = [&] { return online; };
    ZeoMobileAds::AdEventData data;
    data.AdPlatForm = "AdNetwork6";
    data.AdPlacement = "video_free_unit";
    data.AdSource = "house";
    data.AdUnitName = "unit-1";
    data.AdDuration = 1200;
    data.AdDistance = 30000;
    data.AdAction = "loaded";
    analytics->ADSEvent(AdEventKey::ad_reward, data);
    // ADSEvent writes its findings back into the caller's data. Passing the same object again is
    // fine, because both AdFirst and InternetStatus are worked out anew on each call.
    EXPECT_TRUE(data.AdFirst);
    EXPECT_EQ(data.InternetStatus, "TRUE");
    online = false;
    analytics->ADSEvent(AdEventKey::ad_reward, data);
    EXPECT_FALSE(data.AdFirst);

    auto events = CloudEvents("ad_reward_loaded");
    ASSERT_EQ(events.size(), 2u);
    // AdErrorMessage was never set, yet it is sent as empty text. Parameters are not left out when
    // empty, which keeps the positions fixed: 6 is ad_first and 7 is internet_status, as used
    // below.
    EXPECT_EQ(
        events[0]["params"],
        Json::array({S("ad_platform", "AdNetwork6"), S("ad_placement", "video_free_unit"), S("ad_source", "house"),
                     S("ad_unit_name", "unit-1"), S("ad_error_message", ""), L("ad_duration", 1200),
                     S("ad_first", "TRUE"), S("internet_status", "TRUE"), L("ad_distance", 30000)}));
    EXPECT_EQ(events[1]["params"][6], S("ad_first", "FALSE"));
    EXPECT_EQ(events[1]["params"][7], S("internet_status", "FALSE"));
    // Computed once: the attribution copy has the same flags.
    auto tracked = Tracked("ad_reward_loaded");
    ASSERT_EQ(tracked.size(), 2u);
    // Working the flag out a second time for attribution would find the preference already set and
    // turn this TRUE into FALSE.
    EXPECT_EQ(tracked[0]["partner"]["ad_first"], "TRUE");
    EXPECT_EQ(tracked[1]["partner"]["ad_first"], "FALSE");
    EXPECT_EQ(tracked[1]["partner"]["ad_duration"], "1200");
    EXPECT_EQ(PlayerPrefs::GetInt("ad_reward_loaded"), 1);
}

// The activity holds session, day and two flags, in that order. Going by the rows, the first flag
// brings campaign_first_open and the second is needed for a campaign_day event.
struct SessionCase {
    UserActivity activity;
    std::vector<std::string> names;
};

// Rows three and four differ only in the last flag, and only the third gets campaign_day_2. Day 0
// gives no day event even with the flag set, and session 6 on day 8 gives no campaign event at
// all. The general_user_active event closes each sequence.
TEST_F(AnalyticsEvents, StartOfSessionSendsCampaignAndActivityEventsInOrder) {
    const std::vector<SessionCase> cases = {
        {{1, 0, true, true}, {"campaign_first_open", "campaign_session_1", "general_user_active"}},
        {{2, 0, false, false}, {"campaign_session_2", "general_user_active"}},
        {{3, 2, false, true}, {"campaign_day_2", "campaign_session_3", "general_user_active"}},
        {{3, 2, false, false}, {"campaign_session_3", "general_user_active"}},
        {{6, 8, false, true}, {"general_user_active"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.activity.UserActiveSession);
        StartEngine();
        // StartEngine does not empty the record, so the count is taken after it and before the
        // calls under test.
        const size_t before = CloudEvents().size();
        // LogStartOfSession takes no arguments and works from the activity set here, so this call
        // has to come first.
        analytics->SetUserActivity(c.activity);
        analytics->LogStartOfSession();
        auto names = CloudNames();
        // The offset is cast to a signed type because iterator arithmetic is signed while size()
        // is not.
        EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()), c.names);
        EXPECT_EQ(CloudEvents().back()["params"],
                  Json::array({L("day", c.activity.UserActiveDay), L("session", c.activity.UserActiveSession)}));
    }
}

// Each call sends only what differs from the stored progress. The second call has the same day and
// sends just session_2; the third sends both. Day 0 still counts as a change the first time, and
// up_level is sent once and not repeated.
TEST_F(AnalyticsEvents, UserPropertiesFollowStoredProgress) {
    analytics->SetUserActivity({1, 0, true, true});
    analytics->SetPropertyUserActive();
    analytics->SetUserActivity({2, 0, false, false});  // same day: only the session moves
    analytics->SetPropertyUserActive();
    analytics->SetUserActivity({3, 2, false, true});
    analytics->SetPropertyUserActive();
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& p : Properties()) got.emplace_back(p["name"], p["value"]);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, std::string>>{{"up_level", "level_1"},
                                                                     {"day_count", "day_0"},
                                                                     {"session_count", "session_1"},
                                                                     {"session_count", "session_2"},
                                                                     {"day_count", "day_2"},
                                                                     {"session_count", "session_3"}}));
    // The stored values are those of the last call. They are what the next comparison works from,
    // so a later call with day 2 and session 3 would have nothing new to send.
    EXPECT_EQ(PlayerPrefs::GetInt(ZeoAnalytics::PROPERTY_CURRENT_DAY), 2);
    EXPECT_EQ(PlayerPrefs::GetInt(ZeoAnalytics::PROPERTY_CURRENT_SESSION), 3);
    EXPECT_TRUE(Attribution().empty());  // properties are for the cloud only
}

TEST_F(AnalyticsEvents, WithoutTheCloudOnlyAttributionIsSentAndPropertiesAreStillStored) {
    // Stands for a cloud service that did not start. Attribution has its own switch and does not
    // depend on this one.
    analytics->IsCloudInitialized = false;
    analytics->SetUserActivity({2, 1, false, true});
    analytics->LogStartOfSession();
    analytics->LogAdImpression(6, "Rewarded", "house", "unit-1", 0.01, 10000, "USD");
    EXPECT_TRUE(CloudEvents().empty());
    EXPECT_TRUE(Properties().empty());
    // Of the session events and the ad impression, only general_user_active arrives here, with day
    // and session turned into text.
    ASSERT_EQ(Tracked().size(), 1u);
    EXPECT_EQ(Tracked()[0]["event"], "general_user_active");
    EXPECT_EQ(Tracked()[0]["partner"], (Json{{"day", "1"}, {"session", "2"}}));
    // Progress is written although no property was sent and SetPropertyUserActive was not called
    // directly, so storing must not be made to depend on the cloud being ready.
    EXPECT_EQ(PlayerPrefs::GetInt(ZeoAnalytics::PROPERTY_CURRENT_DAY), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(ZeoAnalytics::PROPERTY_CURRENT_SESSION), 2);
}

// EnableAnalytics overrides the other switches. Debug is turned on as well, so the empty log comes
// from this switch and not from debug being off.
TEST_F(AnalyticsEvents, DisabledAnalyticsSendsLogsAndStoresNothing) {
    analytics->EnableAnalytics = false;
    analytics->EnableDebug = true;
    analytics->SetUserActivity({1, 0, true, true});
    LogCapture log;
    analytics->LogEvent("main_setting");
    analytics->LogEvent("gameplay_next", "level_name", "Level 1");
    analytics->LogEvent("free_unit_click", ParamTable{{"a", "b"}});
    analytics->LogObjectParamEvent("free_unit_click", {{"a", true}});
    analytics->FunnelUser("step_1");
    analytics->LogStartOfSession();
    ZeoMobileAds::AdEventData data;
    data.AdAction = "loaded";
    analytics->ADSEvent(AdEventKey::ad_reward, data);
    analytics->LogAdImpression(0, "Rewarded", "house", "unit", 0.1, 100000, "USD");
    level->LogLevelStart("Level 1", "normal", 10, 0);
    level->SetResult(1);
    level->LogLevelEnd();

    EXPECT_TRUE(log.lines().empty());
    // Even the folder must be missing, so recording may not create it before the switch is
    // checked.
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics"));
    // These are the marks the calls above would otherwise leave. Because none is stored, a
    // first-time flag is not used up while analytics is off.
    for (const char* key : {"step_1", "ad_reward_loaded", "Level 1start", "Level 1end", "Level 1",
                            ZeoAnalytics::PROPERTY_CURRENT_DAY, ZeoAnalytics::PROPERTY_CURRENT_SESSION})
        EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
}

// Three shapes are fixed here: the name alone, the name with one parameter and its value, and the
// name twice. Tables use the last one and do not show their contents; so do the named operations,
// even those without parameters.
TEST_F(AnalyticsEvents, DebugModeLogsEachEventInTheKitFormat) {
    analytics->EnableDebug = true;
    LogCapture log;
    analytics->LogEvent("main_setting");
    analytics->LogEvent("gameplay_next", "level_name", "Level 4");
    analytics->LogEvent("setting_sound", "value", int32_t{0});
    analytics->LogEvent("free_unit_click", ParamTable{{"race", "Melee"}});
    analytics->TutorialBegin();
    // The line for the next event must look the same with the cloud off, so logging may not sit
    // behind the cloud check.
    analytics->IsCloudInitialized = false;
    analytics->RateNotNow();

    // One plain line per event, for a developer's eyes only (the debug level); an event
    // the cloud took needs no second line saying so.
    std::vector<std::string> lines;
    for (const auto& l : log.lines()) {
        lines.push_back(l.text);
        EXPECT_EQ(l.level, engine::LogLevel::Debug) << l.text;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "[Analytics] main_setting",
                         "[Analytics] gameplay_next : level_name : Level 4",
                         "[Analytics] setting_sound : value : 0",
                         "[Analytics] free_unit_click : free_unit_click",
                         "[Analytics] tutorial_begin : tutorial_begin",
                         "[Analytics] rate_notnow : rate_notnow",
                     }));
    // Quiet without debug.
    log.Clear();
    // The switch is read at each call, so turning it off in the middle of a run takes effect with
    // the next event.
    analytics->EnableDebug = false;
    analytics->LogEvent("main_setting");
    EXPECT_TRUE(log.lines().empty());
}

struct ImpressionCase {
    int32_t network;
    std::vector<std::string> names;
    std::string platform;
};

// Network 0 sends only its own event, networks 6 and 9 send theirs and then the shared
// ad_impression, and a number without a name of its own, such as 3, sends paid_ad_impression with
// an empty platform. Both events of a pair carry identical parameters.
TEST_F(AnalyticsEvents, AdImpressionsAreNamedByNetwork) {
    const std::vector<ImpressionCase> cases = {
        {0, {"ad_network0_impression"}, "AdNetwork0"},
        {6, {"ad_network6_impression", "ad_impression"}, "AdNetwork6"},
        {9, {"ad_network9_impression", "ad_impression"}, "AdNetwork9"},
        {3, {"paid_ad_impression"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.network);
        const size_t before = CloudEvents().size();
        analytics->LogAdImpression(c.network, "Rewarded", "house", "unit-1", 0.0125, 12500, "USD");
        auto names = CloudNames();
        EXPECT_EQ(std::vector<std::string>(names.begin() + static_cast<long>(before), names.end()), c.names);
        // Kept in a local because the two iterators below must come from the same container.
        auto events = CloudEvents();
        for (auto& e : std::vector<Json>(events.begin() + static_cast<long>(before), events.end()))
            EXPECT_EQ(e["params"],
                      Json::array({S("ad_platform", c.platform), S("ad_source", "house"), S("ad_unit_name", "unit-1"),
                                   S("ad_format", "Rewarded"), R("value", 0.0125), S("currency", "USD")}));
        // Impressions stay out of attribution; ad revenue gets there through LogRevenue instead.
        EXPECT_TRUE(Tracked().empty());
    }
}

TEST_F(AnalyticsEvents, RevenueGoesToAttributionWithTheSourceOfItsNetwork) {
    // Attribution has a debug switch of its own, separate from EnableDebug on analytics.
    attribution->enableDebug = true;
    LogCapture log;
    attribution->LogRevenue(6, "house", "Rewarded", 0.02, "USD", "unit-6");
    attribution->LogRevenue(4, "other", "Rewarded", 0.01, "EUR", "unit-4");
    auto lines = Attribution();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["kind"], "ad_revenue");
    EXPECT_EQ(lines[0]["source"], "ad_network6_mediation_sdk");
    EXPECT_EQ(lines[0]["amount"], 0.02);
    EXPECT_EQ(lines[0]["currency"], "USD");
    EXPECT_EQ(lines[0]["ad_network"], "house");
    EXPECT_EQ(lines[0]["ad_unit"], "unit-6");
    // The placement field carries the third argument, the ad format, and not the position of the
    // ad in the game.
    EXPECT_EQ(lines[0]["placement"], "Rewarded");
    EXPECT_EQ(lines[1]["source"], "ad_network0_sdk");  // any other network counts as network 0
    EXPECT_TRUE(log.Contains("LogRevenue : ad_network6_mediation_sdk"));

    attribution->enableTokenAttribution = false;
    // The token switch also stops revenue, although revenue names no event. The caller learns of
    // it from the false result, and nothing is written.
    EXPECT_FALSE(attribution->LogRevenue(0, "house", "Rewarded", 0.02, "USD", "unit"));
    EXPECT_EQ(Attribution().size(), 2u);
}

// Both debug switches are on and level events are included, so as many log sources as possible are
// searched.
TEST_F(AnalyticsEvents, TokensNeverReachTheLog) {
    analytics->EnableDebug = true;
    attribution->enableDebug = true;
    LogCapture log;
    analytics->LogEvent("main_setting");
    level->LogLevelStart("Level 1", "normal", 0, 0);
    level->LogLevelEnd();
    // Without at least one attribution record no token would have been used, and the search below
    // would prove nothing.
    ASSERT_FALSE(Tracked().empty());
    for (const auto& line : log.lines())
        for (const auto& e : attribution->tokenTable().events())
            if (!e.androidToken.empty()) {
                // Empty tokens are skipped because searching for empty text succeeds at position 0
                // in any line and would fail the test for no reason.
                EXPECT_EQ(line.text.find(e.androidToken), std::string::npos) << line.text;
            }
}

// Fails on both kinds of report, so the test covers the event path and the revenue path with one
// client.
class ThrowingClient final : public IAttributionClient {
public:
    void TrackEvent(std::string_view, std::string_view, const ParamTable&) override {
        // Counted before the throw, so the test can tell a swallowed failure from a client that
        // was never reached. Revenue calls are not counted, which is why 1 is expected after two
        // reports.
        ++calls;
        throw std::runtime_error("attribution SDK failed");
    }
    void TrackAdRevenue(const AdRevenueReport&) override { throw std::runtime_error("attribution SDK failed"); }
    int calls = 0;
};

TEST_F(AnalyticsEvents, AttributionClientFailuresAreSwallowed) {
    // The test keeps its own reference so that it can read the count after handing the client
    // over.
    auto client = std::make_shared<ThrowingClient>();
    attribution->SetClient(client);
    analytics->EnableDebug = true;
    LogCapture log;
    analytics->LogEvent("main_setting");
    // Returning from this call is the check itself: an exception that got out would end the test
    // as failed.
    attribution->LogRevenue(0, "house", "Rewarded", 0.1, "USD", "unit");
    EXPECT_EQ(client->calls, 1);
    // The failure must not cost the cloud its copy or the developer the log line.
    EXPECT_EQ(CloudNames(), std::vector<std::string>{"main_setting"});
    EXPECT_TRUE(log.Contains("[Analytics] main_setting"));
}

}  // namespace
