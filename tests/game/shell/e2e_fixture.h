#pragma once
// The whole game from "Boot" in a fresh engine on a temporary data folder, with the
// scripted service kit of ShellFixture (its remote fetch reported done): helpers step
// frames until the level scene's teams stand, fight a battle to its end, wait for a
// result popup and reach the persistent pieces (main controller, HUD, level scene
// manager, popups) the way the game does. The device reports a network throughout.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/net/network_reachability.h"
#include "game/battle/game_controller.h"
#include "game/rewards/popup_defeat.h"
#include "game/rewards/popup_victory.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"
#include "tests/game/shell/shell_fixture.h"

namespace kestrel::test {

class LevelFlowFixture : public ShellFixture {
protected:
    // The device is online unless a test says otherwise: from level number 5 on a lost
    // network opens a popup over everything.
    LevelFlowFixture() {
        engine::Debug::SetStderrEnabled(false);
        engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    ~LevelFlowFixture() override {
        engine_.reset();
        engine::Reachability::SetOverride(std::nullopt);
        engine::Debug::SetStderrEnabled(true);
    }

    // Starts the run at "Boot"; the remote fetch is done at once.
    void Boot() {
        kit.fetchDone = true;
        engine::SceneManager::LoadScene(FirstSceneName());
    }
    // Boot, then step until the first level scene stands ready for arranging.
    bool BootToArranging() {
        Boot();
        return WaitForArranging();
    }
    // A new run on the same data folder, up to the arranging phase.
    bool Relaunch() {
        Launch();
        return BootToArranging();
    }

    // Steps until a battle controller whose teams stand is registered (a new level scene)
    // and the loading cover over the first one is gone.
    bool WaitForArranging(int maxFrames = 3000) {
        const bool ready = RunUntil(
            [] {
                Puzzle::GameController* game = Game();
                return game && game->isReady() && !game->isSettled() && Hud() && Hud()->FakeLoading &&
                       !Hud()->FakeLoading->activeSelf();
            },
            maxFrames);
        Frames(2);
        return ready;
    }
    // Steps until `old` (a battle controller taken earlier) is gone and a fresh one is ready.
    bool WaitForLevelSceneAfter(const engine::Ref<Puzzle::GameController>& old, int maxFrames = 3000) {
        const bool replaced = RunUntil([&] { return !old && Game() && Game()->isReady(); }, maxFrames);
        Frames(2);
        return replaced;
    }

    // Presses Fight and steps until the battle is settled (two minutes of play at most).
    bool FightToTheEnd() {
        if (!Tap("fightButton")) return false;
        return RunUntil([] { return Game() && Game()->isSettled(); }, 60 * 120);
    }
    // Steps until the popup is open.
    template <class Popup>
    bool WaitForPopup(Popup* popup, int maxFrames = 400) {
        return popup && RunUntil([popup] { return popup->IsShowing(); }, maxFrames);
    }

    static Controllers::MainController* Main() { return Controllers::MainController::Instance(); }
    static Puzzle::GameController* Game() { return Main() ? Main()->Game.get() : nullptr; }
    static Controllers::UIGameController* Hud() { return Main() ? Main()->UIGame.get() : nullptr; }
    static Controllers::LevelSceneManager* Levels() { return Main() ? Main()->LevelSceneManager.get() : nullptr; }
    static Controllers::PopupController* Popups() { return Main() ? Main()->Popup.get() : nullptr; }
    static Controllers::PopupVictory* Victory() { return Popups() ? Popups()->PopupVictory.get() : nullptr; }
    static Controllers::PopupDefeat* Defeat() { return Popups() ? Popups()->PopupDefeat.get() : nullptr; }

    static int64_t Gems() { return Data().UserData.Gem(); }
    static int Level() { return Data().UserData.CurrentLevel(); }
};

}  // namespace kestrel::test
