// The collection: reached levels as cards with stats, the others locked, rebuilt on
// every show; and the tabs that switch between the races.
#include "game/common/my_func.h"
#include "game/rewards/popup_collection.h"
#include "game/rewards/tab_button.h"
#include "game/rewards/tab_group.h"
#include "tests/game/rewards/popups_fixture.h"

namespace kestrel::test {
namespace {

using Components::UnitCard;
using Components::UnitCardLocked;
using Controllers::PopupCollection;

// Compares the collection popup with the records and the unit catalogue, then drives its two race
// tabs. Cards turns the cards under a tab back into a list of levels, so a whole tab can be
// checked in one comparison. The unlocked lists must be written before Show, because that is when
// the cards are made from them. The tab tests wait half a second after Show before they tap, and
// they reach the group shared by both tabs through one of its buttons.
class CollectionTest : public PopupsTest {
protected:
    PopupCollection* Popup() { return Popups().PopupCollection.get(); }
    // The level of each card under a tab's content, in order; locked cards as -1 - level.
    static std::vector<int> Cards(const engine::Ref<engine::ui::RectTransform>& content) {
        std::vector<int> levels;
        const auto* units = Puzzle::UnitManager::Instance();
        for (engine::Transform* child : content->transform().children()) {
            if (auto* card = child->gameObject()->GetComponent<UnitCard>()) {
                // A card whose name matches no unit keeps -100, so it fails the comparison instead
                // of dropping out of the list.
                int level = -100;
                for (const auto& unit : units->MeleeList)
                    if (unit->unitName == card->unitName->text()) level = unit->level;
                // The card is identified by its shown name alone; a name present in both lists
                // would take its level from this second one.
                for (const auto& unit : units->RangerList)
                    if (unit->unitName == card->unitName->text()) level = unit->level;
                levels.push_back(level);
            } else if (child->gameObject()->GetComponent<UnitCardLocked>()) {
                // Locked cards all add the same -1, so only the position in the list tells which
                // level is locked.
                levels.push_back(-1);
            }
        }
        return levels;
    }
};

TEST_F(CollectionTest, LevelsUpToTheHighestReachedAreUnlockedAndTheRestLocked) {
    // Melee 6 reached by merging, 5 never owned; Ranger up to 2.
    Records().SaveGameData.beastUnlocked = {0, 1, 6};
    // Level 1 is missing here but the highest entry is 2, so levels 0 to 2 are expected unlocked
    // and the other eight of the eleven locked.
    Records().SaveGameData.humanUnlocked = {0, 2};
    Open();
    Popup()->Show();
    ASSERT_TRUE(Popup()->IsShowing());
    EXPECT_EQ(Cards(Popup()->BeastTabContent), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, -1, -1, -1, -1}));
    EXPECT_EQ(Cards(Popup()->HumanTabContent), (std::vector<int>{0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1}));

    const auto* units = Puzzle::UnitManager::Instance();
    auto* first = Popup()->BeastTabContent->transform().GetChild(0)->gameObject()->GetComponent<UnitCard>();
    const auto* stat = units->GetUnitStat(0, Race::Melee);
    EXPECT_EQ(first->unitHealth->text(), Puzzle::MyFunc::FormatMoney(stat->health));
    EXPECT_EQ(first->unitDmg->text(), Puzzle::MyFunc::FormatMoney(stat->damage));
    EXPECT_EQ(first->avatar->sprite(), units->MeleeList[0]->avatar);
    // Child 7 is the first locked card, one past the highest Melee level 6; it still shows the
    // picture of its own unit.
    auto* locked = Popup()->BeastTabContent->transform().GetChild(7)->gameObject()->GetComponent<UnitCardLocked>();
    EXPECT_EQ(locked->avatar->sprite(), units->MeleeList[7]->avatar);

    // Reaching a new level shows on the next opening, with the cards built anew.
    Records().SaveGameData.humanUnlocked.push_back(4);
    Popup()->Hide();
    Popup()->Show();
    Frames(1);
    EXPECT_EQ(Cards(Popup()->HumanTabContent), (std::vector<int>{0, 1, 2, 3, 4, -1, -1, -1, -1, -1, -1}));
    // Eleven cards, not twenty-two: those of the first opening are gone and not added to.
    EXPECT_EQ(Cards(Popup()->BeastTabContent).size(), 11u);
}

TEST_F(CollectionTest, TabsShowOneRaceAtATimeAndClick) {
    Open();
    Popup()->Show();
    Seconds(0.5f);  // the opening punch is over
    EXPECT_TRUE(Popup()->BeastTab->activeSelf());
    EXPECT_FALSE(Popup()->HumanTab->activeSelf());
    // Later checks count from this baseline, since other clicks may have been played while the
    // scene opened.
    const int clicks = CountPlays("Audios/Click");

    Tap("HumanTabButton");
    EXPECT_TRUE(Popup()->HumanTab->activeSelf());
    EXPECT_FALSE(Popup()->BeastTab->activeSelf());
    auto* group = Popup()->HumanTabButton->tabGroup.get();
    EXPECT_EQ(group->selectedTab.get(), Popup()->HumanTabButton.get());
    EXPECT_EQ(Popup()->HumanTabButton->background->sprite(), group->tabSelected);
    // The idle look is checked on the other button as well, because selecting one tab must also
    // reset the one that was selected before.
    EXPECT_EQ(Popup()->BeastTabButton->background->sprite(), group->tabIdle);
    EXPECT_EQ(Popup()->HumanTabButton->label()->color(), group->colorSelected);
    EXPECT_EQ(Popup()->BeastTabButton->label()->color(), group->colorIdle);
    Seconds(0.5f);  // the click sound waits a moment for any other sound
    EXPECT_EQ(CountPlays("Audios/Click"), clicks + 1);

    Tap("BeastTabButton");
    EXPECT_TRUE(Popup()->BeastTab->activeSelf());
    EXPECT_FALSE(Popup()->HumanTab->activeSelf());
    Seconds(0.5f);
    EXPECT_EQ(CountPlays("Audios/Click"), clicks + 2);
}

TEST_F(CollectionTest, AGroupWithoutAnIdleImageSwitchesTheOtherBackgroundsOff) {
    Open();
    Popup()->Show();
    Seconds(0.5f);
    auto* group = Popup()->HumanTabButton->tabGroup.get();
    // With this reference empty, the group has no picture to give an unselected tab, which is the
    // case under test.
    group->tabIdle.clear();
    group->OnTabSelected(Popup()->HumanTabButton.get());
    EXPECT_FALSE(Popup()->BeastTabButton->background->enabled());
    EXPECT_TRUE(Popup()->HumanTabButton->background->enabled());
    // The tab stays pressable on its label.
    Tap("BeastTabButton");
    // Selecting a tab has to switch its background on again, or one that was hidden while idle
    // would stay hidden.
    EXPECT_TRUE(Popup()->BeastTabButton->background->enabled());
    EXPECT_FALSE(Popup()->HumanTabButton->background->enabled());
    EXPECT_TRUE(Popup()->BeastTab->activeSelf());
}

}  // namespace
}  // namespace kestrel::test
