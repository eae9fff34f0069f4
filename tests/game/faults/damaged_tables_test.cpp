// Tables are outside input too: a content folder whose level table names units that
// do not exist, whose boss table names a boss nobody made on a slot the field does not
// have, or that ends before the saved level. The game logs what it skipped and plays
// on; past the table's end it shows the end screen.
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "game/battle/game_controller.h"
#include "tests/game/faults/faults_fixture.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

struct TableCase {
    const char* name;
    const char* asset;
    int currentLevel;                   // the saved level index the run starts at
    std::function<void(Json&)> damage;  // on the asset's sheets
    const char* logged;
    bool endScreen = false;
    bool bossLevel = false;  // the player takes the boss popup's offer
};
void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

Json* Row(Json& sheets, const char* sheet, int lv) {
    for (Json& row : sheets[sheet])
        if (row.value("Lv", "") == std::to_string(lv)) return &row;
    return nullptr;
}

const TableCase kCases[] = {
    {"enemy_slots_naming_no_unit", "LevelGDL", 3,
     [](Json& s) {
         Json& row = *Row(s, "Level", 4);
         row["R1_1"] = "M99";
         row["R1_2"] = "R-1";
         row["R1_3"] = "M";
         row["R1_4"] = "X2147483648";
         row["R1_5"] = "R0";
     },
     "names no unit; skipped"},
    {"a_boss_nobody_made_off_the_field", "BossGDL", 9,
     [](Json& s) {
         Json& row = *Row(s, "Boss", 10);
         row["C"] = "7";
         row["Id1"] = "99";
         row["Pos1"] = "3";
         row["Id2"] = "1";
         row["Pos2"] = "16";
         row["Hp2"] = "100";
     },
     "has no template; skipped", false, true},
    {"a_table_shorter_than_the_saved_level", "LevelGDL", 7,
     [](Json& s) {
         Json& rows = s["Level"];
         rows.erase(rows.begin() + 5, rows.end());
     },
     "", true},
};

class DamagedTablesTest : public LevelFlowFixture, public ::testing::WithParamInterface<TableCase> {
protected:
    DamagedTablesTest() : shipped_(engine::Resources::Root()) {
        fs::copy(shipped_, content.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    ~DamagedTablesTest() override {
        engine_.reset();
        engine::Resources::SetRoot(shipped_);
    }
    void Damage(const TableCase& c) {
        const fs::path file = content.path() / (std::string(c.asset) + ".json");
        Json asset = Json::parse(std::ifstream(file));
        c.damage(asset["_cachedJsonData"]);
        std::ofstream(file, std::ios::trunc) << asset.dump(1);
        engine::Resources::SetRoot(content.path());
    }

    TempDir content;
    fs::path shipped_;
};

TEST_P(DamagedTablesTest, TheGameLogsWhatItSkippedAndPlaysOn) {
    const TableCase& c = GetParam();
    Damage(c);
    engine::LogCapture log;
    Launch(Kit::Real);
    Data().UserData.SetCurrentLevel(c.currentLevel);
    Data().UserData.SetIsFirstTimePlaying(false);
    Boot();
    if (c.endScreen) {
        ASSERT_TRUE(RunUntil([] { return ActiveScene() == "LevelComingSoon"; }, 3000)) << "on " << ActiveScene();
        Frames(30);
        EXPECT_TRUE(Visible("ComingSoon"));
        return;
    }
    ASSERT_TRUE(WaitForArranging()) << "the level did not come up";
    if (c.bossLevel) {
        const engine::Ref<Puzzle::GameController> first(Game());
        Levels()->LoadBossLevel();
        ASSERT_TRUE(WaitForLevelSceneAfter(first)) << "the boss level did not come up";
        EXPECT_TRUE(Game()->isBossMode);
    }
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << "nothing logged with: " << c.logged;
    }
    // The level plays to its result and the game goes on to the next battle.
    EXPECT_GE(PlayBattles(2, [this] { Frames(1); }), 2) << "the game did not play on after the damaged level's battle";
}

INSTANTIATE_TEST_SUITE_P(Tables, DamagedTablesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::test
