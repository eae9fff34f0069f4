// The built game, run headless from its first scene with a script, as a player's
// automation would: the loading scene's bar and text show, "Game" follows, and the
// records hold the starting units; quitting stores the game record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/json_lines.h"
#include "tests/support/run_kestrel.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using kestrel::test::KestrelBinary;
using RunResult = kestrel::test::JsonLinesRun;

RunResult RunScript(const fs::path& binary, const kestrel::test::TempDir& dir, const std::string& script) {
    const fs::path scriptFile = dir / "script.txt";
    kestrel::test::WriteFile(scriptFile, script);
    // The shipped content with no internet probe address, so the run sends nothing
    // off this machine.
    const fs::path content = dir / "content";
    fs::copy(KESTREL_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    auto common = nlohmann::json::parse(kestrel::test::ReadFile(content / "CommonSettingsData.json"));
    common["DomainsCheckInternet"] = nlohmann::json::array();
    kestrel::test::WriteFile(content / "CommonSettingsData.json", common.dump(2));
    const std::string command = "'" + binary.string() + "' --headless --seed 7 --data-dir '" + (dir / "data").string() +
                                "' --content '" + content.string() + "' --script '" + scriptFile.string() +
                                "' 2>/dev/null";
    return kestrel::test::RunForJsonLines(command);
}

TEST(KestrelBinaryTest, AHeadlessRunBootsThroughLoadingIntoGameWithTheStartingUnits) {
    const fs::path binary = KestrelBinary();
    if (!fs::exists(binary)) GTEST_SKIP() << "no game binary at " << binary;
    kestrel::test::TempDir dir;
    const RunResult run = RunScript(binary, dir,
                                    "wait 0.3\n"
                                    "expect-visible sliderBar\n"
                                    "expect-visible loadingText\n"
                                    "wait 3\n"
                                    "dump scene\n"
                                    "dump records\n");
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 6u);
    for (const auto& line : run.lines) EXPECT_TRUE(line.value("ok", false)) << line.dump();

    bool gameActive = false;
    // "Game", or already the first level scene that its level scene manager loads.
    for (const auto& scene : run.lines[4]["scene"])
        if (scene.value("scene", "") == "Game" || scene.value("scene", "") == "LevelBase")
            gameActive = gameActive || scene.value("active", false);
    EXPECT_TRUE(gameActive) << run.lines[4].dump().substr(0, 300);

    const auto& records = run.lines[5]["records"];
    EXPECT_EQ(records["SaveGameData"]["Units"],
              nlohmann::json::parse(R"({"2":{"level":0,"race":1},"4":{"level":0,"race":0}})"));
    EXPECT_EQ(records["UserData"]["IsFirstOpen"], false);

    // The end of the run is a quit: the game record went to the store with the time.
    const std::string prefs = kestrel::test::ReadFile(dir / "data" / "prefs.json");
    const auto stored = nlohmann::json::parse(prefs, nullptr, false);
    ASSERT_TRUE(stored.contains("SaveGameData")) << prefs.substr(0, 200);
    const auto game = nlohmann::json::parse(stored["SaveGameData"].get<std::string>(), nullptr, false);
    EXPECT_NE(game.value("LastOfflineDateTime", ""), "0001-01-01T00:00:00");
}

}  // namespace
