/*
 * Runs the record manager on real engine launches over one temporary data folder and compares what
 * it holds with the text in the preference store. Each test launches an engine, may plant raw text
 * under a record's key, and then calls DataManager::Instance(), whose first call after a launch
 * loads the records and writes them back. Planted text therefore has to go in between Launch() and
 * that first call. Another Launch() on the same folder shows what was really stored, and the
 * manager is fetched again after it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/data/records/data_manager.h"
#include "tests/support/temp_dir.h"

using namespace Puzzle::Data;
using engine::PlayerPrefs;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;

namespace {

// One data folder; each "launch" is a fresh engine on it, so the manager loads again.
class DataManagerTest : public testing::Test {
protected:
    // The returned engine lives until the next Launch() or the end of the test, so nothing taken
    // from it should be kept across a launch.
    engine::Engine& Launch() {
        // make_unique builds the new engine before the assignment destroys the old one. Without
        // this reset, two engines would be open on the same folder for a moment.
        engine_.reset();
        engine::EngineOptions options;
        options.dataDir = dir_.str();
        engine_ = std::make_unique<engine::Engine>(options);
        return *engine_;
    }
    static std::string Stored(const char* key) { return PlayerPrefs::GetString(key); }

    // Declared before engine_, so it is destroyed after it: members go in reverse order, and the
    // engine still has its folder while it shuts down.
    kestrel::test::TempDir dir_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(DataManagerTest, AFirstLaunchStoresThreeNewRecords) {
    Launch();
    // Starts after the launch and before the first Instance(), so it catches the messages of the
    // load itself.
    engine::LogCapture log;
    DataManager& data = DataManager::Instance();
    EXPECT_TRUE(data.UserData.IsFirstOpen());
    EXPECT_TRUE(data.UserData.IsFirstTimePlaying());
    // The whole text is compared, so the order and spelling of the members count as well as their
    // values.
    EXPECT_EQ(Stored("UserData"),
              R"({"CurrentLevel":0,"Gem":0,"Key":0,"IsFirstOpen":true,"ReceiveFirstOpenGem":false,)"
              R"("IsFirstTimePlaying":true,"IsShowIntro":false,"IsAcceptGDPR":false,"IsSubscribe":false,)"
              R"("IsReceiveFreeSkin":false})");
    EXPECT_EQ(Stored("SettingData"),
              R"({"HasRate":false,"Sound":true,"Music":true,"Notification":true,"Vibration":false})");
    // Checked by fragments here; record_json_test.cpp compares the full text of a new game record.
    const std::string game = Stored("SaveGameData");
    for (const char* member : {R"("beastOwned":1)", R"("humanOwned":0)", R"("humanUnlocked":[0])",
                               R"("beastUnlocked":[0])", R"("Units":{})"})
        EXPECT_NE(game.find(member), std::string::npos) << member << " in " << game;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Save Setting"));
    EXPECT_FALSE(log.Contains("User Data: "));  // nothing was stored to show
    EXPECT_EQ(&DataManager::Instance(), &data);
}

TEST_F(DataManagerTest, ALaterLaunchLoadsLogsAndRewritesTheStoredRecords) {
    Launch();
    // Deliberately partial records: the members left out must come up with their new-record
    // values, and the rewrite must add them to the stored text.
    PlayerPrefs::SetString("UserData", R"({"CurrentLevel":7,"Gem":120,"IsFirstOpen":false})");
    PlayerPrefs::SetString("SettingData", R"({"Music":false})");
    PlayerPrefs::SetString("SaveGameData", R"({"humanUnlocked":[0,1],"Units":{"2":{"level":1,"race":1}}})");
    engine::LogCapture log;
    DataManager& data = DataManager::Instance();
    EXPECT_EQ(data.UserData.CurrentLevel(), 7);
    EXPECT_EQ(data.UserData.Gem(), 120);
    EXPECT_TRUE(data.UserData.IsFirstTimePlaying());  // missing member: new-record value
    EXPECT_FALSE(data.SettingData.Music());
    // The cell is a text key in JSON and an int in the map: "2" becomes 2, and race 1 becomes
    // Race::Melee.
    EXPECT_EQ(data.SaveGameData.Units.at(2), (UnitEntity{1, Race::Melee}));
    // The log quotes the text as it was found, with its three members, not the full form written
    // back afterwards.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, R"(User Data: {"CurrentLevel":7,"Gem":120,"IsFirstOpen":false})"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, R"(Setting Data: {"Music":false})"));
    // All three are written back at once in the full form.
    EXPECT_NE(Stored("UserData").find(R"("IsFirstTimePlaying":true)"), std::string::npos);
    // The stored list takes the place of the default [0]. Were it appended instead, this would
    // read [0,0,1].
    EXPECT_NE(Stored("SaveGameData").find(R"("humanUnlocked":[0,1],)"), std::string::npos);
}

TEST_F(DataManagerTest, UserAndSettingChangesAreWrittenAtOnceAndSurviveARelaunch) {
    Launch();
    // A new record has 0 gems, so this sets 0 + 250 = 250. The setter alone must cause the write;
    // no save call follows.
    DataManager::Instance().UserData.SetGem(DataManager::Instance().UserData.Gem() + 250);
    EXPECT_NE(Stored("UserData").find(R"("Gem":250)"), std::string::npos);
    DataManager::Instance().SettingData.SetVibration(true);
    EXPECT_NE(Stored("SettingData").find(R"("Vibration":true)"), std::string::npos);

    Launch();  // no pause, no quit
    EXPECT_EQ(DataManager::Instance().UserData.Gem(), 250);
    EXPECT_TRUE(DataManager::Instance().SettingData.Vibration());
}

TEST_F(DataManagerTest, GameRecordChangesAreWrittenOnlyBySaveGame) {
    Launch();
    DataManager& data = DataManager::Instance();
    // Taken after Instance() has stored the new record, so it is a full text and not an empty one.
    const std::string before = Stored("SaveGameData");
    // The game record is changed through plain fields, with no setter that could trigger a write,
    // so callers have to follow up with SaveGame().
    data.SaveGameData.Units[4] = UnitEntity{0, Race::Ranger};
    data.SaveGameData.humanOwned = 3;
    data.UserData.SetCurrentLevel(1);  // writing another record does not write this one
    EXPECT_EQ(Stored("SaveGameData"), before);

    Launch();  // the grid change was never saved
    EXPECT_TRUE(DataManager::Instance().SaveGameData.Units.empty());

    DataManager::Instance().SaveGameData.Units[4] = UnitEntity{0, Race::Ranger};
    DataManager::Instance().SaveGameData.Units[12] = UnitEntity{6, Race::Melee};
    DataManager::Instance().SaveGame();
    Launch();
    const std::map<int, UnitEntity> units{{4, UnitEntity{0, Race::Ranger}}, {12, UnitEntity{6, Race::Melee}}};
    EXPECT_EQ(DataManager::Instance().SaveGameData.Units, units);
    // The default list went through a save and a load and is still one 0, not [0,0].
    EXPECT_EQ(DataManager::Instance().SaveGameData.humanUnlocked, std::vector<int>{0});
}

TEST_F(DataManagerTest, SaveGameWithARecordReplacesTheHeldOne) {
    Launch();
    // A record built apart from the manager. Saving it replaces everything held, so fields not set
    // here fall back to their new-record values, such as beastOwned at 1.
    SaveGameData record;
    record.defeatTimes = 4;
    record.beastUnlocked = {0, 1, 2};
    DataManager::Instance().SaveGame(record);
    EXPECT_EQ(DataManager::Instance().SaveGameData, record);
    EXPECT_NE(Stored("SaveGameData").find(R"("defeatTimes":4)"), std::string::npos);
}

TEST_F(DataManagerTest, CallbacksRunInOrderAfterEachWriteIncludingOnesAddedMeanwhile) {
    Launch();
    DataManager& data = DataManager::Instance();
    std::vector<std::string> calls;
    // Reads the store from inside the callback: seeing false there proves that the write came
    // before the notification.
    data.OnSettingChangeCallback.push_back([&] {
        calls.push_back(
            "first sees Sound=" +
            std::string(Stored("SettingData").find(R"("Sound":false)") != std::string::npos ? "false" : "true"));
        // Grows the list while the manager is walking it. The push may reallocate the vector, so a
        // walk that kept iterators into it would break. The size is 1 only on the first call,
        // which keeps the callback from adding itself more followers later.
        if (calls.size() == 1) data.OnSettingChangeCallback.push_back([&] { calls.push_back("added"); });
    });
    data.OnUserChangeCallback.push_back([&] { calls.push_back("user"); });

    data.SettingData.SetSound(false);
    // "added" ran in the same round that added it, and "user" is absent because each record has
    // its own callback list.
    EXPECT_EQ(calls, (std::vector<std::string>{"first sees Sound=false", "added"}));
    calls.clear();
    data.UserData.SetKey(2);
    data.UserData.SetKey(2);  // every set writes and notifies, changed or not
    EXPECT_EQ(calls, (std::vector<std::string>{"user", "user"}));
}

TEST_F(DataManagerTest, ADamagedRecordIsKeptAsideReportedAndReplaced) {
    struct Case {
        const char* key;
        const char* text;
    };
    // Three kinds of damage: an object cut off before its closing brace, text that is no JSON at
    // all, and valid JSON whose top level is a list instead of an object.
    const Case cases[] = {{"UserData", R"({"CurrentLevel":12,"Gem":9)"},
                          {"SettingData", "\x01garbage"},
                          {"SaveGameData", R"([{"Units":{}}])"}};
    for (const Case& c : cases) {
        Launch();
        // Clears what the previous case left in the shared folder, its backup included, so that
        // the numbering starts again at damaged-1.
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetString(c.key, c.text);
        engine::LogCapture log;
        DataManager& data = DataManager::Instance();
        const std::string backup = std::string(c.key) + ".damaged-1";
        EXPECT_EQ(PlayerPrefs::GetString(backup), c.text) << c.key;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string(c.key) + ": the stored record could not be read"))
            << c.key;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, backup)) << c.key;
        // Play goes on with a new record, already written over the damaged text.
        EXPECT_EQ(data.UserData.CurrentLevel(), 0);
        EXPECT_EQ(Stored(c.key).front(), '{') << c.key;
        // Needed beside the check for a brace: the cut-off UserData text starts with one too.
        EXPECT_NE(Stored(c.key), c.text);
    }
}

TEST_F(DataManagerTest, AValueStoredAsANumberIsKeptAsideToo) {
    Launch();
    // The key holds an integer where a record's text is expected. The backup keeps it as the text
    // "17", so the value is not lost.
    PlayerPrefs::SetInt("UserData", 17);
    engine::LogCapture log;
    DataManager::Instance();
    EXPECT_EQ(PlayerPrefs::GetString("UserData.damaged-1"), "17");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "UserData: the stored record could not be read"));
    EXPECT_TRUE(DataManager::Instance().UserData.IsFirstOpen());
}

TEST_F(DataManagerTest, EachDamagedRecordGetsABackupOfItsOwn) {
    Launch();
    // Occupies slot 2 in advance. The first damage takes 1, the second finds 1 and 2 in use and
    // takes 3, the third takes 4; a backup already there is not overwritten.
    PlayerPrefs::SetString("UserData.damaged-2", "a backup from another run");
    PlayerPrefs::SetString("UserData", "first damage");
    DataManager::Instance();
    Launch();
    PlayerPrefs::SetString("UserData", "second damage");
    DataManager::Instance();
    Launch();
    PlayerPrefs::SetString("UserData", "third damage");
    DataManager::Instance();
    EXPECT_EQ(PlayerPrefs::GetString("UserData.damaged-1"), "first damage");
    EXPECT_EQ(PlayerPrefs::GetString("UserData.damaged-2"), "a backup from another run");
    EXPECT_EQ(PlayerPrefs::GetString("UserData.damaged-3"), "second damage");
    EXPECT_EQ(PlayerPrefs::GetString("UserData.damaged-4"), "third damage");
}

TEST_F(DataManagerTest, ManyLaunchesKeepTheStoredListsAsTheyAre) {
    Launch();
    DataManager::Instance().SaveGameData.humanUnlocked = {0, 1, 2};
    // An empty list is a value of its own and must not turn back into the default [0] on loading.
    DataManager::Instance().SaveGameData.beastUnlocked = {};
    DataManager::Instance().SaveGame();
    // Instance() is what loads and rewrites, so launching alone would test nothing. Each round
    // starts from the text written by the one before, so a list that grew on loading would grow
    // four times.
    for (int i = 0; i < 4; ++i) Launch(), DataManager::Instance();
    EXPECT_EQ(DataManager::Instance().SaveGameData.humanUnlocked, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(DataManager::Instance().SaveGameData.beastUnlocked.empty());
}

}  // namespace
