// When the developer's tools show: the corner button and its popup follow the kit's
// switches, product builds included, also when a switch changes after the start.
#include <gtest/gtest.h>

#include "debug_shell_fixture.h"

using ZeoPlugins::ZeoCONST;

namespace {

class DebugAccessTest : public kestrel::test::DebugShellTest {};

TEST_F(DebugAccessTest, TheCornerButtonShowsOnlyWhenNoSwitchTurnsDebuggingOff) {
    struct Case {
        bool productBuild, disableAll, disableInGame, shown;
    };
    // One case with all switches off, one for each switch alone, and one with all on, so that each
    // switch is shown to be enough by itself.
    const Case cases[] = {
        {false, false, false, true}, {true, false, false, false}, {false, true, false, false},
        {false, false, true, false}, {true, true, true, false},
    };
    for (const Case& c : cases) {
        Launch();
        // All three are written in every case, before the main controller starts, so no setting
        // carries over from the case before.
        ZeoCONST::SetEnableProductBuild(c.productBuild);
        ZeoCONST::SetDisableAllDebugMode(c.disableAll);
        ZeoCONST::SetDisableInGameDebug(c.disableInGame);
        StartMain();
        const std::string label =
            ::testing::PrintToString(std::vector<bool>{c.productBuild, c.disableAll, c.disableInGame});
        // Required in the hidden cases too: the corner object exists either way, and only its
        // visibility depends on the switches.
        ASSERT_TRUE(main->inGameDebugObj) << "the corner is the main controller's inGameDebugObj";
        EXPECT_EQ(main->inGameDebugObj->name(), "inGameDebugObj");
        EXPECT_EQ(Visible("debugButton"), c.shown) << label;
        EXPECT_EQ(Visible("fpsText"), c.shown) << label;

        // Calls the popup directly, bypassing the hidden button, since the popup has to check the
        // switches itself.
        Popup()->Show();
        Frames(1);
        EXPECT_EQ(Visible("PopupDebug"), c.shown) << "the popup refuses to open while debugging is off: " << label;
    }
}

TEST_F(DebugAccessTest, ThePressedCornerButtonOpensThePopupOverTheGame) {
    StartMain();
    ASSERT_TRUE(Tap("debugButton"));
    EXPECT_TRUE(Visible("PopupDebug"));
    EXPECT_TRUE(main->Popup->IsPopupShowing());
    // The full path picks the close button of this popup by its place in the hierarchy.
    ASSERT_TRUE(Tap("PopupDebug/MainObj/BtnClose"));
    EXPECT_FALSE(Visible("PopupDebug"));
    EXPECT_TRUE(Visible("debugButton")) << "the corner button is no popup: closing leaves it";
}

TEST_F(DebugAccessTest, AProductBuildFlaggedAfterTheStartHidesTheCorner) {
    StartMain();
    ASSERT_TRUE(Visible("debugButton"));
    // The kit reads its settings when it starts: the switch may arrive after this corner did.
    ZeoCONST::SetEnableProductBuild(true);
    // One frame is enough, so the corner has to look at the switch again while running and not
    // only when it starts.
    Frames(1);
    EXPECT_FALSE(Visible("debugButton"));
    EXPECT_FALSE(Visible("fpsText"));
}

TEST_F(DebugAccessTest, TheMainControllerHidesTheWholeCornerWhenTheKitForbidsIt) {
    // Replaced before the controller is built, so that its start already sees the refusal.
    Puzzle::GameServices::Current().AllowInGameDebug = [] { return false; };
    Data().UserData.SetIsFirstOpen(false);
    main = Scenes::BuildMainController();
    Frames(2);
    ASSERT_TRUE(main->inGameDebugObj);
    // Here the corner's root object itself is inactive, which hides everything below it.
    EXPECT_FALSE(main->inGameDebugObj->activeSelf());
    EXPECT_FALSE(Visible("debugButton"));
}

}  // namespace
