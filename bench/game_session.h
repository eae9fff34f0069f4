#pragma once
// The whole game, headless, the way `kestrel --headless` runs it: a fresh engine on a
// scratch data folder, the game's scenes, the boot chain from "Boot" to "Game" and the
// level scene of the saved level, with the shipped service kit and a device online.
//
// The records are seeded before the boot (a returning player at `levelIndex`, with the
// given grid, tutorials behind), so the first level scene already stands the teams the
// benchmark wants. Helpers step frames until the level is ready for arranging, and
// press a UI button with a finger the way a player does.
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/net/network_reachability.h"
#include "engine/ui/ui_locator.h"
#include "game/battle/game_controller.h"
#include "game/battlefield/unit.h"
#include "game/common/unit_entity.h"
#include "game/data/records/data_manager.h"
#include "game/game_setup.h"
#include "game/shell/main_controller.h"
#include "game/shell/ui_game_controller.h"

namespace bench {

// Level 53, the first with fifteen enemies: five melee, five rangers, five mixed.
constexpr int kFullBattleLevel = 52;

// Fifteen player units, levels 3 to 6: rangers on cells 0..4, melee on cells 5..14.
inline std::map<int, Puzzle::UnitEntity> FullGrid() {
    std::map<int, Puzzle::UnitEntity> grid;
    for (int cell = 0; cell < 15; ++cell) {
        const auto race = cell < 5 ? Puzzle::Entity::Race::Ranger : Puzzle::Entity::Race::Melee;
        grid[cell] = Puzzle::UnitEntity{3 + (cell * 7) % 4, race};
    }
    return grid;
}

class GameSession {
public:
    GameSession(int levelIndex, const std::map<int, Puzzle::UnitEntity>& grid, bool sound = true, uint64_t seed = 1) {
        engine::Debug::SetStderrEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "k15-perf-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
        engine::Reachability::SetOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::EngineOptions options;
        options.seed = seed;
        options.dataDir = dir_;
        eng.emplace(options);
        RegisterGameScenes();

        auto& data = Puzzle::Data::DataManager::Instance();
        data.UserData.SetIsFirstOpen(false);
        data.UserData.SetIsFirstTimePlaying(false);
        data.UserData.SetReceiveFirstOpenGem(true);
        data.UserData.SetGem(1'000'000'000);
        data.UserData.SetCurrentLevel(levelIndex);
        data.SettingData.SetSound(sound);
        data.SaveGameData.Units = grid;
        for (int id = 0; id < 32; ++id) data.SaveGameData.tutorialComplete.push_back(id);
        data.SaveGameData.NumLevelCompleted = levelIndex;
        data.SaveGame();
        engine::SceneManager::LoadScene(FirstSceneName());
    }
    ~GameSession() {
        eng.reset();
        engine::Reachability::SetOverride(std::nullopt);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    static Controllers::MainController* Main() { return Controllers::MainController::Instance(); }
    static Puzzle::GameController* Game() { return Main() ? Main()->Game.get() : nullptr; }
    static Controllers::UIGameController* Hud() { return Main() ? Main()->UIGame.get() : nullptr; }

    // Steps until the level's teams stand and the loading cover is gone.
    bool WaitForArranging(int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            Puzzle::GameController* game = Game();
            if (game && game->isReady() && !game->isSettled() && Hud() && Hud()->FakeLoading &&
                !Hud()->FakeLoading->activeSelf())
                return true;
            eng->Frame(1.0 / 60.0);
        }
        return false;
    }

    // A finger down and up on the element's centre; false when it is not on screen.
    bool Tap(std::string_view name) {
        auto info = engine::ui::UiLocator::Find(name);
        if (!info || !info->visible) return false;
        eng->input().ReportPointer(true, info->center);
        eng->Frame(1.0 / 60.0);
        eng->input().ReportPointer(false, info->center);
        eng->Frame(1.0 / 60.0);
        return true;
    }

    // Grows both armies to `perSide` units (a multiple of the fifteen the level stands):
    // copies of the level's enemies and of the grid's units, made the way the level makes
    // its own (catalogue template, health bar, team list), stand in blocks beside and
    // behind the real formation, one block per fifteen. Call while arranging; false when
    // the level has no controller.
    bool GrowArmies(int perSide) {
        Puzzle::GameController* game = Game();
        if (!game || !game->unitsRoot) return false;
        const auto units = game->unitsRoot->GetComponentsInChildren<Puzzle::Unit>();
        for (const auto team : {Puzzle::Entity::Team::Player, Puzzle::Entity::Team::Enemy}) {
            std::vector<const Puzzle::Unit*> real;
            engine::Vector3 lo(1e9f), hi(-1e9f);
            for (const Puzzle::Unit* unit : units) {
                if (unit->team != team) continue;
                real.push_back(unit);
                lo = glm::min(lo, unit->transform().position());
                hi = glm::max(hi, unit->transform().position());
            }
            if (real.empty()) continue;
            // Away from the other side: the player stands at lower z than the enemy.
            const float back = team == Puzzle::Entity::Team::Player ? -1.0f : 1.0f;
            const float width = hi.x - lo.x + 1.5f, depth = hi.z - lo.z + 1.5f;
            const int blocks = (perSide + static_cast<int>(real.size()) - 1) / static_cast<int>(real.size());
            for (int block = 1; block < blocks; ++block) {
                // Beside first (left, right), then a row behind, and so on.
                const int column = (block % 3 == 1) ? -1 : (block % 3 == 2) ? 1 : 0;
                const int row = block / 3;
                const engine::Vector3 offset(static_cast<float>(column) * width, 0,
                                             back * static_cast<float>(row) * depth);
                for (const Puzzle::Unit* unit : real) {
                    if (!unit->stat) continue;
                    game->CreateUnit(unit->level, unit->race, unit->transform().position() + offset, engine::Vector3(1),
                                     team, false);
                }
            }
        }
        return true;
    }

    // Presses Fight and keeps the battle in full swing from then on: every unit's
    // health is set out of reach (nobody falls) and Regroup() puts both teams back where
    // they stood, so they walk and strike again. False when Fight did not start it.
    bool StartEndlessBattle() {
        Puzzle::GameController* game = Game();
        if (!game || !Tap("fightButton") || !game->IsPlaying()) return false;
        if (!game->unitsRoot) return false;
        for (Puzzle::Unit* unit : game->unitsRoot->GetComponentsInChildren<Puzzle::Unit>(true)) {
            if (!unit->stat) continue;
            unit->stat->health = 1'000'000'000;
            unit->Start();  // takes the new health as its current health
            standing_.push_back({unit, unit->transform().position(), unit->transform().rotation()});
        }
        return true;
    }
    void Regroup() {
        for (const Standing& s : standing_)
            if (s.unit) s.unit->transform().SetPositionAndRotation(s.position, s.rotation);
    }
    int UnitsFighting() const { return static_cast<int>(standing_.size()); }
    int UnitsWalking() const {
        int n = 0;
        for (const Standing& s : standing_) n += s.unit && s.unit->IsMoving();
        return n;
    }

    std::optional<engine::Engine> eng;

private:
    struct Standing {
        engine::Ref<Puzzle::Unit> unit;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::string dir_;
    std::vector<Standing> standing_;
};

}  // namespace bench
