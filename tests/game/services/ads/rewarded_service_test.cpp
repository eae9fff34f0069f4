// The rewarded video service: refusals that grant at once, the toast, the choice of a
// network in both mediation modes, the settings and their overrides, consent, the
// veil, the HUD hooks and the facade's counters.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/store/pref_store.h"
#include "game/services/ads/ads_icon_object.h"
#include "game/services/ads/custom_ads_network0.h"
#include "game/services/ads/custom_ads_network6.h"
#include "game/services/ads/sim/sim_video_overlay.h"
#include "game/services/analytics/event_level_play.h"
#include "game/services/analytics/zeo_kit_object.h"
#include "game/services/connectivity/zeo_const.h"

namespace kestrel::test {
namespace {

using ZeoMobileAds::Advertisements;
using ZeoMobileAds::CustomAdsNetwork0;
using ZeoMobileAds::CustomAdsNetwork6;

class RewardedServiceTest : public AdsFixture {
protected:
    // Asks for "video_win_claim" through the facade; counts the game's reward actions.
    void Request(const std::string& position = "video_win_claim") {
        // The action runs only when the reward is granted, so rewards stays unchanged after a
        // refusal with a toast or an abandoned video.
        facade->ShowRewardedVideo(position, [this] { ++rewards; });
    }
    int rewards = 0;
};

// --- Refusals ------------------------------------------------------------------------

struct GrantCase {
    const char* name;
    // Turns a working setup into one that can't serve a video, through the switches, the settings
    // or both.
    std::function<void(std::map<std::string, bool>& switches, Json& settings)> arrange;
};

class GrantsAtOnce : public RewardedServiceTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(GrantsAtOnce, WithoutVideoToastOrNetworkAndInsideTheCall) {
    // The edit runs inside Configure, before the settings are written and before Start applies the
    // switches, so both kinds of change reach the service.
    Configure({{.id = 0, .order = 1, .weight = 50}}, 0, [&](Json& s) { GetParam().arrange(switches, s); });
    Start();
    Step(120);  // the network has a video ready
    bool calledInside = false;
    facade->ShowRewardedVideo("video_win_claim", [&] { calledInside = true; });
    // Checked before any frame runs: the grant has to happen inside the call and not in a later
    // frame.
    EXPECT_TRUE(calledInside);
    // One more second, so that a delayed toast or video would have appeared.
    Step(60);
    EXPECT_TRUE(toastText().empty());
    // Some cases register no network, so there may be no simulated SDK to ask.
    if (auto* sdk = ZeoMobileAds::Sim::SimAdNetworks::Find(0)) {
        EXPECT_FALSE(sdk->showing());
    }
}

INSTANTIATE_TEST_SUITE_P(Refusals, GrantsAtOnce,
                         ::testing::Values(GrantCase{"DebugModeWhateverTheSwitch",
                                                     [](std::map<std::string, bool>&, Json& s) {
                                                         // The placement switch stays on here, so the grant
                                                         // comes from the debug mode alone.
                                                         s["debugMode"] = true;
                                                     }},
                                           GrantCase{"SwitchAbsent",
                                                     [](std::map<std::string, bool>& sw, Json&) { sw.clear(); }},
                                           GrantCase{"SwitchOff", [](std::map<std::string, bool>& sw,
                                                                     Json&) { sw["video_win_claim"] = false; }},
                                           GrantCase{"NoNetworkRegistered",
                                                     [](std::map<std::string, bool>&, Json& s) {
                                                         // The mediation entry is still written, but without
                                                         // an advertiser entry there is no adapter behind it.
                                                         s["advertiserSettings"] = Json::array();
                                                     }},
                                           GrantCase{"NetworkNotUsingItsSdk",
                                                     [](std::map<std::string, bool>&, Json& s) {
                                                         s["advertiserSettings"][0]["useSDK"] = false;
                                                     }},
                                           GrantCase{"OrderZeroLeavesTheListEmpty",
                                                     [](std::map<std::string, bool>&, Json& s) {
                                                         s["mediationSettings"][0]["rewardedSettings"]["orderAndroid"] =
                                                             0;
                                                     }},
                                           GrantCase{"PercentWithWeightZero",
                                                     [](std::map<std::string, bool>&, Json& s) {
                                                         // Mode 1 picks by weight, so the order of 1 that the
                                                         // network still has does not help it.
                                                         s["rewardedMediation"] = 1;
                                                         s["mediationSettings"][0]["rewardedSettings"]
                                                          ["weightAndroid"] = 0;
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardedServiceTest, MissingSettingsLogTheErrorRegisterNothingAndGrant) {
    // Writes the simulated networks only. The service's own asset is left out on purpose, and the
    // error below is about that file.
    Write("SimAdSdkSettingsData", SimSettings({{.id = 0}}));
    Start();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "The ad settings AdSettingsData.json in the content folder are missing or unreadable"));
    EXPECT_TRUE(ads().allAdvertisers.empty());
    EXPECT_FALSE(ads().isAddAdsConfigCompleted);
    // With no network registered a request is granted at once instead of being answered with a
    // toast.
    Request();
    EXPECT_EQ(rewards, 1);
}

TEST_F(RewardedServiceTest, NothingReadyShowsTheToastAfterItsDelayAndNeverRewards) {
    // The network is registered and asked for videos but gets none, which leads to the toast and
    // not to a free grant.
    Configure({{.id = 0, .fillRate = 0}});
    Start();
    Step(120);
    ASSERT_FALSE(ads().IsRewardVideoAvailable());
    Request();
    EXPECT_TRUE(toastText().empty()) << "the toast waits 0.02 s";
    // Two frames are about 0.033 s, past the toast's delay of 0.02 s.
    Step(2);
    EXPECT_EQ(toastText(), "Video is not ready yet");
    StepSeconds(3.1);
    EXPECT_TRUE(toastText().empty()) << "the toast hides itself once it has faded";
    // Ten more seconds, in which retries go on, must not turn the refused request into a reward.
    Step(600);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(ads().positionShowRewarded.empty()) << "a refused request is not recorded";
}

TEST_F(RewardedServiceTest, ASecondRequestWhileAVideoShowsGetsTheToast) {
    Configure({{.id = 6, .loadDelay = 1, .videoLength = 3}});
    Start();
    Step(90);
    Request();
    Step(2);
    ASSERT_TRUE(Sdk(6).showing());
    // The first video is two frames old, and its only copy is in use, so this request finds
    // nothing to show.
    Request("video_win_claim");
    Step(3);
    EXPECT_EQ(toastText(), "Video is not ready yet");
    // Lets the first video run to its end, so the close below pays for it.
    StepSeconds(3.2);
    Sdk(6).PressClose();
    Step(2);
    EXPECT_EQ(rewards, 1) << "only the first request was served";
}

// --- Choosing a network ----------------------------------------------------------------

TEST_F(RewardedServiceTest, OrderMediationAsksTheLowestOrderFirst) {
    // The network listed second has the lower order, so a choice by list position or by id would
    // fail here.
    Configure({{.id = 0, .order = 2}, {.id = 6, .order = 1}});
    Start();
    Step(90);
    ASSERT_EQ(ads().rewardedAdvertisers.size(), 2u);
    EXPECT_EQ(ads().rewardedAdvertisers[0].advertiser, 6);
    Request();
    Step(2);
    EXPECT_TRUE(Sdk(6).showing());
    EXPECT_FALSE(Sdk(0).showing());
}

TEST_F(RewardedServiceTest, OrderMediationFallsToTheNextReadyNetworkAndNeverUsesOrderZero) {
    // The first in order has no video to offer, so the request has to move on to the second.
    Configure({{.id = 0, .order = 1, .fillRate = 0}, {.id = 6, .order = 2}});
    Start();
    Step(90);
    Request();
    Step(2);
    EXPECT_TRUE(Sdk(6).showing());
}

TEST_F(RewardedServiceTest, ANetworkWithOrderZeroIsNotAskedEvenWhenReady) {
    // One network is ready but has order 0, the other is in the list but has no video, so neither
    // may show.
    Configure({{.id = 0, .order = 0}, {.id = 6, .order = 1, .fillRate = 0}});
    Start();
    Step(90);
    // Makes sure that the refusal below is due to the order and not to a missing video.
    ASSERT_TRUE(AdapterOf<CustomAdsNetwork0>().IsRewardVideoAvailable());
    Request();
    Step(3);
    EXPECT_FALSE(Sdk(0).showing());
    // The list is not empty, since network 6 is in it, so the player gets the toast and not a free
    // reward.
    EXPECT_EQ(toastText(), "Video is not ready yet");
}

struct DrawCase {
    bool readyA;  // network 0, weight 70
    bool readyB;  // network 6, weight 30
    // The number the test returns in place of a random one, cut to the range of the total it is
    // given.
    int draw;
    int expected;  // network id that shows
};

class PercentMediation : public RewardedServiceTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(PercentMediation, PicksByRunningWeightBounds) {
    const DrawCase c = GetParam();
    Configure({{.id = 0, .weight = 70, .fillRate = c.readyA ? 1.0f : 0.0f},
               {.id = 6, .weight = 30, .fillRate = c.readyB ? 1.0f : 0.0f}},
              1);
    Start();
    Step(90);
    int drawnTotal = -1;
    // Replaces the random draw, which keeps the choice reproducible, and notes the total weight it
    // was offered.
    ads().drawPercent = [&](int total) {
        drawnTotal = total;
        // A draw must lie in 0 to total - 1. With only network 6 ready the total is 30, so a draw
        // of 99 becomes 29.
        return std::min(c.draw, total - 1);
    };
    Request();
    Step(2);
    // Only ready networks count: both give 100, network 0 alone 70 and network 6 alone 30.
    EXPECT_EQ(drawnTotal, (c.readyA ? 70 : 0) + (c.readyB ? 30 : 0));
    EXPECT_EQ(Sdk(c.expected).showing(), true);
    EXPECT_EQ(Sdk(c.expected == 0 ? 6 : 0).showing(), false);
}

// With both ready, network 0 owns draws 0 to 69 and network 6 owns 70 to 99, so 69 and 70 test the
// two sides of the bound. With one ready it wins whatever is drawn.
INSTANTIATE_TEST_SUITE_P(Weights70And30, PercentMediation,
                         ::testing::Values(DrawCase{true, true, 0, 0}, DrawCase{true, true, 69, 0},
                                           DrawCase{true, true, 70, 6}, DrawCase{true, true, 99, 6},
                                           DrawCase{false, true, 0, 6}, DrawCase{false, true, 99, 6},
                                           DrawCase{true, false, 99, 0}),
                         [](const auto& info) {
                             const DrawCase& c = info.param;
                             // Gives names such as ABReady_Draw69, which show the ready networks
                             // and the draw of a failing case.
                             return std::string(c.readyA ? "A" : "") + (c.readyB ? "B" : "") + "Ready_Draw" +
                                    std::to_string(c.draw);
                         });

TEST_F(RewardedServiceTest, PercentListIsSortedByWeightDescendingWithTiesInRegistrationOrder) {
    // Networks 3 and 6 tie at 40 and keep the order they are written in; network 0 goes last
    // although it is listed first.
    Configure({{.id = 0, .weight = 10}, {.id = 3, .weight = 40}, {.id = 6, .weight = 40}}, 1);
    Start();
    std::vector<int> ids;
    for (const auto& a : ads().rewardedAdvertisers) ids.push_back(a.advertiser);
    EXPECT_EQ(ids, (std::vector<int>{3, 6, 0}));
    // No frame has run since Start, so the loads of networks 0 and 6 have not finished either.
    EXPECT_FALSE(ads().IsRewardVideoAvailable()) << "the placeholder of network 3 never has a video";
}

TEST_F(RewardedServiceTest, AnAdOrderReplacesModeAndSettingsOfRegisteredNetworks) {
    Configure({{.id = 0, .order = 1}, {.id = 6, .order = 2}});
    // Given before Start, because the service builds its list of rewarded networks while it
    // starts.
    ads().SetAdOrder(R"({"rewardedMediation": 1, "mrecMediation": 1, "advertisers": [
        {"advertiser": 0, "rewardedSettings": {"weightAndroid": 0}},
        {"advertiser": 6, "rewardedSettings": {"weightAndroid": 5}},
        {"advertiser": 9, "rewardedSettings": {"weightAndroid": 5}}]})");
    Start();
    EXPECT_EQ(ads().rewardedMediation, ZeoMobileAds::SupportedMediation::PercentMediation);
    EXPECT_EQ(ads().mrecMediation, ZeoMobileAds::SupportedMediation::PercentMediation) << "every mode is ordered";
    // The ad order names no banner mode, and this one stays in order mediation.
    EXPECT_EQ(ads().bannerMediation, ZeoMobileAds::SupportedMediation::OrderMediation);
    // Network 0 drops out with its new weight of 0, and network 9 is ignored because it was not
    // registered, which leaves network 6.
    ASSERT_EQ(ads().rewardedAdvertisers.size(), 1u);
    EXPECT_EQ(ads().rewardedAdvertisers[0].advertiser, 6);
}

TEST_F(RewardedServiceTest, AnUnreadableAdOrderKeepsTheOrderAndSaysSoWhenDebugging) {
    // The messages checked below are written only with the debug log on.
    Configure({{.id = 0, .order = 1}}, 0, [](Json& s) { s["debugLog"] = true; });
    ads().SetAdOrder("{not json");
    Start();
    EXPECT_TRUE(log.Contains("File was not in correct format"));
    // The network still comes from the settings asset, so a broken ad order does not empty the
    // list.
    EXPECT_EQ(ads().rewardedAdvertisers.size(), 1u);
    EXPECT_TRUE(log.Contains("Rewarded mediation type: OrderMediation"));
}

TEST_F(RewardedServiceTest, TheRemoteAdOrderIsUsedWhenNoneWasSet) {
    Configure({{.id = 0, .order = 1}});
    // Put into the remote configuration and not passed to SetAdOrder; it has to be there before
    // Start.
    remote().AdOrderJson = R"({"rewardedMediation": 1})";
    Start();
    EXPECT_EQ(ads().rewardedMediation, ZeoMobileAds::SupportedMediation::PercentMediation);
}

// --- Settings and their overrides -------------------------------------------------------

TEST_F(RewardedServiceTest, FetchedRemoteValuesOverrideOnlyWhenSet) {
    // Every value differs from the remote one below, so each check shows which of the two sources
    // was used.
    Configure({{.id = 0}}, 0, [](Json& s) {
        s["MaxRetryLoadAd"] = 7;
        s["WaitWaterfallLoadAd"] = 0.25;
        s["WaitAdditionRetryLoadAd"] = 1.5;
        s["enableLoadingShow"] = false;
        s["timeLoadingShow"] = 0.1;
        s["disableResetWaterfallWhenLoadSuccess"] = true;
    });
    auto& r = remote();
    // Marks the remote values as fetched, which lets them compete with the asset's.
    r.IsFetchSuccess = true;
    r.MaxRetryLoadAd = 3;
    r.WaitWaterfallLoadAd = 0;  // not above 0: the asset's value stays
    r.WaitAdditionRetryLoadAd = 4;
    r.DisableResetWaterfallWhenLoadSuccess = -1;  // not 0: false
    r.EnableShowLoadingAds = true;
    r.TimeShowLoadingAds = 1.5f;
    Start();
    EXPECT_EQ(ads().maxRetryLoadAd, 3);
    EXPECT_FLOAT_EQ(ads().waitWaterfallLoadAd, 0.25f);
    EXPECT_FLOAT_EQ(ads().waitAdditionRetryLoadAd, 4);
    EXPECT_FALSE(ads().disableResetWaterfallWhenLoadSuccess);
    EXPECT_TRUE(ads().enableLoadingShow);
    EXPECT_FLOAT_EQ(ads().timeLoadingShow, 1.5f);
    // The overridden limit also has to reach the adapter's waterfall, which is what counts the
    // retries.
    EXPECT_EQ(AdapterOf<CustomAdsNetwork0>().waterfall().maxRetryCount, 3);
}

TEST_F(RewardedServiceTest, KitWideSwitchesSilenceDebugModeAndLog) {
    Configure({{.id = 0}}, 0, [](Json& s) {
        s["debugMode"] = true;
        s["debugLog"] = true;
    });
    // Both are set before Start, so the service applies them over the true values in the asset.
    ZeoPlugins::ZeoCONST::SetDisableAllDebugMode(true);
    ZeoPlugins::ZeoCONST::SetDisableAllDebugLog(true);
    Start();
    EXPECT_FALSE(ads().debugMode);
    EXPECT_FALSE(ads().debug);
    EXPECT_FALSE(log.Contains("User GDPR consent is set to: "));
}

TEST_F(RewardedServiceTest, InitializationRunsOnce) {
    Configure({{.id = 0}, {.id = 6}});
    Start();
    // Start has already initialized the service, so this second call must leave networks and
    // components as they are.
    ads().Initialize();
    EXPECT_EQ(ads().allAdvertisers.size(), 2u);
    // The list alone would not show a second adapter that was added to the game object, so the
    // components are counted too.
    EXPECT_EQ(ads().gameObject()->GetComponents<CustomAdsNetwork0>().size(), 1u);
    EXPECT_EQ(ads().gameObject()->name(), "MobieAdsScripts");
}

TEST(RewardedServiceSession, TheCounterStartsAtZeroAndGrowsByOnePerRun) {
    // Lives outside the loop, so all three runs share one data folder and the stored counter
    // survives each engine.
    TempDir data;
    for (int run = 0; run < 3; ++run) {
        engine::Engine eng({.seed = 1, .dataDir = data.str()});
        engine::Debug::SetStderrEnabled(false);
        ZeoMobileAds::Advertisements::Instance().Initialize();  // settings of the shipped content
        // The default of -1 tells a counter that was not written from one that is 0, so the first
        // run must really store 0.
        EXPECT_EQ(engine::PlayerPrefs::GetInt("ZeoMobileAds_Session", -1), run);
        engine::Debug::SetStderrEnabled(true);
    }
}

// Uses no fixture and no temporary content root, so the settings read are the ones the game ships
// with.
TEST(RewardedServiceShippedSettings, RegisterNetworksZeroAndSix) {
    engine::Engine eng;
    engine::Debug::SetStderrEnabled(false);
    auto& service = ZeoMobileAds::Advertisements::Instance();
    service.Initialize();
    ASSERT_EQ(service.allAdvertisers.size(), 2u);
    EXPECT_EQ(service.allAdvertisers[0].advertiser, 0);
    EXPECT_EQ(service.allAdvertisers[1].advertiser, 6);
    EXPECT_TRUE(service.isAddAdsConfigCompleted);
    engine::Debug::SetStderrEnabled(true);
}

// --- Consent ---------------------------------------------------------------------------

TEST_F(RewardedServiceTest, ConsentIsStoredAndPushedToTheAdaptersWhenInitialized) {
    Configure({{.id = 0}});
    // Before anything is stored the consent is unset, which is a state of its own and not a
    // refusal.
    EXPECT_FALSE(ads().UserConsentWasSet());
    EXPECT_EQ(ads().GetUserConsent(), ZeoMobileAds::UserConsent::Unset);
    Start();
    auto& net0 = AdapterOf<CustomAdsNetwork0>();
    // Unset consent leaves personal data unrestricted; the text turns to "1" once the user
    // refuses.
    EXPECT_EQ(net0.personalDataText(), "0");
    ads().SetUserConsent(false);
    ads().SetCCPAConsent(true);
    // Stored as 1 for yes and 2 for no, so a missing entry can still be told apart from a refusal.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("UserConsent"), 2);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CcpaConsent"), 1);
    EXPECT_TRUE(ads().CCPAConsentWasSet());
    // The adapter's texts are restrictions and so run against the consent: refused gives "1",
    // granted gives "0".
    EXPECT_EQ(net0.personalDataText(), "1");
    EXPECT_EQ(net0.saleOfDataText(), "0");
}

TEST_F(RewardedServiceTest, StoredConsentReachesTheFirstLoadRequest) {
    Configure({{.id = 0}});
    // Writes the stored form of a refusal directly, as if an earlier session had left it.
    engine::PlayerPrefs::SetInt("UserConsent", 2);
    engine::PlayerPrefs::SetInt("CcpaConsent", 2);
    Start();
    Step(2);
    ASSERT_FALSE(Sdk(0).requests().empty());
    // The very first request is looked at, because consent read after it would come too late for
    // that load.
    const auto& extras = Sdk(0).requests().front().extras;
    EXPECT_EQ(extras.at("npa"), "1");
    EXPECT_EQ(extras.at("rdp"), "1");
    EXPECT_EQ(extras.at("is_designed_for_families"), "false");
}

// --- One request from start to end -------------------------------------------------------

TEST_F(RewardedServiceTest, TheVeilShowsBeforeTheVideoAndHidesWhenItOpens) {
    Configure({{.id = 6, .videoLength = 2}}, 0, [](Json& s) {
        s["enableLoadingShow"] = true;
        s["timeLoadingShow"] = 0.5;
    });
    int hudStarts = 0, hudStops = 0;
    // The hooks are counted and not just flagged, so a start or stop that is reported twice would
    // fail the test.
    ads().onWatchRewardAdStart = [&] { ++hudStarts; };
    ads().onWatchRewardAdStop = [&] { ++hudStops; };
    Start();
    RecordEvents();
    Step(90);
    Request();
    // The veil has to be up when the call returns, before any frame has run.
    EXPECT_TRUE(veilShown());
    EXPECT_TRUE(veilIcon());
    EXPECT_EQ(hudStarts, 1);
    EXPECT_EQ(ads().positionShowRewarded, "video_win_claim");
    // 27 frames, just short of the veil's 0.5 s; the next 6 frames go past it.
    StepSeconds(0.45);
    EXPECT_FALSE(Sdk(6).showing()) << "the network is asked only after the veil's time";
    StepSeconds(0.1);
    EXPECT_TRUE(Sdk(6).showing());
    EXPECT_FALSE(veilShown()) << "opening the video hides the veil";
    // Takes the 2 s video to its end, so that the close counts as a watched one.
    StepSeconds(2.1);
    Sdk(6).PressClose();
    Step(2);
    EXPECT_EQ(rewards, 1);
    // Still 1 after the close: the veil's end and the video's end do not both report a stop.
    EXPECT_EQ(hudStops, 1);
    for (size_t i = 0; i < events.size(); ++i) {
        // Only the events of the video itself are checked; loads are made for no particular
        // placement.
        if (events[i] == "open" || events[i] == "closed") {
            EXPECT_EQ(placements[i], "video_win_claim");
        }
    }
}

TEST_F(RewardedServiceTest, TheFacadeCountsClosedVideosAndRevenueIntoTheLevelRecord) {
    Configure({{.id = 6, .videoLength = 1}});
    auto& level = Zeo::MOD::ZeoKitObject::Component<Zeo::MOD::EventLevelPlay>();
    // Opens a level record first, since the facade adds its counts to the level that is being
    // played.
    level.LogLevelStart("Level 1", "normal", 0, 0);
    Start();
    Step(90);
    Request();
    StepSeconds(1.2);
    Sdk(6).PressClose();
    Step(2);
    EXPECT_EQ(level.videoReward(), 1);
    // One video of 25000 micros, counted as 25000 / 1000000.
    EXPECT_DOUBLE_EQ(level.revenueInLevel(), 0.025);
    EXPECT_TRUE(log.Contains("==> Paid Event Network6 Rewarded 25000"));
}

TEST_F(RewardedServiceTest, PaidNoticesCarryTheNetworkAndTheAdType) {
    Configure({{.id = 0, .videoLength = 1}});
    std::vector<std::string> paid;
    ads().OnPaid.Add([&](const std::string& net, const std::string& type, const ZeoMobileAds::AdPaidData& d) {
        // std::to_string writes six decimals, so 0.025 appears as 0.025000 in the expected text.
        paid.push_back(net + " " + type + " " + std::to_string(d.Value) + " " + d.Mediation + " " + d.AdUnit);
    });
    Start();
    Step(90);
    Request();
    // The notice comes when the video opens: three frames are far less than its length of 1 s.
    Step(3);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], "Network0 Rewarded 0.025000 source-0 unit");
}

