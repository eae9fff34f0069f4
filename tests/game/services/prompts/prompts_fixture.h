#pragma once
// The persistent popups of a run with the real service kit (its analytics captured by a
// recording cloud service, no network), a platform that records the addresses it is
// asked to open, and the shell's helpers for frames and taps.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/network_reachability.h"
#include "game/scenes/boot_scene.h"
#include "game/services/analytics/i_analytics_cloud.h"
#include "game/services/analytics/zeo_analytics.h"
#include "game/services/startup/zeo_mod.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "tests/game/shell/shell_fixture.h"
#include "tests/support/recording_cloud.h"

namespace kestrel::test {

class PromptsFixture : public ShellFixture {
protected:
    PromptsFixture() {
        engine::Debug::SetStderrEnabled(false);
        // The kit's connection probe must stay on this machine.
        engine::Reachability::SetOverride(engine::NetworkReachability::NotReachable);
        Launch(Kit::Real);
        Data().UserData.SetIsFirstOpen(false);
        main = Scenes::BuildMainController();
        Frames(1);
        popups = main->Popup.get();
        auto& analytics = Zeo::MOD::ZeoMOD::Analytics();
        analytics.SetCloudService(cloud);
        analytics.EnableAnalytics = true;
        analytics.IsCloudInitialized = true;
    }
    ~PromptsFixture() override {
        engine_.reset();
        engine::Reachability::SetOverride(std::nullopt);
        engine::Debug::SetStderrEnabled(true);
    }

    std::string StorePage() const { return "market://details?id=" + engine::Application::identifier(); }

    Controllers::MainController* main = nullptr;
    Controllers::PopupController* popups = nullptr;
    std::shared_ptr<RecordingCloud> cloud = std::make_shared<RecordingCloud>();
};

}  // namespace kestrel::test
