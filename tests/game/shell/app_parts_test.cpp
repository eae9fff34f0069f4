// The app's parts as the flow's folders find them: every long-lived part of a booted
// game registers itself with the main controller, and once the main controller is gone
// every look-up answers none, so the popups and controllers skip what needs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/rewards/reward_controller.h"
#include "game/shell/i_app_parts.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

using Controllers::IAppParts;

class AppPartsTest : public LevelFlowFixture {};

engine::ObjectId IdOf(const engine::Object* object) { return object ? object->instanceId() : engine::kNoObject; }

struct PartCase {
    std::string name;
    engine::ObjectId registered;  // what the look-up answers
    engine::ObjectId inScene;     // the one part of its kind the game made
};

std::vector<PartCase> Parts() {
    return {
        {"popups", IdOf(IAppParts::FindPopups()), IdOf(engine::FindObjectOfType<Controllers::PopupController>())},
        {"hud", IdOf(IAppParts::FindHud()), IdOf(engine::FindObjectOfType<Controllers::UIGameController>())},
        {"levels", IdOf(IAppParts::FindLevels()), IdOf(engine::FindObjectOfType<Controllers::LevelSceneManager>())},
        {"battle", IdOf(IAppParts::FindBattle()), IdOf(engine::FindObjectOfType<Puzzle::GameController>())},
        {"lucky reward", IdOf(IAppParts::FindLuckyReward()),
         IdOf(engine::FindObjectOfType<Puzzle::RewardController>(true))},
    };
}

TEST_F(AppPartsTest, EveryPartOfABootedGameIsFoundAndNoneOnceTheMainControllerIsGone) {
    ASSERT_TRUE(BootToArranging());
    ASSERT_NE(IAppParts::Find(), nullptr);
    for (const PartCase& c : Parts()) {
        EXPECT_NE(c.registered, engine::kNoObject) << c.name;
        EXPECT_EQ(c.registered, c.inScene) << c.name;
    }

    engine::Destroy(Main()->gameObject());
    Frames(2);
    EXPECT_EQ(IAppParts::Find(), nullptr);
    for (const PartCase& c : Parts()) EXPECT_EQ(c.registered, engine::kNoObject) << c.name;
}

}  // namespace
}  // namespace kestrel::test
