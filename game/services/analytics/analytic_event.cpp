/*
 * Turns the analytics enums into the texts used as event and parameter names. Each ToString
 * overload passes its value to Lookup along with the table for that enum, and Lookup uses the
 * numeric value as the array index. The tables are constant and hold string literals, so the
 * returned pointers stay valid for the whole run and need no freeing. The one tie between an enum
 * and its table is position, so the two must change together.
 */
#include "game/services/analytics/analytic_event.h"

#include <array>
#include <cstddef>

namespace Zeo::MOD {
namespace {

// N comes from the table passed in, so the bound follows the table's size by itself. A value
// outside the table gives an empty text, not null, so callers can build a string from it.
template <size_t N, class E>
const char* Lookup(const std::array<const char*, N>& texts, E value) {
    // The cast also covers negative values: -1 becomes the largest size_t, fails the bound check
    // and yields the empty text.
    const auto index = static_cast<size_t>(value);
    return index < N ? texts[index] : "";
}

// Declaring fewer texts than 23 would still compile and leave null pointers at the end, which
// Lookup would return as they are; more than 23 does not compile. Change the count together with
// the list.
constexpr std::array<const char*, 23> kLevelPlayEvent = {"level_start",
                                                         "level_end",
                                                         "funnel_user",
                                                         "level_name",
                                                         "level_mode",
                                                         "resource_amount",
                                                         "resource_amount_type_2",
                                                         "is_first_time",
                                                         "resource_in",
                                                         "resource_out",
                                                         "resource_in_type_2",
                                                         "resource_out_type_2",
                                                         "result",
                                                         "is_win",
                                                         "play_time",
                                                         "inter_show",
                                                         "video_reward",
                                                         "banner_show",
                                                         "native_show",
                                                         "mrec_show",
                                                         "aoa_show",
                                                         "revenue_in_level",
                                                         "checkpoint"};
constexpr std::array<const char*, 7> kAdEventKey = {"ad_open",   "ad_banner",    "ad_inter",    "ad_reward",
                                                    "ad_native", "ad_network_5", "ad_network_6"};
// "open" (7) and "opened" (8) are separate entries; 13 gives "receive", and 14 is already past the
// end.
constexpr std::array<const char*, 14> kAdEventAction = {
    "create", "load",   "call_load",   "request", "loaded", "load_failed", "call_show",
    "open",   "opened", "show_failed", "clicked", "closed", "paid",        "receive"};
constexpr std::array<const char*, 9> kAdEventParameter = {"ad_platform",  "ad_placement",     "ad_source",
                                                          "ad_unit_name", "ad_error_message", "ad_duration",
                                                          "ad_first",     "internet_status",  "ad_distance"};
constexpr std::array<const char*, 4> kProperty = {"up_level", "up_mode", "day_count", "session_count"};
// Inserting a text in the middle shifts those after it: "normal" is read by value 6.
constexpr std::array<const char*, 8> kLevelModeType = {"hard",    "hardcode", "battle", "online",
                                                       "special", "easy",     "normal", "offer"};

}  // namespace

const char* ToString(LevelPlayEvent value) { return Lookup(kLevelPlayEvent, value); }
const char* ToString(AdEventKey value) { return Lookup(kAdEventKey, value); }
const char* ToString(AdEventAction value) { return Lookup(kAdEventAction, value); }
const char* ToString(AdEventParameter value) { return Lookup(kAdEventParameter, value); }
const char* ToString(Property value) { return Lookup(kProperty, value); }
const char* ToString(LevelModeType value) { return Lookup(kLevelModeType, value); }

}  // namespace Zeo::MOD
