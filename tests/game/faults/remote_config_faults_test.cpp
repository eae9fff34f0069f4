// The remote configuration misbehaves while the game loads: the server is down, never
// answers, trickles its answer, fails, or answers something that is not a table of
// values. Whatever it does, the loading screen waits no longer than the fetch time-out,
// the game reaches its first level with the tuning it ships with, and the log says
// what went wrong. A failed fetch leaves nothing to apply; a readable answer whose
// values are not of their keys' kinds has each of them refused.
#include <cctype>
#include <chrono>
#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "game/data/config/game_config.h"
#include "game/services/remote_config/zeo_remote_config.h"
#include "game/services/startup/zeo_mod.h"
#include "tests/game/faults/faults_fixture.h"

namespace kestrel::test {
namespace {

using namespace std::chrono_literals;
using Zeo::MOD::ZeoMOD;
using Zeo::MOD::ZeoRemoteConfig;

enum class Server { Down, Holds, Trickles, Answers, Floods };

struct RemoteCase {
    const char* name;
    Server server;
    int status = 200;
    std::string body;
    const char* type = "application/json";
    bool fetchFails = true;
    const char* logged = "";  // a fragment of a warning the case must leave
};

void PrintTo(const RemoteCase& c, std::ostream* os) { *os << c.name; }

std::string Deep(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

const RemoteCase kCases[] = {
    {"down", Server::Down, 0, "", "", true, "failed: "},
    {"never answers", Server::Holds, 0, "", "", true, "timed out after 2000 ms"},
    {"trickles", Server::Trickles, 0, "", "", true, "timed out after 2000 ms"},
    {"server error", Server::Answers, 503, "busy", "text/plain", true, "HTTP/1.1 503"},
    {"a web page", Server::Answers, 200, "<html><body>Sign in</body></html>", "text/html", true,
     "the answer is not a JSON object"},
    {"bytes", Server::Answers, 200, std::string("\x00\xff\xfe{\"a\x01", 7), "application/octet-stream", true,
     "the answer is not a JSON object"},
    {"cut short", Server::Answers, 200, R"({"gem_gift_first_open": "9", "gem_win)", "application/json", true,
     "the answer is not a JSON object"},
    {"a list", Server::Answers, 200, "[1, 2, 3]", "application/json", true, "the answer is not a JSON object"},
    {"nested deep", Server::Answers, 200, Deep(100000), "application/json", true, "the answer is nested deeper than"},
    {"a value nested deep", Server::Answers, 200, R"({"gem_win_level": )" + Deep(100000) + "}", "application/json",
     true, "the answer is nested deeper than 64 levels"},
    {"a huge answer", Server::Answers, 200, R"({"gem_win_level": ")" + std::string(3u << 20, '9') + "\"}",
     "application/json", true, "longer than the limit of 262144 bytes"},
    {"streams for ever", Server::Floods, 200, "", "", true, "longer than the limit of 262144 bytes"},
    {"a number past a double", Server::Answers, 200, R"({"gem_win_level": 1e999})", "application/json", true,
     "number out of range"},
    {"bad UTF-8", Server::Answers, 200, "{\"gem_win_level\": \"\xC0\xAF\"}", "application/json", true,
     "the answer is not valid JSON"},
    // A readable answer whose values are not of their keys' kinds: the fetch succeeds,
    // the kit reads such a switch as off (and says so), the tuning keeps its values.
    {"values of the wrong kind", Server::Answers, 200,
     R"({"gem_gift_first_open": {"x": 1}, "gem_win_level": "99999999999", "enable_offer": 7,
         "offer_ad_config": "[1,", "custom_level_config": "{not json", "video_free_unit": [true],
         "remove_unit_show": "True", "formation_show": "True"})",
     "application/json", false, "video_free_unit is not a boolean"},
};

class RemoteConfigFaultsTest : public FaultsFixture, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(RemoteConfigFaultsTest, LoadingWaitsNoLongerThanTheTimeOutAndTheShippedTuningStays) {
    const RemoteCase& c = GetParam();
    FaultyServer server;
    switch (c.server) {
        case Server::Down: break;
        case Server::Holds: server.Hold(); break;
        case Server::Trickles: server.Trickle(100ms); break;
        case Server::Answers: server.Answer(c.status, c.body, c.type); break;
        case Server::Floods: server.Flood(); break;
    }
    if (c.server != Server::Down) server.Start();
    setenv("KESTREL_REMOTE_CONFIG_URL", server.Url("/config").c_str(), 1);

    engine::LogCapture log;
    Launch(Kit::Real);
    const std::string shipped = Consts::GameConfig::LoadAsset().ToJson().dump();
    const auto started = std::chrono::steady_clock::now();
    Boot();
    ASSERT_TRUE(PumpUntil([] { return ZeoMOD::initialized() && ZeoMOD::RemoteConfig().IsFetchDone; }))
        << "the fetch never counted as done";
    const auto waited = std::chrono::steady_clock::now() - started;
    // The time-out, and room for a slow (sanitizer) build to get the kit going.
    EXPECT_LT(waited, 2000ms + 2500ms);
    // Once the fetch is done the loading screen goes at its next cycle.
    EXPECT_TRUE(PumpUntil([] { return ActiveScene() != "Loading" && ActiveScene() != "Boot"; }, 120))
        << "still on " << ActiveScene();
    ASSERT_TRUE(WaitForArranging()) << "the first level did not come up";

    ZeoRemoteConfig& remote = ZeoMOD::RemoteConfig();
    EXPECT_EQ(remote.IsFetchSuccess, !c.fetchFails);
    EXPECT_EQ(Consts::GameConfig::Instance().ToJson().dump(), shipped) << "the tuning left its shipped values";
    if (c.fetchFails) {
        EXPECT_TRUE(remote.GetBoolCustomConfig("video_free_unit")) << "the kit's own default was lost";
    }
    if (c.fetchFails) {
        EXPECT_TRUE(log.Contains("Fetch encountered an error."));
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged)) << "no warning with: " << c.logged;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // A server that never stops was cut off near the limit, not read to its end.
    EXPECT_LT(server.floodedBytes(), FaultyServer::kFloodCap / 4);
}

INSTANTIATE_TEST_SUITE_P(Servers, RemoteConfigFaultsTest, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
}  // namespace kestrel::test
