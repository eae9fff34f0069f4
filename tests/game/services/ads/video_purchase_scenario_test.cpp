// A player in the level scene buys a unit for a rewarded video: the whole game booted
// with the real service kit, so the press goes from the video button through the
// battle controller, the facade and the ad service down to the simulated network, and
// the unit stands only once that network's countdown has run out.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "game/battlefield/place_box.h"
#include "game/data/config/game_config.h"
#include "game/services/ads/sim/sim_ad_networks.h"
#include "game/services/ads/sim/sim_rewarded_sdk.h"
#include "game/services/ads/sim/sim_video_overlay.h"
#include "game/services/startup/zeo_mod.h"
#include "tests/game/shell/e2e_fixture.h"

namespace {

using Puzzle::Entity::Race;
using ZeoMobileAds::Sim::SimAdNetworks;
using ZeoMobileAds::Sim::SimRewardedSdk;

constexpr int kNetworks[] = {0, 6};
constexpr float kLoadDelay = 0.25f;
constexpr float kVideoLength = 3.0f;

class VideoPurchaseScenarioTest : public kestrel::test::LevelFlowFixture {
protected:
    // Boots with the real kit onto a level where the video buttons show: no gems, so
    // neither gem purchase is affordable.
    void BootWithVideoButtons() {
        Launch(kestrel::test::Kit::Real);
        const int level = Consts::GameConfig::Instance().levelForTutorial;
        Data().UserData.SetCurrentLevel(level);
        Data().UserData.SetGem(0);
        Boot();
        ASSERT_TRUE(RunUntil([] { return SimAdNetworks::Find(0) && SimAdNetworks::Find(6); }, 600))
            << "the main controller made the facade, which starts both simulated networks";
        // Every load fills quickly and every video is short; a load already asked for
        // keeps its outcome and, if unfilled, its retry fills.
        for (int id : kNetworks) {
            SimRewardedSdk* sdk = SimAdNetworks::Find(id);
            sdk->settings().fillRate = 1;
            sdk->settings().loadDelay = kLoadDelay;
            sdk->settings().videoLength = kVideoLength;
        }
        ASSERT_TRUE(WaitForArranging());
        ASSERT_NE(Main()->AdsController(), nullptr);
        ASSERT_GE(Level(), Consts::GameConfig::Instance().levelForTutorial);
        ASSERT_TRUE(RunUntil([] { return Loaded() != nullptr; }, 60 * 30)) << "no rewarded video was loaded";
    }

    // Frames with the network-0 thread's notices delivered in between, so each frame
    // sees what the previous one raised.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            ASSERT_TRUE(SimAdNetworks::AwaitBackgroundNotices());
        }
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames && !done(); ++i) {
            Frames(1);
            if (!SimAdNetworks::AwaitBackgroundNotices()) return false;
        }
        return done();
    }

    static SimRewardedSdk* Loaded() {
        for (int id : kNetworks)
            if (SimRewardedSdk* sdk = SimAdNetworks::Find(id); sdk && sdk->HasLoadedAd()) return sdk;
        return nullptr;
    }
    static SimRewardedSdk* Showing() {
        for (int id : kNetworks)
            if (SimRewardedSdk* sdk = SimAdNetworks::Find(id); sdk && sdk->showing()) return sdk;
        return nullptr;
    }

    static std::map<int, Puzzle::UnitEntity>& Units() { return Data().SaveGameData.Units; }
    // The lowest cell index the grid holds no unit on.
    static std::optional<int> FirstEmptyCell() {
        for (int i = 0; i < 15; ++i)
            if (!Units().count(i)) return i;
        return std::nullopt;
    }
    static int OwnedOf(Race race) {
        const auto& save = Data().SaveGameData;
        return race == Race::Melee ? save.beastOwned : save.humanOwned;
    }
    static bool OverlayShown() {
        return Visible(std::string(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME) + "/countdown");
    }

    // Taps the button and steps until the simulated video plays.
    SimRewardedSdk* TapAndWaitForVideo(const std::string& button) {
        if (!Tap(button)) return nullptr;
        // The service's loading veil (half a second by default) comes first.
        if (!StepUntil([] { return Showing() != nullptr; }, 120)) return nullptr;
        return Showing();
    }
};

