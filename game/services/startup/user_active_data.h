#pragma once
// The user's sessions and active days, kept as JSON text under "ZeoPluginsUserActive":
//   {"UserActiveSession":3,"UserActiveDay":1,"LastActiveDateTime":"2024-05-02T00:00:00+02:00"}
// The date is year-month-day "T" hours:minutes:seconds and the offset from UTC as
// +hh:mm; never set is "0001-01-01T00:00:00+00:00".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/common/date_time.h"

namespace Zeo::MOD {

struct UserActiveData {
    int32_t UserActiveSession = 0;
    int32_t UserActiveDay = 0;
    Puzzle::DateTime LastActiveDateTime;  // MinValue when never set

    bool HasLastActive() const;
    std::string ToJson() const;
    static constexpr int32_t kHighestCount = 1'000'000'000;

    // None unless the text is an object with the three members of the right kinds, the
    // two counts from 0 to kHighestCount.
    static std::optional<UserActiveData> FromJson(std::string_view text);
    static std::string FormatDate(const Puzzle::DateTime& date);
};

}  // namespace Zeo::MOD
