// Delete mode: a unit released low on the screen is removed, unless it is the last one.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "field_scene.h"

namespace kestrel::test {
namespace {

// Runs the grid in delete mode and plays whole gestures on it: press on a unit's cell, jump to a
// height on the screen, release. The result is read from the cell, the saved game, the host's
// record of saves and the sounds caught here. Height decides between removal and a return home,
// and the last saved unit is kept whatever the height.
class FieldDelete : public GridScene<Puzzle::Field, HostProbe> {
protected:
    FieldDelete() {
        grid->isDeleteMode = true;
        // The sound hook is static and the lambda captures this fixture, so it must be taken out
        // again before the fixture dies. A volume of 1 is recorded as "1.000000", the six decimals
        // of std::to_string.
        Puzzle::Field::PlayOneShot() = [this](const std::string& path, float volume) {
            sounds.push_back(path + "@" + std::to_string(volume));
        };
    }
    ~FieldDelete() override { Puzzle::Field::PlayOneShot() = nullptr; }

    // The screen point whose world point (at the carried unit's depth) lies at viewport y.
    engine::Vector2 AtViewportY(float y) const {
        // Height is a fraction of the screen counted from the bottom, so 0.2 lies in the lowest
        // fifth; x stays in the middle.
        return {static_cast<float>(camera->pixelWidth()) * 0.5f, static_cast<float>(camera->pixelHeight()) * y};
    }

    std::vector<std::string> sounds;
};

TEST_F(FieldDelete, AUnitReleasedBelowTheThresholdIsRemovedAndTheGridSaved) {
    engine::LogCapture log;
    // A Ref turns false once its unit is destroyed, which a raw pointer could not show.
    const engine::Ref<Puzzle::Unit> doomed = Put(3, 2, Race::Melee);
    Put(7, 0, Race::Ranger);
    Jump(OnCell(3), AtViewportY(0.2f));

    EXPECT_FALSE(doomed);
    EXPECT_TRUE(Cell(3).placeable);
    EXPECT_FALSE(Cell(3).currentUnit);
    EXPECT_EQ(host->record.saves, 1);
    EXPECT_EQ(Puzzle::Data::DataManager::Instance().SaveGameData.Units.count(3), 0u);
    EXPECT_EQ(sounds, std::vector<std::string>{"Audios/remove_unit@1.000000"});
    // The text breaks off after 0.19, leaving the remaining digits open.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Screen position: (0.5, 0.19"));
    EXPECT_FALSE(grid->isDragging());
    EXPECT_EQ(grid->selectedUnit(), nullptr);
}

TEST_F(FieldDelete, TheThresholdIsAViewportHeightOf035) {
    struct Case {
        float viewportY;
        bool removed;
    };
    // 0.34 and 0.36 enclose the threshold from both sides.
    for (const Case c : {Case{0.34f, true}, Case{0.36f, false}, Case{0.9f, false}}) {
        const engine::Ref<Puzzle::Unit> unit = Put(0, 0, Race::Melee);
        // A second unit keeps the first from being the last one, which would be refused at any
        // height.
        Put(14, 0, Race::Melee);
        Jump(OnCell(0), AtViewportY(c.viewportY));
        EXPECT_EQ(!unit, c.removed) << c.viewportY;
        if (!c.removed) {
            EXPECT_EQ(Cell(0).currentUnit, unit) << c.viewportY;
            EXPECT_EQ(unit->transform().position(), CellPosition(0)) << "back on its own cell";
            unit->Destroy();
        }
        // Both cells are emptied so that the next height starts from the same grid.
        Cell(0).Reset();
        Cell(14).currentUnit->Destroy();
        Cell(14).Reset();
        eng.RunFrames(1);
    }
}

TEST_F(FieldDelete, TheLastUnitOfTheSavedGridCannotBeRemoved) {
    const engine::Ref<Puzzle::Unit> last = Put(4, 0, Race::Ranger);
    // 0.05 is far below the threshold, so only the last-unit rule can be what refuses.
    Jump(OnCell(4), AtViewportY(0.05f));
    EXPECT_TRUE(last);
    EXPECT_EQ(Cell(4).currentUnit, last);
    EXPECT_EQ(last->transform().position(), CellPosition(4));
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(host->record.saves, 1) << "a refused delete still ends with a save";
}

TEST_F(FieldDelete, DraggingInDeleteModeTracksNoDropTarget) {
    const engine::Ref<Puzzle::Unit> unit = Put(0, 0, Race::Melee);
    Put(1, 0, Race::Melee);
    // Outside delete mode this same drag would move the unit to cell 2 and remember that cell.
    DragCell(0, 2);
    EXPECT_EQ(grid->lastPlaceBox(), nullptr);
    EXPECT_EQ(Cell(0).currentUnit, unit) << "released high up: back home, no move";
    EXPECT_TRUE(Cell(2).placeable);
}

}  // namespace
}  // namespace kestrel::test
