// The settings popup as a player meets it: built with the main controller's popups,
// three switches that show and change the stored settings, the privacy-policy button
// opening the kit's address, and the close button.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_locator.h"
#include "game/audio/popup_setting.h"
#include "game/scenes/boot_scene.h"
#include "game/scenes/setting_popup.h"
#include "game/services/connectivity/zeo_const.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "tests/game/audio/audio_fixture.h"

using namespace audio_test;
using Controllers::PopupSetting;

namespace {

// Opens the settings popup and works it through simulated pointer input, then compares the stored
// settings, the visible elements and the addresses handed to the platform. The fixture replaces
// the platform services with a recorder, so a tap that opens a link adds to a list instead of
// starting a browser. Elements are found by name through UiLocator, and a tap goes to the centre
// it reports, so an element must be visible before it can be used. The toggles run opposite to the
// settings: a toggle that is on means its setting is off.
class OpenedUrls final : public engine::PlatformServices {
public:
    explicit OpenedUrls(std::vector<std::string>& opened) : opened_(opened) {}
    engine::RuntimePlatform platform() const override { return engine::RuntimePlatform::Headless; }
    // The view is copied into a string, as the text behind it need not last until the test reads
    // the list.
    void OpenURL(std::string_view url) override { opened_.emplace_back(url); }

private:
    // Only referred to: the list belongs to the test, which reads it directly.
    std::vector<std::string>& opened_;
};

class PopupSettingTest : public AudioFixture {
protected:
    PopupSettingTest() {
        eng.SetPlatform(std::make_unique<OpenedUrls>(opened));
        // Registered before the main controller is built, because the popups are made during that
        // build.
        Scenes::RegisterPopupBuilder(Scenes::BuildPopupSetting);
        popups = Scenes::BuildMainController()->Popup.get();
        eng.RunFrames(1);
    }

    PopupSetting* Popup() const { return popups->PopupSetting.get(); }

    static bool Visible(std::string_view name) {
        // An unknown name counts as not visible, the same as a hidden element.
        auto info = engine::ui::UiLocator::Find(name);
        return info && info->visible;
    }
    static bool IsOn(std::string_view name) {
        auto info = engine::ui::UiLocator::Find(name);
        // Also false when the element is missing, so a false result means something only once the
        // element is known to be there.
        return info && info->object && info->object->GetComponent<engine::ui::Toggle>()->isOn();
    }
    // Presses and releases on the element's centre; false when it is not visible.
    bool Tap(std::string_view name) {
        auto info = engine::ui::UiLocator::Find(name);
        if (!info || !info->visible) return false;
        eng.input().ReportPointer(true, info->center);
        // Press and release each get a frame of their own, so the input sees a full click and not
        // just the final state.
        eng.RunFrames(1);
        eng.input().ReportPointer(false, info->center);
        eng.RunFrames(1);
        return true;
    }
    void Open() {
        Popup()->Show();
        eng.RunFrames(2);
    }

    std::vector<std::string> opened;
    Controllers::PopupController* popups = nullptr;
};

TEST_F(PopupSettingTest, IsBuiltHiddenAsThePopupOwnersSettingPopup) {
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Popup()->gameObject()->name(), "PopupSetting");
    EXPECT_FALSE(Popup()->IsShowing());
    EXPECT_TRUE(Popup()->BtnRate);
    EXPECT_TRUE(Popup()->BtnClose);
    EXPECT_FALSE(Visible("ToggleMusic"));
}

TEST_F(PopupSettingTest, TheSwitchesShowAndChangeTheStoredSettings) {
    // Sound starts off while music and vibration start on, so the taps below cover switching in
    // both directions.
    Settings().SetVibration(true);
    Settings().SetSound(false);
    Open();
    for (const char* name : {"ToggleMusic", "ToggleSound", "ToggleVibration", "BtnRate", "BtnClose"})
        EXPECT_TRUE(Visible(name)) << name;
    EXPECT_FALSE(IsOn("ToggleMusic")) << "music on: the toggle is off";
    EXPECT_TRUE(IsOn("ToggleSound")) << "sound off: the toggle is on";
    EXPECT_FALSE(IsOn("ToggleVibration"));

    ASSERT_TRUE(Tap("ToggleMusic"));
    EXPECT_FALSE(Settings().Music());
    ASSERT_TRUE(Tap("ToggleSound"));
    EXPECT_TRUE(Settings().Sound());
    ASSERT_TRUE(Tap("ToggleVibration"));
    EXPECT_FALSE(Settings().Vibration());
}

TEST_F(PopupSettingTest, ThePolicyButtonOpensTheKitsAddress) {
    ZeoPlugins::ZeoCONST::SetPolicyLink("https://kestrel.example/privacy");
    Open();
    ASSERT_TRUE(Tap("BtnRate"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://kestrel.example/privacy"}));
}

TEST_F(PopupSettingTest, WithNoPolicyAddressNothingIsOpened) {
    // Capturing starts before the popup opens, so the warning is caught whether it comes on
    // opening or on the tap.
    engine::LogCapture log;
    Open();
    ASSERT_TRUE(Tap("BtnRate"));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no privacy-policy address"));
}

TEST_F(PopupSettingTest, CloseHidesItAndReopeningShowsTheCurrentValues) {
    Open();
    ASSERT_TRUE(Tap("BtnClose"));
    EXPECT_FALSE(Popup()->IsShowing());
    // Changed while the popup is hidden, so the toggle can only be right if showing the popup
    // reads the settings again.
    Settings().SetMusic(false);
    Open();
    EXPECT_TRUE(IsOn("ToggleMusic"));
}

// Every font and the icon sheet ship with their licence beside them, and the open
// popup shows a credits line naming the makers those licences ask to be credited.
TEST_F(PopupSettingTest, TheCreditsLineNamesTheMakersOfTheShippedArt) {
    const std::filesystem::path content = KESTREL_SOURCE_CONTENT_DIR;
    struct Art {
        const char* file;
        const char* licence;
        // Text that must occur somewhere in the credits line; for the icons it is the licence name
        // and not a maker.
        const char* credited;
    };
    for (const Art& a : {Art{"fonts/LilitaOne-Regular.ttf", "fonts/LilitaOne-OFL.txt", "Lilita One"},
                         Art{"fonts/Lato-Regular.ttf", "fonts/Lato-OFL.txt", "Lato"},
                         Art{"fonts/Lato-Bold.ttf", "fonts/Lato-OFL.txt", "Lato"},
                         Art{"icons/icons.png", "icons/LICENSE.txt", "CC BY 3.0"}}) {
        SCOPED_TRACE(a.file);
        EXPECT_TRUE(std::filesystem::is_regular_file(content / a.file));
        // A missing licence makes file_size throw, which also fails the test; the size limit rules
        // out an empty or token file.
        EXPECT_GT(std::filesystem::file_size(content / a.licence), 200u);
        EXPECT_NE(std::string(Scenes::kCredits).find(a.credited), std::string::npos);
    }
    Open();
    auto credits = engine::ui::UiLocator::Find("PopupSetting/MainObj/Credits");
    ASSERT_TRUE(credits);
    EXPECT_TRUE(credits->visible);
    // The text on screen equals the constant searched above, so those findings hold for what the
    // player sees.
    EXPECT_EQ(credits->text, Scenes::kCredits);
}

}  // namespace
