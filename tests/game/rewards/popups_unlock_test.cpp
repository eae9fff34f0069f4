// The unlock card: its content for each race, and its opening at the end of the
// presentation of a level reached for the first time.
#include <algorithm>

#include "game/battle/level_base.h"
#include "game/common/my_func.h"
#include "game/rewards/popup_unlock_unit.h"
#include "tests/game/rewards/popups_fixture.h"

namespace kestrel::test {
namespace {

using Controllers::PopupUnlockUnit;

class UnlockTest : public PopupsTest {
protected:
    PopupUnlockUnit* Popup() { return Popups().PopupUnlockUnit.get(); }
    Puzzle::UnitManager& Units() { return *Puzzle::UnitManager::Instance(); }
    std::string Text(const char* name) { return TextOf(std::string("PopupUnlockUnit/MainObj/") + name); }
};

TEST_F(UnlockTest, TheCardNamesTheRaceAndShowsTheUnitAndItsStats) {
    SetLevel(0);
    Open();
    struct Case {
        Race race;
        int level;
        const char* title;
    };
    for (const Case& c : {Case{Race::Ranger, 3, "New Ranger"}, Case{Race::Melee, 7, "New Melee"}}) {
        const Unit* unit = Units().GetUnit(c.level, c.race);
        const auto* stat = Units().GetUnitStat(c.level, c.race);
        ASSERT_TRUE(unit && stat);
        Popup()->Show(unit, stat);
        Frames(1);
        ASSERT_TRUE(Popup()->IsShowing());
        EXPECT_EQ(Text("title"), c.title);
        EXPECT_EQ(Text("unitName"), unit->unitName);
        EXPECT_EQ(Text("unitDamage"), Puzzle::MyFunc::FormatMoney(stat->damage));
        EXPECT_EQ(Text("unitHealth"), Puzzle::MyFunc::FormatMoney(stat->health));
        EXPECT_EQ(Popup()->unitAvatar->sprite(), unit->avatar);
        Popup()->Hide();
    }
    // Another race leaves the title as it was.
    engine::GameObject* boss = engine::GameObject::CreateTemplate("Boss");
    auto* bossUnit = boss->AddComponent<Unit>();
    bossUnit->race = Race::Boss;
    bossUnit->unitName = "Red Dragon";
    Popup()->Show(bossUnit, nullptr);
    Frames(1);
    EXPECT_EQ(Text("title"), "New Melee");
    EXPECT_EQ(Text("unitName"), "Red Dragon");
    // Without a template nothing opens.
    Popup()->Hide();
    Popup()->Show(nullptr, nullptr);
    EXPECT_FALSE(Popup()->IsShowing());
}

TEST_F(UnlockTest, AFirstTimeLevelOpensTheCardWhenThePresentationEnds) {
    SetLevel(0);
    SavedGrid() = {{0, Melee(1)}};
    GameController* game = Open();
    ASSERT_NE(game, nullptr);
    const auto& unlocked = Records().SaveGameData.beastUnlocked;
    ASSERT_EQ(std::count(unlocked.begin(), unlocked.end(), 2), 0);

    // A merge of two level-1 Melee units on cell 0 into level 2, never owned before.
    game->CreateNewUnit(2, Race::Melee, game->field->placeableBoxes[0].get());
    EXPECT_EQ(std::count(unlocked.begin(), unlocked.end(), 2), 1);
    Seconds(Puzzle::LevelBase::kPresentationEnd - 0.2f);
    EXPECT_FALSE(Popup()->IsShowing()) << "not during the presentation";
    Seconds(0.4f);
    ASSERT_TRUE(Popup()->IsShowing());
    EXPECT_EQ(Text("title"), "New Melee");
    EXPECT_EQ(Text("unitName"), Units().GetUnit(2, Race::Melee)->unitName);
}

}  // namespace
}  // namespace kestrel::test
