// Dragging units on the player's grid: pick-up, the drop outcomes, the remembered
// target, the pick-up pose, UI in the way, and input ignored during a battle.
#include <gtest/gtest.h>

#include "engine/content/template_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "field_scene.h"

namespace kestrel::test {
namespace {

using engine::Vector3;

// Plays complete drags on a player grid: Press picks a unit up, MoveTo carries it, Release drops
// it, and DragCell and Jump do it all in one call. What the grid does itself is checked on its
// cells and units; what it asks of the battle is checked in the host's record of saves, created
// units and button updates. The target remembered by the grid outlives a drop, so in a test with
// several drags the earlier one can decide where the next one lands.
class FieldDrop : public GridScene<Puzzle::Field, HostProbe> {
protected:
    // A reference into the saved game, so assigning to it changes what the grid sees. It lists the
    // Melee levels already owned, and a merge into a level not in it takes another path;
    // humanUnlocked does the same for Rangers.
    std::vector<int>& BeastUnlocked() { return Puzzle::Data::DataManager::Instance().SaveGameData.beastUnlocked; }
};

TEST_F(FieldDrop, PressingOnAPlayerUnitPicksItUpAndItFollowsTheFinger) {
    Puzzle::Unit* unit = Put(2, 0, Race::Ranger);
    Press(OnCell(2));
    EXPECT_TRUE(grid->isDragging());
    EXPECT_EQ(grid->selectedUnit(), unit);

    // A point given in world coordinates and turned into a screen point, so the check covers the
    // way back from finger to ground. x and z are allowed a small error, while the height is a
    // constant.
    const Vector3 over(1.3f, 0, -2.2f);
    MoveTo(ScreenOf(over), 3);
    const Vector3 at = unit->transform().position();
    EXPECT_NEAR(at.x, over.x, 0.05f);
    EXPECT_NEAR(at.z, over.z, 0.05f);
    EXPECT_FLOAT_EQ(at.y, Puzzle::Field::kDragHeight);
}

// Each unit fails one condition only: the first has the wrong tag, the second the wrong layer.
TEST_F(FieldDrop, OnlyUnitsTaggedPlayerOnTheUnitLayerArePicked) {
    Puzzle::Unit* enemy = Put(2, 0, Race::Melee);
    enemy->gameObject()->SetTag("Enemy");
    Puzzle::Unit* elsewhere = Put(4, 0, Race::Melee);
    elsewhere->gameObject()->SetLayer(0);
    for (int cell : {2, 4}) {
        Press(OnCell(cell));
        EXPECT_FALSE(grid->isDragging()) << cell;
        // Ends the gesture so that the second cell gets a press of its own.
        Release();
    }
    EXPECT_EQ(host->record.saves, 0) << "no pick-up, no drop";
}

// One drag and its expected end. No value in standing means the target cell is empty, or is the
// dragged unit's own.
struct DropCase {
    const char* what;
    int from;
    int to;
    UnitEntity dragged;
    std::optional<UnitEntity> standing;  // on `to`
    enum Outcome { Move, Cancel, Swap, Merge } outcome;
};

// Joins the fixture with the parameter interface so that the same test body can run for each row.
class FieldDropOutcome : public FieldDrop, public ::testing::WithParamInterface<DropCase> {};

// Whatever the outcome, even a cancelled drag, the grid saves exactly once and lets go of the
// unit.
TEST_P(FieldDropOutcome, EndsAsExpectedAndSavesOnce) {
    const DropCase& c = GetParam();
    // Level 1 counts as owned for both races, so the merging rows, all from level 0 to 1, create
    // their unit directly and not through CreateNewUnit.
    BeastUnlocked() = {0, 1};
    Puzzle::Data::DataManager::Instance().SaveGameData.humanUnlocked = {0, 1};
    const engine::Ref<Puzzle::Unit> dragged = Put(c.from, c.dragged.level, c.dragged.race);
    engine::Ref<Puzzle::Unit> standing;
    if (c.standing) standing = Put(c.to, c.standing->level, c.standing->race);

    DragCell(c.from, c.to);
    eng.RunFrames(30);  // the swapped unit's slide ends

    EXPECT_EQ(host->record.saves, 1);
    EXPECT_FALSE(grid->isDragging());
    EXPECT_EQ(grid->selectedUnit(), nullptr);
    switch (c.outcome) {
        // The unit, its index and both cells have to agree afterwards: the old cell is free and
        // empty, and the unit stands exactly on the new one.
        case DropCase::Move:
            EXPECT_EQ(Cell(c.to).currentUnit, dragged);
            EXPECT_TRUE(Cell(c.from).placeable);
            EXPECT_FALSE(Cell(c.from).currentUnit);
            EXPECT_EQ(dragged->index, c.to);
            EXPECT_EQ(dragged->transform().position(), CellPosition(c.to));
            break;
        case DropCase::Cancel:
            EXPECT_EQ(Cell(c.from).currentUnit, dragged);
            EXPECT_EQ(dragged->index, c.from);
            EXPECT_EQ(dragged->transform().position(), CellPosition(c.from));
            break;
        // Both cells stay occupied and both indices are exchanged. The standing unit slides to its
        // new place, which is why frames were run before its position is compared.
        case DropCase::Swap:
            EXPECT_EQ(Cell(c.to).currentUnit, dragged);
            EXPECT_EQ(Cell(c.from).currentUnit, standing);
            EXPECT_FALSE(Cell(c.from).placeable);
            EXPECT_FALSE(Cell(c.to).placeable);
            EXPECT_EQ(dragged->index, c.to);
            EXPECT_EQ(standing->index, c.from);
            EXPECT_EQ(dragged->transform().position(), CellPosition(c.to));
            EXPECT_EQ(standing->transform().position(), CellPosition(c.from));
            break;
        // Both originals are destroyed and a new unit, one level higher, takes the target cell.
        // Two units of level 0 leave one of level 1 there, and the cell the drag began on is free.
        case DropCase::Merge:
            EXPECT_FALSE(dragged);
            EXPECT_FALSE(standing);
            // An ASSERT, because the following lines read the first entry.
            ASSERT_EQ(host->record.created.size(), 1u);
            EXPECT_EQ(host->record.created[0].level, c.dragged.level + 1);
            EXPECT_EQ(host->record.created[0].race, c.dragged.race);
            EXPECT_TRUE(host->record.created[0].isMerge);
            EXPECT_EQ(host->record.created[0].team, Team::Player);
            EXPECT_EQ(host->record.created[0].position, CellPosition(c.to));
            ASSERT_TRUE(Cell(c.to).currentUnit);
            EXPECT_EQ(Cell(c.to).currentUnit->level, c.dragged.level + 1);
            EXPECT_TRUE(Cell(c.from).placeable);
            EXPECT_EQ(host->record.buttonUpdates, 1);
            break;
    }
    if (c.outcome != DropCase::Merge) {
        EXPECT_TRUE(host->record.created.empty());
    }
}

// The last row is the boundary: two equal units of level 10 would merge at any lower level, but
// above 10 there is nothing, so they swap like unequal ones.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, FieldDropOutcome,
    ::testing::Values(
        DropCase{"onto an empty cell", 0, 7, {0, Race::Melee}, std::nullopt, DropCase::Move},
        DropCase{"back onto its own cell", 6, 6, {3, Race::Ranger}, std::nullopt, DropCase::Cancel},
        DropCase{"onto an equal unit", 0, 1, {0, Race::Melee}, UnitEntity{0, Race::Melee}, DropCase::Merge},
        DropCase{"onto an equal Ranger", 14, 10, {0, Race::Ranger}, UnitEntity{0, Race::Ranger}, DropCase::Merge},
        DropCase{
            "a Ranger onto a Melee of its level", 0, 1, {0, Race::Ranger}, UnitEntity{0, Race::Melee}, DropCase::Swap},
        DropCase{"onto a unit of another level", 5, 12, {0, Race::Melee}, UnitEntity{1, Race::Melee}, DropCase::Swap},
        DropCase{"the highest level onto the highest level",
                 3,
                 4,
                 {10, Race::Melee},
                 UnitEntity{10, Race::Melee},
                 DropCase::Swap}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in these names, so "onto an
        // empty cell" becomes "onto_an_empty_cell". The cast is needed because isalnum is
        // undefined for negative char values.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(FieldDrop, AMergedUnitLightsUpAsItAppearsAndSettlesSoonAfter) {
    BeastUnlocked() = {0, 1};
    Put(0, 0, Race::Melee);
    Put(1, 0, Race::Melee);
    DragCell(0, 1);
    eng.RunFrames(1);
    // The units put down at the start are gone by now; what stands on the target cell is the
    // merged one.
    const engine::Ref<Puzzle::Unit> merged = Cell(1).currentUnit;
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->level, 1);
    EXPECT_TRUE(merged->isFlashing());
    eng.RunFrames(30);
    EXPECT_FALSE(merged->isFlashing());
}

TEST_F(FieldDrop, MergingIntoALevelNeverOwnedGoesThroughCreateNewUnit) {
    // Level 1 is missing from the list, and this alone sends the merge to CreateNewUnit instead of
    // the usual creation.
    BeastUnlocked() = {0};
    const engine::Ref<Puzzle::Unit> dragged = Put(0, 0, Race::Melee);
    const engine::Ref<Puzzle::Unit> standing = Put(1, 0, Race::Melee);
    DragCell(0, 1);

    ASSERT_EQ(host->record.newUnits.size(), 1u);
    EXPECT_EQ(host->record.newUnits[0], std::make_pair(1, Race::Melee));
    // The host is also told which cell the new unit is meant for: the one it was dropped on.
    EXPECT_EQ(host->newUnitBox.get(), &Cell(1));
    EXPECT_TRUE(host->record.created.empty());
    // The button update that comes with an ordinary merge does not happen on this path.
    EXPECT_EQ(host->record.buttonUpdates, 0);
    EXPECT_FALSE(dragged) << "the dragged unit is gone";
    EXPECT_TRUE(standing) << "the battle controller disposes of the unit that stood there";
    EXPECT_TRUE(Cell(0).placeable);
    EXPECT_EQ(host->record.saves, 1);
}

TEST_F(FieldDrop, ATapDropsOnTheCellRememberedFromThePreviousDrag) {
    const engine::Ref<Puzzle::Unit> melee = Put(0, 0, Race::Melee);
    const engine::Ref<Puzzle::Unit> ranger = Put(5, 0, Race::Ranger);
    // This drag exists for its side effect: cell 2 becomes the remembered target.
    DragCell(0, 2);
    ASSERT_EQ(Cell(2).currentUnit, melee);
    EXPECT_EQ(grid->lastPlaceBox(), &Cell(2)) << "the target stays remembered after the drop";

    // A tap tracks no target: the Ranger lands on the remembered cell and swaps.
    Press(OnCell(5));
    Release();
    eng.RunFrames(30);
    EXPECT_EQ(Cell(2).currentUnit, ranger);
    EXPECT_EQ(Cell(5).currentUnit, melee);
    // One save for the drag and one for the tap, which counts as a full drop.
    EXPECT_EQ(host->record.saves, 2);
}

TEST_F(FieldDrop, AFingerOutOfReachOfEveryCellKeepsTheEarlierTarget) {
    // A spot on the ground from which no cell is near enough to become the target.
    const engine::Vector2 farOff = ScreenOf({0, 0, 2.5f});
    const engine::Ref<Puzzle::Unit> melee = Put(0, 0, Race::Melee);
    // Nothing remembered yet: a drag that never comes near a cell goes back home.
    Jump(OnCell(0), farOff);
    EXPECT_EQ(Cell(0).currentUnit, melee);
    EXPECT_EQ(melee->transform().position(), CellPosition(0));
    EXPECT_EQ(grid->lastPlaceBox(), nullptr);
    EXPECT_EQ(host->record.saves, 1);

    // A normal move that makes cell 9 the remembered target for the second half of the test.
    DragCell(0, 9);
    ASSERT_EQ(Cell(9).currentUnit, melee);
    // Another unit dragged far off lands on the cell remembered from that drag.
    const engine::Ref<Puzzle::Unit> ranger = Put(5, 0, Race::Ranger);
    // The same gesture that led back home before now ends in a swap on cell 9, because this time
    // there is a target left over from the last drag.
    Jump(OnCell(5), farOff);
    eng.RunFrames(30);
    EXPECT_EQ(Cell(9).currentUnit, ranger);
    EXPECT_EQ(Cell(5).currentUnit, melee);
    EXPECT_EQ(melee->transform().position(), CellPosition(5));
    // One save each for the return home, the move and the swap.
    EXPECT_EQ(host->record.saves, 3);
}

TEST_F(FieldDrop, TheTargetIsHighlightedWhileDraggingAndUnhighlightedAfter) {
    // Gives the two states different texture names, so the highlight can be read from the
    // renderer.
    MakeLoadedMaps("idle", "selected");
    eng.RunFrames(1);
    Put(0, 0, Race::Melee);
    Press(OnCell(0));
    MoveTo(ScreenOf(CellPosition(3)), 2);
    EXPECT_EQ(Cell(3).renderer->EffectiveTexture(), "selected");
    MoveTo(ScreenOf(CellPosition(8)), 2);
    // Moving on must reset the old cell as well as light up the new one; otherwise highlights
    // would pile up along the path.
    EXPECT_EQ(Cell(3).renderer->EffectiveTexture(), "idle");
    EXPECT_EQ(Cell(8).renderer->EffectiveTexture(), "selected");
    Release();
    EXPECT_EQ(Cell(8).renderer->EffectiveTexture(), "idle");

    // A new drag whose first nearest cell is the remembered one does not light it up.
    Press(OnCell(8));
    // 0.2 beside the centre of cell 8, which is still the nearest cell. The highlight switches
    // when the target changes, and here it does not.
    MoveTo(ScreenOf(CellPosition(8) + Vector3(0.2f, 0, 0)), 2);
    EXPECT_EQ(Cell(8).renderer->EffectiveTexture(), "idle");
    Release();
}

TEST_F(FieldDrop, MeleeUnitsTakeThePickupPoseWhileCarriedRangersDoNot) {
    Puzzle::Unit* melee = Put(0, 0, Race::Melee);
    Puzzle::Unit* ranger = Put(1, 0, Race::Ranger);
    Press(OnCell(0));
    // The pose is set at the press itself, before any movement, and taken back on release.
    EXPECT_TRUE(melee->animator->GetBool(Puzzle::Field::Pickup));
    MoveTo(ScreenOf(CellPosition(2)), 2);
    Release();
    EXPECT_FALSE(melee->animator->GetBool(Puzzle::Field::Pickup));

    // Set by hand to true so that interference would show: a grid that treated Rangers like Melee
    // units would clear it on release.
    ranger->animator->SetBool(Puzzle::Field::Pickup, true);  // whatever it was, the grid leaves it
    Press(OnCell(1));
    MoveTo(ScreenOf(CellPosition(3)), 2);
    Release();
    EXPECT_TRUE(ranger->animator->GetBool(Puzzle::Field::Pickup));
}

TEST_F(FieldDrop, NothingHappensWhileABattleRuns) {
    const engine::Ref<Puzzle::Unit> unit = Put(0, 0, Race::Melee);
    // Set after the unit is placed, so the running battle is the only thing that can keep the drag
    // from working.
    host->record.playing = true;
    DragCell(0, 4);
    EXPECT_FALSE(grid->isDragging());
    EXPECT_EQ(Cell(0).currentUnit, unit);
    EXPECT_EQ(host->record.saves, 0);
}

TEST_F(FieldDrop, AUnitDestroyedWhileCarriedIsNotDropped) {
    Puzzle::Unit* unit = Put(0, 0, Race::Melee);
    Press(OnCell(0));
    MoveTo(ScreenOf(CellPosition(2)), 2);
    // Destroyed between press and release: the release finds no unit, so it neither touches a cell
    // nor saves.
    unit->Destroy();
    Release();
    EXPECT_EQ(host->record.saves, 0);
    EXPECT_TRUE(grid->isDragging()) << "the flags wait for the next pick-up";

    const engine::Ref<Puzzle::Unit> other = Put(6, 0, Race::Ranger);
    Press(OnCell(6));
    // The flag left over from the lost unit does not block this press; the new pick-up replaces
    // the selection.
    EXPECT_EQ(grid->selectedUnit(), other.get());
    MoveTo(ScreenOf(CellPosition(7)), 2);
    Release();
    EXPECT_EQ(Cell(7).currentUnit, other);
}

TEST_F(FieldDrop, APointerOverTheUserInterfacePicksNothingUntilItLeavesIt) {
    // A panel over the lower part of the screen; the unit on cell 2 is outside it.
    auto* canvasRect = engine::ui::RectTransform::Create("Canvas");
    canvasRect->gameObject()->AddComponent<engine::ui::Canvas>();
    canvasRect->gameObject()->AddComponent<engine::ui::CanvasScaler>();
    auto* panel = engine::ui::RectTransform::Create("Panel", canvasRect);
    // Both anchors sit in the lower left corner, so the position counts from there. A panel of
    // 1080 by 400 centred on (540, 200) covers heights 0 to 400, and the press at (540, 100) falls
    // inside it.
    panel->SetAnchors({0, 0}, {0, 0});
    panel->SetSizeDelta({1080, 400});
    panel->SetAnchoredPosition({540, 200});
    panel->gameObject()->AddComponent<engine::ui::Image>();
    eng.RunFrames(1);

    Puzzle::Unit* unit = Put(2, 0, Race::Melee);
    const engine::Vector2 onPanel(540, 100);
    Press(onPanel);
    EXPECT_FALSE(grid->isDragging());
    // The finger is still down from the press on the panel, so a pick-up does not need a fresh
    // press; holding and sliding onto the unit is enough.
    MoveTo(OnCell(2));
    EXPECT_EQ(grid->selectedUnit(), unit) << "the first frame off the panel with a hit picks the unit";
    // Over the panel the carried unit stands still.
    MoveTo(ScreenOf(CellPosition(4)), 2);
    // Taken before the finger returns to the panel, to show that the unit does not follow it
    // there.
    const Vector3 before = unit->transform().position();
    MoveTo(onPanel, 2);
    EXPECT_EQ(unit->transform().position(), before);
    Release();
}

}  // namespace
}  // namespace kestrel::test

