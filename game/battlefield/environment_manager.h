#pragma once
// The battlefield's scenery. Loads the map descriptions once per run, tells which map
// belongs to the current level, and keeps that map's model in the world as a child of
// its own object. One instance, kept across scene changes.
//
// Levels are grouped in sections of GameConfig::levelsPerSection levels:
//   section = UserData.CurrentLevel / levelsPerSection   (0 when levelsPerSection <= 0)
// and section s uses GetMapData(s), so the maps repeat once all have been used.
//
// Loading (a routine started the first time the manager becomes active) goes through
// mapPaths in order: a path's id is its first run of digits; a map already listed in
// mapReference with that id is not loaded again; every other path is loaded
// asynchronously and appended. IsLoadSuccess is raised when all paths are processed,
// whether or not each one loaded. Every line is logged with the "[Map]" tag.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "game/battlefield/map_data.h"

namespace Puzzle {

class EnvironmentManager : public engine::ComponentOf<EnvironmentManager> {
public:
    // The running engine's manager; none before one was created or after it is gone.
    static EnvironmentManager* Instance();

    bool IsLoadSuccess = false;
    // The known maps, in the order they were added; a scene may list some up front.
    std::vector<std::shared_ptr<MapData>> mapReference;
    std::array<std::string, 6> mapPaths{"Map/Map1", "Map/Map2", "Map/Map3", "Map/Map4", "Map/Map5", "Map/Map6"};

    // The map at list position index modulo the number of maps; none with no maps.
    std::shared_ptr<MapData> GetMapData(int index) const;
    // The map of the current level's section.
    std::shared_ptr<MapData> GetCurrentMapData() const;
    // Puts the current section's model into the world unless it is already there.
    void CheckEnvironment();

    // The section of a level index with the configured levelsPerSection.
    static int SectionOf(int currentLevel, int levelsPerSection);
    // The current level's section (UserData.CurrentLevel, GameConfig::levelsPerSection).
    static int CurrentSection();
    // The first run of decimal digits in a path, or none.
    static std::optional<int> MapIdOf(std::string_view path);

    // Section whose model is in the world; -1 before the first CheckEnvironment.
    int currentMap() const { return _currentMap; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Routine Recruit();
    // Writes "[Map] " + message: an error, or else at the debug level.
    static void Log(std::string_view message, bool error = false);

    int _currentMap = -1;
    bool _recruited = false;
};

}  // namespace Puzzle
