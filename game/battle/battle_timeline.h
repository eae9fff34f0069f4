#pragma once
// The steps a level battle (GameController) and the demonstration battle
// (GameFakeController) run alike: finding the main controller, arming the units when
// Fight is pressed, the damage number of a hit, which death ends the battle, and the
// timeline once it is decided (see game_controller.h). Each controller keeps its own
// state and calls these with it; what differs between them (popups, health bars, the
// camera) stays in the controllers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/battlefield/unit.h"

namespace Controllers {
class MainController;
}

namespace Puzzle {

class LevelBase;

class BattleTimeline {
public:
    enum class Outcome { Undecided, Victory, Defeat };
    using HitHandler = std::function<void(Unit* unit, Unit* fromUnit)>;
    using DieHandler = std::function<void(Unit* unit)>;

    // The unit catalogue has loaded: the teams can be built.
    static bool CatalogueLoaded();
    // The main controller, or none (a scene opened on its own); logs which.
    static Controllers::MainController* FindMainController();

    // The units under `root`; `players` becomes a fresh list of the player's among them.
    static std::vector<Unit*> GatherPlayers(const engine::Ref<engine::GameObject>& root,
                                            std::shared_ptr<UnitList>& players);
    // Every unit turns on its AI against the other side and reports its hits and death.
    static void Arm(const std::vector<Unit*>& units, const std::shared_ptr<UnitList>& players,
                    const std::shared_ptr<UnitList>& enemies, const HitHandler& onHit, const DieHandler& onDie);
    // The rising number of the attacker's damage; a missing pool entry only loses it.
    static void ShowHitNumber(Unit* unit, Unit* fromUnit);
    // A death in battle: the unit leaves its side; the outcome when it was the last one
    // there (a repeated death decides nothing).
    static Outcome OnDeath(UnitList& players, UnitList& enemies, const Unit* unit);
    // No unit reports a hit or a death any more, the fallen under `root` included: a late
    // strike on a corpse must report nowhere either.
    static void CutCallbacks(const UnitList& players, const UnitList& enemies, engine::GameObject* root);
    // The record, log line, confetti, sound and HUD of a decided battle. `withMain` is
    // whether the scene was opened by a main controller; `main` may since be gone.
    static void Settle(Outcome outcome, LevelBase* level, bool withMain, Controllers::MainController* main);

    // Every pooled object goes back to the pool after `delay`.
    static engine::Routine ClearPoolAfter(float delay);
    // The level's fade panel starts closing after `delay`.
    static engine::Routine FadeOutAfter(engine::Ref<LevelBase> level, float delay);
    static void PlaySound(const std::string& path);
};

}  // namespace Puzzle
