// ZeoCommon's running answer: reachability once a second, the probe at its interval.
#include "engine/core/time.h"
#include "tests/game/services/connectivity/connectivity_fixture.h"

namespace connectivity_test {
namespace {

// Lets ZeoCommon's own frame updates do the checking and watches connectionResult and the local
// server's request counts. Tests fix the reachability, set the switches and addresses in
// ZeoConfig, then run a number of frames that stands for game time. Reachability turns the answer
// to NetworkCardDisabled, while the probe of the check addresses brings it back to Working. The
// constructor points the probe at the answering address, so a test that wants failures replaces
// the list.
class ConnectionCheckTest : public ConnectivityFixture {
protected:
    ConnectionCheckTest() : common(ZeoCommon::Instance()) { ZeoConfig::SetDomainsCheckInternet({server.Url("/ok")}); }
    ZeoCommon& common;
};

TEST_F(ConnectionCheckTest, LosingTheNetworkIsSeenWithinASecond) {
    Reachability::SetOverride(NetworkReachability::NotReachable);
    // The getter returns the stored answer, so it stays true until the next check has run; 1.05 s
    // is 63 frames, just past one check.
    EXPECT_TRUE(common.IsInternetAvailability());
    RunFrames(Seconds(1.05f));
    EXPECT_EQ(common.connectionResult, ConnectionResult::NetworkCardDisabled);
    EXPECT_FALSE(common.IsInternetAvailability());
    EXPECT_TRUE(log.Contains("[ZeoCommon] ==> Handle Connection Result NetworkCardDisabled"));
    EXPECT_EQ(server.requestCount("/ok"), 0u);
}

TEST_F(ConnectionCheckTest, AProbeBringsTheAnswerBackAfterTheNetworkReturnsOrTheReachabilityWhenItIsOff) {
    Reachability::SetOverride(NetworkReachability::NotReachable);
    RunFrames(Seconds(1.5f));
    ASSERT_EQ(common.connectionResult, ConnectionResult::NetworkCardDisabled);

    // Not working: the probe runs at the shortest interval (5 s since the last start).
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    // A working network card alone does not restore the answer while the probe is enabled; it
    // takes a request that succeeds.
    ASSERT_TRUE(PumpUntil([&] { return common.connectionResult == ConnectionResult::Working; }, Seconds(7)));
    EXPECT_TRUE(common.IsInternetAvailability());
    EXPECT_EQ(server.requestCount("/ok"), 1u);

    // With the probe switched off the reachability answer stands both ways.
    ZeoConfig::SetEnableInternetConnection(false);
    Reachability::SetOverride(NetworkReachability::NotReachable);
    RunFrames(Seconds(1.05f));
    ASSERT_EQ(common.connectionResult, ConnectionResult::NetworkCardDisabled);
    Reachability::SetOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    RunFrames(Seconds(1.05f));
    EXPECT_EQ(common.connectionResult, ConnectionResult::Working);
    EXPECT_EQ(server.requestCount("/ok"), 1u);
}

TEST_F(ConnectionCheckTest, FailingProbesRepeatEveryFiveSecondsUntilOneAnswers) {
    ZeoConfig::SetDomainsCheckInternet({server.Url("/fail"), Refused()});
    common.HandleConnectionResult(ConnectionResult::CannotReachInternet);
    // Probes start about 5 s and 10 s into the 12 s, hence two requests.
    RunFrames(Seconds(12));
    EXPECT_EQ(server.requestCount("/fail"), 2u);
    EXPECT_EQ(common.connectionResult, ConnectionResult::CannotReachInternet);
    EXPECT_FALSE(common.IsInternetAvailability());

    // The address list is read when a probe starts, so the next one, due about 3 s from here,
    // already uses the new list.
    ZeoConfig::SetDomainsCheckInternet({server.Url("/fail"), server.Url("/ok")});
    ASSERT_TRUE(PumpUntil([&] { return common.connectionResult == ConnectionResult::Working; }, Seconds(5)));
}

TEST_F(ConnectionCheckTest, WhileWorkingTheProbeWaitsTheLargerOfItsIntervalAndFiveSeconds) {
    struct Case {
        int interval;
        size_t probesIn12s;
    };
    // The wait is max(interval, 5): interval 2 probes at 5 and 10 s, 7 probes at 7 s since 14 is
    // out of range, and 30 does not probe within 12 s.
    for (const Case c : {Case{2, 2}, Case{7, 1}, Case{30, 0}}) {
        SCOPED_TRACE(c.interval);
        ZeoConfig::SetIntervalCheckInternetConnection(c.interval);
        const size_t before = server.requestCount("/ok");
        // Restarts the wait, so that a case does not inherit time from the one before.
        common.lastTimeCheckInternetConnection = engine::Time::time();
        RunFrames(Seconds(12));
        EXPECT_EQ(server.requestCount("/ok") - before, c.probesIn12s);
        EXPECT_EQ(common.connectionResult, ConnectionResult::Working);
    }
}

TEST_F(ConnectionCheckTest, ChecksSwitchedOffAlwaysAnswerAvailable) {
    ZeoConfig::SetEnableNetworkReachable(false);
    Reachability::SetOverride(NetworkReachability::NotReachable);
    RunFrames(Seconds(3));
    EXPECT_TRUE(common.IsInternetAvailability());
    EXPECT_EQ(common.connectionResult, ConnectionResult::Working);
    // Written directly to show that the getter ignores even a stored failure while the
    // reachability switch is off.
    common.connectionResult = ConnectionResult::CannotReachInternet;
    EXPECT_TRUE(common.IsInternetAvailability());
}

// The wait counts game time: 300 frames at scale 0 add nothing to it, and checks resume once the
// scale is 1 again.
TEST_F(ConnectionCheckTest, AStoppedGameClockRunsNoCheck) {
    Reachability::SetOverride(NetworkReachability::NotReachable);
    engine::Time::SetTimeScale(0);
    RunFrames(Seconds(5));
    EXPECT_EQ(common.connectionResult, ConnectionResult::Working);
    engine::Time::SetTimeScale(1);
    RunFrames(Seconds(1.05f));
    EXPECT_EQ(common.connectionResult, ConnectionResult::NetworkCardDisabled);
}

TEST_F(ConnectionCheckTest, WithoutACheckAddressTheReachabilityAnswerStands) {
    ZeoConfig::SetDomainsCheckInternet({});
    // Makes a probe overdue at once. A cycle started with no addresses would report
    // CannotReachInternet, so the answer stays Working only if none is started.
    common.lastTimeCheckInternetConnection = -100;
    RunFrames(Seconds(3));
    EXPECT_EQ(common.connectionResult, ConnectionResult::Working);
    EXPECT_EQ(ConnectionManager::Instance().runningRequests(), 0u);
}

}  // namespace
}  // namespace connectivity_test
