// One probe cycle over the check addresses.
#include <optional>

#include "tests/game/services/connectivity/connectivity_fixture.h"

namespace connectivity_test {
namespace {

using ProbeTest = ConnectivityFixture;

// Starts probe cycles directly on ConnectionManager, without waiting for ZeoCommon's interval. A
// cycle sends a request to the configured addresses, counts them in availableServers, and reports
// through its callback: Working on the first good answer, CannotReachInternet once they have all
// failed. The tests pump frames until the callback has run, then go on a little longer to catch a
// second report. Counter and running requests belong to the one manager, so overlapping cycles
// affect each other.
TEST_F(ProbeTest, AnyAnsweringAddressMeansWorkingAndAllFailingMeansCannotReach) {
    struct Case {
        const char* name;
        std::vector<std::string> paths;  // "" stands for an address where nothing listens
        ConnectionResult expected;
    };
    const Case cases[] = {
        {"one answering", {"/ok"}, ConnectionResult::Working},
        {"failing then answering", {"/fail", "/ok"}, ConnectionResult::Working},
        {"answering then refused", {"/ok", ""}, ConnectionResult::Working},
        {"failing and refused", {"/fail", ""}, ConnectionResult::CannotReachInternet},
        {"no address", {}, ConnectionResult::CannotReachInternet},
        {"a page that never ends", {"/flood"}, ConnectionResult::CannotReachInternet},
        {"a page that never ends, then answering", {"/flood", "/ok"}, ConnectionResult::Working},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> addresses;
        for (const std::string& p : c.paths) addresses.push_back(p.empty() ? Refused() : server.Url(p));
        ZeoConfig::SetDomainsCheckInternet(addresses);
        std::vector<ConnectionResult> reported;
        // The callback writes to a local vector by reference, so the loop waits for running
        // requests to end before the vector goes out of scope.
        ConnectionManager::Instance().CheckConnection([&](ConnectionResult r) { reported.push_back(r); });
        ASSERT_TRUE(
            PumpUntil([&] { return !reported.empty() && ConnectionManager::Instance().runningRequests() == 0; }));
        RunFrames(5);
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], c.expected);
        // The counter must return to zero, or the next case would start with addresses left over
        // from this one.
        EXPECT_EQ(ConnectionManager::Instance().availableServers, 0);
    }
    // The limit is 64 MiB for both flood cases together; a transfer without a size cap would go on
    // past it.
    EXPECT_LT(server.floodedBytes(), size_t{64} << 20) << "the endless page was cut off near its limit";
}

TEST_F(ProbeTest, TheFirstAnswerStopsEveryOtherRunningRequest) {
    ZeoConfig::SetDomainsCheckInternet({server.Url("/hold"), server.Url("/ok")});
    std::vector<ConnectionResult> first, second;
    ConnectionManager& manager = ConnectionManager::Instance();
    manager.CheckConnection([&](ConnectionResult r) { first.push_back(r); });
    // The first cycle has already taken its addresses, so changing the list affects the second
    // cycle alone. The counter then reads 2 + 1 = 3, as both cycles share it.
    ZeoConfig::SetDomainsCheckInternet({server.Url("/hold")});
    manager.CheckConnection([&](ConnectionResult r) { second.push_back(r); });
    EXPECT_EQ(manager.availableServers, 3);

    ASSERT_TRUE(PumpUntil([&] { return !first.empty(); }));
    EXPECT_EQ(first, std::vector<ConnectionResult>{ConnectionResult::Working});
    EXPECT_EQ(manager.runningRequests(), 0u) << "the held requests of both cycles are stopped";
    // Lets the held answers go after their requests were stopped; the 30 frames show that none of
    // them still reaches a callback. The second cycle ends without any report.
    server.Release();
    RunFrames(30);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_TRUE(second.empty());
}

TEST_F(ProbeTest, WithoutANetworkTheCycleReportsAtOnceAndSendsNothing) {
    Reachability::SetOverride(NetworkReachability::NotReachable);
    ZeoConfig::SetDomainsCheckInternet({server.Url("/ok")});
    std::optional<ConnectionResult> reported;
    ConnectionManager::Instance().CheckConnection([&](ConnectionResult r) { reported = r; });
    // No frame has run yet, so the callback was called inside CheckConnection itself.
    EXPECT_EQ(reported, ConnectionResult::NetworkCardDisabled);
    RunFrames(10);
    EXPECT_EQ(server.requestCount("/ok"), 0u);
}

TEST_F(ProbeTest, TheManagerLivesOnAPersistentObjectOfItsName) {
    ConnectionManager& manager = ConnectionManager::Instance();
    EXPECT_EQ(&ConnectionManager::Instance(), &manager);
    EXPECT_EQ(manager.gameObject()->name(), "ConnectionManager");
    // The manager's object sits in the scene that survives loads, so running requests keep their
    // owner across a scene change.
    EXPECT_EQ(manager.gameObject()->sceneHandle(), engine::SceneManager::kDontDestroyOnLoadHandle);
}

}  // namespace
}  // namespace connectivity_test
