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
#include "game/scenes/battle_scenes.h"
#include "game/scenes/boot_scene.h"
#include "game/shell/main_controller.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {

using Puzzle::GameController;
using Puzzle::LevelBase;
using Puzzle::Unit;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;
using Puzzle::Entity::Team;

inline UnitEntity Melee(int level) { return {level, Race::Melee}; }
inline UnitEntity Ranger(int level) { return {level, Race::Ranger}; }

class LevelSceneTest : public ::testing::Test {
protected:
    LevelSceneTest() {
        engine::Debug::SetStderrEnabled(false);
        Boot();
    }
    ~LevelSceneTest() override {
        log.reset();
        eng.reset();
        engine::Debug::SetStderrEnabled(true);
    }

    // A new engine on the same data folder (the records are read from the store again).
    void Boot() {
        log.reset();
        eng.reset();
        engine::EngineOptions options;
        options.dataDir = dir.str();
        options.seed = 7;
        eng = std::make_unique<engine::Engine>(options);
        log = std::make_unique<engine::LogCapture>();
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
        engine::SceneManager::LoadScene(scene);
        Frames(1);
        GameController* game = Game();
        EXPECT_NE(game, nullptr);
        const bool ready = RunUntil([this] { return Game() && Game()->isReady(); }, 1200);
        EXPECT_TRUE(ready) << "the scene never finished loading";
        Frames(30);  // maps placed, fade-in over
        return Game();
    }

    GameController* Game() { return engine::FindObjectOfType<GameController>(); }
    LevelBase* Level() { return engine::FindObjectOfType<LevelBase>(); }

    void Frames(int n) { eng->RunFrames(n); }
    void Seconds(float s) { eng->RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Steps frames until `done` holds; false when `limit` frames went by first.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            eng->RunFrames(1);
        }
        return done();
    }

    // A finger tap on the UI element of that name; fails the test when it is not on screen.
    void Tap(const std::string& name) {
        const auto info = engine::ui::UiLocator::Find(name);
        ASSERT_TRUE(info && info->visible) << name << " is not on screen";
        eng->input().ReportPointer(true, info->center);
        Frames(1);
        eng->input().ReportPointer(false, info->center);
        Frames(1);
    }
    bool Shown(const std::string& name) {
        const auto info = engine::ui::UiLocator::Find(name);
        return info && info->visible;
    }
    std::string TextOf(const std::string& name) {
        const auto info = engine::ui::UiLocator::Find(name);
        return info ? info->text : std::string();
    }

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

    TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::LogCapture> log;
};

}  // namespace kestrel::test
