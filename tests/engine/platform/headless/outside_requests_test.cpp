// Fixed frames wait for the network: a request answered at once and one answered late
// complete on the same frame, and a time-out stays a real-time one while the game clock
// stands. The server here is the slow network.
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/core/engine.h"
#include "engine/net/web_requests.h"
#include "engine/platform/headless/script.h"
#include "engine/platform/headless/script_runner.h"
#include "tests/engine/net/local_server.h"

using namespace engine;
using namespace engine::headless;
using namespace std::chrono_literals;
using kestrel::test::LocalServer;

namespace {

struct Completion {
    int64_t frame = -1;
    double gameTime = -1;
    bool ok = false;
    bool timedOut = false;
};

// Starts a request at frame 3 of a script, then runs the script's remaining frames.
Completion PlayWithServer(const std::string& url, int timeoutMs) {
    Engine eng;
    std::ostringstream out;
    ScriptRunner runner({}, out);
    EXPECT_TRUE(runner.Run(*ParseScript("frames 3\n")).ok);
    Completion seen;
    WebRequests::Send(WebRequest::Get(url, timeoutMs), [&seen](const WebResponse& r) {
        seen.frame = Time::frameCount();
        seen.gameTime = Time::time();
        seen.ok = r.ok();
        seen.timedOut = r.timedOut;
    });
    EXPECT_TRUE(runner.Run(*ParseScript("frames 5\n")).ok);
    EXPECT_EQ(eng.Service<WebRequests>().pendingCount(), 0u);
    return seen;
}

TEST(OutsideRequestsTest, AnAnswerLandsOnTheSameFrameWhateverTheDelay) {
    LocalServer server;
    server.Get("/now", [](const LocalServer::Request&) { return LocalServer::Response{200, "{}"}; });
    server.Get("/late", [](const LocalServer::Request&) {
        std::this_thread::sleep_for(300ms);  // a slow network
        return LocalServer::Response{200, "{}"};
    });
    ASSERT_NE(server.Start(), 0);
    const Completion now = PlayWithServer(server.url("/now"), 2000);
    const Completion late = PlayWithServer(server.url("/late"), 2000);
    EXPECT_TRUE(now.ok);
    EXPECT_TRUE(late.ok);
    EXPECT_EQ(now.frame, 4) << "handed back in the frame after the one that sent it";
    EXPECT_EQ(late.frame, now.frame);
    EXPECT_DOUBLE_EQ(late.gameTime, now.gameTime);
}

TEST(OutsideRequestsTest, ATimeOutStaysInRealTimeWhileTheGameClockStands) {
    LocalServer server;
    server.Get("/never", [&server](const LocalServer::Request&) {
        server.Hold();
        return LocalServer::Response{200, "{}"};
    });
    ASSERT_NE(server.Start(), 0);
    const auto start = std::chrono::steady_clock::now();
    const Completion c = PlayWithServer(server.url("/never"), 250);
    const auto waited = std::chrono::steady_clock::now() - start;
    server.Release();
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.timedOut);
    EXPECT_EQ(c.frame, 4) << "the frames waited for the time-out instead of running past it";
    EXPECT_GE(waited, 250ms);
}

TEST(OutsideRequestsTest, SettlingWithNothingInFlightReturnsAtOnce) {
    Engine eng;
    SettleOutsideRequests();  // no request service yet
    auto& requests = eng.Service<WebRequests>();
    EXPECT_TRUE(requests.WaitUntilSettled(0ms));
    // A refused connection ends the transfer quickly; it settles before it is handed back.
    auto op = WebRequests::Send(WebRequest::Get("http://127.0.0.1:1/", 2000));
    EXPECT_TRUE(requests.WaitUntilSettled(5s));
    EXPECT_FALSE(op->isDone()) << "handed back only in a frame";
    EXPECT_EQ(requests.pendingCount(), 1u);
    eng.Frame(ScriptRunner::kStep);
    EXPECT_TRUE(op->isDone());
}

}  // namespace
