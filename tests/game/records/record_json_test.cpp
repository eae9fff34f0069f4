/*
 * Checks how the three records turn into JSON text and back. The tests hand text to the RecordJson
 * readers and look at the loaded values, at the text written again and at the warnings logged
 * meanwhile. Trouble has two levels: a text that is not a JSON object fails as a whole and returns
 * an error, while a bad member or list entry is dropped with a warning and the rest loads. A
 * member that is dropped or missing keeps the value of a new record. Where warnings are counted,
 * the log capture has to exist before the read.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "game/data/records/record_json.h"

using namespace Puzzle::Data;
using Puzzle::DateTime;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;

namespace {

// These texts are compared byte for byte, so the order of members and the lack of spaces are part
// of the form. Changing a record's default value means changing its text here as well.
constexpr const char* kFreshUser =
    R"({"CurrentLevel":0,"Gem":0,"Key":0,"IsFirstOpen":true,"ReceiveFirstOpenGem":false,"IsFirstTimePlaying":true,)"
    R"("IsShowIntro":false,"IsAcceptGDPR":false,"IsSubscribe":false,"IsReceiveFreeSkin":false})";
constexpr const char* kFreshSetting =
    R"({"HasRate":false,"Sound":true,"Music":true,"Notification":true,"Vibration":false})";
// Not everything starts at zero: beastOwned is 1 and both unlocked lists hold a 0. A date that was
// never set is written as the first instant of year 1, without an offset.
constexpr const char* kFreshSaveGame =
    R"({"NumLevelCompleted":0,"NumVideoAdView":0,"NumInterAdView":0,"UserActiveSession":0,"UserActiveDay":0,)"
    R"("LastActiveDateTime":"0001-01-01T00:00:00","LastOfflineDateTime":"0001-01-01T00:00:00","tutorialComplete":[],)"
    R"("justDefeated":false,"humanOwned":0,"beastOwned":1,"lastFreeUnitLevel":0,"defeatTimes":0,"receiveFreeSpin":false,)"
    R"("showDelete":false,"showFormat":false,"formatFreeCount":0,"humanUnlocked":[0],"beastUnlocked":[0],)"
    R"("bossPopupClosed":[],"Units":{}})";

// Records as an installed build of the game leaves them in the store.
constexpr const char* kStoredUser =
    R"({"CurrentLevel":41,"Gem":9007199254740993,"Key":0,"IsFirstOpen":false,"ReceiveFirstOpenGem":true,)"
    R"("IsFirstTimePlaying":false,"IsShowIntro":false,"IsAcceptGDPR":true,"IsSubscribe":false,"IsReceiveFreeSkin":false})";
constexpr const char* kStoredSetting =
    R"({"HasRate":true,"Sound":false,"Music":true,"Notification":true,"Vibration":true})";
// Holds what a careless round trip would lose: a list out of order, a date with an offset and
// seven fraction digits, and cells in numeric order (2, 4, 13), where sorting them as text would
// put "13" first.
constexpr const char* kStoredSaveGame =
    R"({"NumLevelCompleted":40,"NumVideoAdView":0,"NumInterAdView":0,"UserActiveSession":0,"UserActiveDay":0,)"
    R"("LastActiveDateTime":"0001-01-01T00:00:00","LastOfflineDateTime":"2024-06-01T21:15:03.5120443+07:00",)"
    R"("tutorialComplete":[0,1,2],"justDefeated":true,"humanOwned":4,"beastOwned":6,"lastFreeUnitLevel":9,)"
    R"("defeatTimes":2,"receiveFreeSpin":true,"showDelete":true,"showFormat":false,"formatFreeCount":3,)"
    R"("humanUnlocked":[0,1,2],"beastUnlocked":[0,1,3,2],"bossPopupClosed":[5,10],)"
    R"("Units":{"2":{"level":3,"race":1},"4":{"level":0,"race":0},"13":{"level":10,"race":1}}})";

TEST(RecordJsonTest, NewRecordsHaveTheStoredFormExactly) {
    EXPECT_EQ(RecordJson::Write(UserData{}), kFreshUser);
    EXPECT_EQ(RecordJson::Write(SettingData{}), kFreshSetting);
    EXPECT_EQ(RecordJson::Write(SaveGameData{}), kFreshSaveGame);
}

TEST(RecordJsonTest, RecordsOfAnotherBuildLoadAndWriteBackUnchanged) {
    engine::LogCapture log;
    const auto user = RecordJson::ReadUserData(kStoredUser);
    // The value may be used only when ok() holds, so this must end the test on failure.
    ASSERT_TRUE(user.ok()) << user.error();
    EXPECT_EQ(user->CurrentLevel(), 41);
    // This is 2^53 + 1; taken through a double it would come back as 9007199254740992.
    EXPECT_EQ(user->Gem(), 9007199254740993);  // beyond double precision: read as an integer
    EXPECT_FALSE(user->IsFirstOpen());
    EXPECT_TRUE(user->IsAcceptGDPR());
    // A record fresh from the reader has no change callback, so setting its values notifies nobody
    // until one is attached.
    EXPECT_FALSE(user->OnValueChanged);
    EXPECT_EQ(RecordJson::Write(*user), kStoredUser);

    const auto setting = RecordJson::ReadSettingData(kStoredSetting);
    ASSERT_TRUE(setting.ok());
    EXPECT_TRUE(setting->HasRate());
    EXPECT_FALSE(setting->Sound());
    EXPECT_TRUE(setting->Vibration());
    EXPECT_EQ(RecordJson::Write(*setting), kStoredSetting);

    const auto game = RecordJson::ReadSaveGameData(kStoredSaveGame);
    ASSERT_TRUE(game.ok());
    EXPECT_EQ(game->NumLevelCompleted, 40);
    // The offset is held in minutes: +07:00 gives 420.
    EXPECT_EQ(game->LastOfflineDateTime.OffsetMinutes(), 7 * 60);
    // The seven digits after the second, .5120443, count units of 100 nanoseconds.
    EXPECT_EQ(game->LastOfflineDateTime.FractionTicks(), 5120443);
    // The stored order is kept, not sorted.
    EXPECT_EQ(game->beastUnlocked, (std::vector<int>{0, 1, 3, 2}));
    const std::map<int, UnitEntity> units{
        {2, UnitEntity{3, Race::Melee}}, {4, UnitEntity{0, Race::Ranger}}, {13, UnitEntity{10, Race::Melee}}};
    EXPECT_EQ(game->Units, units);
    EXPECT_EQ(RecordJson::Write(*game), kStoredSaveGame);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST(RecordJsonTest, AFilledGameRecordSurvivesARoundTrip) {
    SaveGameData r;
    r.NumLevelCompleted = 3;
    r.UserActiveSession = 1'000'000'000;  // the highest count a record keeps
    // An offset west of UTC: -600 minutes, which is -10:00.
    r.LastActiveDateTime = DateTime::FromParts(2024, 1, 1, 0, 0, 0, 0, DateTime::Kind::Local, -600).value();
    // One tick is the smallest fraction there is, so rounding the time to milliseconds would lose
    // it.
    r.LastOfflineDateTime = DateTime::FromParts(2024, 12, 31, 23, 59, 59, 1, DateTime::Kind::Utc).value();
    r.tutorialComplete = {3, 1};
    r.formatFreeCount = 1;
    // Differs from the default [0], so the reader has to tell an empty list from a missing one.
    r.humanUnlocked = {};
    r.beastUnlocked = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    r.bossPopupClosed = {7};
    // Cells 0 and 14 and levels 0 and 10 are the outermost values accepted; 15 and 11 are refused
    // further down. The cells are given out of order, and the map sorts them by number.
    r.Units = {{0, {0, Race::Ranger}}, {14, {10, Race::Melee}}, {7, {5, Race::Ranger}}};
    const std::string text = RecordJson::Write(r);
    const auto back = RecordJson::ReadSaveGameData(text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, r);
    // Writing what was read must give the same text again, so repeated saves do not drift.
    EXPECT_EQ(RecordJson::Write(*back), text);
    EXPECT_NE(text.find(R"("Units":{"0":{"level":0,"race":0},"7":{"level":5,"race":0},"14":{"level":10,"race":1}})"),
              std::string::npos)
        << text;
}

TEST(RecordJsonTest, MissingMembersKeepNewRecordValuesAndUnknownOnesAreIgnored) {
    engine::LogCapture log;
    const auto user = RecordJson::ReadUserData(R"({"CurrentLevel":3,"Gem":50,"IsFirstOpen":false,"Skin":"red"})");
    ASSERT_TRUE(user.ok());
    EXPECT_EQ(user->CurrentLevel(), 3);
    EXPECT_EQ(user->Gem(), 50);
    EXPECT_FALSE(user->IsFirstOpen());
    EXPECT_TRUE(user->IsFirstTimePlaying());  // missing: new-record value

    // An empty object is a valid record with every member missing, and so equals a new one.
    const auto setting = RecordJson::ReadSettingData("{}");
    ASSERT_TRUE(setting.ok());
    EXPECT_EQ(RecordJson::Write(*setting), kFreshSetting);

    const auto game = RecordJson::ReadSaveGameData(R"({"humanOwned":2,"extra":{"a":[1]},"beastUnlocked":[4]})");
    ASSERT_TRUE(game.ok());
    EXPECT_EQ(game->humanOwned, 2);
    EXPECT_EQ(game->beastOwned, 1);
    EXPECT_EQ(game->humanUnlocked, std::vector<int>{0});
    EXPECT_EQ(game->beastUnlocked, std::vector<int>{4});  // replaces the default element, not appended
    // Covers both kinds at once: neither a missing member nor an unknown one is worth a warning,
    // so records with fewer or more members load quietly.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST(RecordJsonTest, StoredListsReplaceTheDefaultsEvenWhenEmpty) {
    const auto game = RecordJson::ReadSaveGameData(R"({"humanUnlocked":[],"beastUnlocked":[0,1]})");
    ASSERT_TRUE(game.ok());
    EXPECT_TRUE(game->humanUnlocked.empty());
    // Reading and writing many times never grows the lists.
    std::string text = RecordJson::Write(*game);
    // Every round reads the text of the round before. If the reader added to the defaults, [0,1]
    // would become [0,0,1] in the first round and longer in each one after.
    for (int i = 0; i < 5; ++i) text = RecordJson::Write(RecordJson::ReadSaveGameData(text).value());
    EXPECT_EQ(RecordJson::ReadSaveGameData(text)->beastUnlocked, (std::vector<int>{0, 1}));
    EXPECT_TRUE(RecordJson::ReadSaveGameData(text)->humanUnlocked.empty());
}

TEST(RecordJsonTest, BadEntriesAreDroppedWithAWarningAndTheRestLoads) {
    struct Case {
        const char* units;
        const char* why;
    };
    // Each case breaks one rule for a unit: the whole key must be a number from 0 to 14, the level
    // a number from 0 to 10, the race present and 0 or 1. Race 2 is in the enumeration but not
    // allowed on this grid.
    const Case cases[] = {
        {R"({"15":{"level":1,"race":0}})", "cell past the grid"},
        {R"({"-1":{"level":1,"race":0}})", "negative cell"},
        {R"({"x":{"level":1,"race":0}})", "cell not a number"},
        {R"({"3 ":{"level":1,"race":0}})", "cell with trailing text"},
        {R"({"3":{"level":-1,"race":0}})", "negative level"},
        {R"({"3":{"level":11,"race":0}})", "level past the highest"},
        {R"({"3":{"level":1,"race":3}})", "race outside the enumeration"},
        {R"({"3":{"level":1,"race":-1}})", "negative race"},
        {R"({"3":{"level":1,"race":2}})", "boss on the player's grid"},
        {R"({"3":{"level":1}})", "race missing"},
        {R"({"3":{"level":"1","race":0}})", "level as text"},
        {R"({"3":[1,0]})", "unit not an object"},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        // The bad unit stands between good members, so the checks on beastOwned and
        // bossPopupClosed show that reading goes on after it.
        const std::string text =
            std::string(R"({"humanOwned":5,"Units":)") + c.units + R"(,"beastOwned":7,"bossPopupClosed":[2]})";
        const auto game = RecordJson::ReadSaveGameData(text);
        ASSERT_TRUE(game.ok()) << c.why;
        EXPECT_TRUE(game->Units.empty()) << c.why;
        EXPECT_EQ(game->humanOwned, 5) << c.why;
        EXPECT_EQ(game->beastOwned, 7) << c.why;
        EXPECT_EQ(game->bossPopupClosed, std::vector<int>{2}) << c.why;
        // Exactly one: the bad unit is reported once, and the member "Units" is not reported on
        // top of it.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << c.why;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SaveGameData: dropped the unit")) << c.why;
    }
}

TEST(RecordJsonTest, AGoodUnitBesideABadOneStays) {
    engine::LogCapture log;
    // Entries are judged one by one. Cell 99 goes while its neighbours on both sides stay; in the
    // list, -2 and the text "3" go, and 2.0 counts as the whole number 2.
    const auto game = RecordJson::ReadSaveGameData(
        R"({"Units":{"2":{"level":0,"race":1},"99":{"level":0,"race":0},"4":{"level":0,"race":0}},)"
        R"("humanUnlocked":[0,-2,1,"3",2.0]})");
    ASSERT_TRUE(game.ok());
    const std::map<int, UnitEntity> units{{2, UnitEntity{0, Race::Melee}}, {4, UnitEntity{0, Race::Ranger}}};
    EXPECT_EQ(game->Units, units);
    EXPECT_EQ(game->humanUnlocked, (std::vector<int>{0, 1, 2}));
    // One warning for each dropped entry: cell 99, -2 and "3".
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

TEST(RecordJsonTest, MembersOfTheWrongTypeKeepTheirNewRecordValue) {
    engine::LogCapture log;
    // Five members fail: a negative level, text for a number, a number past the range of a 32-bit
    // int, and 0 and null where true or false is needed. IsAcceptGDPR, among them, is good and
    // loads.
    const auto user = RecordJson::ReadUserData(
        R"({"CurrentLevel":-4,"Gem":"lots","Key":3000000000,"IsFirstOpen":0,"IsAcceptGDPR":true,"IsSubscribe":null})");
    ASSERT_TRUE(user.ok());
    EXPECT_EQ(user->CurrentLevel(), 0);
    EXPECT_EQ(user->Gem(), 0);
    EXPECT_EQ(user->Key(), 0);
    // The 0 is not taken as false; the member is dropped and keeps its new-record value, true.
    EXPECT_TRUE(user->IsFirstOpen());
    EXPECT_TRUE(user->IsAcceptGDPR());
    EXPECT_FALSE(user->IsSubscribe());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UserData: dropped \"Gem\""));

    // Containers of the wrong kind are dropped whole: a number where a list belongs, and a list
    // where Units needs an object.
    const auto game = RecordJson::ReadSaveGameData(
        R"({"LastOfflineDateTime":"yesterday","tutorialComplete":7,"Units":[],"defeatTimes":2})");
    ASSERT_TRUE(game.ok());
    // The unreadable date falls back to the same value that a new record has.
    EXPECT_TRUE(game->LastOfflineDateTime.IsMinValue());
    EXPECT_TRUE(game->tutorialComplete.empty());
    EXPECT_EQ(game->defeatTimes, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SaveGameData: dropped \"LastOfflineDateTime\""));
}

// Values the game itself writes come back as written; values it can never write are
// dropped with a warning naming the member, and the rest of the record stays.
TEST(RecordJsonTest, CountersLoadBackAsTheGameWritesThemAndImpossibleOnesAreDroppedByName) {
    struct Case {
        const char* member;
        const char* value;
        bool kept;
    };
    // formatFreeCount is the one counter here that may be negative, from -1000000000 to
    // 1000000000; the two long values lie one step outside. The other counters refuse anything
    // below 0, and a fraction such as 1.5 is dropped, not rounded.
    const Case cases[] = {
        {"formatFreeCount", "-1", true},  // one formation before its introduction
        {"formatFreeCount", "-37", true},
        {"formatFreeCount", "3", true},
        {"formatFreeCount", "-1000000001", false},
        {"formatFreeCount", "1000000001", false},
        {"formatFreeCount", "1.5", false},
        {"defeatTimes", "-1", false},  // only ever raised from 0 or reset to it
        {"humanOwned", "-3", false},
        {"NumLevelCompleted", "-1", false},
        {"lastFreeUnitLevel", "-2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " = " + c.value);
        engine::LogCapture log;
        // The counter under test sits between other members, which must all load whether it is
        // kept or dropped.
        const std::string text = std::string(R"({"beastOwned":7,")") + c.member + "\":" + c.value +
                                 R"(,"Units":{"3":{"level":2,"race":0}},"tutorialComplete":[0,1]})";
        const auto game = RecordJson::ReadSaveGameData(text);
        ASSERT_TRUE(game.ok());
        EXPECT_EQ(game->beastOwned, 7);
        EXPECT_EQ(game->Units.size(), 1u);
        EXPECT_EQ(game->tutorialComplete, (std::vector<int>{0, 1}));
        const std::string written = RecordJson::Write(*game);
        // The searches below add a comma after the value, so that 3 cannot match the start of 37.
        // That works because none of these counters is the last member written.
        const std::string member = std::string("\"") + c.member + "\":";
        if (c.kept) {
            EXPECT_NE(written.find(member + c.value + ","), std::string::npos) << written;
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
        } else {
            // A dropped counter is still written, but with its new-record value, so the stored
            // number is gone from the text.
            EXPECT_EQ(written.find(member + c.value + ","), std::string::npos) << written;
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("SaveGameData: dropped \"") + c.member));
        }
    }
}

// Whatever one member holds, it costs that member only: nesting tens of thousands
// deep (which would overflow the stack of any recursive walk), a number out of range,
// bytes that are not UTF-8 in a value or a name.
TEST(RecordJsonTest, AMemberTheParserRefusesIsDroppedAndTheRestLoads) {
    // Opened and closed the same number of times, so the text is valid JSON and its depth is the
    // only thing wrong with it.
    const std::string deep = std::string(40000, '[') + std::string(40000, ']');
    // The same with objects: {"a": repeated 30000 times, then 1, then as many closing braces.
    const std::string deepObject = [] {
        std::string s;
        for (int i = 0; i < 30000; ++i) s += "{\"a\":";
        return s + "1" + std::string(30000, '}');
    }();
    struct Case {
        const char* what;
        std::string member;  // as it stands in the record
        const char* logged;
    };
    // The expected messages differ by cause, so each case also checks that the right reason is
    // given. 1e400 is correct JSON but larger than any double. For a name that is not UTF-8, the
    // message speaks of a member without quoting its name.
    const Case cases[] = {
        {"a list nested 40000 deep", "\"tutorialComplete\":" + deep,
         "dropped \"tutorialComplete\": its value is nested deeper"},
        {"units nested 30000 deep", "\"Units\":{\"2\":" + deepObject + "}",
         "dropped \"Units\": its value is nested deeper"},
        {"a number out of range", "\"humanUnlocked\":[1e400]",
         "dropped \"humanUnlocked\": its value holds a number out of range"},
        {"a value that is not UTF-8", "\"LastOfflineDateTime\":\"2024\xff\"",
         "dropped \"LastOfflineDateTime\": its value is not valid JSON"},
        {"a name that is not UTF-8", "\"Units\xc3\x28\":{}", "dropped a member whose name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        // The refused member stands between two good ones. Loading beastOwned proves that the
        // reader finds where the bad value ends, even one tens of thousands of levels deep.
        const auto game = RecordJson::ReadSaveGameData("{\"humanOwned\":5," + c.member + ",\"beastOwned\":7}");
        ASSERT_TRUE(game.ok()) << game.error();
        EXPECT_EQ(game->humanOwned, 5);
        EXPECT_EQ(game->beastOwned, 7);
        // One warning for the whole member, however many levels or entries it holds.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, std::string("SaveGameData: ") + c.logged));
    }
}

TEST(RecordJsonTest, GemsLoadOnlyAsAnAmountFromZeroUp) {
    struct Case {
        const char* stored;
        int64_t loaded;  // 0 when dropped
        bool dropped;
    };
    // The accepted range is 0 to 9223372036854775807, the largest int64_t. One more is dropped,
    // not wrapped round or cut to the limit, and so is 1e19, which is about 1.0e19 against a limit
    // of about 9.2e18.
    const Case cases[] = {
        {"0", 0, false},
        {"9223372036854775807", 9223372036854775807, false},
        {"-1", 0, true},
        {"-9223372036854775808", 0, true},
        {"18446744073709551615", 0, true},  // unsigned: never read as -1
        {"9223372036854775808", 0, true},
        {"1e19", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::LogCapture log;
        const auto user = RecordJson::ReadUserData(std::string(R"({"CurrentLevel":3,"Gem":)") + c.stored + "}");
        ASSERT_TRUE(user.ok());
        EXPECT_EQ(user->Gem(), c.loaded);
        EXPECT_EQ(user->CurrentLevel(), 3);
        // Compared in both directions: an accepted amount must not warn, not even a stored 0,
        // which loads as the same value that a dropped one leaves.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "UserData: dropped \"Gem\""), c.dropped);
    }
}

TEST(RecordJsonTest, TextsThatAreNotAnObjectGiveAnError) {
    // The first four are broken as JSON: empty, cut off, a value missing, text after the end. The
    // last four are valid JSON, but not objects. Here no member can be saved, so the reader
    // returns an error and leaves it to the caller what becomes of the text.
    for (const char* text : {"", "{", R"({"Gem":})", R"({"Gem":1}trailing)", "[1,2]", "42", "null", "\"UserData\""}) {
        EXPECT_FALSE(RecordJson::ReadUserData(text).ok()) << text;
        EXPECT_FALSE(RecordJson::ReadSettingData(text).ok()) << text;
        EXPECT_FALSE(RecordJson::ReadSaveGameData(text).ok()) << text;
    }
}

}  // namespace
