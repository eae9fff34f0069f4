/*
 * Exercises the game's settings along their three sources: the defaults of a new GameConfig, the
 * GameConfig.json asset read under the resource root, and texts held by a remote configuration.
 * The remote path has a fixed order: SetDefaultConfigs registers the current values as texts, a
 * test overwrites some of them as a fetch would, and UpdateConfigsFromRemote reads them back into
 * the fields. ToJson serves as a snapshot of a whole configuration, so a test can show that
 * nothing but the intended field moved. Refused values are also checked through the captured log,
 * where the number of messages matters as much as their text.
 */
#include "game/data/config/game_config.h"

#include <gtest/gtest.h>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/config/custom_remote_config_key.h"
#include "tests/game/config/fake_remote_config.h"
#include "tests/support/temp_dir.h"

namespace kestrel::test {
namespace {

using Consts::ConfigDefaults;
using Consts::GameConfig;
using Key = Consts::CUSTOM_REMOTE_CONFIG_KEY;

// Tests that need an asset of their own write it into temp_ and point the resource root there
// before they first call GameConfig::Instance().
class GameConfigTest : public ::testing::Test {
protected:
    // The root is process-wide state, so it has to be put back for later tests. The destructor
    // body runs before the members are destroyed, which means the root leaves the temporary
    // directory while temp_ still exists.
    ~GameConfigTest() override { engine::Resources::SetRoot(savedRoot_); }

