// The road from the first scene to "Game": frame rate, the loading scene's timing,
// its texts, the consent popup, and activation only once the remote fetch is done.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/net/network_reachability.h"
#include "engine/ui/slider.h"
#include "game/common/base_controller.h"
#include "game/common/game_info.h"
#include "game/shell/loading_controller.h"
#include "game/shell/main_controller.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "game/services/startup/zeo_mod.h"
#include "shell_fixture.h"

using engine::SceneManager;
using kestrel::test::ShellFixture;

namespace {

// Adds the two steps shared by the tests below. Boot only requests the first scene, so frames have
// to be stepped before anything can be checked.
class BootChainTest : public ShellFixture {
protected:
    void Boot() { SceneManager::LoadScene(FirstSceneName()); }
    // Gives up after 200 frames and answers false, so callers assert the result before they look
    // at the loading scene.
    bool LoadingShown() {
        return RunUntil([] { return ActiveScene() == "Loading"; }, 200);
    }
};

// The wait is measured in engine time from the end of the first frame to the first frame with a
// pending scene operation. The rest checks what survives the change of scene.
TEST_F(BootChainTest, TheFirstSceneCapsTheFrameRateAndRequestsLoadingOneFramePlusATenthOfASecondLater) {
    Boot();
    Frames(1);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    EXPECT_EQ(ActiveScene(), "Boot");
    const double firstFrameTime = engine::Time::timeAsDouble();
    ASSERT_NE(Controllers::MainController::Instance(), nullptr) << "the main controller is made in the first scene";
    EXPECT_EQ(kit.initializeCalls, 1) << "the kit starts before the loading scene exists";

    int frames = 0;
    // The limit of 100 frames makes a request that never comes fail the bounds below instead of
    // hanging the test.
    while (!SceneManager::Instance().hasPendingOperations() && frames < 100) {
        Frames(1);
        ++frames;
    }
    const double waited = engine::Time::timeAsDouble() - firstFrameTime;
    // At 60 frames a second, six frames make 0.1 s, but the summed times may land a hair below it,
    // hence the small tolerance. The upper bound of about 0.133 s leaves room for two frames more.
    EXPECT_GE(waited, 0.1 - 1e-6);
    EXPECT_LT(waited, 0.1 + 2.0 / 60.0) << "the request comes on the first frame after 0.1 s";
    EXPECT_EQ(ActiveScene(), "Boot") << "a background load";

    ASSERT_TRUE(LoadingShown());
    EXPECT_EQ(engine::GameObject::Find("BootController"), nullptr) << "the first scene is replaced";
    EXPECT_NE(Controllers::MainController::Find(), nullptr) << "the main controller is kept";
    EXPECT_TRUE(Visible("sliderBar"));
    EXPECT_TRUE(Visible("loadingText"));
}

TEST_F(BootChainTest, GameActivatesOnlyOnceTheRemoteFetchIsDoneAndLogsTheLoadingEndOnce) {
    Boot();
    ASSERT_TRUE(LoadingShown());
    // Five seconds are enough for the load itself to finish, so from here on only the fetch holds
    // the scene back.
    Seconds(5);
    EXPECT_EQ(ActiveScene(), "Loading") << "the scene is ready, the fetch is not";
    EXPECT_EQ(TextOf("loadingText"), "Waiting Data...");
    EXPECT_EQ(kit.loadingEndCalls, 0);
    // A default time point would mean that the start of loading was never recorded.
    EXPECT_NE(GameInfo::TimeLoadingStart(), GameInfo::Clock::time_point{});

    kit.fetchDone = true;
    // The limit is only 30 frames because the scene is already loaded and just its activation is
    // left.
    ASSERT_TRUE(RunUntil([] { return ActiveScene() == "Game"; }, 30));
    EXPECT_EQ(kit.loadingEndCalls, 1);
    // Another second runs in "Game" to catch a second report of the loading end.
    Seconds(1);
    EXPECT_EQ(kit.loadingEndCalls, 1);
    EXPECT_NE(Controllers::MainController::Find(), nullptr);
}

TEST_F(BootChainTest, TextsFollowTheBarThenShowWaitingDataFromTheEleventhCycleAtFullProgress) {
    Boot();
    ASSERT_TRUE(LoadingShown());
    // The text of every frame until the fetch is held up for good.
    std::vector<std::string> perFrame;
    // The text is sampled before each step, so the list holds one entry per frame, starting with
    // the frame on which the loading scene was first seen.
    for (int i = 0; i < 200; ++i) {
        perFrame.push_back(TextOf("loadingText"));
        Frames(1);
    }
    // Collapse runs of one text, keeping their lengths in frames.
    std::vector<std::pair<std::string, int>> runs;
    // For example "0%", "0%", "3%" becomes ("0%", 2), ("3%", 1).
    for (const auto& t : perFrame) {
        if (runs.empty() || runs.back().first != t) runs.emplace_back(t, 0);
        ++runs.back().second;
    }
    // Four is the least that the checks below need: a first run, an inner run to measure the cycle
    // by, the run at 100% and the waiting text.
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(runs.back().first, "Waiting Data...");
    const auto full = runs[runs.size() - 2];
    EXPECT_EQ(full.first, "100%");
    // Percentages rise, one per cycle; a cycle (0.02 s plus one frame) is the length of
    // an inner run.
    int last = -1;
    // Covers all but the last two runs, which were checked above. Adding 2 to i avoids subtracting
    // from an unsigned size.
    for (size_t i = 0; i + 2 < runs.size(); ++i) {
        const std::string& t = runs[i].first;
        ASSERT_EQ(t.back(), '%') << t;
        const int value = std::stoi(t);
        // Neighbouring runs differ by construction, so the rise must be strict; starting from -1
        // lets 0% pass.
        EXPECT_GT(value, last) << t;
        last = value;
    }
    // The first run may have begun before sampling did and so be too short; the second is
    // complete.
    const int cycleFrames = runs[1].second;
    // One frame at 60 a second lasts about 0.0167 s, less than the 0.02 s wait, so no cycle can
    // fit in a single frame.
    EXPECT_GE(cycleFrames, 2);
    // With a cycle of 3 frames, for instance, 100% must stay for 30 frames, and the eleventh cycle
    // brings the waiting text.
    EXPECT_EQ(full.second, 10 * cycleFrames) << "ten cycles at 100 % before the waiting text";
    auto* bar = engine::FindObjectOfType<engine::ui::Slider>();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->value(), 1);
}

