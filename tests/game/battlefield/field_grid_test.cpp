// Cells of the grid: the nearest-cell rule, empty-cell search, fullness, placing.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "field_scene.h"

namespace kestrel::test {
namespace {

using engine::Vector3;

// Drives the grid's cell logic directly, without touch input, on the 15-cell scene that GridScene
// builds. The cases cover how a point resolves to a cell, how a free cell is found, when the grid
// counts as full, and what placing a unit changes on both the cell and the unit. Some cases
// reorder or empty the grid's own cell list to tell list position from cell index; Cell(i) reads
// that same list, so it means list position i. The texture case creates its maps partway, to see
// the frames before and after.
class FieldGrid : public GridScene<Puzzle::Field, HostProbe> {};

TEST_F(FieldGrid, NearestCellIsTheClosestWithinReachAndTheEarlierOnTies) {
    struct Case {
        const char* what;
        Vector3 point;
        int expected;  // -1: none
    };
    // Reach is a strict bound on the squared distance: 1.41 squared is 1.9881 and still finds cell
    // 4, while the offset (1, 1, 0) gives exactly 2 and finds nothing.
    const Case cases[] = {
        {"on a cell centre", CellPosition(7), 7},
        {"a little off a cell", CellPosition(12) + Vector3(0.3f, 0.25f, -0.2f), 12},
        {"midway between cells 1 and 2", (CellPosition(1) + CellPosition(2)) * 0.5f, 1},
        {"midway between cells 3 and 8", (CellPosition(3) + CellPosition(8)) * 0.5f, 3},
        {"squared distance just under 2", CellPosition(4) + Vector3(1.41f, 0, 0), 4},
        {"squared distance exactly 2", CellPosition(4) + Vector3(1, 1, 0), -1},
        {"far beyond the grid", Vector3(0, 0, 9), -1},
    };
    for (const Case& c : cases) {
        Puzzle::PlaceBox* found = grid->GetNearestBox(c.point);
        EXPECT_EQ(found, c.expected < 0 ? nullptr : &Cell(c.expected)) << c.what;
    }
}

TEST_F(FieldGrid, ATieGoesToTheCellEarlierInTheListNotTheLowerIndex) {
    // Only the list entries trade places; each box keeps its index and position. The midpoint
    // stays equally far from both, so a rule based on the lowest index would return the other box.
    std::swap(grid->placeableBoxes[1], grid->placeableBoxes[2]);
    EXPECT_EQ(grid->GetNearestBox((CellPosition(1) + CellPosition(2)) * 0.5f),
              &Cell(1));  // now list position 1 is cell 2
    EXPECT_EQ(Cell(1).index, 2);
}

TEST_F(FieldGrid, EmptyCellSearchAndFullness) {
    EXPECT_FALSE(grid->IsFull());
    // -1 asks for the first cell without a unit.
    EXPECT_EQ(grid->GetPlaceableBox(-1), &Cell(0));
    Put(0, 0, Race::Melee);
    Put(1, 0, Race::Ranger);
    EXPECT_EQ(grid->GetPlaceableBox(-1), &Cell(2));
    EXPECT_EQ(grid->GetPlaceableBox(1), &Cell(1)) << "an index gives its cell whatever it holds";
    // 15 is one past the last index. -2 shows that only -1 starts a search; other values out of
    // range give null.
    EXPECT_EQ(grid->GetPlaceableBox(15), nullptr);
    EXPECT_EQ(grid->GetPlaceableBox(-2), nullptr);
    for (int i = 2; i < 15; ++i) Put(i, 0, Race::Melee);
    EXPECT_TRUE(grid->IsFull());
    EXPECT_EQ(grid->GetPlaceableBox(-1), nullptr);
    grid->placeableBoxes.clear();
    EXPECT_TRUE(grid->IsFull()) << "an empty list counts as full";
}

TEST_F(FieldGrid, PlacingAUnitTakesTheCellMovesTheUnitAndRaisesOnUnitPlace) {
    Puzzle::PlaceBox* placedOn = nullptr;
    Cell(6).OnUnitPlace = [&](Puzzle::PlaceBox* box) { placedOn = box; };
    // The offset is 0.25 in squared distance, well within reach, yet not on the centre, so the
    // position check below proves that the unit was moved.
    Puzzle::Unit* unit = MakeUnit(2, Race::Ranger, CellPosition(6) + Vector3(0.4f, 0, 0.3f));
    grid->PlaceUnit(unit);
    EXPECT_EQ(placedOn, &Cell(6));
    EXPECT_EQ(Cell(6).currentUnit.get(), unit);
    EXPECT_FALSE(Cell(6).placeable);
    EXPECT_EQ(unit->index, 6);
    EXPECT_EQ(unit->transform().position(), CellPosition(6));

    Cell(6).Reset();
    EXPECT_TRUE(Cell(6).placeable);
    EXPECT_FALSE(Cell(6).currentUnit);
}

TEST_F(FieldGrid, AUnitOutOfReachOfEveryCellIsNotPlaced) {
    engine::LogCapture log;
    // The first row lies at z = 0, so this point is 64 or more in squared distance from its cells.
    Puzzle::Unit* unit = MakeUnit(0, Race::Melee, Vector3(0, 0, 8));
    grid->PlaceUnit(unit);
    EXPECT_EQ(unit->index, -1);
    EXPECT_FALSE(grid->IsFull());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No grid cell within reach"));
}

TEST_F(FieldGrid, SwapWithoutAnOriginWarnsAndChangesNothing) {
    engine::LogCapture log;
    Puzzle::Unit* unit = Put(3, 1, Race::Melee);
    Cell(3).SwapUnit(nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Something wrong. Drag unit has no box"));
    EXPECT_EQ(Cell(3).currentUnit.get(), unit);
    EXPECT_EQ(unit->index, 3);
}

TEST_F(FieldGrid, ShowAndHideSwitchEveryCellFrame) {
    grid->Hide();
    for (int i = 0; i < 15; ++i) EXPECT_FALSE(Cell(i).renderer->enabled());
    grid->Show();
    for (int i = 0; i < 15; ++i) EXPECT_TRUE(Cell(i).renderer->enabled());
}

TEST_F(FieldGrid, CellFramesShowTheIdleTextureOnceTheMapsAreLoaded) {
    // Before any map loader exists the frame stays as the scene made it.
    eng.RunFrames(2);
    EXPECT_EQ(Cell(0).renderer->EffectiveTexture(), "");
    Cell(0).Highlight();
    EXPECT_EQ(Cell(0).renderer->EffectiveTexture(), "") << "highlighting waits for the maps too";

    // Cells take up the idle texture in a frame after the maps exist, so one must run first.
    // Highlight and UnHighlight then act at once, with no frame between.
    MakeLoadedMaps("idle.png", "selected.png");
    eng.RunFrames(1);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(Cell(i).renderer->EffectiveTexture(), "idle.png") << i;
    Cell(4).Highlight();
    EXPECT_EQ(Cell(4).renderer->EffectiveTexture(), "selected.png");
    Cell(4).UnHighlight();
    EXPECT_EQ(Cell(4).renderer->EffectiveTexture(), "idle.png");
}

}  // namespace
}  // namespace kestrel::test
