// The lucky reward in the real level scenes, from "Boot" on, seen through the level's own
// camera: its path stays on screen on every map and screen shape and a touch there
// opens its popup; the battle controller resets it at each level start, hides it for a
// new unit's presentation and takes it away for the battle; once collected it is back
// at the next level.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/field_script_drag.h"
#include "game/data/config/game_config.h"
#include "game/rewards/lucky_reward.h"
#include "game/rewards/popup_lucky_reward.h"
#include "game/rewards/reward_controller.h"
#include "game/services/game_services.h"
#include "tests/game/rewards/offline_lucky_fixture.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

using Puzzle::UnitEntity;
using Puzzle::Entity::Race;

class LuckyLevelTest : public LevelFlowFixture {
protected:
    LuckyLevelTest() { WireVideo(); }

    // The rewarded video as a test drives it (the ad service's own timing is not the
    // subject here).
    void WireVideo() {
        video = ScriptedVideo{};
        auto& s = Puzzle::GameServices::Current();
        s.IsRewardVideoAvailable = [this] { return video.ready; };
        s.ShowRewardedVideo = [this](const std::string& position, std::function<void()> done) {
            video.asked.push_back(position);
            video.pending = std::move(done);
        };
    }

    // A returning player at `level` (the tutorials behind them) with `units` on the grid,
    // on a screen of that size.
    bool StartAt(int level, int width = 1080, int height = 1920, std::map<int, UnitEntity> units = {}) {
        Launch();
        WireVideo();
        engine::Screen::SetSize(width, height);
        Data().UserData.SetCurrentLevel(level);
        Data().UserData.SetIsFirstOpen(false);
        if (!units.empty()) Data().SaveGameData.Units = std::move(units);
        Data().SaveGameData.tutorialComplete = {0, 1, 2, 3, 4, 5};
        return BootToArranging();
    }

    static Puzzle::RewardController* Controller() { return Main() ? Main()->RewardController.get() : nullptr; }
    static Puzzle::LuckyReward* Reward() { return Controller() ? Controller()->reward.get() : nullptr; }
    static bool Flying() { return Reward() && Reward()->gameObject()->activeInHierarchy(); }
    static Controllers::PopupLuckyReward* LuckyPopup() { return Popups()->PopupLuckyReward.get(); }

    // The reward's place on screen through the camera the level is seen through.
    static engine::Vector3 OnScreen(engine::Vector3 world) {
        return engine::Camera::main()->WorldToViewportPoint(world);
    }

    // A finger on the reward where the screen shows it.
    void TouchReward() {
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(Reward()->transform().position());
        eng().input().ReportPointer(true, {at.x, at.y});
        Frames(1);
        eng().input().ReportPointer(false, {at.x, at.y});
        Frames(1);
    }

    ScriptedVideo video;
};

// Inside the view with a margin, in front of the camera.
::testing::AssertionResult InView(engine::Vector3 viewport, const char* what) {
    if (viewport.z > 0.3f && viewport.x >= 0 && viewport.x <= 1 && viewport.y >= 0 && viewport.y <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << " at viewport (" << viewport.x << ", " << viewport.y << ", "
                                         << viewport.z << ")";
}

TEST_F(LuckyLevelTest, OnEveryMapAndScreenShapeItFliesInViewAndATouchThereOpensItsPopup) {
    struct Shape {
        const char* name;
        int width, height;
    };
    const Shape shapes[] = {{"9:16", 1080, 1920}, {"9:19.5", 1080, 2340}, {"9:21", 1080, 2520}, {"3:4", 1440, 1920}};
    // Level indices 2, 12, ... 52 stand on the six maps (ten levels a map).
    for (int map = 0; map < 6; ++map) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(fmt::format("map {} at {}", map + 1, shape.name));
            ASSERT_TRUE(StartAt(2 + 10 * map, shape.width, shape.height));
            ASSERT_EQ(Puzzle::EnvironmentManager::Instance()->currentMap(), map);
            // A player first closes what opens over the level (the boss offer, a free unit).
            Popups()->HideAll();
            ASSERT_TRUE(RunUntil([] { return Flying(); }, 120));

            // At the start, the middle and the end of a crossing.
            for (const float seconds : {0.3f, 4.7f, 4.7f}) {
                Seconds(seconds);
                Puzzle::LuckyReward* reward = Reward();
                const engine::Vector3 centre = reward->transform().position();
                for (const float dx : {-0.4f, 0.4f})
                    for (const float dy : {-0.4f, 0.4f})
                        EXPECT_TRUE(InView(OnScreen(centre + engine::Vector3(dx, dy, 0)), "the gem"));
                // The amount over it, with room for a few digits either side.
                const engine::Vector3 label = reward->reward->transform().position();
                for (const float dx : {-0.8f, 0.8f})
                    EXPECT_TRUE(InView(OnScreen(label + engine::Vector3(dx, 0.55f, 0)), "the amount"));

                TouchReward();
                ASSERT_TRUE(LuckyPopup()->IsShowing()) << "the touch reaches the reward after " << seconds << " s";
                ASSERT_TRUE(Tap("PopupLuckyReward/MainObj/BtnClose"));
                ASSERT_FALSE(LuckyPopup()->IsShowing());
            }
        }
    }
}

