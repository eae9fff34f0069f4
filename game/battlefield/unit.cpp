// Sections: lifecycle, battle controller, behaviour tasks, attacks landing, damage and
//   death, colours, projectiles.
#include "game/battlefield/unit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/physics/layer_mask.h"
#include "engine/pool/pool_manager.h"
#include "game/battlefield/fracture_break_eff.h"
#include "game/battlefield/projectile.h"
#include "game/battlefield/team_grid.h"
#include "game/battlefield/tasks/unit_tasks.h"

namespace Puzzle {

using engine::Debug;
using engine::Ref;
using Entity::Race;
using Entity::Team;

// Hashed once at start-up, so the animator calls below pass a number instead of a string.
const int Unit::Moving = engine::Animator::StringToHash("Moving");
const int Unit::Die = engine::Animator::StringToHash("Die");
const int Unit::Attacking = engine::Animator::StringToHash("Attacking");
const int Unit::Win = engine::Animator::StringToHash("Win");

namespace {

// In seconds. Sixty steps of 1/60 taken from a cooldown of 1 may leave 0.00001 instead of 0;
// without this cut the next attack would come a frame late.
constexpr float kCooldownCrumb = 1e-4f;

// The tree "UnitAI", read once per engine and shared by every unit that runs it.
struct UnitTreeCache final : engine::EngineService {
    std::shared_ptr<const engine::ai::TreeAsset> asset;
    // Kept apart from `asset`, because a load that gave nothing also leaves that null: the flag
    // stops every further unit from trying the load again.
    bool tried = false;
};

std::shared_ptr<const engine::ai::TreeAsset> UnitTree() {
    auto& cache = engine::Engine::Current().Service<UnitTreeCache>();
    if (!cache.tried) {
        cache.tried = true;
        // The tasks and variable types have to be known by name before the tree that uses them is
        // read.
        AI::RegisterUnitTasks();
        cache.asset = engine::ai::TreeAsset::Load("UnitAI");
    }
    return cache.asset;
}

// The rotation looking along the horizontal direction from `from` to `to`; `fallback`
// when the two stand on the same spot.
engine::Quaternion HorizontalLook(const engine::Vector3& from, const engine::Vector3& to,
                                  const engine::Quaternion& fallback) {
    engine::Vector3 direction = to - from;
    direction.y = 0;
    if (glm::dot(direction, direction) < 1e-12f) return fallback;
    return engine::math::LookRotation(direction);
}

}  // namespace

// Members are copied by hand: a new setting has to be added to this list, or clones silently get
// its default. The references copied here are passed through the clone map later, in
// RemapReferences.
Unit::Unit(const Unit& other)
    : ComponentOf<Unit>(other),
      TransformListener(other),
      level(other.level),
      unitName(other.unitName),
      race(other.race),
      avatar(other.avatar),
      attackSound(other.attackSound),
      customDie(other.customDie),
      hasAttackFx(other.hasAttackFx),
      attackDelay(other.attackDelay),
      projectile(other.projectile),
      animator(other.animator),
      AI(other.AI),
      baseModel(other.baseModel),
      fragments(other.fragments),
      multipleShootPosition(other.multipleShootPosition),
      shootPosition(other.shootPosition),
      multipleShootSameTime(other.multipleShootSameTime),
      shootPositions(other.shootPositions),
      attackFx(other.attackFx),
      hasCustomAI(other.hasCustomAI),
      AIData(other.AIData),
      hasEffect(other.hasEffect),
      appearEffect(other.appearEffect),
      team(other.team),
      stat(other.stat),
      index(other.index) {
    // A copy starts a life of its own: no bar, no enemies, no callbacks, nothing pending.
}

// Keeps a copy of the record, so the caller's may change or go away afterwards. Health is not
// touched: Start reads it from the stat, so the stat has to be set before then.
void Unit::SetStat(const Data::UnitStat* record) {
    if (record) stat = *record;
    else stat.reset();
}

// One hook for the whole process, shared by all units. It is empty until someone assigns it, so
// callers test it before the call.
std::function<void(const std::string&, float)>& Unit::PlaySound() {
    static std::function<void(const std::string&, float)> hook;
    return hook;
}

int Unit::UnitLayer() { return engine::LayerMask::AddLayer("Unit"); }

// --- lifecycle ------------------------------------------------------------------------

void Unit::Awake() {
    _collider = GetComponent<engine::Collider>();
    if (!hasCustomAI) AIData = UnitTree();
    // Room for the attacks one cooldown can overlap, so attacking never allocates.
    _attackRoutine.reserve(4);
    // From here on TransformMoved hears of each move; OnDestroy takes the listener off again, so
    // the transform is not left calling a dead unit.
    transform().AddListener(*this);
}

void Unit::OnDestroy() { transform().RemoveListener(*this); }

void Unit::TransformMoved(const engine::Transform&) {
    // A place counts only while its build number equals the grid's. After a new layout the same
    // slot may belong to another unit, and reporting it would rebin the wrong one.
    for (const GridPlace& place : _gridPlaces)
        if (place.grid && place.grid->build() == place.build) place.grid->Moved(place.slot);
}

bool Unit::Place(TeamGrid& grid, uint32_t slot) const {
    // The grid's own place if it has one, else one whose layout is over.
    GridPlace* free = nullptr;
    for (GridPlace& place : _gridPlaces) {
        if (place.grid == &grid) {
            // This layout already holds the unit, which happens when the list names it twice: the
            // caller skips the second entry.
            if (place.build == grid.build()) return false;
            free = &place;
            break;
        }
        if (!free && (!place.grid || place.grid->build() != place.build)) free = &place;
    }
    if (!free) {
        // A third grid in one frame: the one losing its place lays itself out again.
        free = &_gridPlaces[1];
        free->grid->Invalidate();
    }
    *free = {&grid, slot, grid.build()};
    return true;
}

void Unit::Start() {
    if (!stat) {
        Debug::LogWarning("Stat is null");
        return;
    }
    _currentHealth = stat->health;
}

void Unit::Update() {
    UpdateColours();
    if (_attackCooldown > 0) {
        _attackCooldown -= engine::Time::deltaTime();
        // Float steps leave crumbs: a rate that divides the frame rate should pace exactly.
        if (_attackCooldown < kCooldownCrumb) _attackCooldown = 0;
    }

    const double now = engine::Time::timeAsDouble();
    const int64_t frame = engine::Time::frameCount();
    for (size_t i = 0; i < _attackRoutine.size();) {
        PendingAttack& pending = _attackRoutine[i];
        // An attack lands once its time has come and in a later frame than the one it started in.
        // With a delay of 0 it therefore lands in the next frame, not in the same one.
        if (pending.landAt > now || pending.startFrame >= frame) {
            ++i;
            continue;
        }
        // Taken out of the list before it lands: the callbacks it sets off may clear the list, as
        // SetDie does, or add to it, and a reference into it would then dangle. `i` stays put,
        // since the next entry has moved into its place.
        PendingAttack landing = std::move(pending);
        _attackRoutine.erase(_attackRoutine.begin() + static_cast<std::ptrdiff_t>(i));
        if (landing.area) LandArea(landing);
        else LandSingle(landing);
        if (!alive()) return;  // a callback destroyed this unit
    }
}

void Unit::RemapReferences(const engine::CloneMap& map) {
    map.Remap(projectile);
    map.Remap(animator);
    map.Remap(AI);
    map.Remap(baseModel);
    map.Remap(fragments);
    map.Remap(shootPosition);
    for (auto& point : shootPositions) map.Remap(point);
    map.Remap(attackFx);
    map.Remap(appearEffect);
}

// --- battle controller ----------------------------------------------------------------

void Unit::RequestAHealthbar(engine::HealthBarManager* manager) {
    engine::HealthBar* bar = manager ? manager->Request() : nullptr;
    _healthbar = bar;
    const engine::Vector3 extents = _collider ? _collider->bounds().extents() : engine::Vector3(0);
    // How far the bar is shifted along z: the full depth for an enemy, half for a player's walker,
    // nothing for a player's Ranger. With extents (0.5, 1, 0.5) the offsets are (0, 2, 1), (0, 2,
    // 0.5) and (0, 2, 0).
    float z = 2 * extents.z;
    if (team == Team::Player) z = race == Race::Ranger ? 0 : extents.z;
    if (team == Team::Player && race == Race::Ranger) {
        if (!bar) Debug::LogError("Healthbar is null");
        if (!stat) Debug::LogError("stat is null");
    }
    if (!bar) return;
    const float health = stat ? static_cast<float>(stat->health) : 0;
    bar->Setup(&transform(), engine::Vector3(0, 2 * extents.y, z), health, health);
}

void Unit::EnableAI() {
    if (!AI) return;
    // The asset goes in before the behaviour is switched on. AIData is filled by Awake unless the
    // unit has a custom tree, so this belongs after Awake.
    AI->SetAsset(AIData);
    AI->EnableBehavior();
}

// The list is shared, not copied: entries its owner adds or removes are seen by the next search.
void Unit::UpdateEnemiesList(std::shared_ptr<UnitList> enemies) { _enemies = std::move(enemies); }

void Unit::Destroy() {
    ReturnHealthbar();
    engine::Destroy(gameObject());
}

// Touches the animator alone. Unlike SetWin it leaves the tree running and the pending attacks in
// place.
void Unit::PlayWinAnimation() {
    if (!animator) return;
    animator->SetBool(Moving, false);
    animator->SetTrigger(Win);
}

// --- behaviour tasks ------------------------------------------------------------------

Unit* Unit::FindNearestEnemy() const {
    if (!_enemies || _enemies->empty()) return nullptr;
    const UnitList& enemies = *_enemies;
    const engine::Vector3 here = transform().position();
    // Every unit asks every frame: a large team's grid is laid out once a frame; a small
    // team is quicker to walk.
    if (enemies.size() > kWalkEnemiesUpTo) return TeamGrid::Of(enemies).Nearest(enemies, here);
    const engine::ObjectTable* table = engine::ObjectTable::CurrentOrNull();
    if (!table) return nullptr;
    const Unit* nearest = nullptr;
    float best = 0;
    for (const Ref<Unit>& ref : enemies) {
        const Unit* unit = static_cast<const Unit*>(table->Find(ref.id()));
        if (!unit || unit->_currentHealth <= 0) continue;
        const float d = engine::math::SqrDistance(here, unit->transform().position());
        // Strictly smaller, so a tie keeps the earlier entry: squared distances 9, 4, 4 give the
        // second unit. TeamGrid::Nearest breaks ties the same way, so the answer does not depend
        // on which search the team's size selects.
        if (!nearest || d < best) {
            nearest = unit;
            best = d;
        }
    }
    return const_cast<Unit*>(nearest);
}

UnitList Unit::GetEnemies() const { return _enemies ? *_enemies : UnitList{}; }

// Starts an attack but deals no damage: it sets off the animation, the sound and the cooldown and
// queues the blow, which Update lands once attackDelay has passed. A call during the cooldown does
// nothing.
void Unit::Attack(Unit* target) {
    if (_attackCooldown > 0 || !target) return;
    SetAttack();
    if (_currentHealth <= 0) {
        Debug::LogWarning(fmt::format("Unit {0} already died", gameObject()->name()));
        return;
    }
    if (target->_currentHealth <= 0) {
        Debug::LogWarning(fmt::format("Enemy {0} already died", target->gameObject()->name()));
        return;
    }
    if (!attackSound.empty() && PlaySound()) PlaySound()(attackSound, 0.5f);
    StartCooldown();
    PendingAttack pending;
    // The delay runs apart from the cooldown, so blows can overlap: with a delay of 1.2 s and a
    // cooldown of 0.5 s, attacks begun at 0, 0.5 and 1 are all pending at 1 s.
    pending.landAt = engine::Time::timeAsDouble() + attackDelay;
    pending.startFrame = engine::Time::frameCount();
    pending.target = target;
    _attackRoutine.push_back(std::move(pending));
}

// The area form does not look at its targets here; LandArea skips those destroyed by then. An
// empty list still plays the attack and uses up the cooldown.
void Unit::Attack(const UnitList& targets) {
    if (_attackCooldown > 0) return;
    SetAttack();
    if (!attackSound.empty() && PlaySound()) PlaySound()(attackSound, 0.5f);
    StartCooldown();
    PendingAttack pending;
    pending.landAt = engine::Time::timeAsDouble() + attackDelay;
    pending.startFrame = engine::Time::frameCount();
    pending.area = true;
    pending.targets = targets;
    _attackRoutine.push_back(std::move(pending));
}

void Unit::SetMoving() {
    _isMoving = true;
    if (animator) animator->SetBool(Moving, true);
}

void Unit::StopMoving() {
    _isMoving = false;
    if (animator) animator->SetBool(Moving, false);
}

void Unit::SetAttack() {
    StopMoving();
    if (animator) animator->SetTrigger(Attacking);
}

void Unit::SetWin() {
    _isMoving = false;
    if (animator) {
        animator->SetBool(Moving, false);
        animator->SetTrigger(Win);
    }
    // With the tree off no new move or attack is chosen, and dropping the pending ones keeps a
    // blow already begun from landing after the win.
    if (AI) AI->SetEnabled(false);
    StopPendingAttacks();
}

int Unit::pendingAttackCount() const { return static_cast<int>(_attackRoutine.size()); }

// --- attacks landing ------------------------------------------------------------------

void Unit::StartCooldown() {
    // A unit without a stat attacks at the pace of a default-made UnitStat.
    const Data::UnitStat pace = stat.value_or(Data::UnitStat{});
    _attackCooldown = pace.AttackCooldown();
}

void Unit::StopPendingAttacks() { _attackRoutine.clear(); }

void Unit::LandSingle(const PendingAttack& attack) {
    Unit* target = attack.target.get();
    if (!target) return;  // destroyed meanwhile: nothing left to hit
    // A Ranger deals no damage here. Its shot does so later, through OnTriggerEnter of the unit it
    // meets, which need not be this target.
    if (race == Race::Ranger) {
        if (projectile) Shoot(*target);
        return;
    }
    if (hasAttackFx && attackFx) {
        // The effect appears at the shoot position if there is one, but its direction is measured
        // from the unit's own position.
        const engine::Transform& point = shootPosition ? *shootPosition : transform();
        const engine::Quaternion look =
            HorizontalLook(transform().position(), target->transform().position(), transform().rotation());
        engine::PoolManager::Instance().Spawn(attackFx.get(), point.position(), look);
    }
    target->TakeDamage(this);
}

void Unit::LandArea(const PendingAttack& attack) {
    if (race == Race::Ranger) return;
    if (hasAttackFx && attackFx) {
        const engine::Transform& point = shootPosition ? *shootPosition : transform();
        engine::PoolManager::Instance().Spawn(attackFx.get(), point.position(), engine::math::Identity());
    }
    // TakeDamage runs the target's callbacks, and these may destroy this unit in the middle of the
    // list. The loop can still read `attack`, as Update holds it in a local.
    const Ref<Unit> self(this);
    for (const Ref<Unit>& ref : attack.targets) {
        if (!self) return;
        if (Unit* target = ref.get()) target->TakeDamage(this);
    }
}

// Fires in one of three ways: one shot from a single point, a shot from each point at once, or one
// shot per attack from the points in turn. All shots of a call share one rotation, so a volley
// flies out in parallel. A missing point falls back to the unit's own transform.
void Unit::Shoot(Unit& target) {
    const engine::Quaternion look =
        HorizontalLook(transform().position(), target.transform().position(), transform().rotation());
    if (!multipleShootPosition) {
        SpawnShot(shootPosition ? *shootPosition : transform(), look, target);
        return;
    }
    if (shootPositions.empty()) return;
    if (multipleShootSameTime) {
        for (const auto& point : shootPositions) SpawnShot(point ? *point : transform(), look, target);
        return;
    }
    // Goes round the points: with three of them, indices 0, 1, 2, 3, 4 fire from points 0, 1, 2,
    // 0, 1.
    const auto& point = shootPositions[static_cast<size_t>(_shootIndex) % shootPositions.size()];
    ++_shootIndex;
    SpawnShot(point ? *point : transform(), look, target);
}

void Unit::SpawnShot(const engine::Transform& point, const engine::Quaternion& rotation, Unit& target) {
    auto& pool = engine::PoolManager::Instance();
    const engine::Vector3 at = point.position();
    Projectile* shot = pool.Spawn(projectile.get(), at, rotation);
    if (!shot) return;
    // Set at each spawn, because the pool hands out used shots. OnTriggerEnter takes the team and
    // the damage from Shooter.
    shot->Shooter = this;
    shot->target = &target;
    if (shot->muzzleEffect) pool.Spawn(shot->muzzleEffect.get(), at, rotation);
}

// --- damage and death -----------------------------------------------------------------

// --- colours ---------------------------------------------------------------------------

namespace {
// Moves each colour channel the share `t` of the way from `a` to `b` and keeps the alpha of `a`:
// 0.2 towards 1 at 0.7 gives 0.76.
engine::Color Mix(const engine::Color& a, const engine::Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
constexpr float kFlashWhite = 0.7f;
}  // namespace

void Unit::Flash(float seconds) {
    // Flashes do not add up: with 0.05 s left, a new one of 0.1 s leaves 0.1 s, and a shorter one
    // does not cut a longer one off.
    _flashLeft = std::max(_flashLeft, seconds);
    _flashShown = false;
}

void Unit::UpdateColours() {
    // Done once, at the first Update, so a team assigned after Awake still counts. The tinted
    // colours are stored before anything is painted; mixing again from painted renderers would
    // tint them twice. A later change of team does not recolour the model.
    if (!_coloured) {
        _coloured = true;
        const engine::Color& side = team == Team::Player ? PLAYER_COLOR : ENEMY_COLOR;
        engine::GameObject* model = baseModel ? baseModel.get() : gameObject();
        for (engine::MeshRenderer* r : model->GetComponentsInChildren<engine::MeshRenderer>(true))
            _tinted.push_back({r, Mix(r->EffectiveColor(), side, TEAM_TINT)});
        PaintModel(false);
    }
    if (_flashLeft <= 0 && !_flashShown) return;
    _flashLeft -= engine::Time::deltaTime();
    const bool on = _flashLeft > 0;
    // Painting happens on a change of state alone, not in each frame of a flash.
    if (on != _flashShown) PaintModel(on);
    _flashShown = on;
    if (!on) _flashLeft = 0;
}

void Unit::PaintModel(bool flashing) {
    // One block for every renderer and every flash: copied into, not built anew, so a
    // flash allocates nothing once the block has its room.
    engine::MaterialPropertyBlock& block = _paintBlock;
    for (const TintedRenderer& t : _tinted) {
        engine::MeshRenderer* r = t.renderer.get();
        if (!r) continue;
        // The block is shared by all renderers, so it is first filled with this one's own values;
        // then the colour alone is replaced.
        r->GetPropertyBlock(block);
        // Mixed from the stored team colour, not from the one now shown, so repeated hits do not
        // drift towards white.
        block.SetColor(engine::Shader::ColorId, flashing ? Mix(t.team, engine::Color::White(), kFlashWhite) : t.team);
        r->SetPropertyBlock(block);
    }
}

void Unit::TakeDamage(Unit* fromTarget) {
    Flash(HIT_FLASH_TIME);
    const int perHit = fromTarget && fromTarget->stat ? fromTarget->stat->DamagePerHit() : 0;
    // Held at 0: health 5 and a hit of 8 give 0, not -3, and the test for death below relies on
    // that. An attacker that is none or has no stat takes nothing off, yet the flash and OnHit
    // still happen.
    _currentHealth = std::max(_currentHealth - perHit, 0);
    if (_healthbar) _healthbar->SetCurrentValue(static_cast<float>(_currentHealth));
    // OnHit may destroy this unit; its members must not be touched after that.
    const Ref<Unit> self(this);
    if (OnHit) OnHit(this, fromTarget);
    if (!self) return;
    if (_currentHealth == 0) {
        if (AI) AI->SetEnabled(false);
        SetDie();
    }
}

void Unit::SetDie() {
    if (_isDead) return;  // a strike that lands on the corpse changes nothing more
    // Set before anything else, so a strike made from within the OnDie handler cannot run the
    // death a second time.
    _isDead = true;
    _isMoving = false;
    if (_collider) _collider->SetEnabled(false);
    ReturnHealthbar();
    // Drops blows that have not landed yet. Shots already in flight are not in this list and go
    // on.
    StopPendingAttacks();
    if (!customDie) {
        if (animator) {
            animator->SetBool(Moving, false);
            animator->SetBool(Die, true);
        }
    } else {
        StartCoroutine(BreakApart());
    }
    // The handler may replace or clear this callback while it runs: call a copy.
    if (auto onDie = OnDie) onDie(this);
}

engine::Routine Unit::BreakApart() {
    // Real time, so a slowed or paused game does not stretch the wait before the model gives way
    // to its fragments.
    co_await engine::WaitForSecondsRealtime(0.2f);
    if (baseModel) baseModel->SetActive(false);
    if (fragments) {
        fragments->gameObject()->SetActive(true);
        fragments->RunEff();
    }
}

void Unit::ReturnHealthbar() {
    if (_healthbar) _healthbar->Release();
    // Forgetting the bar makes a second call harmless: a unit that dies and is then destroyed
    // comes here twice, but releases the bar once.
    _healthbar.reset();
}

// --- projectiles ----------------------------------------------------------------------

void Unit::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag("Projectile")) return;
    Projectile* shot = other.GetComponent<Projectile>();
    // DestroyProjectile sends a spent shot back to the pool. When a shot enters two units in one
    // step, this test lets it hurt the first alone.
    if (!shot || !shot->gameObject()->activeInHierarchy()) return;  // none, or already spent this step
    Unit* shooter = shot->Shooter.get();
    // Without its shooter a shot has neither team nor damage, so it passes through.
    if (shooter == this || !shooter) return;
    if (shooter->team == team) return;  // shots of the own team pass through
    TakeDamage(shooter);
    shot->DestroyProjectile();
}

}  // namespace Puzzle