TEST_F(RewardedServiceTest, TheTwoArgumentFormNamesTheNetworkOrUnknown) {
    Configure({{.id = 6, .videoLength = 1}});
    Start();
    Step(90);
    std::vector<std::string> got;
    // This placement has no switch, yet the video plays, because the call goes to the service and
    // the switches are checked by the facade.
    ads().ShowRewardedVideo(std::string("video_none"), [&](bool ok, const std::string& network) {
        got.push_back(std::string(ok ? "true " : "false ") + network);
    });
    StepSeconds(1.2);
    Sdk(6).PressClose();
    Step(2);
    // From here on the service grants without a video. No network is involved, so the name handed
    // back is Unknown, and no frame is needed before the check.
    ads().debugMode = true;
    ads().ShowRewardedVideo(std::string("video_none"), [&](bool ok, const std::string& network) {
        got.push_back(std::string(ok ? "true " : "false ") + network);
    });
    EXPECT_EQ(got, (std::vector<std::string>{"true Network6", "true Unknown"}));
}

TEST_F(RewardedServiceTest, ANamedNetworkIsAskedFirstThenTheUsualChoice) {
    Configure({{.id = 0, .order = 1}, {.id = 6, .order = 2}});
    Start();
    Step(90);
    // Network 0 has the lower order and is ready as well, so only the id in the call can lead to
    // network 6.
    ads().ShowRewardedVideo(6, "video_win_claim", [](bool) {});
    Step(2);
    EXPECT_TRUE(Sdk(6).showing());
    EXPECT_FALSE(Sdk(0).showing());
}

