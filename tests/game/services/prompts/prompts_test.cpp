// The rate prompt (stars, the rate and close buttons, the reports, the stored flag) and
// the update prompt, on the persistent popup canvas of a run with the real kit.
#include <gtest/gtest.h>

#include <variant>

#include "engine/core/game_object.h"
#include "engine/store/pref_store.h"
#include "game/common/config_game.h"
#include "game/scenes/hud_scene.h"
#include "game/shell/ui_game_controller.h"
#include "game/services/prompts/box5_star.h"
#include "game/services/prompts/popup_rate.h"
#include "game/services/prompts/popup_update_new_version.h"
#include "prompts_fixture.h"

using Controllers::Box5Star;
using Controllers::PopupRate;
using Controllers::PopupUpdateNewVersion;
using kestrel::test::PromptsFixture;

namespace {

// Taps through the two store prompts as a player would and checks what they leave behind: lit
// stars, opened addresses, reported events and the stored rating flag. The fixture supplies the
// popup owner, the list of opened addresses and the recording cloud. Tests show a prompt, run a
// frame so that its objects can be tapped, and then press objects by name. The update prompt has
// its own small fixture class below, which shares the same setup.
class RatePromptTest : public PromptsFixture {
protected:
    PopupRate* Rate() { return popups->PopupRate.get(); }
    Box5Star* Stars() { return Rate()->Box5Star.get(); }

    // Which of the five stars are lit, as "11100".
    std::string Lights() {
        std::string out;
        for (const auto& star : Stars()->ArrStar) out += star->IsLit() ? '1' : '0';
        return out;
    }
    static std::string StarName(int id) { return "StarRate" + std::to_string(id); }

