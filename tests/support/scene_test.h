#pragma once
// A test that drives game scenes in a fresh engine on a temporary data folder, quietly
// and with every log line captured: it steps frames, waits for a condition, opens a
// scene until it is ready, and taps and reads UI elements by name the way a finger and
// an eye do. Header only: the programs that use it link the UI module already.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/ui_locator.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { engine::Debug::SetStderrEnabled(false); }
    ~SceneTest() override {
        StopEngine();
        engine::Debug::SetStderrEnabled(true);
    }

    // A new engine on the same data folder (the records are read from the store again).
    void StartEngine(uint64_t seed) {
        StopEngine();
        engine::EngineOptions options;
        options.dataDir = dir.str();
        options.seed = seed;
        eng = std::make_unique<engine::Engine>(options);
        log = std::make_unique<engine::LogCapture>();
    }

    // A fixture whose members the scene reports into stops the engine in its own
    // destructor, before those members go.
    void StopEngine() {
        log.reset();
        eng.reset();
    }

    // Loads `scene` and steps frames until `ready` holds (at most `limit` frames; the
    // test fails otherwise), then half a second more: maps placed, fade-in over.
    void OpenScene(const std::string& scene, const std::function<bool()>& ready, int limit) {
        engine::SceneManager::LoadScene(scene);
        Frames(1);
        EXPECT_TRUE(RunUntil(ready, limit)) << "the scene never finished loading";
        Frames(30);
    }

    void Frames(int n) { eng->RunFrames(n); }
    void Seconds(float s) { eng->RunFrames(static_cast<int>(std::lround(s * 60.0f))); }
    // Steps frames until `done` holds; false when `limit` frames went by first.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            eng->RunFrames(1);
        }
        return done();
    }

    // A finger tap on the UI element of that name or path; fails the test when it is not on screen.
    void Tap(const std::string& name) {
        const auto info = engine::ui::UiLocator::Find(name);
        ASSERT_TRUE(info && info->visible) << name << " is not on screen";
        eng->input().ReportPointer(true, info->center);
        Frames(1);
        eng->input().ReportPointer(false, info->center);
        Frames(1);
    }
    bool Shown(const std::string& name) {
        const auto info = engine::ui::UiLocator::Find(name);
        return info && info->visible;
    }
    std::string TextOf(const std::string& name) {
        const auto info = engine::ui::UiLocator::Find(name);
        return info ? info->text : std::string();
    }
    bool Interactable(const std::string& name) {
        const auto info = engine::ui::UiLocator::Find(name);
        return info && info->interactable;
    }

    TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    std::unique_ptr<engine::LogCapture> log;
};

}  // namespace kestrel::test
