#pragma once
// A fresh engine on a temporary data folder with the game's scenes registered, a
// service kit that is scripted (fetch flag, consent switch, counted calls; the
// default), real, or absent, a platform that
// records the addresses it is asked to open, and helpers that step frames and tap UI
// elements by name the way a player would.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/ui_locator.h"
#include "game/data/records/data_manager.h"
#include "game/game_setup.h"
#include "game/services/game_services.h"
#include "tests/game/config/fake_remote_config.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {

class RecordingPlatform final : public engine::PlatformServices {
public:
    explicit RecordingPlatform(std::vector<std::string>& opened) : opened_(opened) {}
    engine::RuntimePlatform platform() const override { return engine::RuntimePlatform::Headless; }
    void OpenURL(std::string_view url) override { opened_.emplace_back(url); }

private:
    std::vector<std::string>& opened_;
};

// What the scripted kit was asked and what it answers.
struct ScriptedKit {
    bool fetchDone = false;
    bool enableGDPR = false;
    int initializeCalls = 0;
    int loadingEndCalls = 0;
    std::vector<std::string> events;
    std::string policyLink = "https://kestrel.example/privacy";
    FakeRemoteConfig remote;
};

enum class Kit { Scripted, Real, None };

class ShellFixture : public ::testing::Test {
protected:
    ShellFixture() { Launch(); }

    // A new run on the same data folder (the records load again).
    engine::Engine& Launch(Kit mode = Kit::Scripted) {
        engine_.reset();
        engine::EngineOptions options;
        options.dataDir = dir_.str();
        engine_ = std::make_unique<engine::Engine>(options);
        engine_->SetPlatform(std::make_unique<RecordingPlatform>(opened));
        RegisterGameScenes();
        kit = ScriptedKit{};
        if (mode != Kit::Real) Puzzle::GameServices::Current().ClearKit();
        if (mode == Kit::Scripted) WireKit();
        return *engine_;
    }

    void WireKit() {
        auto& s = Puzzle::GameServices::Current();
        s.AllowInGameDebug = [] { return false; };
        s.InitializeKit = [this] { ++kit.initializeCalls; };
        s.RemoteConfig = [this]() -> Consts::IRemoteConfig* { return &kit.remote; };
        s.IsFetchDone = [this] { return kit.fetchDone; };
        s.EnableGDPR = [this] { return kit.enableGDPR; };
        s.LoadingEnd = [this] { ++kit.loadingEndCalls; };
        s.LogEvent = [this](std::string_view name) { kit.events.emplace_back(name); };
        s.PolicyLink = [this] { return kit.policyLink; };
    }

    engine::Engine& eng() { return *engine_; }
    void Frames(int n) { engine_->RunFrames(n); }
    void Seconds(double s) { engine_->RunFrames(static_cast<int>(std::lround(s * 60.0))); }

    // Steps frames until `done` holds; false when it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine_->RunFrames(1);
        }
        return done();
    }

    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

    static bool Visible(std::string_view name) {
        auto info = engine::ui::UiLocator::Find(name);
        return info && info->visible;
    }
    static std::string TextOf(std::string_view name) {
        auto info = engine::ui::UiLocator::Find(name);
        return info ? info->text : std::string();
    }

    // Presses and releases on the element's centre; false when it is not visible.
    bool Tap(std::string_view name) {
        auto info = engine::ui::UiLocator::Find(name);
        if (!info || !info->visible) return false;
        engine_->input().ReportPointer(true, info->center);
        engine_->RunFrames(1);
        engine_->input().ReportPointer(false, info->center);
        engine_->RunFrames(1);
        return true;
    }

    static Puzzle::Data::DataManager& Data() { return Puzzle::Data::DataManager::Instance(); }

    TempDir dir_;
    std::vector<std::string> opened;
    ScriptedKit kit;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace kestrel::test