namespace kestrel::test {
namespace {

// Repeats pick-up and merge with units made from real content, which brings in their own
// colliders, layer and animator.
TEST_F(FieldDrop, ShippedUnitTemplatesArePickedCarriedAndMerged) {
    BeastUnlocked() = {0, 1};
    // Refs, so that the end of the test can see that both units were destroyed.
    std::vector<engine::Ref<Puzzle::Unit>> units;
    for (int cell : {3, 11}) {
        engine::GameObject* made = engine::Instantiate(engine::TemplateRegistry::Load("Units/Melee 1"));
        ASSERT_NE(made, nullptr);
        made->SetTag("Player");
        // PlaceUnit is given no cell number, so the unit has to stand on its cell before the call.
        made->transform().SetPosition(CellPosition(cell));
        auto* unit = made->GetComponent<Puzzle::Unit>();
        grid->PlaceUnit(unit);
        units.emplace_back(unit);
    }
    eng.RunFrames(1);
    Press(OnCell(3));
    ASSERT_EQ(grid->selectedUnit(), units[0].get());
    EXPECT_TRUE(units[0]->animator->GetBool(Puzzle::Field::Pickup));
    // The flag is set at once, but the animator needs frames to go over to the state it leads to.
    eng.RunFrames(2);
    EXPECT_EQ(units[0]->animator->currentStateName(), "PickedUp");
    MoveTo(ScreenOf(CellPosition(11)), 3);
    Release();
    EXPECT_FALSE(units[0]);
    EXPECT_FALSE(units[1]);
    // The merge asks for one unit of level 1, made from two of level 0.
    ASSERT_EQ(host->record.created.size(), 1u);
    EXPECT_EQ(host->record.created[0].level, 1);
}

}  // namespace
}  // namespace kestrel::test
