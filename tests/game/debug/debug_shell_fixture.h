#pragma once
// The persistent popups of a run with the scripted kit, whose in-game debug switch
// follows the kit's real rule (ZeoCONST), and the shortcuts to the debug popup.
#include "engine/core/log.h"
#include "game/debug/popup_debug.h"
#include "game/scenes/boot_scene.h"
#include "game/services/connectivity/zeo_const.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "tests/game/shell/shell_fixture.h"

namespace kestrel::test {

class DebugShellTest : public ShellFixture {
protected:
    DebugShellTest() { engine::Debug::SetStderrEnabled(false); }
    ~DebugShellTest() override {
        engine_.reset();
        engine::Debug::SetStderrEnabled(true);
    }

    // The main controller with its popups, as the first scene makes it.
    Controllers::MainController* StartMain() {
        Puzzle::GameServices::Current().AllowInGameDebug = [] {
            return !ZeoPlugins::ZeoCONST::DisableAllDebugMode() && !ZeoPlugins::ZeoCONST::DisableInGameDebug();
        };
        Data().UserData.SetIsFirstOpen(false);
        main = Scenes::BuildMainController();
        Frames(2);
        return main;
    }
    Controllers::PopupDebug* Popup() { return main->Popup->PopupDebug.get(); }

    Controllers::MainController* main = nullptr;
};

}  // namespace kestrel::test
