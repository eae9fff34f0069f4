#pragma once
// The fighting piece of both teams: health, attack timing and damage, the melee hit or
// the ranged shot, animations, the health bar and the death.
//
// Every unit is a copy of a catalogue template. The battle controller creates it, sets
// `team`, `stat`, the enemy list and the callbacks, asks for a health bar and switches
// the behaviour tree on (EnableAI); from then on the tree's tasks call FindNearestEnemy,
// Attack, SetMoving / StopMoving and SetWin.
//
// Timing runs on scaled time: the cooldown counts down in Update, and an attack's hit or
// shot lands `attackDelay` seconds after it starts (a time scale of 0 freezes both).
// The delayed attacks are kept in a small buffer of the unit rather than in routines,
// so a battle in full swing allocates nothing.
//
// Death happens once: a delayed melee strike started before its target died may still
// land on the corpse (health stays 0, OnHit is raised), but the death steps and OnDie
// do not run a second time.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/mesh_renderer.h"

#include "engine/ai/behavior_tree.h"
#include "engine/ai/tree_asset.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/render/animator.h"
#include "engine/render/health_bar.h"
#include "engine/render/health_bar_manager.h"
#include "game/battlefield/unit_stat.h"
#include "game/common/race.h"

namespace Components {
class FractureBreakEff;
}

namespace Puzzle {

class Projectile;
class TeamGrid;
class Unit;

// A team's list of units, shared between the battle controller (which removes units as
// they die) and the units of the other team (which pick their targets from it).
using UnitList = std::vector<engine::Ref<Unit>>;

// Final: look-ups of the unit (every strike, every shot, every mate in the way) then go by
// its exact type instead of a dynamic_cast.
class Unit final : public engine::ComponentOf<Unit>, public engine::TransformListener {
public:
    Unit() = default;
    Unit(const Unit& other);

    // --- set in the template ---------------------------------------------------------
    int level = 0;         // 0 to 10 (Boss: whatever the boss table says)
    std::string unitName;  // display name; the catalogue's key
    Entity::Race race = Entity::Race::Melee;
    std::string avatar;                  // picture name for cards and popups
    std::string attackSound;             // clip path played at 0.5 when an attack starts; empty: none
    bool customDie = false;              // break apart instead of the death animation
    bool hasAttackFx = false;            // a melee hit spawns attackFx
    float attackDelay = 0.2f;            // seconds from an attack's start to its hit or shot
    engine::Ref<Projectile> projectile;  // shot template of a Ranger; none: its attacks do nothing
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ai::BehaviorTree> AI;             // disabled until the battle starts
    engine::Ref<engine::GameObject> baseModel;            // hidden at a custom death
    engine::Ref<Components::FractureBreakEff> fragments;  // shown and broken at a custom death
    bool multipleShootPosition = false;
    engine::Ref<engine::Transform> shootPosition;  // muzzle or hit point; also where attackFx appears
    bool multipleShootSameTime = false;            // fire from all shootPositions at once
    std::vector<engine::Ref<engine::Transform>> shootPositions;
    engine::Ref<engine::GameObject> attackFx;  // melee hit effect template (pooled)
    bool hasCustomAI = false;                  // keep AIData of the template instead of "UnitAI"
    std::shared_ptr<const engine::ai::TreeAsset> AIData;
    bool hasEffect = false;  // used by the first-unlock presentation
    engine::Ref<engine::Transform> appearEffect;

    // --- set by the battle controller and the grid ------------------------------------
    Entity::Team team = Entity::Team::Player;
    std::optional<Data::UnitStat> stat;  // none: "Stat is null", health 0
    int index = -1;                      // the player's grid cell the unit stands on
    std::function<void(Unit* unit)> OnDie;
    std::function<void(Unit* unit, Unit* attacker)> OnHit;

    // Copies the catalogue's record (none clears it).
    void SetStat(const Data::UnitStat* record);

    // --- battle controller ------------------------------------------------------------
    // Asks `manager` for a bar that follows the unit above its collider.
    void RequestAHealthbar(engine::HealthBarManager* manager);
    // Gives AI the tree AIData and starts it.
    void EnableAI();
    // Replaces the enemy list (shared with whoever removes the dead from it).
    void UpdateEnemiesList(std::shared_ptr<UnitList> enemies);
    // Returns the health bar, then destroys the unit's object (at the end of the frame).
    void Destroy();
    // "Moving" false and trigger "Win" only.
    void PlayWinAnimation();

