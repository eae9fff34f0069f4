// The real game on a data folder it cannot save to (a folder stands where the store
// writes its temporary file, which fails every write as a full or read-only disk does):
// the player sees the notice that progress is not being saved, the failure is reported
// once however often the game writes, and when the folder can be written again the
// notice goes and the next write saves everything the game holds.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/data/records/record_json.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace save_failure {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

size_t Occurrences(const std::string& text, const std::string& fragment) {
    size_t n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1)) ++n;
    return n;
}

TEST(SaveFailureTest, ThePlayerIsToldOnceAndSavingResumesWhenItCan) {
    engine::Debug::SetStderrEnabled(false);
    ASSERT_TRUE(fs::exists(kestrel::test::KestrelBinary()));
    kestrel::test::TempDir data;
    const fs::path blocker = data / "prefs.json.tmp";
    fs::create_directory(blocker);

    kestrel::test::ChildProcess::Options options;
    options.args = {"--headless", "--data-dir", data.str(), "--seed", "1", "--script", "-"};
    options.stdinText =
        "wait-until fightButton 60\n"
        "expect-visible progressNotSaved\n"
        "pause\n"
        "resume\n"
        "wait-gone progressNotSaved 86400\n"
        "expect-gone progressNotSaved\n"
        "quit\n";
    kestrel::test::ChildProcess game(kestrel::test::KestrelBinary(), options);
    const auto shown = game.WaitForLine("\"cmd\":\"resume\"", 120s);
    ASSERT_TRUE(shown) << game.errors();
    EXPECT_FALSE(fs::exists(data / "prefs.json")) << "a write went through the blocked folder";
    // The disk has room again.
    fs::remove(blocker);
    const auto status = game.WaitForExit(120s);
    ASSERT_TRUE(status && WIFEXITED(*status)) << game.errors();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << game.errors();
    ASSERT_EQ(game.lines().size(), 7u) << game.errors();
    for (const std::string& line : game.lines()) EXPECT_NE(line.find("\"ok\":true"), std::string::npos) << line;

    const std::string errors = game.errors();
    EXPECT_EQ(Occurrences(errors, "could not save to"), 1u) << errors;
    EXPECT_EQ(Occurrences(errors, "Progress is not being saved"), 1u) << errors;
    EXPECT_EQ(Occurrences(errors, "works again"), 1u) << errors;

    // Everything the game held was saved by the write that worked, quit included.
    engine::LogCapture log;
    engine::PrefStore store(data.path());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    const auto user = Puzzle::Data::RecordJson::ReadUserData(store.GetString("UserData"));
    const auto save = Puzzle::Data::RecordJson::ReadSaveGameData(store.GetString("SaveGameData"));
    ASSERT_TRUE(user.ok() && save.ok()) << store.Serialize();
    EXPECT_FALSE(user->IsFirstOpen()) << "the first start's setup was not saved";
    EXPECT_FALSE(save->Units.empty());
    EXPECT_FALSE(save->LastOfflineDateTime.IsMinValue());
}

}  // namespace save_failure
