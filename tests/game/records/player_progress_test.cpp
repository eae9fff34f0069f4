// The player-progress model: one player action, one durable write of everything it
// touched; listeners hear of it after the write; a store left by an earlier build
// loads and is written back in the same form.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "tests/support/temp_dir.h"

using namespace Puzzle::Data;
using engine::PlayerPrefs;
using Puzzle::UnitEntity;
using Puzzle::Entity::Race;

namespace {

// Launches the engine like the record manager's tests but hands out the progress model, and looks
// at the file on disk as well as the running store.
class PlayerProgressTest : public testing::Test {
protected:
    PlayerProgress& Launch() {
        // The old engine must be gone before the new one opens the same folder.
        engine_.reset();
        engine::EngineOptions options;
        options.dataDir = dir_.str();
        engine_ = std::make_unique<engine::Engine>(options);
        return PlayerProgress::Instance();
    }
    // What a fresh start of the game would read: the file, not the running store.
    nlohmann::json OnDisk() const {
        // With exceptions off, broken text gives a discarded value instead of a throw, and
        // contains() is false on it, so a damaged file shows up as an empty result. Each record is
        // JSON text held as a string inside the file's own JSON, hence the second parse below.
        const auto file = nlohmann::json::parse(kestrel::test::ReadFile(dir_.path() / "prefs.json"), nullptr, false);
        nlohmann::json records = nlohmann::json::object();
        // A key missing from the file is left out of the result, so tests can ask with contains()
        // whether a record was stored.
        for (const char* key : {"UserData", "SettingData", "SaveGameData"})
            if (file.contains(key)) records[key] = nlohmann::json::parse(file[key].get<std::string>(), nullptr, false);
        return records;
    }
    // Counts writes of the store, not of records: several records saved together add 1. Tests
    // compare it with an earlier reading.
    static int Writes() { return PlayerPrefs::Store().writes(); }

