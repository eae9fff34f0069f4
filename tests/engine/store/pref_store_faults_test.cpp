// Storage faults, one call at a time: a write of the store makes a fixed run of file
// calls (create the temporary, write it, flush it, close it, rename it over the file,
// open the folder, flush the folder, close it). Each of them is made to fail in turn,
// with each of the errors a full disk, a read-only folder or a failing device gives.
// Whatever fails, the file on disk is a whole store (the last good one, or the new one
// when only the folder's flush failed), nothing half-written is left beside it, the
// failure is reported once however often the game writes meanwhile, and the first
// write after the fault clears saves everything the game holds.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/engine/store/faulty_files.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;
using kestrel::test::FaultyFiles;
using kestrel::test::TempDir;
namespace fs = std::filesystem;

std::vector<std::string> FilesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    return names;
}

// The calls one clean write makes.
std::vector<std::string> CallsOfOneWrite() {
    TempDir dir;
    FaultyFiles files;
    PrefStore store(dir.path(), "prefs.json", &files);
    files.Arm(1000, EIO);
    store.SetInt("level", 1);
    return files.calls();
}

TEST(PrefStoreFaultsTest, EachCallOfAWriteFailingInTurnLeavesAWholeStoreAndSavesOnceItClears) {
    const std::vector<std::string> calls = CallsOfOneWrite();
    const std::vector<std::string> expected = {"open", "write", "sync", "close", "rename", "open", "sync", "close"};
    ASSERT_EQ(calls.size(), expected.size());
    for (size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].rfind(expected[i], 0), 0u) << calls[i];
    // Closing the folder after its flush fails harmlessly: everything is on the device.
    const size_t closeFolder = 7;
    for (const int error : {ENOSPC, EROFS, EIO, EDQUOT}) {
        for (size_t failing = 0; failing < calls.size(); ++failing) {
            SCOPED_TRACE(calls[failing] + " fails with " + std::strerror(error));
            TempDir dir;
            FaultyFiles files;
            PrefStore store(dir.path(), "prefs.json", &files);
            store.SetStrings({{"UserData", "level 3"}, {"SaveGameData", "grid of 3"}});
            ASSERT_FALSE(store.savingFails());

            LogCapture log;
            files.Arm(static_cast<int>(failing), error);
            store.SetStrings({{"UserData", "level 4"}, {"SaveGameData", "grid of 4"}});
            if (failing == closeFolder) {
                EXPECT_FALSE(store.savingFails());
                continue;
            }
            EXPECT_TRUE(store.savingFails());
            EXPECT_NE(store.saveProblem().find(std::strerror(error)), std::string::npos) << store.saveProblem();
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"prefs.json"})
                << "something was left beside the store";
            {
                LogCapture reading;
                PrefStore onDisk(dir.path());
                EXPECT_EQ(reading.Count(LogLevel::Error), 0) << "the file on disk is not whole";
                const bool renamed = failing > 4;  // only the folder's flush failed
                EXPECT_EQ(onDisk.GetString("UserData"), renamed ? "level 4" : "level 3");
                EXPECT_EQ(onDisk.GetString("SaveGameData"), renamed ? "grid of 4" : "grid of 3");
            }

            // The disk stays full for a while: the game goes on writing, told nothing new.
            files.Arm(0, error, true);
            store.SetInt("gems", 50);
            store.RetryIfDue(0);
            store.RetryIfDue(PrefStore::kRetrySeconds);
            EXPECT_TRUE(store.savingFails());
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the same failure was reported again";

            // Then it clears: the next try saves everything held, and says so.
            files.Disarm();
            store.RetryIfDue(PrefStore::kRetrySeconds * 1.5);
            EXPECT_TRUE(store.savingFails()) << "tried again before its time";
            store.RetryIfDue(PrefStore::kRetrySeconds * 2);
            EXPECT_FALSE(store.savingFails());
            EXPECT_TRUE(store.saveProblem().empty());
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "works again"));
            PrefStore onDisk(dir.path());
            EXPECT_EQ(onDisk.GetString("UserData"), "level 4");
            EXPECT_EQ(onDisk.GetInt("gems"), 50);
        }
    }
}

TEST(PrefStoreFaultsTest, AWriteThatFailsInsideABatchIsTriedAgainOnlyAfterTheBatch) {
    TempDir dir;
    FaultyFiles files;
    PrefStore store(dir.path(), "prefs.json", &files);
    files.Arm(0, ENOSPC);
    store.SetInt("level", 1);
    ASSERT_TRUE(store.savingFails());
    {
        PrefStore::Batch batch(store);
        store.SetInt("level", 2);
        store.RetryIfDue(100);
        store.RetryIfDue(200);
        EXPECT_EQ(PrefStore(dir.path()).GetInt("level", -1), -1) << "a retry wrote half a batch";
    }
    EXPECT_FALSE(store.savingFails()) << "closing the batch writes";
    EXPECT_EQ(PrefStore(dir.path()).GetInt("level"), 2);
}

}  // namespace
