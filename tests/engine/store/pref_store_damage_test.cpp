// A preference file with values the store cannot hold: each one is set aside under its
// key, every other key loads, an exact copy of the file is kept under a name of its own,
// and the file written back opens clean. Files that are not regular files are never
// waited on, and a file too big to read is moved aside whole.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/store_files.h"
#include "tests/engine/store/faulty_files.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;
using kestrel::test::ReadFile;
using kestrel::test::TempDir;
using kestrel::test::WriteFile;
namespace fs = std::filesystem;

struct BadValue {
    const char* what;
    std::string text;   // as it stands in the file
    std::string aside;  // what is kept under "bad.damaged-1"
};

const BadValue kBadValues[] = {
    {"true", "true", "true"},
    {"false", "false", "false"},
    {"null", "null", "null"},
    {"a list", "[1, [2, 3]]", "[1, [2, 3]]"},
    {"an object", "{\"Gem\": 5}", "{\"Gem\": 5}"},
    {"nested tens of thousands deep", std::string(40000, '[') + std::string(40000, ']'),
     std::string(PrefStore::kMaxAsideBytes, '[') + "..."},
    {"an integer over 32 bits", "4294967296", "4294967296"},
    {"an integer under 32 bits", "-2147483649", "-2147483649"},
    {"the largest unsigned 64-bit integer", "18446744073709551615", "18446744073709551615"},
    {"NaN", "NaN", "NaN"},
    {"Infinity", "-Infinity", "-Infinity"},
    {"a number beyond float's range", "1e39", "1e39"},
    {"a word", "tru", "tru"},
    {"text with one byte that is not UTF-8", "\"Gem\xff\"", "\"Gem\\xff\""},
    {"text with a bad escape", "\"\\q\"", "\"\\q\""},
};

class PrefStoreBadValueTest : public testing::TestWithParam<BadValue> {};

TEST_P(PrefStoreBadValueTest, IsSetAsideUnderItsKeyAndEveryOtherKeyLoads) {
    const BadValue& c = GetParam();
    TempDir dir;
    const std::string file =
        "{\"UserData\": \"{\\\"Gem\\\":5}\", \"bad\": " + c.text + ", \"level\": 7, \"volume\": 0.5}";
    WriteFile(dir / "prefs.json", file);
    LogCapture log;
    PrefStore store(dir.path());
    EXPECT_EQ(store.GetString("UserData"), "{\"Gem\":5}");
    EXPECT_EQ(store.GetInt("level"), 7);
    EXPECT_EQ(store.GetFloat("volume"), 0.5f);
    EXPECT_FALSE(store.HasKey("bad"));
    EXPECT_EQ(store.GetInt("bad", 99), 99);
    EXPECT_EQ(store.GetString("bad.damaged-1"), c.aside);
    EXPECT_EQ(store.setAside(), std::vector<std::string>{"bad.damaged-1"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "1 value that cannot be read; every other key loaded"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept under \"bad.damaged-1\""));
    ASSERT_FALSE(store.quarantined().empty());
    EXPECT_EQ(ReadFile(store.quarantined()), file) << "the copy is the file as it was, byte for byte";
    EXPECT_FALSE(store.savingFails());

    LogCapture again;
    PrefStore reopened(dir.path());
    EXPECT_TRUE(reopened.quarantined().empty());
    EXPECT_EQ(again.Count(LogLevel::Error), 0);
    EXPECT_EQ(reopened.values(), store.values());
}

