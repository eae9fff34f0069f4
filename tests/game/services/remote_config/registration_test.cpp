// Registration, the merge of runtime and authored entries, and the typed getters.
#include <cstdint>

#include "tests/game/services/remote_config/remote_config_fixture.h"

namespace remote_config_test {
namespace {

using RegistrationTest = RemoteConfigFixture;

// Initialize merges both sources, and the first entry for a key wins. One runtime entry and three
// authored ones go in; the authored gem_win_level loses to the runtime 30 and the repeated
// video_free_unit to its first text, so two entries remain.
TEST_F(RegistrationTest, RuntimeEntriesWinOverAuthoredOnesAndDuplicatesAreReported) {
    EXPECT_TRUE(remote->SetRuntimeCustomConfig("gem_win_level", "30"));
    // A refused duplicate returns false and leaves the first text in place, which is why 30 and
    // not 99 is read after the merge.
    EXPECT_FALSE(remote->SetRuntimeCustomConfig("gem_win_level", "99"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ERROR: Set Runtime Remote Config Duplicate Key gem_win_level"));
    EXPECT_FALSE(remote->SetRuntimeCustomConfig("", "1"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ERROR] Set Runtime Remote Config Key is Null Or Empty"));
    remote->modCustomRemoteConfigs = {
        {"gem_win_level", "40"}, {"video_free_unit", "True"}, {"video_free_unit", "False"}};

    // Nothing is merged yet: every lookup finds nothing.
    EXPECT_EQ(remote->GetStringCustomConfig("gem_win_level"), std::nullopt);
    // The int getter has no way to say "not found" and gives 0, while the string getter gives an
    // empty optional.
    EXPECT_EQ(remote->GetIntCustomConfig("gem_win_level"), 0);

    remote->Initialize();
    EXPECT_EQ(remote->GetIntCustomConfig("gem_win_level"), 30);
    EXPECT_TRUE(remote->GetBoolCustomConfig("video_free_unit"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ERROR: Shipped Remote Config Duplicate Key gem_win_level"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ERROR: Shipped Remote Config Duplicate Key video_free_unit"));
    ASSERT_EQ(remote->customRemoteConfigs.size(), 2u);
    // Runtime entries come first in the merged list, followed by the authored ones that were not
    // dropped.
    EXPECT_EQ(remote->customRemoteConfigs[0], (CustomRemoteConfig{"gem_win_level", "30"}));
    EXPECT_EQ(remote->customRemoteConfigs[1], (CustomRemoteConfig{"video_free_unit", "True"}));

    // Registered too late to be merged.
    EXPECT_TRUE(remote->SetRuntimeCustomConfig("late_key", "5"));
    EXPECT_EQ(remote->GetStringCustomConfig("late_key"), std::nullopt);
    EXPECT_FALSE(remote->GetBoolCustomConfig("nobody_registered_this"));
}

// EnableDebug switches off the error lines but not the check itself: the duplicate is still
// refused.
TEST_F(RegistrationTest, RegistrationErrorsAreSilentWithoutDebugLogging) {
    remote->EnableDebug = false;
    EXPECT_TRUE(remote->SetRuntimeCustomConfig("k", "1"));
    EXPECT_FALSE(remote->SetRuntimeCustomConfig("k", "2"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(RegistrationTest, DefaultsAreRegisteredAsTheirTexts) {
    // A string literal converts to bool more readily than to std::string, so this also checks that
    // the text is not registered as "True".
    remote->SetDefault("text", "hello");
    remote->SetDefault("int", int32_t{-12});
    // Too large for 32 bits, so the value must pass through its text form at full width.
    remote->SetDefault("long", int64_t{9'000'000'000});
    remote->SetDefault("bool", true);
    remote->Initialize();
    EXPECT_EQ(remote->GetStringCustomConfig("text"), "hello");
    EXPECT_EQ(remote->GetStringCustomConfig("int"), "-12");
    EXPECT_EQ(remote->GetStringCustomConfig("long"), "9000000000");
    EXPECT_EQ(remote->GetStringCustomConfig("bool"), "True");
    EXPECT_EQ(remote->GetLongCustomConfig("long"), 9'000'000'000);
}

// Reads each text through all the typed getters. A text that does not fit a kind reads as false or
// 0 for that kind and leaves the others alone.
TEST_F(RegistrationTest, TypedGettersParseTextsAndReadBadOnesAsDefaultsLoggedOncePerKey) {
    struct Case {
        const char* key;
        const char* text;
        bool asBool;
        int32_t asInt;
        int64_t asLong;
        double asDouble;
        bool badBool, badInt, badLong, badDouble;
    };
    // Booleans ignore case and numbers may have spaces around them. 3000000000 is above the int32
    // maximum of 2147483647 and reads as 0 rather than wrapping, and "1.5" as an integer is 0, not
    // 1.
    const Case cases[] = {
        {"b_upper", "TRUE", true, 0, 0, 0, false, true, true, true},
        {"b_lower", "false", false, 0, 0, 0, false, true, true, true},
        {"i_small", "42", false, 42, 42, 42, true, false, false, false},
        {"i_negative", " -7 ", false, -7, -7, -7, true, false, false, false},
        {"i_beyond_32_bits", "3000000000", false, 0, 3'000'000'000, 3e9, true, true, false, false},
        {"real", "1.5", false, 0, 0, 1.5, true, true, true, false},
        {"words", "yes please", false, 0, 0, 0, true, true, true, true},
    };
    // All cases are registered before the single Initialize, since nothing added later would be
    // merged.
    for (const Case& c : cases) remote->SetRuntimeCustomConfig(c.key, c.text);
    remote->Initialize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.Clear();
        // The log is cleared once for both rounds, so a warning repeated in the second round would
        // be counted. For "words" that makes ten failing reads, five getters twice, and still one
        // warning.
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(remote->GetBoolCustomConfig(c.key), c.asBool);
            EXPECT_EQ(remote->GetIntCustomConfig(c.key), c.asInt);
            EXPECT_EQ(remote->GetLongCustomConfig(c.key), c.asLong);
            EXPECT_DOUBLE_EQ(remote->GetDoubleCustomConfig(c.key), c.asDouble);
            EXPECT_FLOAT_EQ(remote->GetFloatCustomConfig(c.key), static_cast<float>(c.asDouble));
        }
        const bool anyBad = c.badBool || c.badInt || c.badLong || c.badDouble;
        // One warning per key, whichever kinds it failed.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), anyBad ? 1 : 0);
        if (anyBad) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.key));
        }
    }
}

// Sets and reads through the interface but initializes through the component, which shows that
// both reach the same entries.
TEST_F(RegistrationTest, TheGameTablesReadThroughTheInterfaceSeeTheMergedValues) {
    Consts::IRemoteConfig& asInterface = *remote;
    asInterface.SetDefault("gem_gift_first_open", int32_t{5});
    remote->Initialize();
    EXPECT_EQ(asInterface.GetIntCustomConfig("gem_gift_first_open"), 5);
    EXPECT_EQ(asInterface.GetStringCustomConfig("gem_gift_first_open"), "5");
}

}  // namespace
}  // namespace remote_config_test
