/*
 * Loads JSON assets by name from a content root on disk, and checks the search that decides where
 * that root is. The fixture builds a temporary root with one good and one malformed asset and
 * points the shared root setting at it; its tests add files of their own and load through that
 * setting. Failures are judged by what was logged or by the returned error. The lookup test does
 * without the fixture: it hands candidate paths straight to FindRoot and compares the answer with
 * a table.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/content/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using kestrel::test::TempDir;
using kestrel::test::WriteFile;
namespace fs = std::filesystem;

namespace {

struct ResourcesTest : ::testing::Test {
    TempDir root;
    // Read before the constructor body calls SetRoot, because member initializers run first; it
    // holds the root that was in force before this test.
    fs::path previous = Resources::Root();
    Engine eng;
    ResourcesTest() {
        fs::create_directories(root / "Units");
        WriteFile(root / "Units" / "Melee 1.json", "{\"health\": 100}");
        // Cut off after the colon, so the file exists but does not parse; the "Broken" case
        // depends on it.
        WriteFile(root / "Broken.json", "{\"health\": ");
        Resources::SetRoot(root.path());
    }
    // A destructor body runs before the members go, so the shared root stops pointing at the
    // temporary folder while that folder still exists.
    ~ResourcesTest() override { Resources::SetRoot(previous); }
};

TEST_F(ResourcesTest, LoadsJsonByPathWithoutExtension) {
    auto unit = Resources::Load("Units/Melee 1");
    ASSERT_TRUE(unit);
    EXPECT_EQ((*unit)["health"], 100);
}

TEST_F(ResourcesTest, MissingMalformedAndEscapingPathsAreErrorsNotCrashes) {
    // "Units/../../x" begins inside the root but ends one level above it, so looking only at the
    // start of a path would let it through.
    const char* bad[] = {"Nope", "Broken", "../etc/passwd", "/etc/passwd", "Units/../../x", "", "a\\b"};
    for (const char* path : bad) {
        // A fresh capture for each path, so the count below covers one load; a capture shared by
        // the loop would add them up.
        LogCapture log;
        EXPECT_FALSE(Resources::Load(path)) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << path;
    }
}

TEST_F(ResourcesTest, DeepHugeAndBinaryAssetsAreClearErrors) {
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // Deep is 100,000 bytes, well under the 4,194,304 allowed, so only its nesting can fail. Huge
    // holds 5,242,880 x's and is one flat string, so only its size can. Binary is built with an
    // explicit length because a plain C string would end at the NUL.
    const Case cases[] = {
        {"Deep", std::string(50'000, '[') + std::string(50'000, ']'), "nested deeper than 128 levels"},
        {"Huge", "[\"" + std::string(5u << 20, 'x') + "\"]", "more than the limit of 4194304 bytes"},
        {"Binary", std::string("{\"a\":\"\0\xFF\x1B\"}", 9), "is not valid JSON at byte"},
        {"Overflow", R"({"health": 1e999})", "number out of range"},
    };
    for (const auto& c : cases) {
        WriteFile(root / (std::string(c.name) + ".json"), c.text);
        LogCapture log;
        EXPECT_FALSE(Resources::Load(c.name)) << c.name;
        // Stops the test here on a wrong count, since the message below reads lines()[0] and needs
        // an entry to be there.
        ASSERT_EQ(log.Count(LogLevel::Error), 1) << c.name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.error)) << c.name << ": " << log.lines()[0].text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.name)) << "the message names the asset";
    }
    fs::create_directories(root / "Folder.json");
    EXPECT_FALSE(Resources::TryLoad("Folder").ok()) << "a folder named like an asset";
    // A pipe in an asset's place is never waited on; nor is a raw file.
    ASSERT_EQ(::mkfifo((root / "Pipe.json").c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer appears, and none does here, so a
    // plain open would hang the test instead of failing it.
    EXPECT_FALSE(Resources::TryLoad("Pipe").ok());
    EXPECT_FALSE(Resources::ReadText("Pipe.json").ok());
    EXPECT_FALSE(Resources::ReadText("Units").ok()) << "a folder read as raw bytes";
}

TEST_F(ResourcesTest, LinksLeadingOutOfTheRootAreRefused) {
    TempDir outside;
    WriteFile(outside / "secret.json", "{}");
    // The asset path has no ".." in it; only following the link shows that it ends outside. The
    // target exists and is valid JSON, so neither can explain the refusal.
    fs::create_symlink(outside.path(), root / "link");
    auto r = Resources::TryLoad("link/secret");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error().find("leaves the content root"), std::string::npos);
}

TEST_F(ResourcesTest, AsyncLoadCompletesOnALaterFrame) {
    auto req = Resources::LoadAsync("Units/Melee 1");
    EXPECT_FALSE(req->isDone);
    eng.RunFrames(1);
    eng.RunFrames(1);
    ASSERT_TRUE(req->isDone);
    ASSERT_TRUE(req->asset);
    EXPECT_EQ((*req->asset)["health"], 100);
    auto missing = Resources::LoadAsync("Nope");
    LogCapture log;
    eng.RunFrames(2);
    // A failed load finishes too: isDone turns true and asset stays empty, so callers have to test
    // asset as well.
    EXPECT_TRUE(missing->isDone);
    EXPECT_FALSE(missing->asset);
}

// Where a program finds its content when nothing names it: a table of layouts on disk
// (an install prefix, a build tree beside its source, a folder unpacked by hand).
TEST(ContentRootLookup, FindsTheContentOfEachLayout) {
    TempDir t;
    const fs::path source = t / "src" / "content";
    const fs::path build = t / "src" / "build";
    const fs::path prefix = t / "usr";
    const fs::path unpacked = t / "game";
    for (const fs::path& d : {source, build / "tests", prefix / "bin", prefix / "share" / "kestrel" / "content",
                              unpacked / "content", t / "bare" / "bin"})
        fs::create_directories(d);

    struct Case {
        const char* what;
        fs::path executable;
        std::string environment;
        fs::path expected;
    };
    // The environment's folder is taken even though t/mine is never created. Without it, a program
    // inside the build tree gets the source content. The fallback goes from the program's folder
    // to its sibling share: bare/bin/kestrel gives bare/share/kestrel/content, also never created.
    // The last row's path starts with the same characters as the build folder, so folders have to
    // be compared by whole components.
    const Case cases[] = {
        {"the environment wins", prefix / "bin" / "kestrel", (t / "mine").string(), t / "mine"},
        {"a program in its build tree", build / "kestrel", "", source},
        {"a test in its build tree", build / "tests" / "test_x", "", source},
        {"an installed program", prefix / "bin" / "kestrel", "", prefix / "share" / "kestrel" / "content"},
        {"a folder unpacked with content beside the program", unpacked / "kestrel", "", unpacked / "content"},
        {"nothing anywhere names the installed place", t / "bare" / "bin" / "kestrel", "",
         t / "bare" / "share" / "kestrel" / "content"},
        {"a build tree's name as a mere prefix is not inside it", build.string() + "2/bin/kestrel", "",
         build.string() + "2/share/kestrel/content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Resources::FindRoot({c.executable, c.environment, build, source}), c.expected);
    }
    // A copy of the build's program elsewhere never reads the source tree, even with it there.
    EXPECT_NE(Resources::FindRoot({t / "bare" / "bin" / "kestrel", "", build, source}), source);
}

}  // namespace
