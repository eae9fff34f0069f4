#pragma once
// One map of the battlefield: the scenery model, the theme icon of the level-progress
// bar, the two frame textures of the grid cells and the camera's background colour.
//
// Shipped as a JSON asset per map ("Map/Map1" is content/Map/Map1.json; the model is content/Map/Models/Map1.json):
//   {"id": 1, "model": "Map/Models/Map1", "icon": "Map/Map1_icon.png",
//    "battleFrameIdle": "Map/Map1_frame_idle.png",
//    "battleFrameSelected": "Map/Map1_frame_selected.png", "skyboxColor": "#8ECDF0"}
// `model` names a template of the template registry; textures and the icon are content
// paths of PNG images, as the renderer names textures.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/result.h"

namespace Puzzle {

class MapData {
public:
    // The asset's name: the last part of its path ("Map1").
    std::string name;
    // Map number; equals the number in the map's resource path.
    int id = 0;
    // The scenery template put into the world, and the registry path it came from.
    engine::Ref<engine::GameObject> model;
    std::string modelPath;
    std::string icon;
    std::string battleFrameIdle;
    std::string battleFrameSelected;
    engine::Color skyboxColor{0, 0, 0, 1};

    // A map description from its asset text. Not a map description (an error): not an
    // object, no integer "id", or a member of the wrong kind. A model path that names no
    // registered template is kept (logged by the caller's use) and leaves `model` none.
    static engine::Result<std::shared_ptr<MapData>> FromJson(const nlohmann::json& json, std::string_view path);
    // "#RRGGBB" or "#RRGGBBAA"; none for anything else.
    static std::optional<engine::Color> ParseColor(std::string_view text);
};

}  // namespace Puzzle