    kestrel::test::TempDir dir_;
    std::unique_ptr<engine::Engine> engine_;
};

TEST_F(PlayerProgressTest, AFirstStartStoresAllThreeRecordsInOneWrite) {
    Launch();
    DataManager::Instance();
    // Three new records, one write: a kill during the first start cannot leave some of them on
    // disk without the others.
    EXPECT_EQ(Writes(), 1);
    const auto stored = OnDisk();
    EXPECT_TRUE(stored.contains("UserData") && stored.contains("SettingData") && stored.contains("SaveGameData"));
}

TEST_F(PlayerProgressTest, AnActionWritesEveryRecordItTouchedOnceAndOnlyWhenItEnds) {
    PlayerProgress& progress = Launch();
    // Committed on its own before the baseline is taken, so its write is not counted below.
    progress.AddGem(500);
    const int before = Writes();
    const auto storedBefore = OnDisk();
    progress.Commit(ProgressAction::Purchase, [&](DataManager& data) {
        data.SaveGameData.Units[6] = UnitEntity{0, Race::Melee};
        data.SaveGameData.beastOwned += 1;
        // Called inside a running action, this neither writes nor ends it. 500 - 126 = 374 gems
        // reach the disk together with the unit they paid for.
        EXPECT_TRUE(progress.SpendGem(126));  // joins this commit
        data.SettingData.SetVibration(true);
        data.UserData.SetIsAcceptGDPR(true);
        // Compares the file while the action is still open, after all three records have been
        // changed.
        EXPECT_EQ(OnDisk(), storedBefore) << "a record was written before the action ended";
    });
    EXPECT_EQ(Writes(), before + 1);
    const auto stored = OnDisk();
    EXPECT_EQ(stored["UserData"]["Gem"], 374);
    EXPECT_EQ(stored["UserData"]["IsAcceptGDPR"], true);
    EXPECT_EQ(stored["SettingData"]["Vibration"], true);
    // A new record starts with beastOwned at 1, so adding one gives 2.
    EXPECT_EQ(stored["SaveGameData"]["beastOwned"], 2);
    EXPECT_EQ(stored["SaveGameData"]["Units"]["6"]["race"], 1);

    // Killed right here: a fresh start has it all.
    PlayerProgress& again = Launch();
    EXPECT_EQ(again.Gem(), 374);
    EXPECT_EQ(again.Units().count(6), 1u);
}

TEST_F(PlayerProgressTest, ListenersHearWhatChangedAfterItIsOnDisk) {
    PlayerProgress& progress = Launch();
    std::vector<ProgressChange> heard;
    std::vector<nlohmann::json> storedWhenHeard;
    // Reads the file at the moment of the call, to be compared later with its state after the
    // whole commit.
    progress.OnChanged.push_back([&](const ProgressChange& change) {
        heard.push_back(change);
        storedWhenHeard.push_back(OnDisk());
    });
    struct Case {
        const char* what;
        ProgressAction action;
        std::function<void(DataManager&)> change;
        bool gems, level, grid, game, settings;
    };
    // The flags overlap. Units are part of the game record, so a grid change sets both grid and
    // game, while a counter of that record sets game alone. The level is in UserData and the win
    // count in SaveGameData, so changing both sets level and game.
    const Case cases[] = {
        {"gems", ProgressAction::RewardCollected, [](DataManager& d) { d.UserData.SetGem(d.UserData.Gem() + 25); },
         true, false, false, false, false},
        {"level and wins", ProgressAction::LevelChosen,
         [](DataManager& d) {
             d.UserData.SetCurrentLevel(1);
             d.SaveGameData.NumLevelCompleted += 1;
         },
         false, true, false, true, false},
        {"grid", ProgressAction::Move,
         [](DataManager& d) {
             d.SaveGameData.Units[1] = UnitEntity{2, Race::Ranger};
         },
         false, false, true, true, false},
        {"a counter", ProgressAction::Formation, [](DataManager& d) { d.SaveGameData.formatFreeCount -= 1; }, false,
         false, false, true, false},
        {"a setting", ProgressAction::SettingChanged, [](DataManager& d) { d.SettingData.SetMusic(false); }, false,
         false, false, false, true},
    };
    // The cases share one launch and build on each other's state; each has to change something, or
    // no listener would be called.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        storedWhenHeard.clear();
        // Run on the spot: it commits, which calls the listener, and then reads the file. If this
        // equals what the listener saw, nothing was written after the notification.
        const auto expectedOnDisk = [&] {
            progress.Commit(c.action, c.change);
            return OnDisk();
        }();
        // Must stop the test on failure, since heard[0] and storedWhenHeard[0] are read next. It
        // also shows that two changed records give one call.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].action, c.action);
        EXPECT_EQ(heard[0].gems, c.gems);
        EXPECT_EQ(heard[0].level, c.level);
        EXPECT_EQ(heard[0].grid, c.grid);
        EXPECT_EQ(heard[0].game, c.game);
        EXPECT_EQ(heard[0].settings, c.settings);
        EXPECT_EQ(storedWhenHeard[0], expectedOnDisk);
    }
    // Nothing changed: nothing written, nobody told.
    heard.clear();
    const int before = Writes();
    // An action that changes nothing is still a legal call; it has to end without a write or a
    // notification.
    progress.Commit(ProgressAction::Move, [](DataManager&) {});
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(Writes(), before);
}

TEST_F(PlayerProgressTest, TheWalletRefusesWhatItCannotPayAndSaturatesAtItsLimit) {
    PlayerProgress& progress = Launch();
    progress.AddGem(100);
    int told = 0;
    // Added after the first 100 gems, so it counts only what the refused payments might set off.
    progress.OnChanged.push_back([&](const ProgressChange&) { ++told; });
    const int before = Writes();
    engine::LogCapture log;
    // One gem more than the balance of 100: refused whole, with no part payment.
    EXPECT_FALSE(progress.SpendGem(101));
    // Subtracting -5 would raise the balance to 105, so a negative amount is refused and logged as
    // an error.
    EXPECT_FALSE(progress.SpendGem(-5));
    EXPECT_EQ(progress.Gem(), 100);
    EXPECT_EQ(Writes(), before);
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "negative amount"));

    // 100 plus the largest int64_t would overflow; the balance stops at the maximum instead.
    progress.AddGem(std::numeric_limits<int64_t>::max());
    EXPECT_EQ(progress.Gem(), std::numeric_limits<int64_t>::max());
    // Paying exactly the full balance is allowed and leaves 0, which the relaunch below finds
    // stored.
    EXPECT_TRUE(progress.SpendGem(progress.Gem()));
    EXPECT_EQ(progress.Gem(), 0);
    EXPECT_EQ(Launch().Gem(), 0);
}

