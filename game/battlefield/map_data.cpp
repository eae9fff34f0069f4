/*
 * Builds a MapData from parsed JSON, checking the kind of each member it reads. FromJson stops at
 * the first member that does not fit and returns an error, so a caller never receives a
 * half-filled map. Only the id is required; missing texts and a missing colour keep their
 * defaults. The model template is looked up last, once everything else has been accepted.
 */
#include "game/battlefield/map_data.h"

#include <charconv>

#include "engine/content/template_registry.h"

namespace Puzzle {

namespace {

using nlohmann::json;

// Copies a text member into `out`; false when present but not a text.
bool ReadText(const json& j, const char* key, std::string& out) {
    const auto it = j.find(key);
    // An absent key is no error and leaves `out` untouched.
    if (it == j.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

std::string AssetName(std::string_view path) {
    const size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::optional<engine::Color> MapData::ParseColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts at 1, so the six-digit form is opaque.
    float channels[4] = {0, 0, 0, 1};
    // Reads one pair of hex digits per round. "#8ECDF0" has 7 characters, so i runs from 0 to 2,
    // and the first pair, 8E, is 142 and gives about 0.557.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* first = text.data() + 1 + i * 2;
        const auto [end, err] = std::from_chars(first, first + 2, value, 16);
        // The end check is needed because from_chars succeeds on a valid prefix: "8G" parses as 8
        // but stops after one digit.
        if (err != std::errc() || end != first + 2) return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

engine::Result<std::shared_ptr<MapData>> MapData::FromJson(const json& j, std::string_view path) {
    if (!j.is_object()) return engine::Error{"not a JSON object"};
    const auto id = j.find("id");
    // A fractional number such as 1.0 or a quoted "1" is refused as well.
    if (id == j.end() || !id->is_number_integer()) return engine::Error{"no integer \"id\""};

    auto map = std::make_shared<MapData>();
    map->name = AssetName(path);
    map->id = id->get<int>();
    // Each key is paired with a pointer to the member it fills, so one loop reads all four texts
    // and can name the faulty key.
    for (const auto& [key, field] : {std::pair{"model", &map->modelPath}, std::pair{"icon", &map->icon},
                                     std::pair{"battleFrameIdle", &map->battleFrameIdle},
                                     std::pair{"battleFrameSelected", &map->battleFrameSelected}})
        if (!ReadText(j, key, *field)) return engine::Error{std::string("\"") + key + "\" is not a text"};

    if (const auto sky = j.find("skyboxColor"); sky != j.end()) {
        // A value that is not a text becomes nullopt and so shares the error of a malformed
        // colour.
        const auto color = sky->is_string() ? ParseColor(sky->get<std::string>()) : std::nullopt;
        if (!color) return engine::Error{"\"skyboxColor\" is not a colour like \"#RRGGBB\""};
        map->skyboxColor = *color;
    }
    if (!map->modelPath.empty()) map->model = engine::TemplateRegistry::Load(map->modelPath);
    return map;
}

}  // namespace Puzzle
