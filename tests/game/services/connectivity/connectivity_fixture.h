/*
 * Supplies the shared ground for the connectivity tests: the override and the server's answers are
 * in place before the first frame, and tests then advance the engine by a fixed count or until a
 * condition holds. Members are destroyed in reverse order, so the engine goes before the server it
 * may still be talking to.
 */
#pragma once
// A fresh engine with a reachable network (fixed through Reachability::SetOverride), a
// local server with an answering, a failing and a holding check address, and frame
// pumping that waits for web transfers instead of spinning.
#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/network_reachability.h"
#include "engine/net/web_requests.h"
#include "game/services/connectivity/connection_manager.h"
#include "game/services/connectivity/zeo_common.h"
#include "game/services/connectivity/zeo_config.h"
#include "tests/game/services/remote_config/http_test_server.h"

namespace connectivity_test {

using namespace ZeoPlugins;
using engine::NetworkReachability;
using engine::Reachability;

class ConnectivityFixture : public ::testing::Test {
protected:
    ConnectivityFixture() {
        engine::Debug::SetStderrEnabled(false);
        Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        server.Answer("/ok", 200, "fine", "text/plain");
        server.Answer("/fail", 500, "broken", "text/plain");
        server.Hold("/hold");
        server.Flood("/flood");
        server.Start();
    }
    // The override is global state and would otherwise carry over into later tests.
    ~ConnectivityFixture() override {
        Reachability::SetOverride(std::nullopt);
        engine::Debug::SetStderrEnabled(true);
    }

    // An address where nothing listens.
    static std::string Refused() { return "http://127.0.0.1:1/"; }

    // Waiting costs real time but no game time, so the frame count still fixes how many seconds
    // the checks see.
    void RunFrames(int frames) {
        auto& requests = eng.Service<engine::WebRequests>();
        for (int i = 0; i < frames; ++i) {
            if (requests.pendingCount() > 0) requests.WaitForCompletion(std::chrono::milliseconds(20));
            eng.RunFrames(1);
        }
    }
    // The condition is tested before each frame and once more at the end, so it must be
    // repeatable. The default cap of 600 frames is 10 s of game time.
    bool PumpUntil(const std::function<bool()>& done, int frameCap = 600) {
        auto& requests = eng.Service<engine::WebRequests>();
        for (int i = 0; i < frameCap && !done(); ++i) {
            if (requests.pendingCount() > 0) requests.WaitForCompletion(std::chrono::milliseconds(100));
            eng.RunFrames(1);
        }
        return done();
    }
    // Rounds because 1.05f * 60 can fall just below 63 and would be cut to 62.
    static int Seconds(float s) { return static_cast<int>(std::lround(s * 60.0f)); }

    kestrel::test::HttpTestServer server;
    engine::Engine eng;
    engine::LogCapture log;
};

}  // namespace connectivity_test
