#pragma once
// The stored JSON form of the three records: one object without whitespace, members in
// declaration order, integers and booleans as JSON values, Race as its number, Units as
// an object keyed by decimal cell indices, dates in DateTime's round-trip form.
//
// Reading starts from a new record: a missing member keeps the new-record value, an
// unknown member is ignored, a stored list replaces the new-record list. A member of
// the wrong type or that the bounded parser refuses (nested far too deep, a number out
// of range, text that is not UTF-8), and a bad entry (a Units key outside 0..14, a unit
// whose race cannot stand on the grid or whose level is out of range, an unlocked unit
// level outside 0..10, a negative level or gem amount, a counter, level index or id
// outside 0..10^9, the free formations outside -10^9..10^9), is dropped with a warning
// naming the record and the member; the rest loads. A text that is not one whole JSON
// object gives an error and no record.
#include <string>
#include <string_view>

#include "engine/core/result.h"
#include "game/data/records/save_game_data.h"
#include "game/data/records/setting_data.h"
#include "game/data/records/user_data.h"

namespace Puzzle::Data {

class RecordJson {
public:
    static std::string Write(const UserData& record);
    static std::string Write(const SettingData& record);
    static std::string Write(const SaveGameData& record);

    // The read records have an empty OnValueChanged.
    static engine::Result<UserData> ReadUserData(std::string_view text);
    static engine::Result<SettingData> ReadSettingData(std::string_view text);
    static engine::Result<SaveGameData> ReadSaveGameData(std::string_view text);
};

}  // namespace Puzzle::Data
