/*
 * Exercises the gem economy end to end: rows looked up by level, unit prices built from the owned
 * counts, random rewards drawn from price or earn ranges, and the saturating arithmetic beneath
 * them. State flows through singletons: the economy text sits in GameConfig, while the played
 * level and owned counts sit in DataManager and are read again at each call. The tables load once
 * per engine, so a test must set its text before it first asks for the manager. A lookup without a
 * row gives an empty optional, and the price and reward calls pass that on.
 */
#include "game/data/tables/gem_manager.h"

#include <climits>
#include <limits>
#include <set>

#include <gtest/gtest.h>

#include "game/data/records/data_manager.h"
#include "game/data/tables/money.h"
#include "tests/game/tables/tables_test_env.h"

namespace kestrel::test {
namespace {

using Puzzle::Data::CostDOB;
using Puzzle::Data::DataManager;
using Puzzle::Data::GemManager;
using Puzzle::Entity::Race;

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

class GemManagerTest : public TablesTest {
protected:
    // The text has to be written before Instance() is called, because the first call in an engine
    // loads the tables and later calls return the same loaded object.
    GemManager& WithEconomy(const char* text) {
        Consts::GameConfig::Instance().customGemConfig = text;
        return GemManager::Instance();
    }
    // The index counts from zero while the sheets count from one, so index 2 plays the row with Lv
    // 3.
    static void SetLevelIndex(int index) { DataManager::Instance().UserData.SetCurrentLevel(index); }
    // The beast count raises the Melee price and the human count the Ranger price; swapping them
    // would break the expected prices below.
    static void SetOwned(int beast, int human) {
        DataManager::Instance().SaveGameData.beastOwned = beast;
        DataManager::Instance().SaveGameData.humanOwned = human;
    }
};

TEST_F(GemManagerTest, ShippedSheetsHoldEveryLevelAndNothingBeyond) {
    const GemManager& gems = GemManager::Instance();
    for (int level : {1, 50, 100}) {
        EXPECT_TRUE(gems.CostDataByLevel(level)) << level;
        EXPECT_TRUE(gems.EarnDataByLevel(level)) << level;
        EXPECT_TRUE(gems.OfflineDataByLevel(level)) << level;
        EXPECT_TRUE(gems.RewardDataByLevel(level)) << level;
    }
    // One step outside each end of the shipped range, where a clamping lookup would wrongly return
    // row 1 or row 100.
    for (int level : {0, 101}) {
        EXPECT_FALSE(gems.CostDataByLevel(level)) << level;
        EXPECT_FALSE(gems.EarnDataByLevel(level)) << level;
        EXPECT_FALSE(gems.OfflineDataByLevel(level)) << level;
        EXPECT_FALSE(gems.RewardDataByLevel(level)) << level;
    }
    EXPECT_EQ(gems.CostDataByLevel(1)->Lv, 1);
    EXPECT_EQ(gems.CostDataByLevel(100)->Lv, 100);
}

TEST_F(GemManagerTest, LookUpTakesTheFirstRowOfTheLevelWithoutClampingOrInterpolating) {
    // Level 3 appears twice to show that the first row wins, and the gaps around 2 and 5 show that
    // neighbouring rows are not blended. Lv and Cost mix numbers and strings on purpose.
    const GemManager& gems = WithEconomy(R"({"Cost": [
        {"Lv": "1", "Cost": 120}, {"Lv": 3, "Cost": "120"}, {"Lv": 3, "Cost": 999}, {"Lv": 7, "Cost": 700}]})");
    struct Case {
        int level;
        std::optional<int> cost;
    };
    const Case cases[] = {{1, 120}, {3, 120},          {2, std::nullopt}, {5, std::nullopt},
                          {7, 700}, {8, std::nullopt}, {0, std::nullopt}, {-1, std::nullopt}};
    for (const Case& c : cases) {
        const auto row = gems.CostDataByLevel(c.level);
        // Asserting that both sides agree on presence also makes the later read of c.cost valid
        // whenever a row was found.
        ASSERT_EQ(row.has_value(), c.cost.has_value()) << "level " << c.level;
        if (row) {
            EXPECT_EQ(row->Cost, *c.cost) << "level " << c.level;
        }
    }
    // A number cell and a string cell of the same text read the same.
    EXPECT_EQ(gems.CostDB()[0].Cost, gems.CostDB()[1].Cost);
    EXPECT_EQ(gems.CostDB()[1].IncPerUnit, 0);  // no cell: the default
}

