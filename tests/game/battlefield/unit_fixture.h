#pragma once
// A battlefield on a fresh engine: units made from the real templates, placed and set up
// the way the battle controller does it (tag, team, stat, rotation of the enemy side).
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/content/template_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/pool/pool_manager.h"
#include "game/battlefield/projectile.h"
#include "game/battlefield/unit.h"
#include "game/battlefield/unit_stat.h"
#include "tests/support/game_engine.h"

namespace kestrel::test {

using Puzzle::Unit;
using Puzzle::Data::UnitStat;
using Puzzle::Entity::Race;
using Puzzle::Entity::Team;

inline UnitStat Stat(int health, int damage, float attackRate = 1, int hitCount = 1, float attackRange = 0.9f,
                     float speed = 1.5f) {
    UnitStat s;
    s.health = health;
    s.damage = damage;
    s.attackRate = attackRate;
    s.hitCount = hitCount;
    s.attackRange = attackRange;
    s.speed = speed;
    return s;
}

class BattlefieldTest : public testing::Test {
protected:
    BattlefieldTest() { engine::Debug::SetStderrEnabled(false); }
    ~BattlefieldTest() override { engine::Debug::SetStderrEnabled(true); }

    // A unit of the template at `path`, standing at `position`, ready after one frame.
    Unit* Spawn(const std::string& path, Team team, const engine::Vector3& position,
                std::optional<UnitStat> stat = Stat(100, 10)) {
        engine::GameObject* tpl = engine::TemplateRegistry::Load(path);
        EXPECT_NE(tpl, nullptr) << path;
        if (!tpl) return nullptr;
        engine::GameObject* go = engine::Instantiate(tpl);
        go->SetTag(Puzzle::Entity::TeamTag(team));
        go->transform().SetPosition(position);
        // The enemy side faces the player's.
        if (team == Team::Enemy) go->transform().SetEulerAngles({0, 180, 0});
        Unit* unit = go->GetComponent<Unit>();
        unit->team = team;
        unit->stat = stat;
        return unit;
    }
    Unit* Melee(Team team, const engine::Vector3& position, std::optional<UnitStat> stat = Stat(100, 10)) {
        return Spawn("Units/Melee 1", team, position, stat);
    }
    Unit* Ranger(Team team, const engine::Vector3& position, std::optional<UnitStat> stat = Stat(100, 10)) {
        return Spawn("Units/Ranger 1", team, position, stat);
    }

    // A list shared with the units that pick targets from it.
    static std::shared_ptr<Puzzle::UnitList> List(std::initializer_list<Unit*> units) {
        auto list = std::make_shared<Puzzle::UnitList>();
        for (Unit* u : units) list->emplace_back(u);
        return list;
    }

    void Frames(int n) { eng.RunFrames(n); }
    // Frames of 1/60 s until `done` holds or `limit` frames went by; the frames run.
    template <class F>
    int FramesUntil(F&& done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            eng.Frame(1.0 / 60.0);
            ++n;
        }
        return n;
    }

    int SpawnedShots() {
        int count = 0;
        for (auto* shot : engine::FindObjectsOfType<Puzzle::Projectile>())
            if (shot->gameObject()->activeInHierarchy()) ++count;
        return count;
    }

    GameEngine eng;
    engine::LogCapture log;
};

}  // namespace kestrel::test