    // Fails the test when the parameter is missing and returns -1, a value no star count can
    // match. std::get also throws if the parameter was not logged as a 64-bit integer.
    int64_t StarParameter(const kestrel::test::RecordingCloud::Logged& event) {
        for (const auto& p : event.parameters)
            if (p.name == "rate_star") return std::get<int64_t>(p.value);
        ADD_FAILURE() << "no rate_star in " << event.name;
        return -1;
    }
};

TEST_F(RatePromptTest, ThePromptSitsOnThePopupOwnerUnderTheNamesTheShellLooksFor) {
    ASSERT_NE(Rate(), nullptr);
    ASSERT_NE(popups->PopupUpdateNewVersion.get(), nullptr);
    EXPECT_EQ(Rate()->gameObject()->name(), "PopupRate");
    EXPECT_EQ(popups->PopupUpdateNewVersion->gameObject()->name(), "PopupUpdateNewVersion");
    EXPECT_FALSE(Rate()->IsShowing());
    EXPECT_FALSE(popups->PopupUpdateNewVersion->IsShowing());
    EXPECT_EQ(Stars()->ArrStar.size(), 5u);
}

TEST_F(RatePromptTest, PressingAStarLightsItAndEveryStarBeforeIt) {
    struct Case {
        std::vector<int> presses;
        const char* lights;
        int count;
    };
    // The last press decides, not the highest: 5 then 1 leaves "10000". Pressing the same star
    // twice does not switch it off, so 2 then 2 stays "11000".
    const Case cases[] = {
        {{3}, "11100", 3}, {{5, 1}, "10000", 1}, {{1, 4}, "11110", 4}, {{5}, "11111", 5}, {{2, 2}, "11000", 2},
    };
    for (const Case& c : cases) {
        Rate()->Show();
        Frames(1);
        for (int id : c.presses) ASSERT_TRUE(Tap(StarName(id)));
        EXPECT_EQ(Lights(), c.lights) << "after pressing " << ::testing::PrintToString(c.presses);
        EXPECT_EQ(Stars()->GetNumStar(), c.count);
        // Each case relies on Show clearing the stars of the one before; hiding here lets the next
        // Show open the prompt afresh.
        Rate()->Hide();
    }
}

TEST_F(RatePromptTest, StarsAreNumberedByTheirPlaceInTheRow) {
    Rate()->Show();
    Frames(1);
    // Identifiers start at 1 while the array starts at 0, so the star at index 2 is number 3.
    for (size_t i = 0; i < Stars()->ArrStar.size(); ++i)
        EXPECT_EQ(Stars()->ArrStar[i]->StarID, static_cast<int>(i) + 1);
}

TEST_F(RatePromptTest, ShowingOpensWithEveryStarOffAndReportsTheLevel) {
    // Set before Show, which reports the current level as the text "Level 7" in rate_position.
    Data().UserData.SetCurrentLevel(7);
    Rate()->Show();
    Frames(1);
    ASSERT_TRUE(Tap(StarName(4)));
    // The close button needs its full path because the update prompt has a BtnClose of its own.
    ASSERT_TRUE(Tap("PopupRate/MainObj/BtnClose"));
    EXPECT_FALSE(Rate()->IsShowing());

    Rate()->Show();
    Frames(1);
    EXPECT_TRUE(Visible("PopupRate"));
    EXPECT_EQ(Lights(), "00000") << "a reopened prompt starts with every star off";
    EXPECT_EQ(Stars()->GetNumStar(), 0);
    EXPECT_FALSE(Visible("StarLight"));

    const auto shows = cloud->Named("rate_show");
    ASSERT_EQ(shows.size(), 2u);
    ASSERT_EQ(shows[0].parameters.size(), 1u);
    EXPECT_EQ(shows[0].parameters[0].name, "rate_position");
    EXPECT_EQ(std::get<std::string>(shows[0].parameters[0].value), "Level 7");
}

// Zero stars is a valid rating: the tap opens the store once, reports rate_star 0, hides the
// prompt and does not count as a refusal.
TEST_F(RatePromptTest, RatingWithoutStarsStillOpensTheStoreReportsZeroAndStoresTheFlag) {
    Rate()->Show();
    Frames(1);
    ASSERT_TRUE(Tap("BtnRate"));

    EXPECT_EQ(opened, std::vector<std::string>{StorePage()});
    const auto submits = cloud->Named("rate_submit");
    ASSERT_EQ(submits.size(), 1u);
    EXPECT_EQ(StarParameter(submits[0]), 0);
    EXPECT_TRUE(Data().SettingData.HasRate());
    // Reads the saved text rather than the object in memory, so a flag that was merely set and not
    // yet written would fail here.
    EXPECT_NE(engine::PlayerPrefs::GetString("SettingData").find("\"HasRate\":true"), std::string::npos)
        << "the flag is stored at once: " << engine::PlayerPrefs::GetString("SettingData");
    EXPECT_FALSE(Rate()->IsShowing());
    EXPECT_TRUE(cloud->Named("rate_notnow").empty());
}

// Pressing 5 and then 4 reports 4, the stars lit at the moment of the tap.
TEST_F(RatePromptTest, RatingReportsTheStarsLit) {
    Rate()->Show();
    Frames(1);
    ASSERT_TRUE(Tap(StarName(5)));
    ASSERT_TRUE(Tap(StarName(4)));
    ASSERT_TRUE(Tap("BtnRate"));
    const auto submits = cloud->Named("rate_submit");
    ASSERT_EQ(submits.size(), 1u);
    EXPECT_EQ(StarParameter(submits[0]), 4);
}

// The two lit stars are discarded: closing sends rate_notnow without a submit, opens no page and
// leaves the flag unset, so the player does not count as having rated.
TEST_F(RatePromptTest, ClosingReportsNotNowAndStoresNothing) {
    Rate()->Show();
    Frames(1);
    ASSERT_TRUE(Tap(StarName(2)));
    ASSERT_TRUE(Tap("PopupRate/MainObj/BtnClose"));
    EXPECT_FALSE(Rate()->IsShowing());
    EXPECT_EQ(cloud->Named("rate_notnow").size(), 1u);
    EXPECT_TRUE(cloud->Named("rate_submit").empty());
    EXPECT_FALSE(Data().SettingData.HasRate());
    EXPECT_TRUE(opened.empty());
}

TEST_F(RatePromptTest, WithoutTheKitThePromptStillWorksAndReportsNothing) {
    // Starts a new run without the kit. The popups pointer belongs to the earlier run, so the
    // prompt is reached through the controller built here instead of Rate().
    Launch(kestrel::test::Kit::None);
    Data().UserData.SetIsFirstOpen(false);
    auto* owner = Scenes::BuildMainController()->Popup.get();
    Frames(1);
    owner->PopupRate->Show();
    Frames(1);
    ASSERT_TRUE(Tap(StarName(3)));
    ASSERT_TRUE(Tap("BtnRate"));
    EXPECT_EQ(opened, std::vector<std::string>{StorePage()});
    EXPECT_TRUE(Data().SettingData.HasRate());
    EXPECT_FALSE(Zeo::MOD::ZeoMOD::initialized()) << "the prompt must not start the kit";
}

class UpdatePromptTest : public PromptsFixture {
protected:
    PopupUpdateNewVersion* Update() { return popups->PopupUpdateNewVersion.get(); }
};

// The prompt stays open after the store has been opened, so a player who comes back without
// updating still sees it. Closing adds no second address.
TEST_F(UpdatePromptTest, TheUpdateButtonOpensTheStoreAndOnlyTheCloseButtonCloses) {
    Update()->Show();
    Frames(1);
    ASSERT_TRUE(Tap("BtnUpdate"));
    EXPECT_EQ(opened, std::vector<std::string>{StorePage()});
    EXPECT_TRUE(Update()->IsShowing());
    ASSERT_TRUE(Tap("PopupUpdateNewVersion/MainObj/BtnClose"));
    EXPECT_FALSE(Update()->IsShowing());
    EXPECT_EQ(opened.size(), 1u);
}

TEST_F(UpdatePromptTest, TheHudOffersTheUpdateOnlyAboveVersionCodeOne) {
    // A scene with just the HUD is enough, since the popup owner persists across the load. The
    // frames after it give the load and the HUD's start time to happen.
    engine::SceneManager::Register("HudOnly", [] { Scenes::BuildGameHud(); });
    engine::SceneManager::LoadScene("HudOnly");
    Frames(3);
    // Without this check the test could pass for the wrong reason: at version code 1 the prompt is
    // hidden whether or not the HUD ran.
    ASSERT_NE(main->UIGame.get(), nullptr) << "the HUD has started";
    // The expectation follows the constant, so raising it from 1 to 2 flips the expected result
    // without an edit here.
    EXPECT_EQ(Update()->IsShowing(), ConfigGame::LastestVersionCode > 1)
        << "version code " << ConfigGame::LastestVersionCode;
}

}  // namespace
