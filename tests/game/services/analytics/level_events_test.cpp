// The level record: start, counters, end, and what "level_start" / "level_end" carry.
#include "engine/store/pref_store.h"
#include "tests/game/services/analytics/analytics_fixture.h"

using namespace analytics_test;
using namespace Zeo::MOD;
using engine::PlayerPrefs;

namespace {

// Drives the level record through start, counters and end, then reads back what reached the cloud
// event file and the tracking service. Tests act on the fixture's level object, run frames where
// play time matters, and compare event parameters by their position. PlayLevel runs a whole level
// without any frames in between, and Param collects one parameter from the events of a given name.
// Markers in PlayerPrefs stand behind the first-time and win flags, so the order in which a test
// plays its levels decides the expected values.
class LevelEvents : public KitFixture {
protected:
    void PlayLevel(const std::string& name, int32_t result) {
        level->LogLevelStart(name, "normal", 100, 0);
        level->SetResult(result);
        level->LogLevelEnd();
    }
    // Values come back as JSON text, so a string keeps its quotes while a number is bare:
    // "\"True\"" against "0". Index 3 is is_first_time in both events; in level_end, 2 is result,
    // 4 is_win, 5 play_time, 7 video_reward and 12 revenue_in_level.
    std::vector<std::string> Param(const std::string& event, size_t index) const {
        std::vector<std::string> out;
        for (auto& e : CloudEvents(event)) out.push_back(e["params"][index]["value"].dump());
        return out;
    }
};

TEST_F(LevelEvents, StartCountersAndEndMakeOneRecord) {
    level->LogLevelStart("Level 3", "normal", 250, 7);
    EXPECT_TRUE(level->isLoged);
    EXPECT_TRUE(level->levelOpen());
    // At 60 frames a second 774 frames last 12.9 s, and play_time is expected as 12: the fraction
    // is dropped, not rounded.
    eng->RunFrames(774);  // 12.9 s of game time
    level->AddVideoReward();
    level->AddVideoReward();
    level->AddRevenueInLevel(0.5);
    level->AddRevenueInLevel(0.25);
    level->SetInterShow(1);
    level->SetResult(LevelEvent::RESULT_VICTORY);
    level->LogLevelEnd();

    auto start = CloudEvents("level_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0]["params"], Json::array({S("level_name", "Level 3"), S("level_mode", "normal"),
                                               L("resource_amount", 250), S("is_first_time", "True")}));
    auto end = CloudEvents("level_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(
        end[0]["params"],
        Json::array({S("level_name", "Level 3"), S("level_mode", "normal"), L("result", 0), S("is_first_time", "True"),
                     L("is_win", 1), L("play_time", 12), L("inter_show", 1), L("video_reward", 2), L("banner_show", 0),
                     L("native_show", 0), L("mrec_show", 0), L("aoa_show", 0), R("revenue_in_level", 0.75)}));

    auto trackedStart = Tracked("level_start");
    ASSERT_EQ(trackedStart.size(), 1u);
    // The tracked start carries no resource_amount, unlike the cloud event; this comparison would
    // fail on an extra key.
    EXPECT_EQ(trackedStart[0]["partner"],
              (Json{{"level_name", "Level 3"}, {"level_mode", "normal"}, {"is_first_time", "True"}}));
    auto trackedEnd = Tracked("level_end");
    ASSERT_EQ(trackedEnd.size(), 1u);
    // Tracked values are strings, so the numbers 12, 1 and 0.75 of the cloud event appear here as
    // text.
    EXPECT_EQ(trackedEnd[0]["partner"]["play_time"], "12");
    EXPECT_EQ(trackedEnd[0]["partner"]["is_win"], "1");
    EXPECT_EQ(trackedEnd[0]["partner"]["revenue_in_level"], "0.75");
    EXPECT_EQ(trackedEnd[0]["partner"].size(), 13u);

    // The record is replaced by an empty one.
    ASSERT_TRUE(level->eventLevelPlay.has_value());
    EXPECT_EQ(level->levelName(), "");
    EXPECT_EQ(level->videoReward(), 0);
    EXPECT_FALSE(level->levelOpen());
}

// The start and end markers are kept per level name: Level 2 is new on the third play, and no
// longer new on the fourth, although the engine was restarted between them.
TEST_F(LevelEvents, FirstTimeFlagsAreTrueOnceForStartAndEnd) {
    PlayLevel("Level 1", 0);
    PlayLevel("Level 1", 0);
    PlayLevel("Level 2", 0);
    StartEngine();  // markers outlive the run
    PlayLevel("Level 2", 0);
    const std::vector<std::string> expected = {"\"True\"", "\"False\"", "\"True\"", "\"False\""};
    EXPECT_EQ(Param("level_start", 3), expected);
    EXPECT_EQ(Param("level_end", 3), expected);
    // Both services get the value computed once.
    std::vector<std::string> tracked;
    for (auto& e : Tracked("level_start")) tracked.push_back(e["partner"]["is_first_time"]);
    EXPECT_EQ(tracked, (std::vector<std::string>{"True", "False", "True", "False"}));
}