INSTANTIATE_TEST_SUITE_P(Values, PrefStoreBadValueTest, testing::ValuesIn(kBadValues), [](const auto& info) {
    std::string name;
    for (const char ch : std::string(info.param.what)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(PrefStoreDamageTest, AKeyThatIsNotUtf8IsSetAsideUnderItsKeyWrittenAsText) {
    TempDir dir;
    WriteFile(dir / "prefs.json", "{\"b\xc3\x28\": 1, \"ok\": 2}");
    PrefStore store(dir.path());
    EXPECT_EQ(store.GetInt("ok"), 2);
    EXPECT_EQ(store.GetString("\"b\\xc3(\".damaged-1"), "1");
}

TEST(PrefStoreDamageTest, EveryBackupIsKeptAndNoneIsWrittenOver) {
    TempDir dir;
    // A backup from an earlier start holds the first number: the new one takes the next.
    WriteFile(dir / "prefs.json", "{\"bad.damaged-1\": \"older\", \"bad\": true}");
    std::set<fs::path> copies;
    std::string lastCopy;
    for (int start = 0; start < 3; ++start) {
        {
            PrefStore store(dir.path());
            ASSERT_FALSE(store.quarantined().empty());
            copies.insert(store.quarantined());
            lastCopy = ReadFile(store.quarantined());
        }
        // Damaged again, before the next start (in the same second as the last copy).
        WriteFile(dir / "prefs.json", ReadFile(dir / "prefs.json") + " [");
    }
    EXPECT_EQ(copies.size(), 3u) << "a later copy took an earlier one's name";
    for (const fs::path& copy : copies) EXPECT_FALSE(ReadFile(copy).empty()) << copy;
    PrefStore store(dir.path());
    EXPECT_EQ(store.GetString("bad.damaged-1"), "older");
    EXPECT_EQ(store.GetString("bad.damaged-2"), "true");
}

TEST(PrefStoreDamageTest, AFileThatIsNotARegularFileIsNeverWaitedOnOrRead) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool replaced;  // the store's first write puts a real file in its place
    };
    const Case cases[] = {
        {"a pipe with no writer", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, true},
        {"a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir / "prefs.json");
        LogCapture log;
        PrefStore store(dir.path());  // a blocking open of the pipe would never return
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a regular file"));
        store.SetInt("level", 3);
        EXPECT_EQ(store.savingFails(), !c.replaced);
        if (c.replaced) {
            EXPECT_EQ(PrefStore(dir.path()).GetInt("level"), 3);
        }
    }
}

TEST(PrefStoreDamageTest, AFileTooBigToReadIsMovedAsideWhole) {
    TempDir dir;
    const std::string big = "{\"pad\": \"" + std::string(PrefStore::kMaxFileBytes, 'x') + "\"}";
    WriteFile(dir / "prefs.json", big);
    LogCapture log;
    PrefStore store(dir.path());
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is over"));
    ASSERT_FALSE(store.quarantined().empty());
    EXPECT_EQ(fs::file_size(store.quarantined()), big.size());
    EXPECT_TRUE(PrefStore(dir.path()).quarantined().empty());
}

TEST(PrefStoreDamageTest, ADamagedFileIsNotReplacedUntilItsCopyIsKept) {
    struct Case {
        const char* what;
        const char* file;
        bool unreadable;         // the read fails: the file is moved aside instead
        const char* failedStep;  // named in the log when the copy cannot be made
    };
    const Case cases[] = {
        {"a bad value", "{\"level\": 4, \"bad\": null}", false, "keeping a copy of the damaged preference file"},
        {"a broken shape", "{\"level\": 4, \"cut", false, "keeping a copy of the damaged preference file"},
        {"a file that cannot be read", "{\"level\": 4}", true, "moving the damaged preference file aside"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        WriteFile(dir / "prefs.json", c.file);
        kestrel::test::FaultyFiles files;
        // A read-only folder: the read works (or, for the last case, fails), every write fails.
        files.Arm(c.unreadable ? 1 : 3, EROFS, true);
        LogCapture log;
        PrefStore store(dir.path(), "prefs.json", &files);
        EXPECT_EQ(store.GetInt("level", -1), c.unreadable ? -1 : 4);
        EXPECT_TRUE(store.savingFails());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.failedStep)) << files.calls().size();
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Read-only file system"));
        // It never claims a copy it did not make.
        EXPECT_FALSE(log.Contains("kept a copy of the damaged preference file as"));
        EXPECT_FALSE(log.Contains("moved the preference file"));
        EXPECT_TRUE(store.quarantined().empty());
        store.SetInt("level", 5);
        EXPECT_EQ(ReadFile(dir / "prefs.json"), c.file) << "the damaged file was written over before it was kept";

        // The folder can be written again: the copy comes first, then the store's file.
        files.Disarm();
        store.Save();
        EXPECT_FALSE(store.savingFails());
        ASSERT_FALSE(store.quarantined().empty());
        EXPECT_EQ(ReadFile(store.quarantined()), c.file);
        EXPECT_EQ(PrefStore(dir.path()).GetInt("level"), 5);
    }
}

// Files whose rename-without-replace is the look-then-rename of a C library without one
// (the browser build's).
class LookThenRenameFiles final : public engine::StoreFiles {
public:
    int RenameNoReplace(const char* from, const char* to) override { return RenameUnlessPresent(from, to); }
};

TEST(PrefStoreDamageTest, WithoutARenameThatRefusesToReplaceNoCopyIsWrittenOver) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> makeTarget;  // what stands at `to`, if anything
        int error;                                        // 0: moved
    };
    const Case cases[] = {
        {"nothing there", [](const fs::path&) {}, 0},
        {"an earlier copy", [](const fs::path& to) { WriteFile(to, "older"); }, EEXIST},
        {"a link to nowhere", [](const fs::path& to) { fs::create_symlink("missing", to); }, EEXIST},
        {"a folder", [](const fs::path& to) { fs::create_directory(to); }, EEXIST},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path from = dir / "prefs.json", to = dir / "prefs.json.damaged";
        WriteFile(from, "damaged");
        c.makeTarget(to);
        errno = 0;
        const int rc = engine::StoreFiles::RenameUnlessPresent(from.c_str(), to.c_str());
        EXPECT_EQ(rc, c.error == 0 ? 0 : -1);
        if (c.error != 0) {
            EXPECT_EQ(errno, c.error);
            EXPECT_EQ(ReadFile(from), "damaged");
        } else {
            EXPECT_FALSE(fs::exists(from));
            EXPECT_EQ(ReadFile(to), "damaged");
        }
    }
    // A source that is gone answers as the system's rename does, which the store reads as
    // "nothing to move".
    TempDir dir;
    errno = 0;
    EXPECT_EQ(engine::StoreFiles::RenameUnlessPresent((dir / "gone").c_str(), (dir / "to").c_str()), -1);
    EXPECT_EQ(errno, ENOENT);

    // The store on such files: each file too big to read is moved aside beside the copies
    // before it, none written over.
    LookThenRenameFiles files;
    std::set<std::string> kept;
    for (int i = 0; i < 3; ++i) {
        const std::string big = "{\"pad\": \"" + std::string(PrefStore::kMaxFileBytes + i, 'x') + "\"}";
        WriteFile(dir / "prefs.json", big);
        PrefStore store(dir.path(), "prefs.json", &files);
        ASSERT_FALSE(store.quarantined().empty());
        EXPECT_EQ(fs::file_size(store.quarantined()), big.size());
        kept.insert(store.quarantined().string());
    }
    std::set<uintmax_t> sizes;
    for (const auto& k : kept) sizes.insert(fs::file_size(k));
    EXPECT_EQ(sizes.size(), 3u) << "a copy was written over by a later one";
}

}  // namespace
