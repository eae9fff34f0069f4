// Numbers out of range in the ad order (a remote value) and the ad settings: integers
// hold at int's limits, a value that is no finite number keeps the default, and none of
// it is undefined behaviour (1e300 converted to int was).
#include <gtest/gtest.h>

#include <limits>

#include "game/services/ads/ad_order.h"
#include "game/services/ads/ad_settings.h"

namespace {

using ZeoMobileAds::AdOrder;
using ZeoMobileAds::AdSettings;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(AdJsonLimitsTest, OutOfRangeIntegersHoldAtTheLimits) {
    struct Case {
        const char* number;
        int expected;
    };
    const Case cases[] = {{"1e300", kMax},
                          {"-1e300", kMin},
                          {"99999999999", kMax},
                          {"-99999999999", kMin},
                          {"18446744073709551615", kMax},
                          {"2147483647", kMax},
                          {"-2147483648", kMin},
                          {"12.9", 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const AdSettings s =
            AdSettings::FromJson(engine::Json::parse(std::string(R"({"MaxRetryLoadAd":)") + c.number + "}"));
        EXPECT_EQ(s.MaxRetryLoadAd, c.expected);
    }
}

TEST(AdJsonLimitsTest, AFloatBeyondItsRangeKeepsTheDefault) {
    const AdSettings s = AdSettings::FromJson(
        engine::Json::parse(R"({"WaitWaterfallLoadAd":1e300,"timeLoadingShow":-1e39,"WaitAdditionRetryLoadAd":2.5})"));
    EXPECT_EQ(s.WaitWaterfallLoadAd, AdSettings{}.WaitWaterfallLoadAd);
    EXPECT_EQ(s.timeLoadingShow, AdSettings{}.timeLoadingShow);
    EXPECT_EQ(s.WaitAdditionRetryLoadAd, 2.5f);
}

TEST(AdJsonLimitsTest, AnAdOrderWithHugeModesStillParses) {
    const auto order = AdOrder::Parse(
        R"({"rewardedMediation":1e300,"bannerMediation":-1e300,"interstitialMediation":99999999999,"advertisers":[{"advertiser":1e20}]})");
    ASSERT_TRUE(order.has_value());
    EXPECT_EQ(order->advertisers.size(), 1u);
}

}  // namespace
