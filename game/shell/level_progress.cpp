/*
 * Builds and refreshes the strip of level markers. Init creates the marker objects and must run
 * before UpdateProgress, which only sets the state of those in the list. Both take the section
 * length from GameConfig, so after a change to it Init has to run again.
 */
#include "game/shell/level_progress.h"

#include <algorithm>

#include "game/battlefield/environment_manager.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"

namespace Components {

int LevelProgress::ClearedCount(int level, int levelsPerSection) {
    if (levelsPerSection <= 0) return 0;
    // Level 23 with 10 per section gives 3, and level 20 gives 0 as a new section begins. Negative
    // levels count as 0.
    return std::max(level, 0) % levelsPerSection;
}

void LevelProgress::Init() {
    for (auto& marker : _levelStatusList)
        if (marker) engine::DestroyImmediate(marker->gameObject());
    // Emptied before the reference check, so a missing template or parent leaves no stale entries
    // behind.
    _levelStatusList.clear();
    if (!levelStatusTemplate || !levels) return;
    const int count = std::max(Consts::GameConfig::Instance().levelsPerSection, 0);
    for (int i = 0; i < count; ++i) {
        LevelStatus* marker = engine::Instantiate(levelStatusTemplate.get(), levels.get());
        if (!marker) continue;
        marker->gameObject()->SetName("LevelStatus " + std::to_string(i));
        marker->gameObject()->SetActive(true);
        _levelStatusList.emplace_back(marker);
    }
}

void LevelProgress::UpdateProgress() {
    const int level = Puzzle::Data::DataManager::Instance().UserData.CurrentLevel();
    const int perSection = Consts::GameConfig::Instance().levelsPerSection;
    const int section = Puzzle::EnvironmentManager::SectionOf(level, perSection);
    if (auto* maps = Puzzle::EnvironmentManager::Instance()) {
        // An icon keeps its present sprite when its section has no map data, for instance when no
        // next map exists.
        if (auto map = maps->GetMapData(section); map && leftTheme) leftTheme->SetSprite(map->icon);
        if (auto map = maps->GetMapData(section + 1); map && rightTheme) rightTheme->SetSprite(map->icon);
    }
    const int cleared = ClearedCount(level, perSection);
    for (size_t i = 0; i < _levelStatusList.size(); ++i)
        if (auto& marker = _levelStatusList[i]) marker->SetStatus(static_cast<int>(i) < cleared);
}

// Points the references at the cloned objects when this component is copied, markers included.
void LevelProgress::RemapReferences(const engine::CloneMap& map) {
    map.Remap(leftTheme);
    map.Remap(rightTheme);
    map.Remap(levels);
    map.Remap(levelStatusTemplate);
    for (auto& marker : _levelStatusList) map.Remap(marker);
}

}  // namespace Components
