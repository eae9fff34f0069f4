/*
 * Loads the map descriptions one after another in a coroutine and shows the model that belongs to
 * the player's section. Awake registers the first manager in a slot of the running engine, and
 * OnEnable starts Recruit for that registered manager alone. Recruit fills mapReference, from
 * which GetMapData picks by wrapped index. CheckEnvironment reads the list as it stands, so it can
 * show nothing until at least one map is listed. Both flags, _recruited and IsLoadSuccess, are
 * only ever raised here.
 */
#include "game/battlefield/environment_manager.h"

#include <regex>

#include <fmt/format.h>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"

namespace Puzzle {

namespace {

// The manager of the running engine. Kept per engine so that a test's fresh engine
// never sees a manager of an earlier one.
struct EnvironmentManagerSlot final : engine::EngineService {
    engine::Ref<EnvironmentManager> instance;
};

}  // namespace

EnvironmentManager* EnvironmentManager::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    auto* slot = engine::Engine::Current().FindService<EnvironmentManagerSlot>();
    return slot ? slot->instance.get() : nullptr;
}

void EnvironmentManager::Awake() {
    auto& slot = engine::Engine::Current().Service<EnvironmentManagerSlot>();
    if (slot.instance && slot.instance.get() != this) {
        // A scene opened again brings its own manager; the first one stays.
        engine::Destroy(gameObject());
        return;
    }
    slot.instance = this;
    if (!transform().parent()) engine::DontDestroyOnLoad(gameObject());
}

void EnvironmentManager::OnEnable() {
    // A duplicate destroyed in Awake is not the registered instance, so it never starts loading.
    // _recruited keeps a later re-enable from starting a second pass.
    if (Instance() != this || _recruited) return;
    StartCoroutine(Recruit());
}

void EnvironmentManager::OnDestroy() {
    if (auto* slot = engine::Engine::Current().FindService<EnvironmentManagerSlot>();
        slot && slot->instance.id() == instanceId())
        slot->instance.reset();
}

void EnvironmentManager::Log(std::string_view message, bool error) {
    const std::string line = "[Map] " + std::string(message);
    if (error) engine::Debug::LogError(line);
    else engine::Debug::LogDebug(line);
}

std::optional<int> EnvironmentManager::MapIdOf(std::string_view path) {
    static const std::regex digits(R"(\d+)");
    std::match_results<std::string_view::const_iterator> match;
    // Only the first run of digits counts: "Map/Map3" gives 3, and a path without digits gives
    // none, which makes Recruit skip it.
    if (!std::regex_search(path.begin(), path.end(), match, digits)) return std::nullopt;
    int id = 0;
    try {
        id = std::stoi(match.str());
    } catch (const std::out_of_range&) {
        return std::nullopt;  // a run of digits too long to be a map number
    }
    return id;
}

engine::Routine EnvironmentManager::Recruit() {
    if (_recruited) co_return;
    // Raised before the first wait, so a call that arrives while paths are still loading ends at
    // once.
    _recruited = true;
    Log(fmt::format("Start Recruit, Time: {}", engine::Time::realtimeSinceStartup()));

    // The loop is suspended across frames, so it walks a copy that later changes to mapPaths
    // cannot disturb.
    const auto paths = mapPaths;
    for (const std::string& path : paths) {
        const std::optional<int> id = MapIdOf(path);
        if (!id) continue;
        bool listed = false;
        // The list includes maps appended earlier in this loop, and the id compared is the one in
        // the description.
        for (const auto& map : mapReference) listed = listed || (map && map->id == *id);
        if (listed) {
            Log("[Map] Already Loaded, Map: " + path);
            continue;
        }

        const std::shared_ptr<engine::ResourceRequest> request = engine::Resources::LoadAsync(path);
        while (!request->isDone) co_await engine::NextFrame{};

        auto map = request->asset ? MapData::FromJson(*request->asset, path)
                                  : engine::Result<std::shared_ptr<MapData>>(engine::Error{"no such asset"});
        // A failed path is logged and skipped, so the remaining paths still load. An asset that
        // exists but does not parse gets two lines, the first with the reason.
        if (!map) {
            if (request->asset) Log("Not a map description (" + map.error() + "): " + path, true);
            Log("Failed to load MapData resource at path: " + path, true);
            continue;
        }
        // A description whose model is missing is still appended, which keeps its place in the
        // order of sections.
        if (!map.value()->modelPath.empty() && !map.value()->model)
            Log("Map model template not found: " + map.value()->modelPath, true);
        mapReference.push_back(map.value());
        Log(fmt::format("Found Map: {}, Map: {}", engine::Time::realtimeSinceStartup(), map.value()->name));
    }

    IsLoadSuccess = true;
    Log(fmt::format("Recruited: {}, Map Count: {}", engine::Time::realtimeSinceStartup(), mapReference.size()));
}

std::shared_ptr<MapData> EnvironmentManager::GetMapData(int index) const {
    const int count = static_cast<int>(mapReference.size());
    if (count == 0) return nullptr;
    // The second modulo brings negative indexes into range: with 6 maps, 7 gives 1, while -1 gives
    // -1, then 5.
    const int position = ((index % count) + count) % count;
    return mapReference[static_cast<size_t>(position)];
}

int EnvironmentManager::SectionOf(int currentLevel, int levelsPerSection) {
    // Integer division: with 10 levels per section, levels 0 to 9 are section 0 and level 25 is
    // section 2.
    return levelsPerSection > 0 ? currentLevel / levelsPerSection : 0;
}

int EnvironmentManager::CurrentSection() {
    return SectionOf(Data::DataManager::Instance().UserData.CurrentLevel(),
                     Consts::GameConfig::Instance().levelsPerSection);
}

std::shared_ptr<MapData> EnvironmentManager::GetCurrentMapData() const { return GetMapData(CurrentSection()); }

void EnvironmentManager::CheckEnvironment() {
    const int section = CurrentSection();
    if (section == _currentMap) return;
    const std::shared_ptr<MapData> map = GetMapData(section);
    // _currentMap and the old scenery stay as they are, so a later call tries again once maps are
    // listed.
    if (!map) {
        Log("No map to show for section " + std::to_string(section), true);
        return;
    }

    // Copy first: each DestroyImmediate takes the child out of the list.
    const std::vector<engine::Transform*> children = transform().children();
    for (engine::Transform* child : children) engine::DestroyImmediate(child->gameObject());

    if (map->model) engine::Instantiate(map->model.get(), &transform());
    else Log("Map " + map->name + " has no model to show", true);
    // Recorded even when the map has no model, so the error is not logged again on each call for
    // the same section.
    _currentMap = section;
}

}  // namespace Puzzle