TEST_F(PlayerProgressTest, ASetterOutsideAnyActionStillWritesAtOnce) {
    // Records() loads the records first, so that the write of the new ones is not counted below.
    Launch().Records();
    const int before = Writes();
    DataManager::Instance().UserData.SetGem(9);
    DataManager::Instance().SettingData.SetSound(false);
    // Outside an action nothing groups the setters, so each costs a write of its own.
    EXPECT_EQ(Writes(), before + 2);
    EXPECT_EQ(OnDisk()["UserData"]["Gem"], 9);
}

// A store file exactly as an earlier build of the game left it.
constexpr const char* kEarlierStore = R"({
	"SaveGameData": "{\"NumLevelCompleted\":12,\"NumVideoAdView\":0,\"NumInterAdView\":0,\"UserActiveSession\":0,\"UserActiveDay\":0,\"LastActiveDateTime\":\"0001-01-01T00:00:00\",\"LastOfflineDateTime\":\"2026-12-30T18:04:11.2734551+01:00\",\"tutorialComplete\":[0,1,2,5],\"justDefeated\":false,\"humanOwned\":7,\"beastOwned\":9,\"lastFreeUnitLevel\":10,\"defeatTimes\":0,\"receiveFreeSpin\":true,\"showDelete\":true,\"showFormat\":false,\"formatFreeCount\":-2,\"humanUnlocked\":[0,1,2],\"beastUnlocked\":[0,2,1,3],\"bossPopupClosed\":[10],\"Units\":{\"0\":{\"level\":3,\"race\":1},\"7\":{\"level\":2,\"race\":0},\"14\":{\"level\":0,\"race\":0}}}",
	"SettingData": "{\"HasRate\":false,\"Sound\":true,\"Music\":false,\"Notification\":true,\"Vibration\":false}",
	"UserData": "{\"CurrentLevel\":12,\"Gem\":4821,\"Key\":0,\"IsFirstOpen\":false,\"ReceiveFirstOpenGem\":true,\"IsFirstTimePlaying\":false,\"IsShowIntro\":false,\"IsAcceptGDPR\":true,\"IsSubscribe\":false,\"IsReceiveFreeSkin\":false}",
	"ZeoPluginsUserActive": "{\"UserActiveDay\":3}"
})";

TEST_F(PlayerProgressTest, AStoreOfAnEarlierBuildLoadsAndIsWrittenBackInTheSameForm) {
    // Written before the engine exists, so the launch finds it as the store of the previous run.
    kestrel::test::WriteFile(dir_.path() / "prefs.json", kEarlierStore);
    const auto earlier = nlohmann::json::parse(kEarlierStore);
    engine::LogCapture log;
    PlayerProgress& progress = Launch();
    EXPECT_EQ(progress.Gem(), 4821);
    EXPECT_EQ(progress.CurrentLevel(), 12);
    // This counter may go below zero, so -2 is a proper value and not damage.
    EXPECT_EQ(progress.Records().SaveGameData.formatFreeCount, -2);
    EXPECT_EQ(progress.Units().size(), 3u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Compared as text, so even the date's offset and its seven-digit fraction must survive
    // loading. ZeoPluginsUserActive is not one of the three records and has to stay as it was.
    for (const char* key : {"UserData", "SettingData", "SaveGameData", "ZeoPluginsUserActive"})
        EXPECT_EQ(PlayerPrefs::GetString(key), earlier[key].get<std::string>()) << key << " changed on loading";

    // An action rewrites only what it touched, in the same form.
    progress.SpendGem(21);
    // 4821 - 21 = 4800. The expected text is the old one with that number exchanged, so any other
    // difference in UserData fails the test.
    std::string user = earlier["UserData"].get<std::string>();
    user.replace(user.find("4821"), 4, "4800");
    EXPECT_EQ(PlayerPrefs::GetString("UserData"), user);
    // Spending gems touches UserData alone; the game record keeps its old text.
    EXPECT_EQ(PlayerPrefs::GetString("SaveGameData"), earlier["SaveGameData"].get<std::string>());
}

}  // namespace