    engine::Engine eng;
    engine::LogCapture log;
    TempDir temp_;

private:
    // Initialised while the fixture is built, before a test body can call SetRoot, so it holds the
    // root that was in force before the test.
    std::filesystem::path savedRoot_ = engine::Resources::Root();
};

// The fifteen remote keys in registration order with the defaults of a new configuration.
const ConfigDefaults kDefaults = {
    {"gem_gift_first_open", "5"},
    {"gem_win_level", "25"},
    {"gem_offline_multiply_by_ads", "2"},
    {"min_offline_time", "30"},
    {"passed_level_for_free_unit", "5"},
    {"defeated_times_for_free_unit", "5"},
    {"enable_offer", "True"},
    {"enable_offer_ad", "True"},
    {"level_for_show_offer", "10"},
    {"defeated_times_for_show_offer", "3"},
    {"enable_boss", "False"},
    {"custom_gem_config", ""},
    {"custom_level_config", ""},
    {"custom_boss_config", ""},
    {"offer_ad_config", ""},
};

TEST_F(GameConfigTest, ANewConfigurationRegistersTheFifteenKeysWithItsDefaults) {
    GameConfig config;
    // The comparison covers order as well as content: both sides are sequences of pairs, and the
    // fake appends keys as they are registered.
    EXPECT_EQ(config.DefaultConfigs(), kDefaults);
    FakeRemoteConfig remote;
    config.SetDefaultConfigs(remote);
    EXPECT_EQ(remote.entries, kDefaults);
    // The values no key carries.
    EXPECT_EQ(config.levelForTutorial, 2);
    EXPECT_EQ(config.levelsPerSection, 10);
    EXPECT_EQ(config.minOfferUnitLevel, 4);
    EXPECT_TRUE(config.enableDelete);
    EXPECT_TRUE(config.enableAutoFormat);
    // Off in a plain configuration, although the shipped asset turns it on; a test that needs
    // bosses can't rely on the default constructor.
    EXPECT_FALSE(config.enableBoss);
}

TEST_F(GameConfigTest, RegisteredDefaultsAreTheCurrentValuesButTextKeysStayEmpty) {
    GameConfig config;
    // A fetched -7 would be refused, as it lies outside 0..1000000, but registration does no such
    // check and simply writes the field as the text "-7".
    config.gemGiftFirstOpen = -7;
    config.enableBoss = true;
    config.customGemConfig = R"({"Cost": []})";
    config.offerAdConfig = {1, 2};
    FakeRemoteConfig remote;
    // Registered ahead of the configuration, so the later attempt for the same key is refused and
    // this text stays. The refusal must not stop the run: enable_boss comes after gem_win_level in
    // the order and still has to be registered.
    remote.SetDefault("gem_win_level", "taken first");
    config.SetDefaultConfigs(remote);
    EXPECT_EQ(remote.GetStringCustomConfig(Key::GemGiftFirstOpen), "-7");
    EXPECT_EQ(remote.GetStringCustomConfig(Key::EnableBoss), "True");
    // The field holds a text at this point, yet the key is registered empty; the same goes for the
    // offer list below. An empty text stands for "no replacement fetched".
    EXPECT_EQ(remote.GetStringCustomConfig(Key::CustomGemConfig), "");
    EXPECT_EQ(remote.GetStringCustomConfig(Key::OfferAdConfig), "");
    EXPECT_EQ(remote.GetStringCustomConfig(Key::GemWinLevel), "taken first");
}

TEST_F(GameConfigTest, RemoteValuesReplaceTheFields) {
    GameConfig config;
    FakeRemoteConfig remote;
    config.SetDefaultConfigs(remote);
    // Switches are given in differing letter case because case must not matter. The keys
    // custom_gem_config and custom_boss_config are left out on purpose and keep their empty
    // registered text.
    const ConfigDefaults fetched = {
        {"gem_gift_first_open", "50"},
        {"gem_win_level", "0"},
        {"gem_offline_multiply_by_ads", "3"},
        {"min_offline_time", "5"},
        {"passed_level_for_free_unit", "7"},
        {"defeated_times_for_free_unit", "2"},
        {"enable_offer", "false"},
        {"enable_offer_ad", "FALSE"},
        {"level_for_show_offer", "4"},
        {"defeated_times_for_show_offer", "1"},
        {"enable_boss", "True"},
        {"offer_ad_config", "[3, 2, 1]"},
        {"custom_level_config", R"({"Level": []})"},
    };
    for (const auto& [key, value] : fetched) remote.Fetched(key, value);
    config.UpdateConfigsFromRemote(remote);

    EXPECT_EQ(config.gemGiftFirstOpen, 50);
    // Zero is a legitimate value here and must be applied, even though a typed read also gives 0
    // for a text it can't parse.
    EXPECT_EQ(config.gemWinLevel, 0);
    EXPECT_EQ(config.gemOfflineMultiplyByWatchAd, 3);
    EXPECT_EQ(config.minOfflineTime, 5);
    EXPECT_EQ(config.levelPassedForFreeUnit, 7);
    EXPECT_EQ(config.defeatedTimesForFreeUnit, 2);
    EXPECT_FALSE(config.enableOffer);
    EXPECT_FALSE(config.enableOfferByAds);
    EXPECT_EQ(config.levelsForShowOffer, 4);
    EXPECT_EQ(config.defeatedTimesForShowOffer, 1);
    EXPECT_TRUE(config.enableBoss);
    EXPECT_EQ(config.offerAdConfig, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(config.customLevelConfig, R"({"Level": []})");
    EXPECT_EQ(config.customGemConfig, "");
    // DefaultConfigs is derived from the present fields and is no constant table: after the update
    // its first entry reads 50 where a new configuration gives 5.
    EXPECT_EQ(config.DefaultConfigs()[0], (std::pair<std::string, std::string>{"gem_gift_first_open", "50"}));
}

TEST_F(GameConfigTest, RegisteringAndReadingBackUnchangedKeepsEveryValue) {
    GameConfig config;
    config.customBossConfig = R"({"Boss": []})";
    config.offerAdConfig = {4, 4};
    // Taken after the two fields are set, since these are the ones registered as empty texts;
    // reading "" back must not erase them.
    const auto before = config.ToJson();
    FakeRemoteConfig remote;
    config.SetDefaultConfigs(remote);
    config.UpdateConfigsFromRemote(remote);
    EXPECT_EQ(config.ToJson(), before);  // empty texts keep the replacement and the list
}

TEST_F(GameConfigTest, KeysTheRemoteDoesNotHoldOrCannotReadKeepTheirValues) {
    GameConfig config;
    // Typed reads give 0 or false for an absent key, so copying them blindly would zero the
    // fields. An update has to tell an absent key from a stored zero.
    config.UpdateConfigsFromRemote(FakeRemoteConfig{});  // nothing registered: nothing wiped
    EXPECT_EQ(config.ToJson(), GameConfig{}.ToJson());

    struct Case {
        const char* key;
        const char* text;
    };
    // One unreadable text per kind of value: a word for a number, a number beyond 32 bits, a word
    // that is no switch, and lists spoilt by a string, by being an object, or by a fraction. A
    // list with a single bad entry is refused whole, so the 1 before "two" is not kept.
    const Case cases[] = {{"gem_gift_first_open", "lots"},   {"min_offline_time", "99999999999"},
                          {"enable_offer", "yes"},           {"offer_ad_config", "[1, \"two\"]"},
                          {"offer_ad_config", "{\"a\": 1}"}, {"offer_ad_config", "[1.5]"}};
    // The same config runs through all cases. That works because each pass must end with the
    // default values, which the next pass then registers again.
    for (const Case& c : cases) {
        log.Clear();
        FakeRemoteConfig remote;
        config.SetDefaultConfigs(remote);
        remote.Fetched(c.key, c.text);
        config.UpdateConfigsFromRemote(remote);
        EXPECT_EQ(config.ToJson(), GameConfig{}.ToJson()) << c.key << " = " << c.text;
        // Exactly one message per bad text, as a warning or an error; the keys left untouched must
        // read back silently.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 1) << c.key;
    }
}

TEST_F(GameConfigTest, RemoteValuesOutsideTheirRangesAreRefusedOneByOne) {
    // Five thousand nested arrays, to show that depth is refused with a message and doesn't
    // exhaust the stack.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    // Builds 41 entries, the leading 0 plus forty times ",1", against a limit of 32. The entries
    // themselves are within 0..20, so only the count can be the cause.
    std::string manyOffers = "[0";
    for (int i = 0; i < 40; ++i) manyOffers += ",1";
    manyOffers += "]";
    struct Case {
        const char* key;
        std::string text;
        // A part of the expected message, not the whole line.
        const char* logged;
    };
    // The extremes of a 32-bit integer parse and then fail the range, whereas "1e9" and "NaN"
    // already fail as integers. The literal "4\0" "2" is split so that \0 and 2 don't merge into
    // one octal escape, and the length 3 keeps the text from ending at the zero byte. The boss
    // text of 5u << 20 is 5242880 letters, which exceeds the size limit.
    const Case cases[] = {
        {"gem_gift_first_open", "-5", "refused: -5 is outside 0..1000000"},
        {"gem_win_level", "2147483647", "refused: 2147483647 is outside 0..1000000"},
        {"gem_win_level", "-2147483648", "is outside 0..1000000"},
        {"gem_offline_multiply_by_ads", "0", "refused: 0 is outside 1..100"},
        {"min_offline_time", "-1", "is outside 0..525600"},
        {"passed_level_for_free_unit", "100000000", "is outside 0..100000"},
        {"defeated_times_for_free_unit", "-3", "is outside 0..10000"},
        {"level_for_show_offer", "-1", "is outside 0..100000"},
        {"defeated_times_for_show_offer", "99999", "is outside 0..10000"},
        {"gem_win_level", "NaN", "is not a 32-bit integer"},
        {"gem_win_level", "1e9", "is not a 32-bit integer"},
        {"gem_win_level",
         std::string("4\0"
                     "2",
                     3),
         "'4\\x002' is not a 32-bit integer"},
        {"gem_win_level", "\xFF\xFE", "'\\xFF\\xFE' is not"},
        {"offer_ad_config", "[1, -2, 3]", "refused: an entry -2 is outside 0..20"},
        {"offer_ad_config", "[" + std::string(2000, '1') + "]", "is not a JSON array of integers"},
        {"offer_ad_config", manyOffers, "41 entries are more than 32"},
        {"offer_ad_config", deep, "is not a JSON array of integers"},
        {"custom_level_config", "{not json", "refused: the text is not valid JSON"},
        {"custom_level_config", "[1, 2]", "refused: the text is not a JSON object of sheets"},
        {"custom_gem_config", "{\"Cost\": " + deep + "}", "refused: the text is nested deeper than 16 levels"},
        {"custom_boss_config", "{\"Boss\": \"" + std::string(5u << 20, 'x') + "\"}", "more than the limit"},
        {"custom_boss_config", "{\"Boss\": [1e999]}", "number out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.text.substr(0, 40));
        log.Clear();
        GameConfig config;
        FakeRemoteConfig remote;
        config.SetDefaultConfigs(remote);
        remote.Fetched(c.key, c.text);
        // A good value of 7 travels with the bad one, under a different key: gem_win_level when
        // the case is about gem_gift_first_open, otherwise gem_gift_first_open. It must arrive,
        // which proves that a refusal affects its own key only.
        remote.Fetched(Key::GemGiftFirstOpen == std::string(c.key) ? Key::GemWinLevel : Key::GemGiftFirstOpen, "7");
        config.UpdateConfigsFromRemote(remote);
        GameConfig expected;
        (Key::GemGiftFirstOpen == std::string(c.key) ? expected.gemWinLevel : expected.gemGiftFirstOpen) = 7;
        EXPECT_EQ(config.ToJson(), expected.ToJson()) << "only the refused value kept its shipped one";
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.lines().empty() ? "" : log.lines()[0].text.substr(0, 300));
        for (const auto& line : log.lines()) {
            // Long texts have to be shortened in the log; the largest case would otherwise add
            // about five million characters.
            EXPECT_LT(line.text.size(), 600u) << "a hostile text is not echoed whole";
            // A zero byte in a fetched text must appear escaped, as in '4\x002'.
            EXPECT_EQ(line.text.find('\0'), std::string::npos);
        }
    }
}

TEST_F(GameConfigTest, OfferAdConfigTextsAreJsonArraysOfIntegers) {
    struct Case {
        const char* text;
        std::optional<std::vector<int>> list;
    };
    // An empty list and no list are different results: "[]" parses to an empty vector, while ""
    // and malformed texts give nullopt. The -1 is accepted because parsing checks only the form;
    // the range 0..20 is applied when a remote value is taken over. 2147483648 is one more than an
    // int32_t can hold.
    const Case cases[] = {{"[]", std::vector<int>{}},
                          {"[1,2,3]", std::vector<int>{1, 2, 3}},
                          {" [ -1 ] ", std::vector<int>{-1}},
                          {"[2147483648]", std::nullopt},
                          {"[1,", std::nullopt},
                          {"3", std::nullopt},
                          {"[true]", std::nullopt},
                          {"", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(GameConfig::ParseOfferAdConfig(c.text), c.list) << "'" << c.text << "'";
}

TEST_F(GameConfigTest, TheShippedAssetSwitchesBossesOn) {
    const GameConfig& config = GameConfig::Instance();
    EXPECT_TRUE(config.enableBoss);
    // Repeated calls must hand out the same object, since callers keep references to it.
    EXPECT_EQ(&GameConfig::Instance(), &config);
    EXPECT_EQ(config.gemGiftFirstOpen, 5);
    EXPECT_TRUE(config.customGemConfig.empty());
}

TEST_F(GameConfigTest, WithoutAnAssetTheDefaultsApply) {
    engine::Resources::SetRoot(temp_.path());
    EXPECT_FALSE(GameConfig::Instance().enableBoss);
    EXPECT_EQ(GameConfig::Instance().ToJson(), GameConfig{}.ToJson());
    // A missing asset is a normal case and not an error, unlike a malformed one.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(GameConfigTest, AssetMembersOfTheWrongKindKeepTheirDefaults) {
    // Four members have the wrong kind: a word for a number, 0 for a switch, a list with a string,
    // and 4294967296, which is 2 to the power of 32 and would become 0 if cut to 32 bits.
    WriteFile(temp_ / "GameConfig.json", R"({
        "gemWinLevel": "many", "minOfflineTime": 12, "enableOffer": 0, "enableBoss": true,
        "offerAdConfig": [1, "x"], "levelsPerSection": 4294967296,
        "customLevelConfig": {"Level": [{"Lv": 1}]}, "unknownField": 3})");
    engine::Resources::SetRoot(temp_.path());
    const GameConfig& config = GameConfig::Instance();
    EXPECT_EQ(config.gemWinLevel, 25);
    EXPECT_EQ(config.minOfflineTime, 12);
    EXPECT_TRUE(config.enableOffer);
    EXPECT_TRUE(config.enableBoss);
    EXPECT_TRUE(config.offerAdConfig.empty());
    EXPECT_EQ(config.levelsPerSection, 10);
    EXPECT_EQ(config.customLevelConfig, R"({"Level":[{"Lv":1}]})");  // an object is taken as its text
    // One warning for each of the four refused members; the unknown member and the object given
    // for customLevelConfig add none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4);
}

TEST_F(GameConfigTest, AssetCountsOutsideTheirRangesAreErrorsAndKeepTheirDefaults) {
    // These members have the right kind but a refused content, which is logged as an error and not
    // as a warning. The list fails because 300 is above 20, and customGemConfig because its text
    // holds an array where an object is needed.
    WriteFile(temp_ / "GameConfig.json", R"({
        "levelsPerSection": 100000000, "gemWinLevel": -25, "delayBetweenRewardWave": 86400,
        "offerAdConfig": [1, 2, 300], "levelForTutorial": 3, "customGemConfig": "[]"})");
    engine::Resources::SetRoot(temp_.path());
    const GameConfig& config = GameConfig::Instance();
    EXPECT_EQ(config.levelsPerSection, 10);
    EXPECT_EQ(config.gemWinLevel, 25);
    EXPECT_EQ(config.delayBetweenRewardWave, 1);
    EXPECT_TRUE(config.offerAdConfig.empty());
    EXPECT_TRUE(config.customGemConfig.empty());
    EXPECT_EQ(config.levelForTutorial, 3);
    // Five refusals, while levelForTutorial is accepted and becomes 3: one bad member doesn't
    // discard the rest of the asset.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 5);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "'levelsPerSection' refused: 100000000 is outside 1..100; keeping 10"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'gemWinLevel' refused: -25 is outside 0..1000000"));
}

TEST_F(GameConfigTest, AMalformedAssetGivesTheDefaults) {
    // The text breaks off after a complete member. That enableBoss must not be applied, so a
    // broken asset is dropped as a whole.
    WriteFile(temp_ / "GameConfig.json", "{ \"enableBoss\": true, ");
    engine::Resources::SetRoot(temp_.path());
    EXPECT_FALSE(GameConfig::Instance().enableBoss);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[GameConfig]"));
}

}  // namespace
}  // namespace kestrel::test
