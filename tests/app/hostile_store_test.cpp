// The real game started on a preference file an attacker (or a failing disk) has been at:
// top-level values the store cannot hold, a game-record field nested tens of thousands
// deep, gems that no game could have written. The game starts, plays on the player's
// real progress (level, wallet, settings, grid), keeps every bad value under a backup
// key of its own and an exact copy of the file beside it, and leaves a file that the
// next start reads clean.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace hostile_store {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace std::chrono_literals;

// A record's text as a JSON string member of the file.
std::string Member(const char* key, const std::string& text) { return Json(key).dump() + ": " + Json(text).dump(); }

TEST(HostileStoreTest, TheGameKeepsWhatItCanReadAndSetsTheRestAside) {
    engine::Debug::SetStderrEnabled(false);
    ASSERT_TRUE(fs::exists(kestrel::test::KestrelBinary()));
    kestrel::test::TempDir data;
    const std::string user = R"({"CurrentLevel":3,"Gem":500,"IsFirstOpen":false,"ReceiveFirstOpenGem":true,)"
                             R"("IsFirstTimePlaying":false,"IsAcceptGDPR":true})";
    const std::string save = R"({"tutorialComplete":)" + std::string(50000, '[') + std::string(50000, ']') +
                             R"(,"beastOwned":4,"Units":{"2":{"level":3,"race":1}},"defeatTimes":2})";
    const std::string file = "{" + Member("UserData", user) + ", " + Member("SettingData", R"({"Sound":false})") +
                             ", " + Member("SaveGameData", save) +
                             ", \"flag\": true, \"wide\": 18446744073709551615, \"ratio\": NaN, \"name\": \"x\xff\""
                             ", \"list\": [1, 2]}";
    kestrel::test::WriteFile(data / "prefs.json", file);

    kestrel::test::ChildProcess::Options options;
    options.args = {"--headless", "--data-dir", data.str(), "--seed", "1", "--script", "-"};
    options.stdinText =
        "frames 30\n"
        "expect-record /UserData/CurrentLevel 3\n"
        "expect-record /UserData/Gem 500\n"
        "expect-record /SettingData/Sound false\n"
        "expect-record /SaveGameData/beastOwned 4\n"
        "expect-record /SaveGameData/defeatTimes 2\n"
        "expect-record /SaveGameData/Units/2/level 3\n"
        "quit\n";
    kestrel::test::ChildProcess game(kestrel::test::KestrelBinary(), options);
    const auto status = game.WaitForExit(120s);
    ASSERT_TRUE(status && WIFEXITED(*status)) << game.errors();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << game.errors();
    for (const std::string& line : game.lines()) EXPECT_NE(line.find("\"ok\":true"), std::string::npos) << line;
    EXPECT_EQ(game.lines().size(), 8u);
    const std::string errors = game.errors();
    EXPECT_NE(errors.find("dropped \"tutorialComplete\": its value is nested deeper"), std::string::npos) << errors;

    engine::LogCapture log;
    engine::PrefStore store(data.path());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "the file the game left does not open clean";
    EXPECT_EQ(store.GetString("flag.damaged-1"), "true");
    EXPECT_EQ(store.GetString("wide.damaged-1"), "18446744073709551615");
    EXPECT_EQ(store.GetString("ratio.damaged-1"), "NaN");
    EXPECT_EQ(store.GetString("name.damaged-1"), "\"x\\xff\"");
    EXPECT_EQ(store.GetString("list.damaged-1"), "[1, 2]");
    for (const char* gone : {"flag", "wide", "ratio", "name", "list"}) EXPECT_FALSE(store.HasKey(gone)) << gone;
    int copies = 0;
    for (const auto& entry : fs::directory_iterator(data.path())) {
        if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) != 0) continue;
        ++copies;
        EXPECT_EQ(kestrel::test::ReadFile(entry.path()), file);
    }
    EXPECT_EQ(copies, 1);
}

}  // namespace hostile_store
