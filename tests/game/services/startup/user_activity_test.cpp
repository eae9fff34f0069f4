// Sessions and active days across runs on a simulated calendar.
#include <algorithm>

#include "engine/store/pref_store.h"
#include "tests/game/services/startup/startup_fixture.h"

namespace startup_test {
namespace {

using UserActivityTest = StartupFixture;

// Compares whole names, so "campaign_session_1" is not found in a longer name that begins with it.
bool Has(const std::vector<std::string>& events, const std::string& name) {
    return std::find(events.begin(), events.end(), name) != events.end();
}

// Each pass is one run of the game: set the clock, start a new engine, initialize, check, quit.
// The passes depend on each other, because each one continues from the record that the previous
// quit wrote.
TEST_F(UserActivityTest, SessionsAndDaysAreCountedAcrossRuns) {
    WriteModSettings(ModSettingsJson({{"enableCloudServices", true}}));
    struct Run {
        int day, hour, minute;
        int session, activeDay;
        bool firstOpen, dayChanged;
    };
    // Days 1, 1, 4, 4, 5, 5 of the month give active days 0, 0, 1, 1, 2, 2, while the session
    // rises by one per run. The count follows changes of the calendar date, not elapsed time: an
    // absence of three days adds one, and so do the two minutes from 23:59 to 00:01.
    const Run runs[] = {
        {1, 10, 0, 1, 0, true, true},                                   // first run ever
        {1, 18, 30, 2, 0, false, false},                                // same day
        {4, 9, 0, 3, 1, false, true},                                   // three days away: one more active day
        {4, 23, 59, 4, 1, false, false}, {5, 0, 1, 5, 2, false, true},  // just past midnight
        {5, 12, 0, 6, 2, false, false},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.session);
        // The clock must be set before Initialize, which settles the session and the day for the
        // run. The last argument is the offset from UTC in minutes.
        now = *DateTime::FromParts(2024, 3, r.day, r.hour, r.minute, 0, 0, DateTime::Kind::Local, 60);
        StartEngine();
        ZeoMOD::Initialize();
        RunFrames(3);
        const ZeoMOD& mod = ZeoMOD::Instance();
        EXPECT_EQ(mod.userActiveData.UserActiveSession, r.session);
        EXPECT_EQ(mod.userActiveData.UserActiveDay, r.activeDay);
        EXPECT_EQ(mod.IsUserFirstOpen, r.firstOpen);
        EXPECT_EQ(mod.IsUserActiveDayChange, r.dayChanged);
        EXPECT_EQ(Has(cloud->events, "campaign_first_open"), r.firstOpen);
        const std::string dayEvent = "campaign_day_" + std::to_string(r.activeDay);
        // The first run counts as a day change but is on day 0, for which no day event is sent;
        // the first one is campaign_day_1, on the third run.
        EXPECT_EQ(Has(cloud->events, dayEvent), r.dayChanged && r.activeDay >= 1) << dayEvent;
        // Session events stop after the fifth, so the sixth run must send none.
        EXPECT_EQ(Has(cloud->events, "campaign_session_" + std::to_string(r.session)), r.session <= 5);
        ASSERT_TRUE(Has(cloud->events, "general_user_active"));
        const auto& active = cloud->parameters["general_user_active"];
        ASSERT_EQ(active.size(), 2u);
        // The order of the parameters is fixed: active day first, then session, both as 64-bit
        // integers.
        EXPECT_EQ(std::get<int64_t>(active[0].value), r.activeDay);
        EXPECT_EQ(std::get<int64_t>(active[1].value), r.session);
        EXPECT_TRUE(log.Contains("[User Active] Session " + std::to_string(r.session) + ", Day " +
                                 std::to_string(r.activeDay)));
        // Quitting writes the record. Without this call the next run would not see this session
        // and would count the same number again.
        eng->SendApplicationQuit();
    }
}

TEST_F(UserActivityTest, TheRecordIsWrittenOnPauseAndQuitInItsJsonForm) {
    StartEngine();
    ZeoMOD::Initialize();
    RunFrames(2);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(ZeoMOD::PLAYER_PREF_USER_ACTIVE)) << "not written at start";
    eng->SendApplicationPause(true);
    // The exact text is pinned because later runs must be able to read it. The date is stored as
    // midnight together with its UTC offset.
    EXPECT_EQ(engine::PlayerPrefs::GetString(ZeoMOD::PLAYER_PREF_USER_ACTIVE),
              R"({"UserActiveSession":1,"UserActiveDay":0,"LastActiveDateTime":"2024-03-01T00:00:00+01:00"})");