TEST_F(BootChainTest, PercentTextIsAWholeNumberRoundedHalfAwayFromZero) {
    EXPECT_EQ(Controllers::LoadingController::PercentText(0), "0%");
    // 0.125 is exact in binary, so this is a true half: 12.5 becomes 13, where rounding halves to
    // even would give 12.
    EXPECT_EQ(Controllers::LoadingController::PercentText(0.125f), "13%");
    EXPECT_EQ(Controllers::LoadingController::PercentText(0.5f), "50%");
    // 99.4 must round down, so that 100% is not shown before loading has reached it.
    EXPECT_EQ(Controllers::LoadingController::PercentText(0.994f), "99%");
    EXPECT_EQ(Controllers::LoadingController::PercentText(1), "100%");
}

// One combination of the remote switch and the stored consent, with the expected outcome. The name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct ConsentCase {
    const char* name;
    bool enableGDPR;
    bool accepted;
    bool shown;
};

class ConsentTest : public BootChainTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentTest, TheConsentPopupOpensOnlyWhenTheRemoteSwitchAsksAndConsentIsMissing) {
    const ConsentCase c = GetParam();
    kit.enableGDPR = c.enableGDPR;
    kit.fetchDone = true;
    // Consent is stored before the boot, because the decision about the popup falls as the loading
    // scene starts.
    Data().UserData.SetIsAcceptGDPR(c.accepted);
    Boot();
    ASSERT_TRUE(LoadingShown());
    Frames(2);
    EXPECT_EQ(Visible("PopupGDPR"), c.shown);
    // Three of the four cases end here; what follows needs the open popup.
    if (!c.shown) {
        EXPECT_TRUE(RunUntil([] { return ActiveScene() == "Game"; }, 300)) << "loading goes on by itself";
        return;
    }
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0) << "the game clock stops while the popup is open";
    // The fetch was reported done before the boot, so only the open popup can be what keeps the
    // game in the loading scene.
    Seconds(3);
    EXPECT_EQ(ActiveScene(), "Loading");

    ASSERT_TRUE(Tap("BtnPrivacyPolicy"));
    // Reading the policy opens its link once and is not an answer: the popup stays open.
    EXPECT_EQ(opened, (std::vector<std::string>{kit.policyLink}));
    EXPECT_TRUE(Visible("PopupGDPR"));

    ASSERT_TRUE(Tap("BtnAccpet"));
    EXPECT_FALSE(Visible("PopupGDPR"));
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(Data().UserData.IsAcceptGDPR());
    EXPECT_EQ(kit.events, (std::vector<std::string>{"general_accept_gdpr"}));
    EXPECT_TRUE(RunUntil([] { return ActiveScene() == "Game"; }, 300));

    // Consent is kept: the next run does not ask again.
    Launch();
    // The switch is turned on again for the new run, so the stored consent is the only reason left
    // for the popup to stay away.
    kit.enableGDPR = true;
    kit.fetchDone = true;
    EXPECT_TRUE(Data().UserData.IsAcceptGDPR());
    Boot();
    ASSERT_TRUE(LoadingShown());
    Frames(2);
    EXPECT_FALSE(Visible("PopupGDPR"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ConsentTest,
                         ::testing::Values(ConsentCase{"SwitchOffNotAccepted", false, false, false},
                                           ConsentCase{"SwitchOffAccepted", false, true, false},
                                           ConsentCase{"SwitchOnAccepted", true, true, false},
                                           ConsentCase{"SwitchOnNotAccepted", true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither Find nor Instance may create a main controller here, and with no kit present the loading
// scene must not wait for a fetch that nobody would report.
TEST_F(BootChainTest, TheLoadingSceneOpenedOnItsOwnRunsWithoutAMainControllerOrAKit) {
    Launch(kestrel::test::Kit::None);
    SceneManager::LoadScene("Loading");
    Frames(2);
    EXPECT_EQ(Controllers::MainController::Find(), nullptr);
    EXPECT_EQ(Controllers::MainController::Instance(), nullptr);
    EXPECT_TRUE(Visible("loadingText"));
    // No remote configuration to wait for: "Game" follows the load by itself.
    EXPECT_TRUE(RunUntil([] { return ActiveScene() == "Game"; }, 300));
    EXPECT_EQ(Controllers::MainController::Find(), nullptr);
}

TEST_F(BootChainTest, WithTheRealKitTheMainControllerStartsItAndGameFollowsItsFetch) {
    // No network: the kit's connection probe stays on this machine.
    engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
    // The override comes first, so the real kit already finds the network unreachable when it
    // starts.
    Launch(kestrel::test::Kit::Real);
    Boot();
    Frames(1);
    EXPECT_TRUE(Zeo::MOD::ZeoMOD::initialized());
    ASSERT_NE(Controllers::MainController::Instance(), nullptr);
    EXPECT_NE(Controllers::MainController::Instance()->AdsController(), nullptr);
    // Offline, the kit must still report its fetch as done, or the loading scene would never let
    // "Game" activate.
    EXPECT_TRUE(RunUntil([] { return ActiveScene() == "Game"; }, 600));
    EXPECT_TRUE(Zeo::MOD::ZeoMOD::RemoteConfig().IsFetchDone);
    // The override is static and would outlast this test, leaving later tests in the same process
    // offline.
    engine::Reachability::SetOverride(std::nullopt);
}

}  // namespace