// Result 0 is a victory. Only the third play, the first with result 0, gives is_win 1; the later
// victories find the win already stored under the plain level name and send 0.
TEST_F(LevelEvents, IsWinMarksOnlyTheFirstVictory) {
    // Defeat, defeat, victory, victory, defeat, an unknown result, victory.
    const std::vector<int32_t> results = {1, 1, 0, 0, 1, 2, 0};
    for (int32_t r : results) PlayLevel("Level 5", r);
    EXPECT_EQ(Param("level_end", 4), (std::vector<std::string>{"0", "0", "1", "0", "0", "0", "0"}));
    EXPECT_EQ(Param("level_end", 2), (std::vector<std::string>{"1", "1", "0", "0", "1", "2", "0"}))
        << "the result is sent as the popups set it";
    EXPECT_EQ(PlayerPrefs::GetInt("Level 5"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level 5start"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("Level 5end"), 1);
}

// Covers two ways to have no open level: no record at all, and the empty record left behind by a
// finished level. Neither may send an event.
TEST_F(LevelEvents, EndWithoutAStartSendsNothing) {
    analytics->EnableDebug = true;
    engine::LogCapture log;
    EXPECT_EQ(level->videoReward(), 0);
    level->AddVideoReward();  // no record yet: nothing to count into
    level->SetResult(1);
    level->LogLevelEnd();
    EXPECT_FALSE(level->eventLevelPlay.has_value());
    EXPECT_TRUE(CloudEvents().empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "level_end without a level_start"));

    PlayLevel("Level 1", 1);
    level->LogLevelEnd();  // a second end of the same level
    EXPECT_EQ(CloudEvents("level_end").size(), 1u);
    // The empty record has an empty name, so a second end that went through would store its marker
    // under the bare key "end".
    EXPECT_FALSE(PlayerPrefs::HasKey("end"));
}

// Starting while a level is open drops that level without a level_end. The result 1, the video and
// the first 120 frames belong to Level 1, so Level 2 ends with result 0, no videos and the 1 s of
// its own 60 frames, not 3 s.
TEST_F(LevelEvents, ASecondStartReplacesTheOpenRecord) {
    level->LogLevelStart("Level 1", "normal", 10, 0);
    level->AddVideoReward();
    level->SetResult(1);
    eng->RunFrames(120);
    level->LogLevelStart("Level 2", "hard", 20, 0);
    eng->RunFrames(60);
    level->LogLevelEnd();
    auto end = CloudEvents("level_end");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0]["params"][0], S("level_name", "Level 2"));
    EXPECT_EQ(end[0]["params"][1], S("level_mode", "hard"));
    EXPECT_EQ(end[0]["params"][2], L("result", 0));
    EXPECT_EQ(end[0]["params"][5], L("play_time", 1));
    EXPECT_EQ(end[0]["params"][7], L("video_reward", 0));
    EXPECT_FALSE(PlayerPrefs::HasKey("Level 1end"));
}

// The empty record left by LogLevelEnd already takes counts, and the next start keeps them because
// no level is open. The video and the 0.5 of revenue therefore appear in the second level_end, at
// indexes 7 and 12.
TEST_F(LevelEvents, AdCountsBetweenLevelsGoToTheNextLevel) {
    PlayLevel("Level 1", 1);
    level->AddVideoReward();  // a video on the victory popup
    level->AddRevenueInLevel(0.5);
    level->LogLevelStart("Level 2", "normal", 0, 0);
    level->LogLevelEnd();
    auto end = CloudEvents("level_end");
    ASSERT_EQ(end.size(), 2u);
    EXPECT_EQ(end[0]["params"][7], L("video_reward", 0));
    EXPECT_EQ(end[1]["params"][7], L("video_reward", 1));
    EXPECT_EQ(end[1]["params"][12], R("revenue_in_level", 0.5));
}

// Counting goes on in memory, while neither the event file nor the start and win markers are
// written, so a level played with analytics off does not use up its stored flags.
TEST_F(LevelEvents, DisabledAnalyticsKeepsTheRecordButSendsNothing) {
    analytics->EnableAnalytics = false;
    level->LogLevelStart("Level 1", "normal", 10, 0);
    level->AddVideoReward();
    EXPECT_EQ(level->videoReward(), 1);
    level->SetResult(1);
    level->LogLevelEnd();
    EXPECT_FALSE(std::filesystem::exists(EventsFile()));
    EXPECT_FALSE(PlayerPrefs::HasKey("Level 1start"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Level 1"));
}

}  // namespace
