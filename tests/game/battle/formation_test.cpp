// Automatic formation and delete mode, through their buttons.
#include <set>

#include "engine/core/random.h"
#include "game/battlefield/field_script_drag.h"
#include "tests/game/battle/level_scene_fixture.h"

namespace kestrel::test {
namespace {

class FormationTest : public LevelSceneTest {
protected:
    // From level index 5 (level 6) both tools are unlocked with the default settings.
    static constexpr int kToolsLevel = 5;

    // Cells holding a unit of `race`, in index order.
    std::set<int> CellsOf(Race race) {
        std::set<int> cells;
        for (int i = 0; i < 15; ++i)
            if (Unit* unit = OnCell(i); unit && unit->race == race) cells.insert(i);
        return cells;
    }
    static int Row(int cell) { return cell / 5 + 1; }
};

TEST_F(FormationTest, MeleeTakeRowThreeFirstAndRangersRowOneFirstEachInRandomOrder) {
    SetLevel(kToolsLevel);
    // Seven Melee and two Rangers spread anywhere.
    SavedGrid() = {{0, Melee(0)}, {1, Melee(1)}, {2, Melee(2)},   {4, Melee(0)}, {5, Ranger(0)},
                   {7, Melee(3)}, {8, Melee(0)}, {10, Ranger(2)}, {13, Melee(0)}};
    Open();
    ASSERT_TRUE(Shown("btnAutoFormat"));
    Tap("btnAutoFormat");

    const std::set<int> melee = CellsOf(Race::Melee);
    const std::set<int> rangers = CellsOf(Race::Ranger);
    ASSERT_EQ(melee.size(), 7u);
    ASSERT_EQ(rangers.size(), 2u);
    int meleeInRow3 = 0;
    for (int cell : melee) {
        EXPECT_GE(Row(cell), 2) << "cell " << cell;
        meleeInRow3 += Row(cell) == 3;
    }
    EXPECT_EQ(meleeInRow3, 5);
    for (int cell : rangers) EXPECT_EQ(Row(cell), 1) << "cell " << cell;
    // Every unit stands on its cell, and the saved grid says the same.
    for (int i = 0; i < 15; ++i) {
        Unit* unit = OnCell(i);
        if (!unit) {
            EXPECT_EQ(SavedGrid().count(i), 0u);
            continue;
        }
        EXPECT_EQ(unit->index, i);
        EXPECT_EQ(SavedGrid().at(i), (UnitEntity{unit->level, unit->race}));
    }
    EXPECT_TRUE(log->Contains("Melee count: 7"));
    EXPECT_TRUE(log->Contains("Ranger count: 2"));
    EXPECT_TRUE(log->Contains("Available slots: Row 1 - 5, Row 2 - 5, Row 3: 5"));
}

TEST_F(FormationTest, TwoFormationsInARowArrangeDifferentlyInGeneral) {
    SetLevel(kToolsLevel);
    for (int i = 0; i < 4; ++i) SavedGrid()[i] = Melee(i);
    for (int i = 5; i < 9; ++i) SavedGrid()[i] = Ranger(i - 5);
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    game->AutoFormation();
    const std::map<int, UnitEntity> first = SavedGrid();
    bool changed = false;
    for (int i = 0; i < 5 && !changed; ++i) {
        game->AutoFormation();
        changed = SavedGrid() != first;
    }
    EXPECT_TRUE(changed);
}

TEST_F(FormationTest, TheFreeUsesCountDownOnTheBadgeThenAVideoIsAsked) {
    StartMainController();
    SetLevel(kToolsLevel);
    SavedGrid() = {{0, Melee(0)}, {14, Ranger(0)}};
    Records().SaveGameData.showFormat = true;
    Records().SaveGameData.formatFreeCount = 3;
    Records().SaveGameData.showDelete = true;  // no introduction covers the buttons
    Open();
    EXPECT_EQ(TextOf("formatFreeCount"), "3");  // the scene shows the badge as saved

    const char* badges[] = {"2", "1"};
    for (const char* badge : badges) {
        Tap("btnAutoFormat");
        EXPECT_TRUE(Shown("formatCountGroup"));
        EXPECT_EQ(TextOf("formatFreeCount"), badge);
    }
    Tap("btnAutoFormat");
    EXPECT_EQ(Records().SaveGameData.formatFreeCount, 0);
    EXPECT_FALSE(Shown("formatCountGroup"));
    // The formations ran: the Ranger stands in row 1 now, the Melee in row 3.
    ASSERT_EQ(CellsOf(Race::Ranger).size(), 1u);
    EXPECT_EQ(Row(*CellsOf(Race::Ranger).begin()), 1);
    EXPECT_EQ(Row(*CellsOf(Race::Melee).begin()), 3);

    // The fourth tap is for a video: the grid stays as it is until one is watched.
    const auto before = SavedGrid();
    Tap("btnAutoFormat");
    EXPECT_EQ(Records().SaveGameData.formatFreeCount, 0);
    EXPECT_EQ(SavedGrid(), before);

    // The next level scene starts with the badge hidden.
    Open();
    EXPECT_FALSE(Shown("formatCountGroup"));
}

TEST_F(FormationTest, BeforeTheIntroductionEveryTapIsFreeAndTheCountGoesNegative) {
    SetLevel(kToolsLevel);
    SavedGrid() = {{3, Melee(0)}};
    Open();
    Tap("btnAutoFormat");
    Tap("btnAutoFormat");
    EXPECT_EQ(Records().SaveGameData.formatFreeCount, -2);
    EXPECT_TRUE(Shown("formatCountGroup"));
    EXPECT_EQ(TextOf("formatFreeCount"), "-2");
    EXPECT_TRUE(log->Contains("formatFreeCount: -2"));
}

TEST_F(FormationTest, TheToolsShowFromTheirLevelOnWithAMainController) {
    StartMainController();
    SetLevel(kToolsLevel - 1);
    Open();
    EXPECT_FALSE(Shown("btnAutoFormat"));
    EXPECT_FALSE(Shown("btnDeleteMode"));
    Boot();
    StartMainController();
    SetLevel(kToolsLevel);
    Open();
    EXPECT_TRUE(Shown("btnAutoFormat"));
    EXPECT_TRUE(Shown("btnDeleteMode"));
}

TEST_F(FormationTest, DeleteModeRemovesADroppedUnitButNeverTheLastOne) {
    SetLevel(kToolsLevel);
    SavedGrid() = {{1, Melee(0)}, {7, Ranger(2)}};
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    LevelBase* level = Level();

    Tap("btnDeleteMode");
    EXPECT_TRUE(game->field->isDeleteMode);
    EXPECT_TRUE(Shown("deleteArea"));
    EXPECT_TRUE(Shown("btnStopDeleteMode"));
    for (const char* name :
         {"fightButton", "buyBeastGemButton", "buyHumanGemButton", "btnAutoFormat", "btnDeleteMode", "meleeOffer"})
        EXPECT_FALSE(Shown(name)) << name;
    EXPECT_FLOAT_EQ(level->defaultLight->intensity(), 0.4f);
    EXPECT_TRUE(level->highlightLight->gameObject()->activeSelf());

    // A drop on the grid returns the unit; a drop in the delete zone removes it.
    ASSERT_EQ(Puzzle::ScriptDrag(1, 2), "");
    ASSERT_NE(OnCell(1), nullptr);
    EXPECT_EQ(OnCell(2), nullptr);
    ASSERT_EQ(Puzzle::ScriptDrag(7, std::nullopt), "");
    EXPECT_EQ(OnCell(7), nullptr);
    const std::map<int, UnitEntity> saved{{1, Melee(0)}};
    EXPECT_EQ(SavedGrid(), saved);
    Frames(1);
    EXPECT_EQ(UnitsOf(Team::Player).size(), 1u);

    // The last unit stays, however low it is dropped.
    ASSERT_EQ(Puzzle::ScriptDrag(1, std::nullopt), "");
    ASSERT_NE(OnCell(1), nullptr);
    EXPECT_EQ(SavedGrid(), saved);

    Tap("btnStopDeleteMode");
    EXPECT_FALSE(game->field->isDeleteMode);
    EXPECT_FALSE(Shown("deleteArea"));
    EXPECT_FALSE(Shown("btnStopDeleteMode"));
    EXPECT_TRUE(Shown("fightButton"));
    EXPECT_TRUE(Shown("buyBeastGemButton"));
    EXPECT_TRUE(Shown("cover"));
    EXPECT_FLOAT_EQ(level->defaultLight->intensity(), 1.0f);
    EXPECT_FALSE(level->highlightLight->gameObject()->activeSelf());
    Frames(2);
    EXPECT_TRUE(Shown("meleeOffer"));
}

TEST_F(FormationTest, EveryUnitOfAFullGridCanReachTheDeleteZone) {
    SetLevel(kToolsLevel);
    for (int i = 0; i < 15; ++i) SavedGrid()[i] = Melee(0);
    Open();
    Tap("btnDeleteMode");
    for (int i = 0; i < 14; ++i) ASSERT_EQ(Puzzle::ScriptDrag(i, std::nullopt), "") << "cell " << i;
    EXPECT_EQ(SavedGrid().size(), 1u);
    EXPECT_EQ(SavedGrid().count(14), 1u);
}

}  // namespace
}  // namespace kestrel::test
