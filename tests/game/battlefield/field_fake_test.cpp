// The demonstration grid: the same drag rules, its own merge, no pick-up pose.
#include <gtest/gtest.h>

#include "field_scene.h"

namespace kestrel::test {
namespace {

// Runs the demonstration grid in the shared scene and collects the path of each sound it plays.
// PlayOneShot is a hook belonging to the class, so the constructor swaps it for a recorder instead
// of setting it on one grid object.
class FieldFakeDrop : public GridScene<Puzzle::FieldFake, FakeHostProbe> {
protected:
    FieldFakeDrop() {
        Puzzle::FieldFake::PlayOneShot() = [this](const std::string& path, float) { sounds.push_back(path); };
    }
    // The hook outlives the fixture and its lambda holds `this`, so it is cleared before `sounds`
    // goes away.
    ~FieldFakeDrop() override { Puzzle::FieldFake::PlayOneShot() = nullptr; }
    std::vector<std::string> sounds;
};

// Two level 0 melee units merge into level 0 + 1 = 1 on the target cell, although only level 0 is
// listed as unlocked. Both old units are held by Ref, which turns false once they are destroyed.
TEST_F(FieldFakeDrop, MergingCreatesTheNextLevelAtOnceWithoutAnUnlockCheck) {
    Puzzle::Data::DataManager::Instance().SaveGameData.beastUnlocked = {0};
    const engine::Ref<Puzzle::Unit> dragged = Put(0, 0, Race::Melee);
    const engine::Ref<Puzzle::Unit> standing = Put(1, 0, Race::Melee);
    DragCell(0, 1);

    EXPECT_FALSE(dragged);
    EXPECT_FALSE(standing);
    ASSERT_EQ(host->record.created.size(), 1u);
    EXPECT_EQ(host->record.created[0].level, 1);
    EXPECT_EQ(host->record.created[0].race, Race::Melee);
    EXPECT_EQ(host->record.created[0].position, CellPosition(1));
    ASSERT_TRUE(Cell(1).currentUnit);
    EXPECT_EQ(Cell(1).currentUnit->level, 1);
    EXPECT_TRUE(Cell(0).placeable);
    EXPECT_EQ(sounds, std::vector<std::string>{"Audios/Merge"});
    EXPECT_EQ(host->record.saves, 1);
}

TEST_F(FieldFakeDrop, MovesAndSwapsLikeThePlayersGridWithoutThePickupPose) {
    Puzzle::Unit* melee = Put(0, 0, Race::Melee);
    Puzzle::Unit* ranger = Put(2, 0, Race::Ranger);
    // The finger is down but has not moved yet, the moment at which a pick-up pose would show.
    Press(OnCell(0));
    EXPECT_FALSE(melee->animator->GetBool(Puzzle::Field::Pickup));
    MoveTo(ScreenOf(CellPosition(6)), 2);
    Release();
    EXPECT_EQ(Cell(6).currentUnit.get(), melee);

    // The target now holds a unit of another race, so the two change places. With the earlier move
    // that makes two saves, and no merge sound.
    DragCell(6, 2);
    eng.RunFrames(30);
    EXPECT_EQ(Cell(2).currentUnit.get(), melee);
    EXPECT_EQ(Cell(6).currentUnit.get(), ranger);
    EXPECT_EQ(host->record.saves, 2);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(FieldFakeDrop, IgnoresInputWhileTheDemonstrationBattleRuns) {
    Puzzle::Unit* unit = Put(0, 0, Race::Melee);
    host->record.playing = true;
    DragCell(0, 3);
    EXPECT_EQ(Cell(0).currentUnit.get(), unit);
    EXPECT_EQ(host->record.saves, 0);
}

}  // namespace
}  // namespace kestrel::test