struct VideoButtonCase {
    const char* button;
    Race race;
};
void PrintTo(const VideoButtonCase& c, std::ostream* os) { *os << c.button; }

class VideoPurchaseByRaceTest : public VideoPurchaseScenarioTest,
                                public ::testing::WithParamInterface<VideoButtonCase> {};

TEST_P(VideoPurchaseByRaceTest, TheUnitStandsOnTheFirstEmptyCellOnlyOnceTheCountdownHasRunOut) {
    const VideoButtonCase c = GetParam();
    ASSERT_NO_FATAL_FAILURE(BootWithVideoButtons());
    ASSERT_TRUE(Visible(c.button));
    EXPECT_FALSE(Visible(c.race == Race::Melee ? "buyBeastGemButton" : "buyHumanGemButton"));

    const size_t unitsBefore = Units().size();
    const std::optional<int> cell = FirstEmptyCell();
    ASSERT_TRUE(cell.has_value());
    const int ownedBefore = OwnedOf(c.race);
    const int64_t gemsBefore = Gems();

    SimRewardedSdk* sdk = TapAndWaitForVideo(c.button);
    ASSERT_NE(sdk, nullptr) << "the tap played no video";
    Step(2);
    EXPECT_TRUE(OverlayShown());
    EXPECT_EQ(TextOf(std::string(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME) + "/countdown"), "Reward in 3");
    EXPECT_EQ(Units().size(), unitsBefore) << "placed before the video was watched";

    // Just short of the end: still nothing.
    Step(static_cast<int>(kVideoLength * 60) - 12);
    ASSERT_TRUE(sdk->showing());
    EXPECT_GT(sdk->remainingSeconds(), 0.0f);
    EXPECT_EQ(Units().size(), unitsBefore);
    EXPECT_EQ(OwnedOf(c.race), ownedBefore);

    // Past the countdown the reward is paid while the video still shows.
    Step(20);
    EXPECT_TRUE(OverlayShown());
    ASSERT_EQ(Units().size(), unitsBefore + 1);
    ASSERT_EQ(Units().count(*cell), 1u) << "not on the first empty cell";
    EXPECT_EQ(Units().at(*cell), (Puzzle::UnitEntity{0, c.race}));
    EXPECT_EQ(OwnedOf(c.race), ownedBefore + 1);
    Puzzle::PlaceBox* box = Game()->field->GetPlaceableBox(*cell);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->currentUnit) << "the cell holds the unit in the scene too";
    EXPECT_EQ(Gems(), gemsBefore) << "a video purchase costs no gems";

    // The viewer closes the finished video: the game is back, with one unit more.
    ASSERT_TRUE(Tap(std::string(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME) + "/closeButton"));
    Step(3);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Showing(), nullptr);
    EXPECT_EQ(Units().size(), unitsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, VideoPurchaseByRaceTest,
                         ::testing::Values(VideoButtonCase{"buyMeleeAd", Race::Melee},
                                           VideoButtonCase{"buyRangerAd", Race::Ranger}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(VideoPurchaseScenarioTest, ClosingTheVideoBeforeItsCountdownEndsPlacesNothing) {
    ASSERT_NO_FATAL_FAILURE(BootWithVideoButtons());
    const auto unitsBefore = Units();
    const int ownedBefore = OwnedOf(Race::Melee);

    SimRewardedSdk* sdk = TapAndWaitForVideo("buyMeleeAd");
    ASSERT_NE(sdk, nullptr) << "the tap played no video";
    Step(60);
    ASSERT_TRUE(OverlayShown());
    ASSERT_TRUE(Tap(std::string(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME) + "/closeButton"));
    Step(3);
    EXPECT_FALSE(OverlayShown());
    EXPECT_EQ(Showing(), nullptr);

    // Long after the video would have ended, and after the next one has loaded.
    Step(static_cast<int>(kVideoLength * 60) + 60);
    EXPECT_EQ(Units(), unitsBefore);
    EXPECT_EQ(OwnedOf(Race::Melee), ownedBefore);
    EXPECT_TRUE(Visible("buyMeleeAd")) << "the button stays for another try";
    EXPECT_NE(Loaded(), nullptr);
}

}  // namespace
