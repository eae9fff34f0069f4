// Content paths cannot leave the content root: not by a parent step, an absolute path,
// a backslash, a NUL, a folder that merely shares the root's name as a prefix, or a
// link inside the root that points outside. Every loader answers such a path with an
// error and no data.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/content/resources.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

class ContentRootTest : public ::testing::Test {
protected:
    ContentRootTest() : shipped_(Resources::Root()) {
        fs::create_directories(root());
        fs::create_directories(outside.path() / "content-evil");
        kestrel::test::WriteFile(root() / "Ok.json", R"({"fine": true})");
        kestrel::test::WriteFile(outside.path() / "secret.json", R"({"secret": true})");
        kestrel::test::WriteFile(outside.path() / "content-evil" / "x.json", R"({"secret": true})");
        fs::create_directory_symlink(outside.path(), root() / "linkout");
        fs::create_symlink(outside.path() / "secret.json", root() / "filelink.json");
        Resources::SetRoot(root());
    }
    ~ContentRootTest() override { Resources::SetRoot(shipped_); }
    fs::path root() const { return outside.path() / "content"; }

    kestrel::test::TempDir outside;

private:
    fs::path shipped_;
};

TEST_F(ContentRootTest, PathsThatLeaveTheRootAreRefusedByEveryLoader) {
    const fs::path abs = outside.path() / "secret";
    const std::string escapes[] = {"../secret",
                                   "a/../../secret",
                                   "./../secret.json",
                                   abs.string(),
                                   "/etc/passwd",
                                   "..\\secret",
                                   "sub\\..\\..\\secret",
                                   std::string("Ok\0/../../secret", 16),
                                   "../content-evil/x",
                                   "linkout/secret",
                                   "filelink",
                                   ""};
    engine::LogCapture log;
    for (const std::string& path : escapes) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Resources::Resolve(path).ok());
        EXPECT_FALSE(Resources::Load(path).has_value());
        EXPECT_FALSE(Resources::ReadText(path).ok());
        EXPECT_FALSE(Resources::Exists(path));
    }
    EXPECT_FALSE(log.Contains("\"secret\": true"));
    // The root itself still serves its own files.
    ASSERT_TRUE(Resources::Load("Ok").has_value());
    EXPECT_TRUE(Resources::Load("./Ok")->value("fine", false));
}

}  // namespace
