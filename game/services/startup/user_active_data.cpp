#include "game/services/startup/user_active_data.h"

#include <cstdlib>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/bounded_json.h"

namespace Zeo::MOD {

bool UserActiveData::HasLastActive() const {
    // Any form of the first instant of the calendar (with or without an offset) is never.
    return LastActiveDateTime.Ticks() != 0;
}

std::string UserActiveData::FormatDate(const Puzzle::DateTime& date) {
    // Dates that are not Local are written with +00:00. The sign is printed apart from the digits,
    // hence the abs calls: -330 minutes gives "-05:30".
    const int offset = date.kind() == Puzzle::DateTime::Kind::Local ? date.OffsetMinutes() : 0;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{:02}:{:02}", date.Year(), date.Month(), date.Day(),
                       date.Hour(), date.Minute(), date.Second(), offset < 0 ? '-' : '+', std::abs(offset) / 60,
                       std::abs(offset) % 60);
}

std::string UserActiveData::ToJson() const {
    // The ordered type keeps the members in the order they are added; the plain json type would
    // sort them by name.
    nlohmann::ordered_json json;
    json["UserActiveSession"] = UserActiveSession;
    json["UserActiveDay"] = UserActiveDay;
    json["LastActiveDateTime"] = FormatDate(LastActiveDateTime);
    return json.dump();
}

std::optional<UserActiveData> UserActiveData::FromJson(std::string_view text) {
    const auto read = engine::ParseJson(text, {.maxDepth = 4, .maxBytes = 4096});
    if (!read || !read->is_object()) return std::nullopt;
    const nlohmann::json& json = *read;
    auto int32 = [&json](const char* key) -> std::optional<int32_t> {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_number_integer()) return std::nullopt;
        // Counts the kit only ever raises from 0; one beyond kHighestCount is damage (and
        // the next session's "+ 1" would leave the type).
        const int64_t v = it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(kHighestCount)
                              ? -1
                              : it->get<int64_t>();
        if (v < 0 || v > kHighestCount) return std::nullopt;
        return static_cast<int32_t>(v);
    };
    const auto session = int32("UserActiveSession");
    const auto day = int32("UserActiveDay");
    const auto date = json.find("LastActiveDateTime");
    if (!session || !day || date == json.end() || !date->is_string()) return std::nullopt;
    const auto parsed = Puzzle::DateTime::Parse(date->get<std::string>());
    if (!parsed) return std::nullopt;
    UserActiveData data;
    data.UserActiveSession = *session;
    data.UserActiveDay = *day;
    data.LastActiveDateTime = parsed->Ticks() == 0 ? Puzzle::DateTime::MinValue() : *parsed;
    return data;
}

}  // namespace Zeo::MOD
