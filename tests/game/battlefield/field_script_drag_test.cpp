// The script runner's drag: real touches from cell to cell, and its error texts.
#include <gtest/gtest.h>

#include "field_scene.h"
#include "game/battlefield/field_script_drag.h"

namespace kestrel::test {
namespace {

// ScriptDrag answers with an empty string when the drag was made and otherwise with the reason it
// was not, so each call here compares the text as well as the resulting grid.
class FieldScriptDrag : public GridScene<Puzzle::Field, HostProbe> {};

TEST_F(FieldScriptDrag, MovesMergesAndDeletesThroughTheTouchPath) {
    Puzzle::Data::DataManager::Instance().SaveGameData.beastUnlocked = {0, 1};
    const engine::Ref<Puzzle::Unit> a = Put(0, 0, Race::Melee);
    Put(14, 0, Race::Melee);
    Put(13, 3, Race::Ranger);

    EXPECT_EQ(Puzzle::ScriptDrag(0, 7), "");
    EXPECT_EQ(Cell(7).currentUnit, a);
    EXPECT_EQ(host->record.saves, 1);

    // The unit moved to cell 7 has the race and level of the one on 14, so this drag merges them
    // into level 1.
    EXPECT_EQ(Puzzle::ScriptDrag(7, 14), "");
    ASSERT_TRUE(Cell(14).currentUnit);
    EXPECT_EQ(Cell(14).currentUnit->level, 1);

    // A drag without a target cell means delete, and is accepted only in this mode.
    grid->isDeleteMode = true;
    const engine::Ref<Puzzle::Unit> ranger = Cell(13).currentUnit;
    EXPECT_EQ(Puzzle::ScriptDrag(13, std::nullopt), "");
    EXPECT_FALSE(ranger);
}

// Each drag starts where the last one ended, and the route takes in all four corners. ASSERT stops
// at the first failure, because later drags would start from a cell the unit never reached.
TEST_F(FieldScriptDrag, ReachesEveryCellOfTheGrid) {
    const engine::Ref<Puzzle::Unit> unit = Put(7, 0, Race::Ranger);
    int at = 7;
    for (int to : {0, 4, 10, 14, 2, 12, 5, 9}) {
        ASSERT_EQ(Puzzle::ScriptDrag(at, to), "") << to;
        EXPECT_EQ(Cell(to).currentUnit, unit) << to;
        at = to;
    }
}

TEST_F(FieldScriptDrag, ExplainsWhyADragCannotBeMade) {
    Put(0, 0, Race::Melee);
    EXPECT_EQ(Puzzle::ScriptDrag(3, 4), "no unit on grid cell 3");
    EXPECT_EQ(Puzzle::ScriptDrag(15, 4), "no grid cell 15");
    EXPECT_EQ(Puzzle::ScriptDrag(0, 20), "no grid cell 20");
    EXPECT_EQ(Puzzle::ScriptDrag(0, std::nullopt), "dragging to delete needs delete mode");
    host->record.playing = true;
    EXPECT_EQ(Puzzle::ScriptDrag(0, 4), "a battle is running; the grid takes no input");
    // Put back so that the running battle cannot be the reason for the next refusal.
    host->record.playing = false;
    // This case comes last because `grid` and its cells are gone afterwards.
    engine::DestroyImmediate(grid->gameObject());
    EXPECT_EQ(Puzzle::ScriptDrag(0, 4), "no grid exists");
}

}  // namespace
}  // namespace kestrel::test
