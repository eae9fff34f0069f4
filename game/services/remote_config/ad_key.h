#pragma once
// One ad network's unit ids, as the remote configuration sends them (a JSON object with
// these member names; missing members read as empty). Only `rewarded_id` is used.
#include <optional>
#include <string>
#include <string_view>

namespace Zeo::MOD {

struct AdKey {
    std::string banner_id;
    std::string interstitial_id;
    std::string rewarded_id;
    std::string app_open_id;
    std::string native_id;
    std::string custom_native_id;
    std::string custom_native_format_id;

    // None when the text is not a JSON object or a member is not text.
    static std::optional<AdKey> FromJson(std::string_view text);
    friend bool operator==(const AdKey&, const AdKey&) = default;
};

}  // namespace Zeo::MOD
