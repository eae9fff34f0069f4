// The remote tuning through the real binary: a local remote-configuration server
// answers the game's first start, and the first level plays with the values it sent,
// except each one out of its range, which the log names and which keeps the shipped
// value. A server that fails, or one that never stops sending, leaves every shipped
// value; a token for a plain-http address that is not this machine never leaves it.
#include <gtest/gtest.h>

#include <utility>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/engine/net/local_server.h"
#include "tests/support/json_lines.h"
#include "tests/support/run_kestrel.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using kestrel::test::KestrelBinary;
using kestrel::test::LocalServer;

namespace remote_tuning_test {

struct GameRun {
    int status = -1;
    std::vector<nlohmann::json> lines;  // the script's result lines
    std::string log;                    // standard error
};

// One headless start on a fresh data folder: loading, then the first level.
GameRun Start(const std::string& env, const std::string& script) {
    kestrel::test::TempDir dir;
    kestrel::test::WriteFile(dir / "s.ks", script);
    // No internet probe: nothing leaves this machine but what the case sends.
    const std::string command =
        "env -u KESTREL_ANALYTICS_URL -u KESTREL_REMOTE_CONFIG_TOKEN "
        "KESTREL_CONNECTIVITY_CHECK_URLS= " +
        env + " '" + KestrelBinary().string() + "' --headless --log-level info --seed 1 --data-dir '" +
        (dir / "data").string() + "' --script '" + (dir / "s.ks").string() + "' 2>'" + (dir / "err.txt").string() + "'";
    GameRun run;
    kestrel::test::JsonLinesRun out = kestrel::test::RunForJsonLines(command);
    run.status = out.status;
    run.lines = std::move(out.lines);
    run.log = kestrel::test::ReadFile(dir / "err.txt");
    return run;
}

std::string FirstLevelExpecting(int gems) {
    return "wait-until FakeLoading\nwait-gone FakeLoading\nexpect-text LevelTitle \"Level 1\"\n"
           "expect-text gemValue " +
           std::to_string(gems) + "\n";
}

void ExpectAllOk(const GameRun& run) {
    EXPECT_EQ(run.status, 0);
    ASSERT_FALSE(run.lines.empty());
    for (const auto& line : run.lines) EXPECT_TRUE(line.value("ok", false)) << line.dump();
}

TEST(RemoteTuning, TheFirstLevelPlaysWithTheFetchedValuesAndEveryRefusedOneIsLogged) {
    LocalServer server;
    server.Get("/config", [](const LocalServer::Request&) {
        return LocalServer::Response{200, R"({
            "gem_gift_first_open": "50",
            "gem_win_level": "-25",
            "gem_offline_multiply_by_ads": "100000000",
            "passed_level_for_free_unit": "-1",
            "min_offline_time": "NaN",
            "offer_ad_config": "[1, -5]",
            "custom_level_config": "[[[[",
            "custom_gem_config": "{\"Cost\": 1e999}"})",
                                     "application/json"};
    });
    ASSERT_NE(server.Start(), 0);
    const GameRun run = Start("KESTREL_REMOTE_CONFIG_URL=" + server.url("/config"), FirstLevelExpecting(50));
    ExpectAllOk(run);
    EXPECT_NE(run.log.find("Remote tuning applied"), std::string::npos);
    EXPECT_NE(run.log.find("Remote 'gem_gift_first_open' set gemGiftFirstOpen to 50"), std::string::npos);
    const char* refused[] = {
        "Remote 'gem_win_level' refused: -25 is outside 0..1000000; keeping 25",
        "Remote 'gem_offline_multiply_by_ads' refused: 100000000 is outside 1..100; keeping 2",
        "Remote 'passed_level_for_free_unit' refused: -1 is outside 0..100000; keeping 5",
        "Remote 'min_offline_time' = 'NaN' is not a 32-bit integer; keeping the current value",
        "Remote 'offer_ad_config' refused: an entry -5 is outside 0..20",
        "Remote 'custom_level_config' refused: the text is not valid JSON",
        "Remote 'custom_gem_config' refused: the text holds a number out of range",
    };
    for (const char* line : refused) EXPECT_NE(run.log.find(line), std::string::npos) << line;
}

TEST(RemoteTuning, WithoutAGoodAnswerTheShippedTuningPlays) {
    LocalServer server;
    server.Get("/fails", [](const LocalServer::Request&) { return LocalServer::Response{503, "busy"}; });
    server.Get("/floods", [](const LocalServer::Request&) {
        LocalServer::Response r{200, R"({"gem_gift_first_open": ")" + std::string(size_t{64} * 1024, '9')};
        r.endless = true;
        return r;
    });
    server.Get("/deep", [](const LocalServer::Request&) {
        return LocalServer::Response{
            200, R"({"gem_gift_first_open": )" + std::string(100000, '[') + std::string(100000, ']') + "}"};
    });
    ASSERT_NE(server.Start(), 0);
    struct Case {
        std::string env;
        const char* logged;
    };
    const Case cases[] = {
        {"KESTREL_REMOTE_CONFIG_URL=" + server.url("/fails"), "HTTP/1.1 503"},
        {"KESTREL_REMOTE_CONFIG_URL=" + server.url("/floods"), "longer than the limit of 262144 bytes"},
        {"KESTREL_REMOTE_CONFIG_URL=" + server.url("/deep"), "nested deeper than 64 levels"},
        // A plain-http address off this machine with a token: refused before it is sent.
        {"KESTREL_REMOTE_CONFIG_URL=http://config.example.invalid/c KESTREL_REMOTE_CONFIG_TOKEN=TOKEN-77",
         "refused to send the Authorization header over plain http to config.example.invalid"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        const GameRun run = Start(c.env, FirstLevelExpecting(5));
        ExpectAllOk(run);
        EXPECT_NE(run.log.find(c.logged), std::string::npos);
        EXPECT_EQ(run.log.find("Remote tuning applied"), std::string::npos);
        EXPECT_EQ(run.log.find("TOKEN-77"), std::string::npos) << "the token is never logged";
    }
    EXPECT_LT(server.endlessBytesSent(), LocalServer::kEndlessCap / 4) << "the endless answer was cut off";
}

}  // namespace remote_tuning_test