    // A run killed before any pause or quit does not count.
    StartEngine();
    // The stored record says session 1, so this run counts as 2. It ends without a pause or quit,
    // so the next run reads 1 again and also arrives at 2; only the quit below stores it.
    ZeoMOD::Initialize();
    EXPECT_EQ(ZeoMOD::Instance().userActiveData.UserActiveSession, 2);
    StartEngine();
    ZeoMOD::Initialize();
    EXPECT_EQ(ZeoMOD::Instance().userActiveData.UserActiveSession, 2);
    eng->SendApplicationQuit();
    EXPECT_NE(engine::PlayerPrefs::GetString(ZeoMOD::PLAYER_PREF_USER_ACTIVE).find(R"("UserActiveSession":2)"),
              std::string::npos);
}

// The three records fail in different ways: broken syntax, the right keys with values of the wrong
// type, and valid JSON that is not an object. Each must lead to a warning and a first session
// rather than a failed start.
TEST_F(UserActivityTest, AnUnreadableRecordStartsANewOne) {
    for (const char* stored :
         {"{broken", R"({"UserActiveSession":"many","UserActiveDay":0,"LastActiveDateTime":"x"})", R"([1,2,3])"}) {
        SCOPED_TRACE(stored);
        StartEngine();
        // The record has to be stored before Initialize, which reads it.
        engine::PlayerPrefs::SetString(ZeoMOD::PLAYER_PREF_USER_ACTIVE, stored);
        log.Clear();
        ZeoMOD::Initialize();
        EXPECT_EQ(ZeoMOD::Instance().userActiveData.UserActiveSession, 1);
        EXPECT_TRUE(ZeoMOD::Instance().IsUserFirstOpen);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "activity record is unreadable"));
    }
}

TEST(UserActiveDataTest, ReadsBackWhatItWrites) {
    UserActiveData data;
    data.UserActiveSession = 12;
    data.UserActiveDay = 4;
    // An offset of -330 minutes is 5 hours 30 west of UTC, written as -05:30; it covers a negative
    // offset that is not a whole hour.
    data.LastActiveDateTime = *DateTime::FromParts(2023, 12, 31, 0, 0, 0, 0, DateTime::Kind::Local, -330);
    EXPECT_EQ(data.ToJson(),
              R"({"UserActiveSession":12,"UserActiveDay":4,"LastActiveDateTime":"2023-12-31T00:00:00-05:30"})");
    const auto back = UserActiveData::FromJson(data.ToJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->UserActiveSession, 12);
    EXPECT_EQ(back->UserActiveDay, 4);
    EXPECT_EQ(back->LastActiveDateTime, data.LastActiveDateTime);

    // A record with no activity yet is written with the date of year 1. Reading it back must still
    // mean "never active" and not a real day.
    const UserActiveData never;
    EXPECT_EQ(never.ToJson(),
              R"({"UserActiveSession":0,"UserActiveDay":0,"LastActiveDateTime":"0001-01-01T00:00:00+00:00"})");
    const auto neverBack = UserActiveData::FromJson(never.ToJson());
    ASSERT_TRUE(neverBack.has_value());
    EXPECT_FALSE(neverBack->HasLastActive());
}

}  // namespace
}  // namespace startup_test
