/*
 * Checks the formation and boss tables: parsing slot texts into units, printing rows, finding rows
 * by level, and paying boss rewards. A formation row yields slot texts, and ParseSlot turns each
 * into a unit or nothing. Tests with their own sheets write the text into GameConfig before asking
 * LevelManager or BossGdl for its instance. Boss rewards also read the played level from
 * DataManager, whose index is one below the sheet level.
 */
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/common/const.h"
#include "game/data/records/data_manager.h"
#include "game/data/tables/boss_gdl.h"
#include "game/data/tables/cost_dob.h"
#include "game/data/tables/earn_dob.h"
#include "game/data/tables/level_manager.h"
#include "game/data/tables/offline_dob.h"
#include "tests/game/tables/tables_test_env.h"

namespace kestrel::test {
namespace {

using namespace Puzzle::Data;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;

class LevelAndBossTest : public TablesTest {};

TEST_F(LevelAndBossTest, SlotTextsNameARaceLetterAndAUnitLevel) {
    struct Case {
        const char* slot;
        std::optional<UnitEntity> unit;
    };
    // A capital M or R must be followed by nothing but digits giving a level from 0 to 10. Signs,
    // blanks and trailing letters are refused even where a lenient number parser would take them,
    // as in "M+3".
    const Case cases[] = {
        {"M3", UnitEntity{3, Race::Melee}},
        {"R0", UnitEntity{0, Race::Ranger}},
        {"R10", UnitEntity{10, Race::Ranger}},
        {"M10", UnitEntity{10, Race::Melee}},
        {"", std::nullopt},
        {"M", std::nullopt},
        {"Mx", std::nullopt},
        {"M3a", std::nullopt},
        // Only the two race letters, as capitals, and only the levels a unit can have.
        {"Q9", std::nullopt},
        {"X2", std::nullopt},
        {"m4", std::nullopt},
        {"M11", std::nullopt},
        {"R-1", std::nullopt},
        {"M+3", std::nullopt},
        {" M3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(LevelDOB::ParseSlot(c.slot), c.unit) << "'" << c.slot << "'";
}

TEST_F(LevelAndBossTest, FormationListsItsSlotsRowByRow) {
    LevelDOB row;
    row.Lv = 4;
    row.R1_1 = "M1";
    row.R1_5 = "R2";
    row.R2_3 = "M0";
    row.R3_5 = "R10";
    const auto slots = row.ToList();
    ASSERT_EQ(slots.size(), 15u);
    // Slots run row by row with five to a row, so R<row>_<column> lands at (row - 1) * 5 + column
    // - 1: R2_3 is 5 + 2 = 7 and R3_5 is 14.
    EXPECT_EQ(slots[0], "M1");
    EXPECT_EQ(slots[4], "R2");
    EXPECT_EQ(slots[7], "M0");
    EXPECT_EQ(slots[14], "R10");
    // An unset slot prints as two blanks to keep the width of a one-digit unit; a level 10 unit
    // makes its cell one character wider.
    EXPECT_EQ(row.ToString(), "Level 4:\n[M1][  ][  ][  ][R2]\n[  ][  ][M0][  ][  ]\n[  ][  ][  ][  ][R10]\n");
}

TEST_F(LevelAndBossTest, RowsReadInLogLinesAsWritten) {
    EXPECT_EQ((CostDOB{3, 120, 15}.ToString()),
              "<b>--- Gem Config Level ---</b>\n<b>Level:</b> 3\n<b>Base Cost:</b> 120\n"
              "<b>Cost Increase Per Unit:</b> 15\n");
    // The order of the initializer is Lv, LoseMin, LoseMax, WinMin, WinMax. The reward tests look
    // for this text in the log, so a change of wording reaches them too.
    EXPECT_EQ((EarnDOB{7, 1, 2, 30, 40}.ToString()),
              "<b>--- Earn Level 7 ---</b>\n<b>Lose: 1 - 2 </b>\n<b>Win: 30 - 40 </b>\n");
    EXPECT_EQ((OfflineDOB{2, "55"}.ToString()),
              "<b>--- Offline config ---</b>\n<b>Level:</b> 2\n<b>Earn per minute:</b> 55\n");
    // The arguments are id, health, damage, attack rate and position. The text leaves the attack
    // rate out, so two bosses that differ only there print alike.
    EXPECT_EQ(BossData(2, 5000, 80, 1, 3).ToString(), "Boss 2 - Health: 5000 - Dmg: 80 - Position: 3");
    EXPECT_EQ(BossData(4, 10, 20), BossData(4, 10, 20, 0, 0));
}

TEST_F(LevelAndBossTest, NumberLevelCountsRowsWhateverTheirLevelNumbers) {
    std::string rows;
    // Builds 30 rows with levels 100, 107, 114 and so on up to 303. Doubled braces are how fmt
    // writes a literal brace, and the comma goes before each row but the first.
    for (int i = 0; i < 30; ++i) rows += fmt::format("{}{{\"Lv\": {}, \"R1_1\": \"M0\"}}", i ? "," : "", 100 + i * 7);
    Consts::GameConfig::Instance().customLevelConfig = "{\"Level\": [" + rows + "]}";
    const LevelManager& levels = LevelManager::Instance();
    EXPECT_EQ(levels.NumberLevel(), 30);
    // Levels are matched by their Lv value, not by position: 1 finds nothing, while 107 finds the
    // second row.
    EXPECT_FALSE(levels.GetLevelData(1));
    EXPECT_EQ(levels.GetLevelData(107)->R1_1, "M0");
}

TEST_F(LevelAndBossTest, ShippedFormationsGrowFromTwoBaseUnitsToFullRows) {
    const LevelManager& levels = LevelManager::Instance();
    ASSERT_EQ(levels.NumberLevel(), 100);
    EXPECT_FALSE(levels.GetLevelData(0));
    EXPECT_FALSE(levels.GetLevelData(101));

    // Slots that do not parse, empty ones included, are dropped, so the size of the list is the
    // number of units in the formation.
    auto units = [](const LevelDOB& row) {
        std::vector<UnitEntity> list;
        for (const auto& slot : row.ToList())
            if (auto unit = LevelDOB::ParseSlot(slot)) list.push_back(*unit);
        return list;
    };
    const auto first = units(*levels.GetLevelData(1));
    ASSERT_EQ(first.size(), 2u);
    // ParseSlot gives no negative levels, so a sum of 0 means both units are level 0. Different
    // races then leave one Melee and one Ranger.
    EXPECT_EQ(first[0].level + first[1].level, 0);
    EXPECT_NE(first[0].race, first[1].race);

    // The unit levels are balance; the shape is not: formations never shrink, and the
    // last one fills all three rows with merged units.
    size_t previous = 0;
    for (int level = 1; level <= 100; ++level) {
        const auto row = levels.GetLevelData(level);
        // Must stop the test on a missing row, since the next line dereferences it.
        ASSERT_TRUE(row) << level;
        const size_t count = units(*row).size();
        EXPECT_GE(count, previous) << "level " << level;
        previous = count;
    }
    const auto last = units(*levels.GetLevelData(100));
    EXPECT_EQ(last.size(), 15u);
    for (const UnitEntity& unit : last) {
        EXPECT_GT(unit.level, 0);
        EXPECT_LT(unit.level, CONST::MAX_UNIT_LEVEL);
    }
}

TEST_F(LevelAndBossTest, ShippedBossesFightEveryTenthLevel) {
    const BossGdl& bosses = BossGdl::Instance();
    for (int level = 1; level <= 100; ++level) {
        EXPECT_EQ(bosses.CheckBoss(level), level % 10 == 0) << level;
        // A boss level needs all three parts: its entry in the boss sheet, at least one boss to
        // fight, and an earn row to pay from.
        if (level % 10 == 0) {
            EXPECT_FALSE(bosses.GetBossData(level).empty()) << level;
            EXPECT_TRUE(bosses.EarnDataByLevel(level)) << level;
        }
    }
    // 110 is a multiple of ten but has no row, which shows that the check goes by the sheet and
    // not by arithmetic.
    EXPECT_FALSE(bosses.CheckBoss(110));
}

// Each row covers one case: level 5 has one boss, 9 has two, 12 has none, and 15 claims three
// while giving only two. The earn sheet deliberately mismatches, with a row for level 6, which has
// no boss row, and none for level 9.
constexpr const char* kBosses = R"({
  "Boss": [
    {"Lv": 5, "C": 1, "Id1": 2, "Hp1": 5000, "Dmg1": 80, "AtkRate1": 1, "Pos1": 3},
    {"Lv": 9, "C": 2, "Id1": 1, "Hp1": 100, "Dmg1": 10, "AtkRate1": 2, "Pos1": 2,
                      "Id2": 5, "Hp2": 200, "Dmg2": 20, "AtkRate2": 3, "Pos2": 4},
    {"Lv": 12, "C": 0},
    {"Lv": 15, "C": 3, "Id1": 1, "Hp1": 1, "Id2": 2, "Hp2": 2}
  ],
  "Earn": [{"Lv": 5, "LoseMin": 1, "LoseMax": 2, "WinMin": 70, "WinMax": 70},
           {"Lv": 6, "LoseMin": 1, "LoseMax": 2, "WinMin": 70, "WinMax": 71}]
})";

TEST_F(LevelAndBossTest, OnlyLevelsOfTheBossSheetHaveBossFights) {
    Consts::GameConfig::Instance().customBossConfig = kBosses;
    const BossGdl& bosses = BossGdl::Instance();
    // Level 12 is listed although its C is 0: having a row is what makes a boss level, not the
    // number of bosses in it.
    EXPECT_EQ(bosses.BossLevels(), (std::vector<int>{5, 9, 12, 15}));
    EXPECT_TRUE(bosses.CheckBoss(5));
    EXPECT_FALSE(bosses.CheckBoss(6));  // an earn row alone makes no boss level
    EXPECT_FALSE(bosses.CheckBoss(10));
}

TEST_F(LevelAndBossTest, BossDataTakesTheFirstCBossesOfTheRow) {
    Consts::GameConfig::Instance().customBossConfig = kBosses;
    const BossGdl& bosses = BossGdl::Instance();
    EXPECT_EQ(bosses.GetBossData(5), (std::vector<BossData>{BossData(2, 5000, 80, 1, 3)}));
    EXPECT_EQ(bosses.GetBossData(9), (std::vector<BossData>{BossData(1, 100, 10, 2, 2), BossData(5, 200, 20, 3, 4)}));
    // A row without bosses and a level without a row both give an empty list; CheckBoss is what
    // tells them apart.
    EXPECT_TRUE(bosses.GetBossData(12).empty());
    EXPECT_TRUE(bosses.GetBossData(7).empty());
    EXPECT_EQ(bosses.GetBossData(15).size(), 2u);  // C = 3 is a data error: two bosses at most
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Boss level 15 names 3 bosses"));
    // Boss indexes count from zero and stay below C, so with two bosses 2 is already outside.
    EXPECT_FALSE(bosses.BossDataByLevel(9)->GetBossData(2));
    EXPECT_FALSE(bosses.BossDataByLevel(9)->GetBossData(-1));
}

TEST_F(LevelAndBossTest, BossRewardsComeFromTheBossEarnSheet) {
    Consts::GameConfig::Instance().customBossConfig = kBosses;
    const BossGdl& bosses = BossGdl::Instance();
    // Index 4 plays level 5. Its win range is 70 to 70, and its lose range 1 to 2 leaves out the
    // 2, so both draws have just one possible result.
    DataManager::Instance().UserData.SetCurrentLevel(4);
    EXPECT_EQ(bosses.GetGemWinForLevel(), 70);
    EXPECT_EQ(bosses.GetGemLoseForLevel(), 1);
    EXPECT_TRUE(log.Contains("Reward for boss level 5: <b>--- Earn Level 5 ---</b>"));
    DataManager::Instance().UserData.SetCurrentLevel(8);  // a boss level without an earn row
    EXPECT_FALSE(bosses.GetGemWinForLevel());
}

TEST_F(LevelAndBossTest, AnEmptyBossReplacementKeepsTheShippedBosses) {
    Consts::GameConfig::Instance().customBossConfig = "";
    EXPECT_EQ(BossGdl::Instance().BossLevels().size(), 10u);
}

}  // namespace
}  // namespace kestrel::test
