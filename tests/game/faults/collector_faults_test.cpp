// The analytics collector refuses while a player plays: it is down, failing, busy,
// slow to answer, or turns the game away (an expired key, a route being redeployed).
// The events stay in the local files and every one of them reaches the collector once
// it accepts again, each exactly once.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/services/analytics/analytics_outbox.h"
#include "tests/game/faults/faults_fixture.h"

namespace kestrel::test {
namespace {

using Zeo::MOD::AnalyticsCollectorSettings;
using Zeo::MOD::AnalyticsOutbox;
using Stream = AnalyticsOutbox::Stream;

struct Refusal {
    const char* name;
    int status;  // 0: nothing listens; -1: a reply that never ends
};
// gtest finds this overload by argument-dependent lookup and prints the name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class CollectorFaultsTest : public FaultsFixture, public ::testing::WithParamInterface<Refusal> {
protected:
    // The retry delays, 0.05 to 0.2 seconds, are tiny beside the 30 seconds of real time PumpUntil
    // allows, so repeated refusals and the recovery fit in one wait.
    void UseFastCollector(const std::string& url) {
        AnalyticsCollectorSettings s;
        s.collectorUrl = url;
        s.batchSize = 10;
        s.flushIntervalSeconds = 0;
        s.retrySeconds = 0.05;
        s.maxRetrySeconds = 0.2;
        s.requestTimeoutMs = 2000;
        AnalyticsOutbox::Instance().SetSettings(s);
    }
    static size_t Pending() {
        return AnalyticsOutbox::Instance().pendingCount(Stream::Events) +
               AnalyticsOutbox::Instance().pendingCount(Stream::Attribution);
    }
    // The ids of the lines kept in a local file.
    std::vector<std::string> LocalIds(const char* stream) const {
        std::vector<std::string> ids;
        std::ifstream in(dir_.path() / "analytics" / (std::string(stream) + ".jsonl"));
        for (std::string line; std::getline(in, line);) {
            // With exceptions off, a line that does not parse comes back as a discarded value,
            // fails is_object() and is skipped.
            const auto json = nlohmann::json::parse(line, nullptr, false);
            if (json.is_object()) ids.push_back(json.value("id", ""));
        }
        return ids;
    }
    // The ids the collector took (answered 2xx), in the order it took them.
    static std::vector<std::string> AcceptedIds(const FaultyServer& server, const char* stream) {
        std::vector<std::string> ids;
        for (const auto& r : server.requests()) {
            // A refused request is recorded with its refusal status. Without this filter, a batch
            // refused three times and then taken would count four times.
            if (r.status < 200 || r.status >= 300) continue;
            const auto body = nlohmann::json::parse(r.body, nullptr, false);
            if (!body.is_object() || body.value("stream", "") != stream) continue;
            for (const auto& e : body["events"]) ids.push_back(e.value("id", ""));
        }
        return ids;
    }
};

TEST_P(CollectorFaultsTest, EventsWaitInTheLocalFilesAndEachArrivesOnceTheCollectorAccepts) {
    const Refusal r = GetParam();
    FaultyServer collector;
    if (r.status == -1) collector.Flood();
    else if (r.status != 0) collector.Answer(r.status, "{\"error\": \"refused\"}");
    if (r.status != 0) collector.Start();
    setenv("KESTREL_ANALYTICS_URL", collector.Url("/collect").c_str(), 1);
    engine::LogCapture log;
    Launch(Kit::Real);
    UseFastCollector(collector.Url("/collect"));
    ASSERT_TRUE(BootToArranging());
    ASSERT_TRUE(FightToTheEnd()) << "a battle, so the level's events are recorded while the collector refuses";
    Pump(120);
    if (r.status != 0) {
        ASSERT_TRUE(PumpUntil([&] { return collector.requests().size() >= 3; }))
            << "the outbox gave up instead of trying again";
    }
    EXPECT_GT(Pending(), 0u) << "events were dropped while the collector refused";
    EXPECT_GT(LocalIds("events").size(), 5u);

    if (r.status == 0) collector.Start();
    const size_t refusedRequests = std::max<size_t>(1, collector.requests().size());
    collector.Answer(200, "{}");
    ASSERT_TRUE(PumpUntil([] { return Pending() == 0; })) << Pending() << " events never went";

    for (const char* stream : {"events", "attribution"}) {
        SCOPED_TRACE(stream);
        const std::vector<std::string> local = LocalIds(stream);
        const std::vector<std::string> accepted = AcceptedIds(collector, stream);
        EXPECT_EQ(accepted, local) << "every kept line once, in order";
        EXPECT_EQ(std::set<std::string>(accepted.begin(), accepted.end()).size(), accepted.size());
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "collector unreachable"));
    EXPECT_TRUE(log.Contains("collector reachable again"));
    // The socket buffers take a few MB before the client's hang-up is seen; one that
    // read on would take the whole cap.
    EXPECT_LT(collector.floodedBytes() / refusedRequests, FaultyServer::kFloodCap / 8)
        << "each endless reply was cut off";
}

INSTANTIATE_TEST_SUITE_P(Refusals, CollectorFaultsTest,
                         ::testing::Values(Refusal{"down", 0}, Refusal{"failing", 500}, Refusal{"busy", 503},
                                           Refusal{"throttling", 429}, Refusal{"too_slow", 408},
                                           Refusal{"key_expired", 401}, Refusal{"forbidden", 403},
                                           Refusal{"route_missing", 404}, Refusal{"flooding", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::test