// --- Small pieces ------------------------------------------------------------------------

TEST(RewardedErrorTexts, CodesMapToTheirTextAndOthersToNoAdsError) {
    // Codes are matched as text and not as numbers: "3" has an entry while "03" falls through to
    // the last answer, as an unlisted code does.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "The ad server experienced a failure processing the request"},
        {"-1", "ErrorCode unspecified"},
        {"520", "No internet connection"},
        {"-24", "You are attempting to show a fullscreen ad before it has been loaded"},
        {"-5602", "The SDK failed to display an ad"},
        {"6", "No Ads Error"},
        {"", "No Ads Error"},
        {"03", "No Ads Error"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(Advertisements::ConvertErrorMessage(code), text) << code;
}

TEST_F(RewardedServiceTest, TheAdIconFollowsThePlacementSwitch) {
    auto* go = engine::GameObject::Create("adsIcon");
    auto* icon = go->AddComponent<ZeoMobileAds::AdsIconObject>();
    // Replaces the whole map, including the default placement. ApplySwitches is called by hand
    // because this test has no Start to do it.
    switches = {{"video_free_unit", true}, {"video_lose_claim", false}};
    ApplySwitches();
    icon->CheckPosition("video_free_unit");
    EXPECT_TRUE(go->activeSelf());
    icon->CheckPosition("video_lose_claim");
    EXPECT_FALSE(go->activeSelf());
    // Shows the icon again first, so that the hidden state below comes from the absent switch and
    // is not left over from the one that was off.
    icon->CheckPosition("video_free_unit");
    icon->CheckPosition("video_offline_claim");
    EXPECT_FALSE(go->activeSelf()) << "an absent switch hides the icon";
}

}  // namespace
}  // namespace kestrel::test
