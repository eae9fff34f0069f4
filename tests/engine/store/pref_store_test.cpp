/*
 * Exercises PrefStore against real files in a temporary folder, often by writing through one store
 * and opening a second on the same folder to see what reached the disk. The write counter and the
 * raw file text show when a write happens: at once for a single setter, once for a group of
 * strings, once when the outermost batch closes. Other cases plant a damaged prefs.json or a stray
 * temporary before opening, and the last goes through PlayerPrefs and an Engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using kestrel::test::ReadFile;
using kestrel::test::TempDir;
using kestrel::test::WriteFile;
namespace fs = std::filesystem;

namespace {

TEST(PrefStoreTest, ValuesSurviveReopeningAndKeepTheirType) {
    TempDir dir;
    {
        // The inner scope destroys this store before the next one opens, so the values checked
        // below come from the file and not from memory.
        PrefStore store(dir.path());
        store.SetInt("level", 7);
        store.SetFloat("volume", 0.25f);
        store.SetString("UserData", "{\"Gem\":5}");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
    }
    PrefStore again(dir.path());
    EXPECT_EQ(again.GetInt("level"), 7);
    EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.25f);
    EXPECT_EQ(again.GetString("UserData"), "{\"Gem\":5}");
    EXPECT_FALSE(again.HasKey("gone"));
    // Asking for another type than stored gives the fallback.
    EXPECT_EQ(again.GetInt("volume", -1), -1);
    EXPECT_EQ(again.GetString("level", "none"), "none");
    again.DeleteAll();
    EXPECT_TRUE(PrefStore(dir.path()).Keys().empty());
}

TEST(PrefStoreTest, EveryWriteReplacesTheFileWholeAndLeavesNoTemporary) {
    TempDir dir;
    PrefStore store(dir.path());
    for (int i = 0; i < 20; ++i) {
        store.SetInt("counter", i);
        const std::string text = ReadFile(store.path());
        // The search depends on one space after the colon. The counter climbs from 0 to 19, so
        // text left over from the previous round never contains the number looked for.
        EXPECT_NE(text.find("\"counter\": " + std::to_string(i)), std::string::npos) << text;
    }
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++files;
    }
    // Counts every entry in the folder, so a temporary left behind by the 20 writes would make it
    // 2 or more.
    EXPECT_EQ(files, 1);
}

TEST(PrefStoreTest, SeveralKeysGoToTheFileInOneReplace) {
    TempDir dir;
    PrefStore store(dir.path());
    store.SetString("UserData", "old user");
    const int before = store.writes();
    store.SetStrings({{"UserData", "new user"}, {"SaveGameData", "new game"}, {"SettingData", "settings"}});
    EXPECT_EQ(store.writes(), before + 1);
    // A pair that changes nothing costs no write at all.
    store.SetStrings({{"UserData", "new user"}, {"SaveGameData", "new game"}});
    EXPECT_EQ(store.writes(), before + 1);
    PrefStore again(dir.path());
    EXPECT_EQ(again.GetString("UserData"), "new user");
    EXPECT_EQ(again.GetString("SaveGameData"), "new game");
    EXPECT_EQ(again.GetString("SettingData"), "settings");
}

TEST(PrefStoreTest, ABatchHoldsTheFileUntilItsOutermostScopeCloses) {
    TempDir dir;
    PrefStore store(dir.path());
    store.SetInt("gems", 1);
    const std::string onDisk = ReadFile(store.path());
    const int before = store.writes();
    {
        PrefStore::Batch outer(store);
        store.SetInt("gems", 2);
        {
            PrefStore::Batch inner(store);
            store.SetString("grid", "a unit");
            store.DeleteKey("missing");
        }
        // onDisk was read while gems was 1, so equality shows that neither the inner close nor the
        // setters before it touched the file.
        EXPECT_EQ(ReadFile(store.path()), onDisk) << "the inner batch wrote";
        EXPECT_EQ(store.GetInt("gems"), 2) << "held values change at once";
        store.SetFloat("volume", 0.5f);
    }
    EXPECT_EQ(store.writes(), before + 1);
    PrefStore again(dir.path());
    EXPECT_EQ(again.GetInt("gems"), 2);
    EXPECT_EQ(again.GetString("grid"), "a unit");
    EXPECT_FLOAT_EQ(again.GetFloat("volume"), 0.5f);

    {
        PrefStore::Batch unchanged(store);
        store.SetInt("gems", 2);
    }
    EXPECT_EQ(store.writes(), before + 1) << "a batch that changed nothing wrote";
    engine::LogCapture log;
    store.EndBatch();  // closing one that was never opened is reported, and writes nothing
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store.SetInt("gems", 3);
    EXPECT_EQ(PrefStore(dir.path()).GetInt("gems"), 3) << "a stray close left the store batching";
}

TEST(PrefStoreTest, AFileOfBrokenShapeIsCopiedAsideAndTheKeysBeforeTheBreakLoad) {
    struct Case {
        const char* text;
        std::vector<std::string> kept;
    };
    // Keys are expected in sorted order, not file order: UserData comes before level because
    // capitals sort first. A break costs the key it falls in, so grid with its broken array is
    // dropped while level survives. Valid JSON that is not an object, such as [1,2,3], counts as
    // damaged too, and so do an empty file and text after the closing brace.
    const Case cases[] = {
        {"{\"UserData\": \"{\\\"Gem\\\":", {}},
        {"[1,2,3]", {}},
        {"\x01\x02garbage", {}},
        {"", {}},
        {"{\"level\": 4, \"UserData\": \"{}\", \"half", {"UserData", "level"}},
        {"{\"level\": 4, \"grid\": [[1, 2], {\"a\": ]}", {"level"}},
        {"{\"level\": 4} and more", {"level"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempDir dir;
        WriteFile(dir / "prefs.json", c.text);
        LogCapture log;
        // The capture above must exist before this line, since the damage is reported while the
        // store opens.
        PrefStore store(dir.path());
        EXPECT_EQ(store.Keys(), c.kept);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
        ASSERT_FALSE(store.quarantined().empty());
        EXPECT_TRUE(log.Contains("kept a copy of the damaged preference file as " + store.quarantined().string()));
        EXPECT_EQ(ReadFile(store.quarantined()), c.text) << "the damaged text is kept, not lost";
        // The store replaced the damaged file at once: the next start finds it whole.
        LogCapture again;
        PrefStore reopened(dir.path());
        EXPECT_TRUE(reopened.quarantined().empty());
        EXPECT_EQ(again.Count(LogLevel::Error), 0);
        EXPECT_EQ(reopened.Keys(), c.kept);
    }
}

TEST(PrefStoreTest, LeftoverTemporaryFromAKilledWriteIsIgnored) {
    TempDir dir;
    {
        PrefStore store(dir.path());
        store.SetInt("kept", 3);
    }
    WriteFile(dir / "prefs.json.tmp", "{\"kept\": 4, \"half");
    PrefStore store(dir.path());
    EXPECT_EQ(store.GetInt("kept"), 3);
    // Writing must also work with the stale temporary still lying there, not just reading.
    store.SetInt("kept", 5);
    EXPECT_EQ(PrefStore(dir.path()).GetInt("kept"), 5);
}

TEST(PrefStoreTest, PlayerPrefsUsesTheEngineDataFolder) {
    TempDir dir;
    {
        // The first engine ends with this scope, so the second has to find SettingData in the data
        // folder it is given.
        Engine eng(EngineOptions{1, dir.str()});
        PlayerPrefs::SetString("SettingData", "{}");
    }
    Engine eng(EngineOptions{1, dir.str()});
    EXPECT_EQ(PlayerPrefs::GetString("SettingData"), "{}");
}

}  // namespace
