#pragma once
// The boss templates of a boss stage, handed out by id: boss id n is the template at
// list position n - 1. One per scene that stages bosses, reached through Instance()
// while that scene is loaded.
//
// The bosses by id: 1 "Ceberus", 2 "Green Dragon", 3 "Raptor1", 4 "Raptor2",
// 5 "Red Dragon" (built by game/scenes/boss_templates).
#include <vector>

#include "engine/core/component.h"

namespace Puzzle {

class Unit;

class BossManager : public engine::ComponentOf<BossManager> {
public:
    // The manager of the loaded boss scene; none outside one.
    static BossManager* Instance();

    // Boss unit templates, set in the scene.
    std::vector<engine::Ref<Unit>> bossTemplates;

    // The template of boss `id`; none for id <= 0, for an id past the list, and for a
    // template that no longer exists.
    Unit* GetBoss(int id) const;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Puzzle
