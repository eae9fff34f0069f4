#pragma once
// A level scene opened on its own in a fresh engine with a temporary data folder: no
// main controller, the real catalogue, maps and tables. Helpers seed the records, open
// the scene and step frames until it is ready, tap UI elements the way a finger does,
// and run a battle to its end.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/ui_locator.h"
#include "game/battle/game_controller.h"
#include "game/battle/level_base.h"
#include "game/battlefield/unit.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"
#include "game/game_setup.h"
#include "game/scenes/battle_scenes.h"
#include "game/scenes/boot_scene.h"
#include "game/shell/main_controller.h"
#include "tests/support/scene_test.h"

namespace kestrel::test {

using Puzzle::GameController;
using Puzzle::LevelBase;
using Puzzle::Unit;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;
using Puzzle::Entity::Team;

inline UnitEntity Melee(int level) { return {level, Race::Melee}; }
inline UnitEntity Ranger(int level) { return {level, Race::Ranger}; }

class LevelSceneTest : public SceneTest {
protected:
    LevelSceneTest() { Boot(); }

    // A new engine on the same data folder (the records are read from the store again).
    void Boot() {
        StartEngine(7);
        RegisterGameTemplates();
        Scenes::RegisterBattleScenes();
    }

    // The persistent main controller with its popups, as the first scene of a run makes
    // it (the first-open units are not added).
    Controllers::MainController* StartMainController() {
        Records().UserData.SetIsFirstOpen(false);
        Controllers::MainController* main = Scenes::BuildMainController();
        Frames(1);
        return main;
    }

    Puzzle::Data::DataManager& Records() { return Puzzle::Data::DataManager::Instance(); }
    Consts::GameConfig& Config() { return Consts::GameConfig::Instance(); }
    std::map<int, UnitEntity>& SavedGrid() { return Records().SaveGameData.Units; }
    void SetLevel(int levelIndex) { Records().UserData.SetCurrentLevel(levelIndex); }

    // Opens the scene and steps frames until its teams stand (and the maps are in).
    GameController* Open(const std::string& scene = Scenes::LEVEL_BASE_SCENE) {
        OpenScene(
            scene, [this] { return Game() && Game()->isReady(); }, 1200);
        return Game();
    }

    GameController* Game() { return engine::FindObjectOfType<GameController>(); }
    LevelBase* Level() { return engine::FindObjectOfType<LevelBase>(); }

    // The unit standing on player cell i, or none.
    Unit* OnCell(int i) { return Game() ? Game()->GetUnit(i) : nullptr; }

    // Presses Fight and steps until the battle is settled (at most two minutes of play).
    bool FightToTheEnd() {
        Tap("fightButton");
        return RunUntil([this] { return Game() && Game()->isSettled(); }, 60 * 120);
    }

    std::vector<Unit*> UnitsOf(Team team) {
        std::vector<Unit*> found;
        if (GameController* game = Game(); game && game->unitsRoot)
            for (Unit* unit : game->unitsRoot->GetComponentsInChildren<Unit>(true))
                if (unit->team == team) found.push_back(unit);
        return found;
    }
};

}  // namespace kestrel::test
