/*
 * Checks that remote switches reach the game configuration, that game-wide values start afresh
 * with a new engine, and how remote texts turn into typed values. The first two topics go through
 * static accessors whose state follows the engine's lifetime, so an engine::Engine is created
 * before they are used. The typed reads need no engine: FakeRemoteConfig supplies only the storage
 * of texts, and the conversions under test come from the interface it implements.
 */
#include "game/data/config/remote_config_data.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "game/common/const.h"
#include "game/common/game_info.h"
#include "game/data/config/game_config.h"
#include "tests/game/config/fake_remote_config.h"

namespace kestrel::test {
namespace {

using Consts::GameConfig;
using Consts::RemoteConfigData;

TEST(RemoteConfigData, RemoteSwitchesTurnDeleteModeAndAutoFormationOffAndOn) {
    engine::Engine eng;
    // Confirms the starting value; without it, the change to false below would prove nothing.
    ASSERT_TRUE(GameConfig::Instance().enableDelete);
    RemoteConfigData::SetRemoveUnitShow(false);
    EXPECT_FALSE(GameConfig::Instance().enableDelete);
    RemoteConfigData::SetRemoveUnitShow(true);
    EXPECT_TRUE(GameConfig::Instance().enableDelete);

    RemoteConfigData::SetFormationShow(false);
    EXPECT_FALSE(RemoteConfigData::FormationShow());
    EXPECT_FALSE(GameConfig::Instance().enableAutoFormat);
    // The two switches are independent: turning formation off leaves delete mode as it was set
    // above.
    EXPECT_TRUE(GameConfig::Instance().enableDelete);
}

TEST(RemoteConfigData, EveryEngineStartsFromFalseAndZero) {
    {
        // The inner block ends this engine before the next one is created, so the two never
        // overlap and the second has nothing to inherit but leftovers.
        engine::Engine eng;
        RemoteConfigData::SetFreeCoinShow(4);
        RemoteConfigData::SetVideoWinClaim(true);
        GameInfo::SetSpeed(5);
        GameInfo::SetCurrentLevelId("LevelBoss");
        CONST::SetSCREEN_WIDTH(1080);
    }
    engine::Engine eng;
    EXPECT_EQ(RemoteConfigData::FreeCoinShow(), 0);
    EXPECT_FALSE(RemoteConfigData::VideoWinClaim());
    // Never set above, so this shows the plain starting value beside those that had to be reset.
    EXPECT_FALSE(RemoteConfigData::RemoveUnitShow());
    // The battle speed is the exception to starting from zero: it begins at 1, the normal pace.
    EXPECT_EQ(GameInfo::speed(), 1);
    EXPECT_TRUE(GameInfo::CurrentLevelId().empty());
    EXPECT_FALSE(GameInfo::IsPopupNoInternetShow());
    EXPECT_EQ(CONST::SCREEN_WIDTH(), 0);
}

TEST(RemoteConfig, TypedReadsParseTheTextAndReadZeroWhenTheyCannot) {
    FakeRemoteConfig remote;
    remote.SetDefault("flag", true);
    remote.SetDefault("count", int32_t{-12});
    remote.SetDefault("big", int64_t{5000000000});
    remote.SetDefault("text", "abc");  // a string literal is text, not a bool
    remote.SetDefault("rate", std::string_view("1.5"));
    // A repeated key is refused even with another value, and so is an empty key; the return value
    // reports it.
    EXPECT_FALSE(remote.SetDefault("count", int32_t{3}));
    EXPECT_FALSE(remote.SetDefault("", "x"));

    EXPECT_EQ(remote.GetStringCustomConfig("flag"), "True");
    EXPECT_EQ(remote.GetStringCustomConfig("text"), "abc");
    // An absent key gives nullopt at text level, which the typed reads below flatten to false or
    // 0.
    EXPECT_EQ(remote.GetStringCustomConfig("absent"), std::nullopt);

    struct Case {
        const char* text;
        bool asBool;
        int32_t asInt;
        int64_t asLong;
        double asDouble;
    };
    // Each text is read as all four types. 5000000000 doesn't fit 32 bits and reads as int 0
    // instead of being clamped or wrapped, while the 64-bit read keeps it. "1.5" is not truncated
    // to 1 for the integer reads. Blanks around a number are ignored, as " 7 " shows, and switches
    // ignore letter case.
    const Case cases[] = {
        {"True", true, 0, 0, 0},       {"fALSE", false, 0, 0, 0},
        {"-12", false, -12, -12, -12}, {"5000000000", false, 0, 5000000000, 5e9},
        {"1.5", false, 0, 0, 1.5},     {" 7 ", false, 7, 7, 7},
        {"abc", false, 0, 0, 0},       {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FakeRemoteConfig one;
        one.SetDefault("k", std::string_view(c.text));
        EXPECT_EQ(one.GetBoolCustomConfig("k"), c.asBool) << "'" << c.text << "'";
        EXPECT_EQ(one.GetIntCustomConfig("k"), c.asInt) << "'" << c.text << "'";
        EXPECT_EQ(one.GetLongCustomConfig("k"), c.asLong) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ(one.GetDoubleCustomConfig("k"), c.asDouble) << "'" << c.text << "'";
    }
    EXPECT_FALSE(remote.GetBoolCustomConfig("absent"));
    EXPECT_EQ(remote.GetIntCustomConfig("absent"), 0);
    // The result counts the keys accepted: "a" and "b" make 2, and the second "a" is refused, so
    // the first value 1 remains.
    EXPECT_EQ(remote.SetDefaults({{"a", "1"}, {"b", "2"}, {"a", "3"}}), 2);
    EXPECT_EQ(remote.GetIntCustomConfig("a"), 1);
}

}  // namespace
}  // namespace kestrel::test
