#pragma once
// The scenery of the six maps, made of primitives, and the environment manager object.
//
// A map model is a template of the registry, described by content/Map/Models/MapN.json:
//   { "builder": "Map", "theme": "Meadow", "ground": "#5DA347", "arena": "#6DB356" }
// The builder lays a 24 x 30 ground plane, a slightly lighter arena strip where the two
// grids stand (|x| <= 4, -7 <= z <= 8, kept free of scenery), and the theme's scenery
// around it: "Meadow" (trees, bushes, flowers, a fence), "Desert" (cacti, dunes,
// stepped ruins), "Snow" (pines, snowmen, ice blocks), "Volcano" (a smoking cone, lava
// pools, black rocks), "Swamp" (broad trees, murky pools, red mushrooms) and "Ruins"
// (broken pillars, crystals, lanterns). The same data always gives the same layout.
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace Puzzle {
class EnvironmentManager;
}

namespace Scenes {

// Registers "Map" with the template registry (again: replaces it).
void RegisterMapTemplates();

engine::GameObject* BuildMapTemplate(const nlohmann::json& data, std::string_view path);

// The model template at a registry path ("Map/Models/Map1"), registering the builder
// first when it is not yet known; none (logged by the registry) when it cannot be made.
// The persistent object "EnvironmentManager" that holds the map in the world.
Puzzle::EnvironmentManager* BuildEnvironmentManager();

}  // namespace Scenes
