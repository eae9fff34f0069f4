// The one-time introduction of automatic formation as a player meets it on entering the
// level where the formation opens: its button runs a free formation on the level's own
// grid and the badge counts the three free uses from there.
#include <gtest/gtest.h>

#include <map>

#include "game/battlefield/unit.h"
#include "game/shell/popup_delete_show.h"
#include "game/shell/popup_fomation_show.h"
#include "tests/game/shell/e2e_fixture.h"

namespace kestrel::test {
namespace {

using Puzzle::UnitEntity;
using Puzzle::Entity::Race;

class IntroductionTest : public LevelFlowFixture {};

TEST_F(IntroductionTest, TryItRunsTheFreeFormationAndTheBadgeCountsTheThreeFreeUses) {
    const auto& config = Consts::GameConfig::Instance();
    Data().UserData.SetCurrentLevel(config.levelEnableAutoFormat);
    Data().UserData.SetIsFirstOpen(false);
    Data().UserData.SetReceiveFirstOpenGem(true);
    Data().SaveGameData.tutorialComplete = {0, 1, 2, 3};
    // Melee in the front row and Rangers at the back: the formation turns them round.
    Data().SaveGameData.Units = {{0, {0, Race::Melee}},
                                 {1, {1, Race::Melee}},
                                 {12, {0, Race::Ranger}},
                                 {13, {2, Race::Ranger}},
                                 {7, {0, Race::Melee}}};
    ASSERT_TRUE(BootToArranging());
    Controllers::PopupFomationShow* intro = Popups()->PopupFomationShow.get();
    ASSERT_NE(intro, nullptr);
    ASSERT_TRUE(intro->IsShowing());
    ASSERT_TRUE(Popups()->PopupDeleteShow && Popups()->PopupDeleteShow->IsShowing());
    // The level also offers a free unit, over both introductions; the player declines.
    if (Visible("PopupFreeUnit")) {
        ASSERT_TRUE(Tap("PopupFreeUnit/MainObj/BtnClose"));
    }
    // The formation's lies over the delete mode's.
    ASSERT_TRUE(Tap("PopupFomationShow/MainObj/tryButton"));
    EXPECT_FALSE(intro->IsShowing());
    ASSERT_TRUE(Tap("PopupDeleteShow/MainObj/tryButton"));
    const auto& save = Data().SaveGameData;
    EXPECT_TRUE(save.showFormat);
    EXPECT_EQ(save.formatFreeCount, 3) << "the run of the introduction is free";
    int melee = 0, ranger = 0;
    for (const auto& [cell, unit] : save.Units) {
        if (unit.race == Race::Melee) {
            EXPECT_GE(cell, 10) << "Melee take the back row first";
            ++melee;
        } else {
            EXPECT_LT(cell, 5) << "Rangers take the front row first";
            ++ranger;
        }
        const Puzzle::Unit* standing = Game()->GetUnit(cell);
        ASSERT_NE(standing, nullptr) << "the saved grid is where the units stand, cell " << cell;
        EXPECT_EQ(standing->race, unit.race);
    }
    EXPECT_EQ(melee, 3);
    EXPECT_EQ(ranger, 2);
    EXPECT_TRUE(Visible("formatCountGroup"));
    EXPECT_EQ(TextOf("formatFreeCount"), "3");

    // Three free taps count down, the badge goes at none left.
    for (const char* left : {"2", "1"}) {
        ASSERT_TRUE(Tap("btnAutoFormat"));
        EXPECT_EQ(TextOf("formatFreeCount"), left);
    }
    ASSERT_TRUE(Tap("btnAutoFormat"));
    EXPECT_EQ(save.formatFreeCount, 0);
    EXPECT_FALSE(Visible("formatCountGroup"));

    // The introduction is not offered again on the next visit of the level.
    eng().SendApplicationQuit();
    ASSERT_TRUE(Relaunch());
    EXPECT_FALSE(Popups()->PopupFomationShow->IsShowing());
}

}  // namespace
}  // namespace kestrel::test
