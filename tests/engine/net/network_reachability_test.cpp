#include "engine/net/network_reachability.h"

#include <gtest/gtest.h>

using engine::NetworkReachability;
using engine::Reachability;

namespace {

// The destructor runs on every way out of the test, so a forced value cannot leak into a later
// test in the same process.
struct OverrideReset {
    ~OverrideReset() { Reachability::SetOverride(std::nullopt); }
};

TEST(Reachability, OverrideWinsUntilCleared) {
    OverrideReset reset;
    for (NetworkReachability value :
         {NetworkReachability::NotReachable, NetworkReachability::ReachableViaCarrierDataNetwork,
          NetworkReachability::ReachableViaLocalAreaNetwork}) {
        Reachability::SetOverride(value);
        EXPECT_EQ(Reachability::internetReachability(), value);
    }
    Reachability::SetOverride(std::nullopt);
    EXPECT_FALSE(Reachability::Override().has_value());
    EXPECT_EQ(Reachability::internetReachability(), Reachability::FromInterfaces());
}

TEST(Reachability, NamesMatchTheEnumeration) {
    EXPECT_STREQ(engine::ToString(NetworkReachability::NotReachable), "NotReachable");
    EXPECT_STREQ(engine::ToString(NetworkReachability::ReachableViaLocalAreaNetwork), "ReachableViaLocalAreaNetwork");
}

}  // namespace
