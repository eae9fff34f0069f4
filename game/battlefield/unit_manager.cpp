/*
 * Fills two template lists, one per player race, through a coroutine that Start launches, and
 * answers look-ups from those lists and from the stat tables. Awake registers the component in a
 * per-engine service, which is where Instance finds it, and OnDestroy withdraws it. Template
 * look-ups give null until loading has reached the wanted entry, so callers wait for the success
 * flag first. Stat look-ups and the merge test do not depend on the loading.
 */
#include "game/battlefield/unit_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/template_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/common/const.h"

namespace Puzzle {

using Entity::Race;

namespace {
// The highest level that still merges: the result must be a level the catalogue holds.
constexpr int kMaxMergeLevel = CONST::MAX_UNIT_LEVEL - 2;

// The catalogue of the running engine (a new engine starts without one).
struct UnitManagerInstance final : engine::EngineService {
    engine::Ref<UnitManager> instance;
};
}  // namespace

UnitManager* UnitManager::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    auto* holder = engine::Engine::Current().FindService<UnitManagerInstance>();
    return holder ? holder->instance.get() : nullptr;
}

std::array<std::string, 11> UnitManager::MakePaths(const char* race) {
    std::array<std::string, 11> paths;
    // Paths count from 1 while the array counts from 0: index 0 gives "Units/Melee 1" and index 10
    // gives "Units/Melee 11".
    for (size_t i = 0; i < paths.size(); ++i) paths[i] = fmt::format("Units/{} {}", race, i + 1);
    return paths;
}

void UnitManager::Log(const std::string& message) { engine::Debug::LogDebug("[Unit] " + message); }

void UnitManager::Awake() {
    engine::Engine::Current().Service<UnitManagerInstance>().instance = this;
    // Only a root object is marked here; one with a parent is left to its parent's lifetime.
    if (!gameObject()->transform().parent()) engine::DontDestroyOnLoad(gameObject());
    _isLoadSuccess = false;
}

void UnitManager::Start() { StartCoroutine(LoadUnits()); }

void UnitManager::OnDestroy() {
    auto* holder = engine::Engine::Current().FindService<UnitManagerInstance>();
    // A later Awake replaces the registered instance, so an older catalogue being destroyed must
    // not clear its successor's entry.
    if (holder && holder->instance.get() == this) holder->instance.reset();
}

engine::Routine UnitManager::LoadUnits() {
    // The flag is set before the first wait, so a second start during loading also ends at once.
    // That early end does not mean the templates are ready; only _isLoadSuccess does.
    if (_recruited) co_return;
    _recruited = true;
    Log(fmt::format("[Unit] Start Recruit, Time: {0}", engine::Time::realtimeSinceStartup()));
    engine::Routine melee = LoadList(meleePaths, MeleeList);
    co_await melee;
    engine::Routine ranger = LoadList(rangerPaths, RangerList);
    co_await ranger;
    // Set once both lists have been worked through, even if some paths were skipped, so GetUnit
    // can still return null afterwards.
    _isLoadSuccess = true;
    Log(fmt::format("[Unit] Recruited: {0} Melee, {1} Ranger, Time: {2}", MeleeList.size(), RangerList.size(),
                    engine::Time::realtimeSinceStartup()));
}

engine::Routine UnitManager::LoadList(const std::array<std::string, 11>& paths, std::vector<engine::Ref<Unit>>& list) {
    for (const std::string& path : paths) {
        Log("LoadUnitAsync: " + path);
        std::shared_ptr<engine::TemplateRequest> request = engine::TemplateRegistry::LoadAsync(path);
        while (!request->isDone) co_await engine::NextFrame{};
        Log("LoadDone: " + path);
        engine::GameObject* loaded = request->asset.get();
        Unit* unit = loaded ? loaded->GetComponent<Unit>() : nullptr;
        if (!unit) {
            Log("Failed to load unit resource at path: " + path);
            continue;
        }
        Log("Found: " + path);
        // A template whose unitName is already held is dropped, and the first one stays.
        const bool known = std::any_of(list.begin(), list.end(), [unit](const engine::Ref<Unit>& held) {
            return held && held->unitName == unit->unitName;
        });
        if (!known) {
            Log("Found Unit: " + unit->unitName);
            list.emplace_back(unit);
        }
    }
}

Unit* UnitManager::GetUnit(int level, Race race) const {
    if (level < 0 || level > CONST::MAX_UNIT_LEVEL) return nullptr;
    const std::vector<engine::Ref<Unit>>* list = race == Race::Melee    ? &MeleeList
                                                 : race == Race::Ranger ? &RangerList
                                                                        : nullptr;
    if (!list) return nullptr;
    // Searches by the template's own level instead of indexing, because a skipped path or
    // duplicate name shifts later entries.
    for (const auto& ref : *list)
        if (Unit* unit = ref.get(); unit && unit->level == level && unit->race == race) return unit;
    return nullptr;
}

const Data::UnitStat* UnitManager::GetUnitStat(int level, Race race) const {
    const std::vector<Data::UnitStat>* list = race == Race::Melee    ? &MeleeStat
                                              : race == Race::Ranger ? &RangerStat
                                                                     : nullptr;
    if (!list || level < 0 || static_cast<size_t>(level) >= list->size()) return nullptr;
    // Points into the catalogue's own vector, so resizing that list invalidates the pointer.
    return &(*list)[static_cast<size_t>(level)];
}

bool UnitManager::CanMerge(const Unit* unit1, const Unit* unit2) {
    if (!unit1 || !unit2) return false;
    // With a top level of 11 the limit is 9: two level 9 units still pass, two level 10 units do
    // not.
    const bool levelsFit =
        unit1->level >= 0 && unit1->level <= kMaxMergeLevel && unit2->level >= 0 && unit2->level <= kMaxMergeLevel;
    const bool playerRace = unit1->race == Race::Melee || unit1->race == Race::Ranger;
    return levelsFit && unit1->level == unit2->level && unit1->race == unit2->race && playerRace;
}

}  // namespace Puzzle