TEST_F(GemManagerTest, UnitPriceAddsTheOwnedUnitsOfItsRaceTimesTheIncrease) {
    const GemManager& gems = WithEconomy(kSmallEconomy);  // level 1: Cost 100, IncPerUnit 20
    struct Case {
        Race race;
        int beastOwned, humanOwned;
        int64_t price;
    };
    // Price is Cost plus owned units of the same race times IncPerUnit: three beasts give 100 + 3
    // * 20 = 160 for Melee and leave Ranger at 100. Boss has no owned count of its own, so it
    // stays at the base cost even with seven of each.
    const Case cases[] = {
        {Race::Melee, 3, 0, 160},  {Race::Melee, 0, 5, 100}, {Race::Ranger, 3, 0, 100},
        {Race::Ranger, 0, 2, 140}, {Race::Boss, 7, 7, 100},
    };
    for (const Case& c : cases) {
        SetOwned(c.beastOwned, c.humanOwned);
        EXPECT_EQ(gems.GetCostOfUnit(1, c.race), c.price)
            << "race " << static_cast<int>(c.race) << " owned " << c.beastOwned << "/" << c.humanOwned;
    }
    EXPECT_FALSE(gems.GetCostOfUnit(4, Race::Melee));
}

TEST_F(GemManagerTest, BuyingAMeleeUnitRaisesOnlyTheMeleePriceOfTheLevelBeingPlayed) {
    const GemManager& gems = WithEconomy(kSmallEconomy);
    SetLevelIndex(2);  // level 3: Cost 300, IncPerUnit 30
    SetOwned(1, 0);
    EXPECT_EQ(gems.GetPriceOfUnit(Race::Melee), 330);
    EXPECT_EQ(gems.GetPriceOfUnit(Race::Ranger), 300);
    // The count changes behind the manager's back, and the next call must already see it: 300 + 2
    // * 30 = 360. Caching a price in the manager would fail here.
    ++DataManager::Instance().SaveGameData.beastOwned;
    EXPECT_EQ(gems.GetPriceOfUnit(Race::Melee), 360);
    EXPECT_EQ(gems.GetPriceOfUnit(Race::Ranger), 300);
    SetLevelIndex(3);  // level 4 has no row
    EXPECT_FALSE(gems.GetPriceOfUnit(Race::Melee));
}

