// Every button of the running game gets its press animation: the popups' and those of
// scenes loaded later.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/scenes/boot_scene.h"
#include "game/screen/button_press_scale.h"
#include "game/shell/shell_ui.h"
#include "tests/game/shell/shell_fixture.h"

namespace kestrel::test {
namespace {

// Builds the main controller, loads a further scene and checks that buttons from both carry a
// ButtonPressScale. Buttons are looked up by object name, inactive ones included, because popups
// exist while hidden. The frames after each step give the installer time to reach the new buttons.
class PressScaleInstallerTest : public ShellFixture {
protected:
    // A button by object name, hidden ones included.
    static engine::ui::Button* ButtonNamed(const std::string& name) {
        // Passing true includes inactive objects. The first match wins, so the name looked for
        // should be unique among the loaded scenes.
        for (engine::ui::Button* b : engine::FindObjectsOfType<engine::ui::Button>(true))
            if (b->gameObject()->name() == name) return b;
        return nullptr;
    }
};

TEST_F(PressScaleInstallerTest, PopupButtonsAndButtonsOfLaterScenesGetThePressAnimation) {
    engine::Debug::SetStderrEnabled(false);
    Data().UserData.SetIsFirstOpen(false);
    Scenes::BuildMainController();
    Frames(2);
    for (const char* name : {"BtnRate", "BtnUpdate", "BtnOk", "jumpButton", "debugButton"}) {
        engine::ui::Button* button = ButtonNamed(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_NE(button->gameObject()->GetComponent<Components::ButtonPressScale>(), nullptr) << name;
    }

    // This button does not exist until the scene loads, so the attachment made for the main
    // controller's own buttons cannot cover it.
    engine::SceneManager::Register("Menu", [] {
        auto* canvas = Controllers::ShellUi::Canvas("MenuCanvas", 0);
        Controllers::ShellUi::PushButton("playButton", canvas, "PLAY", {300, 120}, {0, 0},
                                         Controllers::ShellUi::Palette::Accept());
    });
    engine::SceneManager::LoadScene("Menu");
    Frames(2);
    engine::ui::Button* play = ButtonNamed("playButton");
    ASSERT_NE(play, nullptr);
    EXPECT_NE(play->gameObject()->GetComponent<Components::ButtonPressScale>(), nullptr);

    ASSERT_TRUE(Tap("playButton"));
    Frames(1);
    // Both counts include inactive objects. Equal totals, together with the checks by name, show
    // that later passes do not stack a second component on buttons that have one.
    EXPECT_EQ(engine::FindObjectsOfType<Components::ButtonPressScale>(true).size(),
              engine::FindObjectsOfType<engine::ui::Button>(true).size());
    engine::Debug::SetStderrEnabled(true);
}

}  // namespace
}  // namespace kestrel::test