TEST_F(LuckyLevelTest, NothingFliesBeforeTheFirstLevelStands) {
    Launch();
    WireVideo();
    Data().UserData.SetCurrentLevel(3);
    Data().UserData.SetIsFirstOpen(false);
    Boot();
    int framesFlyingEarly = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            Puzzle::GameController* game = Game();
            if (Flying() && !(game && game->isReady())) ++framesFlyingEarly;
            return Flying();
        },
        3000));
    EXPECT_EQ(framesFlyingEarly, 0) << "the loading screens have no lucky reward";
}

TEST_F(LuckyLevelTest, TheBattleTakesItAwayAndEachNewLevelBringsItBack) {
    // Strong enough to win the next levels quickly.
    ASSERT_TRUE(StartAt(2, 1080, 1920, {{7, UnitEntity{5, Race::Melee}}, {12, UnitEntity{5, Race::Ranger}}}));
    Popups()->HideAll();
    ASSERT_TRUE(RunUntil([] { return Flying(); }, 60));
    for (int level = 2; level <= 4; ++level) {
        SCOPED_TRACE(fmt::format("level index {}", level));
        ASSERT_EQ(Level(), level);
        // Collected: paid, and gone for the rest of the level.
        const int64_t before = Gems();
        const int64_t offered = Reward()->gemReceive();
        ASSERT_GT(offered, 0);
        Seconds(1);
        TouchReward();
        ASSERT_TRUE(LuckyPopup()->IsShowing());
        ASSERT_TRUE(Tap("PopupLuckyReward/MainObj/collectButton"));
        video.Watch();
        EXPECT_EQ(Gems(), before + offered);
        EXPECT_FALSE(Flying());
        Seconds(2);
        EXPECT_FALSE(LuckyPopup()->IsShowing());
        EXPECT_FALSE(Flying()) << "collected: not again at this level";

        // The fight: never in the air, whatever the video service says.
        engine::Ref<Puzzle::GameController> scene(Game());
        ASSERT_TRUE(Tap("fightButton"));
        int flyingInFight = 0;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (Flying()) ++flyingInFight;
                return Game()->isSettled();
            },
            60 * 120));
        ASSERT_TRUE(WaitForPopup(Victory()));
        Seconds(3);
        ASSERT_TRUE(Tap("skipButton") || Tap("moreGemButton"));
        ASSERT_TRUE(WaitForLevelSceneAfter(scene));
        EXPECT_EQ(flyingInFight, 0);
        Popups()->HideAll();
        // The next level: back, with a new amount.
        ASSERT_TRUE(RunUntil([] { return Flying(); }, 60)) << "a new level brings the reward back";
    }
}

TEST_F(LuckyLevelTest, StoppedInAFightItStaysAwayEvenWhenTheFightStartsMidFlight) {
    ASSERT_TRUE(StartAt(2));
    Popups()->HideAll();
    ASSERT_TRUE(RunUntil([] { return Flying(); }, 60));
    Seconds(3);
    ASSERT_TRUE(Tap("fightButton"));
    EXPECT_FALSE(Flying());
    // Videos come and go during the battle: still nothing.
    video.ready = false;
    Seconds(1);
    video.ready = true;
    Seconds(2);
    EXPECT_FALSE(Flying());
}

TEST_F(LuckyLevelTest, ANewUnitsPresentationHidesItAndArrangingBringsItBack) {
    ASSERT_TRUE(StartAt(2, 1080, 1920, {{0, UnitEntity{1, Race::Melee}}, {1, UnitEntity{1, Race::Melee}}}));
    Popups()->HideAll();
    ASSERT_TRUE(RunUntil([] { return Flying(); }, 60));
    const int64_t offered = Reward()->gemReceive();
    // Level 2 has never been owned: merging two level-1 Melee presents it.
    ASSERT_EQ(Puzzle::ScriptDrag(0, 1), "");
    ASSERT_TRUE(Game()->isShowingNewUnit());
    int flyingInPresentation = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (!Game()->isShowingNewUnit()) return true;
            if (Flying()) ++flyingInPresentation;
            return false;
        },
        60 * 10));
    EXPECT_EQ(flyingInPresentation, 0);
    Frames(1);
    EXPECT_TRUE(Flying());
    EXPECT_EQ(Reward()->gemReceive(), offered) << "the same reward, not a new one";
}

TEST_F(LuckyLevelTest, DeleteModeTakesItAwayAndLeavingItOffersItAgain) {
    // Delete mode opens on the level after GameConfig::levelEnableDelete.
    ASSERT_TRUE(StartAt(Consts::GameConfig::Instance().levelEnableDelete + 1));
    Popups()->HideAll();
    ASSERT_TRUE(RunUntil([] { return Flying(); }, 60));
    Seconds(4);
    ASSERT_TRUE(Tap("btnDeleteMode"));
    Seconds(1);
    EXPECT_FALSE(Flying());
    ASSERT_TRUE(Tap("btnStopDeleteMode"));
    Frames(1);
    ASSERT_TRUE(Flying());
    EXPECT_NEAR(Reward()->transform().position().x, Reward()->from.x, 0.05f) << "a fresh crossing";
}

}  // namespace
}  // namespace kestrel::test
