// Stored values are outside input: a damaged record, a cell index off the grid, a unit
// level or race that does not exist, a tutorial id nobody knows, counters at the edge of
// their type. For each, the game starts, says what it dropped, and plays on: the first
// level comes up (or the end screen, for a level past the table), a battle is fought to
// its end and its result collected, and the records written afterwards read back whole.
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/common/const.h"
#include "game/data/records/record_json.h"
#include "game/data/tables/level_manager.h"
#include "tests/game/faults/faults_fixture.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

using Json = nlohmann::json;
using Puzzle::Data::RecordJson;

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

struct DamagedCase {
    const char* name;
    const char* key;                  // the stored record
    std::string stored;               // its text
    std::vector<const char*> logged;  // fragments of what the game must log about it
    bool endScreen = false;
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// A stored game record: the defaults with `patch` merged in.
std::string Save(const Json& patch) {
    Json save = Json::parse(RecordJson::Write(Puzzle::Data::SaveGameData{}));
    save.merge_patch(patch);
    return save.dump();
}
std::string User(const Json& patch) {
    Puzzle::Data::UserData user;
    user.SetIsFirstOpen(false);
    user.SetIsFirstTimePlaying(false);
    Json json = Json::parse(RecordJson::Write(user));
    json.merge_patch(patch);
    return json.dump();
}

const DamagedCase kCases[] = {
    {"user_not_json", "UserData", "{\"CurrentLevel\": 4, \"Gem\":", {"UserData: the stored record could not be read"}},
    {"user_values_out_of_range",
     "UserData",
     User({{"CurrentLevel", -3}, {"Gem", "lots"}, {"Key", kIntMin}}),
     {"a level cannot be negative", "expected a 64-bit integer", "dropped \"Key\""}},
    {"level_at_the_int_limit", "UserData", User({{"CurrentLevel", kIntMax}}), {"a level is at most"}},
    {"level_past_the_table", "UserData", User({{"CurrentLevel", 100}}), {}, true},
    {"level_far_past_the_table", "UserData", User({{"CurrentLevel", 5000}}), {}, true},
    {"grid_cells_and_units_that_do_not_exist",
     "SaveGameData",
     Save({{"Units",
            {{"15", {{"level", 0}, {"race", 1}}},
             {"-1", {{"level", 0}, {"race", 1}}},
             {"x", {{"level", 0}, {"race", 1}}},
             {"0", {{"level", 99}, {"race", 1}}},
             {"1", {{"level", 2}, {"race", 7}}},
             {"3", {{"level", 1}, {"race", 2}}},
             {"5", "M1"},
             {"2", {{"level", 0}, {"race", 1}}},
             {"4", {{"level", 0}, {"race", 0}}}}}}),
     {"a cell index is 0 to 14", "level 99 is outside", "race 7 is not a race", "a boss cannot stand"}},
    {"ids_levels_and_dates_nobody_knows",
     "SaveGameData",
     Save({{"tutorialComplete", {99999, -5, kIntMax, "x"}},
           {"humanUnlocked", {0, 999, kIntMax}},
           {"beastUnlocked", {0, 11, -1}},
           {"LastOfflineDateTime", "9999-99-99"},
           {"LastActiveDateTime", 17}}),
     {"\"tutorialComplete\"", "\"humanUnlocked\"", "\"beastUnlocked\"", "dropped \"LastOfflineDateTime\""}},
    {"counters_at_the_int_limit",
     "SaveGameData",
     Save({{"NumLevelCompleted", kIntMax},
           {"defeatTimes", kIntMax},
           {"formatFreeCount", kIntMin},
           {"humanOwned", kIntMax},
           {"beastOwned", kIntMin},
           {"lastFreeUnitLevel", kIntMin},
           {"NumVideoAdView", kIntMax},
           {"UserActiveSession", kIntMax},
           {"bossPopupClosed", {kIntMax, kIntMin}}}),
     {"dropped \"NumLevelCompleted\"", "dropped \"humanOwned\"", "dropped \"beastOwned\""}},
    {"activity_at_the_int_limit",
     "ZeoPluginsUserActive",
     R"({"UserActiveSession": 2147483647, "UserActiveDay": 2147483647, "LastActiveDateTime": "2024-01-01T00:00:00+00:00"})",
     {"The activity record is unreadable"}},
    {"settings_of_the_wrong_kind",
     "SettingData",
     R"({"Sound": "yes", "Music": 0, "Vibration": null})",
     {"SettingData: dropped \"Sound\""}},
    {"save_field_nested_tens_of_thousands_deep",
     "SaveGameData",
     Save({{"humanOwned", 3}})
         .insert(1, "\"tutorialComplete\":" + std::string(50000, '[') + std::string(50000, ']') + ","),
     {"dropped \"tutorialComplete\": its value is nested deeper"}},
    {"gems_below_zero", "UserData", User({{"CurrentLevel", 3}, {"Gem", -500}}), {"an amount cannot be negative"}},
    {"gems_the_largest_unsigned",
     "UserData",
     User({{"CurrentLevel", 3}, {"Gem", 18446744073709551615u}}),
     {"dropped \"Gem\""}},
};

class DamagedRecordsTest : public LevelFlowFixture, public ::testing::WithParamInterface<DamagedCase> {
protected:
    // The records a player who has been through the first levels would have, then the
    // damaged one.
    void Store(const DamagedCase& c) {
        engine_.reset();
        engine::PrefStore store(dir_.path());
        store.SetString("UserData", User({{"CurrentLevel", 3}, {"Gem", 500}}));
        store.SetString("SaveGameData", Save({{"tutorialComplete", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}}));
        store.SetString(c.key, c.stored);
    }
    static void ExpectStoredRecordsReadBack() {
        engine::PlayerPrefs::Save();
        for (const char* key : {"UserData", "SettingData", "SaveGameData"}) {
            SCOPED_TRACE(key);
            const std::string text = engine::PlayerPrefs::GetString(key);
            if (text.empty()) continue;
            const bool ok = std::string(key) == "UserData"      ? RecordJson::ReadUserData(text).ok()
                            : std::string(key) == "SettingData" ? RecordJson::ReadSettingData(text).ok()
                                                                : RecordJson::ReadSaveGameData(text).ok();
            EXPECT_TRUE(ok) << text;
        }
    }
};

TEST_P(DamagedRecordsTest, TheGameStartsSaysWhatItDroppedAndPlaysOn) {
    const DamagedCase& c = GetParam();
    Store(c);
    engine::LogCapture log;
    Launch(Kit::Real);
    if (c.endScreen) {
        Boot();
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == "LevelComingSoon"; }, 3000)) << "on " << ActiveScene();
        Frames(30);
        EXPECT_TRUE(Visible("ComingSoon"));
        EXPECT_GE(Level(), Puzzle::Data::LevelManager::Instance().NumberLevel());
    } else {
        ASSERT_TRUE(BootToArranging()) << "the first level did not come up";
        ASSERT_NE(Game(), nullptr);
        const int level = Level();
        EXPECT_GE(level, 0);
        // The auto-player plays on: past whatever popups come up, through a battle and its
        // result, into the next battle.
        EXPECT_GE(PlayBattles(2, [this] { Frames(1); }), 2) << "the game did not play on after its first battle";
        EXPECT_GE(Level(), level);
        for (const auto& [cell, unit] : Data().SaveGameData.Units) {
            EXPECT_TRUE(cell >= 0 && cell < 15) << cell;
            EXPECT_TRUE(unit.level >= 0 && unit.level < CONST::MAX_UNIT_LEVEL) << unit.level;
        }
    }
    for (const char* fragment : c.logged) EXPECT_TRUE(log.Contains(fragment)) << "nothing logged with: " << fragment;
    ExpectStoredRecordsReadBack();
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedRecordsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::test
