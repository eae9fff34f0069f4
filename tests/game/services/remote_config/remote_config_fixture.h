/*
 * Runs the remote configuration inside a real engine and lets tests step it frame by frame.
 * StartEngine replaces the engine, fetches the configuration object again and counts the
 * fetch-done events, so a test can play several starts on one data folder. PumpUntil then drives
 * frames until a condition holds. The scripted client takes the place of the HTTP one and posts
 * its answers to the kit's main thread, so they do not arrive inside the call that asked for them.
 */
#pragma once
// A fresh engine on a temporary data folder with the kit's remote configuration on the
// kit object (debug logging on), a log capture, frame pumping that waits for web
// transfers instead of spinning, and a scripted client for the steps a server cannot
// show (update notices, activations that never answer, failing reads).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/web_requests.h"
#include "game/services/remote_config/http_remote_config_client.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "game/services/startup/kit_main_thread.h"
#include "game/services/startup/zeo_mod.h"
#include "tests/support/log_lines.h"
#include "tests/support/temp_dir.h"

namespace remote_config_test {

using namespace Zeo::MOD;

class ScriptedClient final : public IRemoteConfigClient {
public:
    ConfigDefaultsTable defaults;
    // The transparent comparison lets GetValue look up a string_view without building a string.
    std::map<std::string, std::string, std::less<>> values;  // activated values
    ConfigInfo info;
    TaskStatus fetchStatus = TaskStatus::Completed;
    bool answerActivation = true;
    int activations = 0;
    std::string throwOnKey;
    std::map<int, UpdateListener> listeners;

    void SetDefaultsAsync(ConfigDefaultsTable d, Done done) override {
        defaults = std::move(d);
        KitMainThread::Post(std::move(done));
    }
    void SetConfigSettings(const ConfigSettings&) override {}
    void FetchAsync(std::chrono::milliseconds, FetchDone done) override {
        // The status is read when the posted task runs, so a test may still change it after the
        // call. The task holds this, so the client must outlive it.
        KitMainThread::Post([this, done = std::move(done)] { done(fetchStatus); });
    }
    void ActivateAsync(ActivateDone done) override {
        // Counted even when no answer follows. With answerActivation false the callback is
        // dropped, which plays an activation that never completes.
        ++activations;
        if (answerActivation && done) KitMainThread::Post([done = std::move(done)] { done(true); });
    }
    // Activated values win over defaults: a key held by both returns the activated text, marked
    // RemoteValue. A key in neither gives an empty ConfigValue.
    ConfigValue GetValue(std::string_view key) const override {
        if (key == throwOnKey) throw std::runtime_error("read failed");
        if (auto it = values.find(key); it != values.end()) return {it->second, ValueSource::RemoteValue};
        for (const auto& [k, v] : defaults)
            if (k == key) return {v.text, ValueSource::DefaultValue};
        return {};
    }
    ConfigInfo Info() const override { return info; }
    int AddOnConfigUpdateListener(UpdateListener l) override {
        listeners[nextId] = std::move(l);
        return nextId++;
    }
    void RemoveOnConfigUpdateListener(int id) override { listeners.erase(id); }
    void Emit(const ConfigUpdateEventArgs& args) {
        // Iterating over a copy lets a listener add or remove listeners while it runs. One removed
        // during the round is still called in that round.
        auto copy = listeners;
        for (auto& [id, l] : copy) l(args);
    }
    std::optional<std::string> DefaultOf(const std::string& key) const {
        for (const auto& [k, v] : defaults)
            if (k == key) return v.text;
        return std::nullopt;
    }
    int nextId = 1;
};

// The folder is declared before the engine, so it exists first and outlives it.
class RemoteConfigFixture : public ::testing::Test {
protected:
    RemoteConfigFixture() {
        engine::Debug::SetStderrEnabled(false);
        StartEngine();
    }
    ~RemoteConfigFixture() override {
        remote = nullptr;
        eng.reset();
        engine::Debug::SetStderrEnabled(true);
    }

    // A new run on the same data folder.
    void StartEngine() {
        remote = nullptr;
        // The old engine is gone before the new one is built, so two never exist at once. The
        // event handler is added again for each run, and tests expecting one event after several
        // restarts rely on old handlers being gone.
        eng.reset();
        eng.emplace(engine::EngineOptions{3, dir.str()});
        remote = &ZeoRemoteConfig::Instance();
        remote->EnableDebug = true;
        fetchDoneRaised = 0;
        ZeoMOD::OnRemoteFetchDoneEvent().Add([this] { ++fetchDoneRaised; });
    }

    // Steps frames until `done` holds, waiting for a running transfer between frames.
    bool PumpUntil(const std::function<bool()>& done, int frameCap = 600) {
        auto& requests = eng->Service<engine::WebRequests>();
        // The condition is tested before the first frame, so one that already holds costs no
        // frame. With a transfer pending each frame may wait up to 100 ms, which makes 600 frames
        // about 60 s at most in waiting.
        for (int i = 0; i < frameCap && !done(); ++i) {
            if (requests.pendingCount() > 0) requests.WaitForCompletion(std::chrono::milliseconds(100));
            eng->RunFrames(1);
        }
        return done();
    }
    bool FetchDone() {
        // IsFetchDone also becomes true after a failed fetch, so callers check IsFetchSuccess
        // separately.
        return PumpUntil([this] { return remote->IsFetchDone; });
    }

    kestrel::test::TempDir dir;
    std::optional<engine::Engine> eng;
    kestrel::test::LogLines log;
    ZeoRemoteConfig* remote = nullptr;
    int fetchDoneRaised = 0;
};

}  // namespace remote_config_test
