/*
 * Reads an ad network's unit ids from a JSON object. The result is built in a local AdKey and
 * returned only after each member has passed, so a half-filled key never gets out.
 */
#include "game/services/remote_config/ad_key.h"

#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"

namespace Zeo::MOD {

std::optional<AdKey> AdKey::FromJson(std::string_view text) {
    const auto parsed = engine::ParseJson(text, {.maxDepth = 8, .maxBytes = size_t{64} * 1024});
    if (!parsed || !parsed->is_object()) return std::nullopt;
    const nlohmann::json& json = *parsed;
    AdKey key;
    const std::pair<const char*, std::string*> members[] = {
        {"banner_id", &key.banner_id},
        {"interstitial_id", &key.interstitial_id},
        {"rewarded_id", &key.rewarded_id},
        {"app_open_id", &key.app_open_id},
        {"native_id", &key.native_id},
        {"custom_native_id", &key.custom_native_id},
        {"custom_native_format_id", &key.custom_native_format_id},
    };
    for (const auto& [name, field] : members) {
        const auto it = json.find(name);
        // Absent and null both leave the field empty, while another type rejects the whole key:
        // {"rewarded_id": null} gives an empty id, {"rewarded_id": 5} gives nullopt.
        if (it == json.end() || it->is_null()) continue;
        if (!it->is_string()) return std::nullopt;
        *field = it->get<std::string>();
    }
    return key;
}

}  // namespace Zeo::MOD