    // --- behaviour tasks --------------------------------------------------------------
    // The living enemy with the smallest squared distance (first in list order on ties);
    // none when no enemy lives.
    Unit* FindNearestEnemy() const;
    // A copy of the enemy list.
    UnitList GetEnemies() const;
    const std::shared_ptr<UnitList>& enemies() const { return _enemies; }
    // Starts an attack on one target unless cooling down (see unit.cpp for the steps).
    void Attack(Unit* target);
    // Starts an area attack on every target of the list unless cooling down.
    void Attack(const UnitList& targets);
    void SetMoving();
    void StopMoving();
    // Stops walking, triggers "Win", switches the tree off and drops the pending attacks.
    void SetWin();
    bool IsAlive() const { return _currentHealth > 0; }
    bool IsMoving() const { return _isMoving; }

    // --- other ------------------------------------------------------------------------
    // One hit from `fromTarget`: its stat's damage / hitCount, health never below 0.
    // The sides' colours: each model renderer's colour turns this far towards its team's.
    static constexpr engine::Color PLAYER_COLOR{0.22f, 0.48f, 1.0f, 1};
    static constexpr engine::Color ENEMY_COLOR{0.95f, 0.22f, 0.18f, 1};
    static constexpr float TEAM_TINT = 0.45f;
    static constexpr float HIT_FLASH_TIME = 0.08f;
    static constexpr float MERGE_FLASH_TIME = 0.3f;
    // The model lights up (towards white) for `seconds` of game time.
    void Flash(float seconds);
    bool isFlashing() const { return _flashLeft > 0; }
    void TakeDamage(Unit* fromTarget);
    // StopMoving, then trigger "Attacking".
    void SetAttack();

    int currentHealth() const { return _currentHealth; }
    float attackCooldown() const { return _attackCooldown; }
    int shootIndex() const { return _shootIndex; }
    bool isDead() const { return _isDead; }
    engine::HealthBar* healthbar() const { return _healthbar.get(); }
    engine::Collider* collider() const { return _collider.get(); }
    // Delayed attacks started and not yet landed.
    int pendingAttackCount() const;

    // Audio hook: plays a clip by path at a volume. Empty until the audio controller
    // exists; then attack sounds (and projectile splatters) go through it.
    static std::function<void(const std::string& path, float volume)>& PlaySound();

    // The physics layer every unit's collider sits on ("Unit"), named on first use.
    static int UnitLayer();

    // Animator parameter ids.
    static const int Moving;
    static const int Die;
    static const int Attacking;
    static const int Win;

    void Awake() override;
    void OnDestroy() override;
    void TransformMoved(const engine::Transform& moved) override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    struct PendingAttack {
        double landAt = 0;       // scaled game time at which it lands
        int64_t startFrame = 0;  // it lands in a later frame, never the one it started in
        bool area = false;
        engine::Ref<Unit> target;  // single-target attacks
        UnitList targets;          // area attacks
    };

    void LandSingle(const PendingAttack& attack);
    void LandArea(const PendingAttack& attack);
    void Shoot(Unit& target);
    void SpawnShot(const engine::Transform& point, const engine::Quaternion& rotation, Unit& target);
    void SetDie();
    void ReturnHealthbar();
    void StopPendingAttacks();
    void StartCooldown();
    engine::Routine BreakApart();
    // Team colours on the model's renderers (once they are known), and the flash over them.
    void UpdateColours();
    void PaintModel(bool flashing);

    engine::Ref<engine::HealthBar> _healthbar;
    struct TintedRenderer {
        engine::Ref<engine::MeshRenderer> renderer;
        engine::Color team;  // the renderer's own colour turned towards the team's
    };
    std::vector<TintedRenderer> _tinted;
    engine::MaterialPropertyBlock _paintBlock;  // PaintModel's, kept for its room
    bool _coloured = false;
    float _flashLeft = 0;
    bool _flashShown = false;
    engine::Ref<engine::Collider> _collider;
    int _currentHealth = 0;
    float _attackCooldown = 0;
    bool _isMoving = false;
    bool _isDead = false;
    int _shootIndex = 0;
    std::shared_ptr<UnitList> _enemies;
    static constexpr size_t kWalkEnemiesUpTo = 24;  // FindNearestEnemy's walk; more: TeamGrid
    // The team grids that hold this unit (TeamGrid): where, and in which layout.
    friend class TeamGrid;
    struct GridPlace {
        TeamGrid* grid = nullptr;
        uint32_t slot = 0;
        uint32_t build = 0;
    };
    // False when this layout of the grid holds the unit already (a list may name a unit
    // twice): the earlier entry keeps the place, so its moves reach the grid.
    bool Place(TeamGrid& grid, uint32_t slot) const;
    mutable std::array<GridPlace, 2> _gridPlaces{};
    // Stands for the last started delayed attack: every pending attack is dropped together.
    std::vector<PendingAttack> _attackRoutine;
};

}  // namespace Puzzle