TEST_F(GemManagerTest, PricesAndRewardsStopAtTheEdgeOfSixtyFourBits) {
    // The fields are Lv, Cost and IncPerUnit. With every input at INT_MAX the price is 2^62 -
    // 2^31, still under the 64-bit limit, so the result must be exact and not clamped.
    const CostDOB huge{1, INT_MAX, INT_MAX};
    // The largest 32-bit inputs still fit exactly.
    EXPECT_EQ(GemManager::PriceOf(huge, Race::Melee, INT_MAX, 0),
              int64_t{INT_MAX} + int64_t{INT_MAX} * int64_t{INT_MAX});
    // The negative extreme comes to exactly -2^62, which also fits.
    const CostDOB falling{1, INT_MIN, INT_MAX};
    EXPECT_EQ(GemManager::PriceOf(falling, Race::Ranger, 0, INT_MIN), int64_t{INT_MIN} + int64_t{INT_MIN} * INT_MAX);

    engine::Rng rng(7);
    // Equal bounds pin the draw to one value, so the result does not depend on the seed. Three
    // times half the maximum overflows and must stop at the limit; the next line does the same
    // downwards.
    EXPECT_EQ(GemManager::LuckyRewardOf(kMax / 2, kMax / 2, 3, rng), kMax);
    EXPECT_EQ(GemManager::LuckyRewardOf(kMax / 2, kMax / 2, -3, rng), kMin);
    // The width kMax - kMin does not fit in int64_t, so the draw cannot compute it with plain
    // signed subtraction. Multiplying by 0 makes the result known whatever was drawn.
    EXPECT_EQ(GemManager::LuckyRewardOf(kMin, kMax, 0, rng), 0);  // the widest range draws without overflow

    struct Case {
        int64_t a, b, sum, product;
    };
    // The second row is the classic trap: kMin * -1 is one more than kMax and has to clamp. In the
    // fourth, kMax is odd, so kMax / 2 * 2 gives kMax - 1, which fits and must not be clamped.
    const Case cases[] = {{kMax, 1, kMax, kMax},
                          {kMin, -1, kMin, kMax},
                          {kMax, kMin, -1, kMin},
                          {kMax / 2, 2, kMax / 2 + 2, kMax - 1},
                          {-5, 3, -2, -15}};
    for (const Case& c : cases) {
        EXPECT_EQ(Puzzle::Data::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(Puzzle::Data::SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
    }
}

TEST_F(GemManagerTest, LuckyRewardSaturatesThroughTheTables) {
    const GemManager& gems = WithEconomy(R"({"Cost": [{"Lv": 1, "Cost": 2147483647, "IncPerUnit": 2147483647}],
                                             "Reward": [{"Lv": 1, "Multiply": 2147483647}]})");
    // Equal counts make both prices 2^62 - 2^31. The price itself fits; only the multiplication by
    // Multiply goes over the limit.
    SetOwned(INT_MAX, INT_MAX);
    EXPECT_EQ(gems.GetLuckyRewardGem(), kMax);
}

TEST_F(GemManagerTest, LuckyRewardIsThePriceTimesMultiplyWhenBothPricesAgree) {
    const GemManager& gems = WithEconomy(kSmallEconomy);  // level 1: Multiply 3
    SetOwned(2, 2);                                       // both 140
    // With both prices at 100 + 2 * 20 the range has no width and must yield that price, so each
    // repeat gives 140 * 3.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(gems.GetLuckyRewardGem(), 420);
}

TEST_F(GemManagerTest, LuckyRewardDrawsFromTheCheaperUpToTheDearerPrice) {
    const GemManager& gems = WithEconomy(kSmallEconomy);
    SetOwned(1, 0);  // Melee 120, Ranger 100, Multiply 3
    std::set<int64_t> seen;
    // 600 draws over 20 possible bases make missing even one of them practically impossible, so
    // the exact count below is a stable check.
    for (int i = 0; i < 600; ++i) {
        const int64_t gem = *gems.GetLuckyRewardGem();
        // The base is drawn first and multiplied afterwards, so results come in steps of Multiply,
        // from 100 * 3 = 300 to 119 * 3 = 357.
        ASSERT_EQ(gem % 3, 0);
        ASSERT_GE(gem, 300);
        ASSERT_LT(gem, 360);
        seen.insert(gem);
    }
    EXPECT_EQ(seen.size(), 20u);  // every base from 100 to 119 came up; 120 never
    SetLevelIndex(3);
    EXPECT_FALSE(gems.GetLuckyRewardGem());
}

TEST_F(GemManagerTest, WinAndLoseGemsAreDrawnFromTheHalfOpenRangeOfTheLevel) {
    const GemManager& gems = WithEconomy(kSmallEconomy);
    struct Case {
        int levelIndex;
        bool win;
        std::set<int64_t> values;
    };
    // The upper bound is left out, so 20 to 25 yields 20 through 24 and 5 to 8 yields 5 through 7.
    // Equal bounds are no empty range: they pay that single value.
    const Case cases[] = {
        {0, true, {20}},                  // WinMin 20, WinMax 20
        {1, true, {20, 21, 22, 23, 24}},  // WinMin 20, WinMax 25
        {0, false, {5, 6, 7}},
        {2, false, {9}},  // LoseMin 9 above LoseMax 1: a data error pays the minimum
    };
    for (const Case& c : cases) {
        SetLevelIndex(c.levelIndex);
        std::set<int64_t> seen;
        // Collecting the values into a set catches a missing value as well as one outside the
        // range when it is compared with the full expected set.
        for (int i = 0; i < 300; ++i) seen.insert(*(c.win ? gems.GetGemWinForLevel() : gems.GetGemLoseForLevel()));
        EXPECT_EQ(seen, c.values) << "level index " << c.levelIndex << (c.win ? " win" : " lose");
    }
    // A draw also logs the earn row it used, under the one-based level number.
    EXPECT_TRUE(log.Contains("Reward for level 2: <b>--- Earn Level 2 ---</b>\n"));
    SetLevelIndex(5);
    EXPECT_FALSE(gems.GetGemWinForLevel());
    EXPECT_FALSE(gems.GetGemLoseForLevel());
}

TEST_F(GemManagerTest, OfflineRateIsTheWholeNumberOfTheLevelsRow) {
    const GemManager& gems = WithEconomy(kSmallEconomy);
    EXPECT_EQ(gems.GetOfflineGem(), 150);
    SetLevelIndex(1);
    EXPECT_FALSE(gems.GetOfflineGem());  // "1.5"
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GemPerMinute of level 2 is not a whole number"));
    SetLevelIndex(3);
    EXPECT_FALSE(gems.GetOfflineGem());

    struct Case {
        const char* text;
        std::optional<int32_t> rate;
    };
    // The whole text must be an integer that fits 32 bits; a trailing blank or one step past
    // INT_MAX is refused. A rate of 0 is a real value, distinct from no rate.
    const Case cases[] = {{"150", 150},
                          {"0", 0},
                          {"-3", -3},
                          {"2147483647", INT_MAX},
                          {"2147483648", std::nullopt},
                          {"", std::nullopt},
                          {"abc", std::nullopt},
                          {"12 ", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(GemManager::ParseGemPerMinute(c.text), c.rate) << "'" << c.text << "'";
}

TEST_F(GemManagerTest, AnEmptyReplacementKeepsTheShippedEconomy) {
    const GemManager& gems = WithEconomy("");
    EXPECT_EQ(gems.CostDB().size(), 100u);
}

TEST_F(GemManagerTest, AReplacementTextReplacesEverySheet) {
    const GemManager& gems = WithEconomy(R"({"Cost": [{"Lv": 1, "Cost": 7, "IncPerUnit": 1}]})");
    ASSERT_EQ(gems.CostDB().size(), 1u);
    EXPECT_EQ(gems.CostDataByLevel(1)->Cost, 7);
    // The replacement is not merged with the shipped rows: level 2 exists there but is gone here.
    EXPECT_FALSE(gems.CostDataByLevel(2));
    // A sheet the text leaves out is missing from the game.
    EXPECT_TRUE(gems.EarnDB().empty());
    EXPECT_FALSE(gems.GetGemWinForLevel());
}

// Text that cannot be parsed does not fall back to the shipped sheets; the tables stay empty and
// lookups find nothing.
TEST_F(GemManagerTest, AReplacementThatIsNotSheetJsonLeavesTheEconomyEmpty) {
    const GemManager& gems = WithEconomy("{not json");
    EXPECT_TRUE(gems.CostDB().empty());
    EXPECT_TRUE(gems.RewardDB().empty());
    EXPECT_FALSE(gems.GetPriceOfUnit(Race::Melee));
}

TEST_F(GemManagerTest, TablesLoadOncePerEngineSoALaterReplacementWaitsForTheNextRun) {
    const GemManager& gems = GemManager::Instance();
    // Written after the first Instance() call, so this text is not picked up: the same object
    // keeps its 100 shipped rows.
    Consts::GameConfig::Instance().customGemConfig = R"({"Cost": [{"Lv": 1, "Cost": 7}]})";
    EXPECT_EQ(&GemManager::Instance(), &gems);
    EXPECT_EQ(gems.CostDB().size(), 100u);
}

}  // namespace
}  // namespace kestrel::test
