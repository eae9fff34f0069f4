// Opening an address never runs a shell: the address is data from end to end. The
// headless platform only logs it, the store link goes to the platform as one exact
// text, and no source of the game, engine or app calls a shell or a program by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/scenes/boot_scene.h"
#include "game/shell/main_controller.h"
#include "tests/game/shell/shell_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(OpenUrlTest, AShellStyleAddressIsPassedAsDataAndRunsNothing) {
    kestrel::test::TempDir dir;
    const fs::path victim = dir / "victim.txt";
    kestrel::test::WriteFile(victim, "still here");
    const std::string hostile[] = {
        "https://kestrel.example/; rm -f " + victim.string(),
        "market://details?id=x$(rm -f " + victim.string() + ")",
        "https://kestrel.example/`rm -f " + victim.string() + "`",
        "https://kestrel.example/\n rm -f " + victim.string(),
        "-e rm -f " + victim.string(),
    };
    engine::Engine eng;
    engine::LogCapture log;
    for (const std::string& url : hostile) {
        engine::Application::OpenURL(url);
        EXPECT_TRUE(log.Contains(url)) << "the headless platform names the address as given";
    }
    EXPECT_TRUE(fs::exists(victim));
    EXPECT_EQ(kestrel::test::ReadFile(victim), "still here");
}

class StoreLinkTest : public kestrel::test::ShellFixture {};

TEST_F(StoreLinkTest, TheStorePageGoesToThePlatformAsOneExactAddress) {
    Controllers::MainController* main = Scenes::BuildMainController();
    Frames(1);
    main->OpenAppInStore();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "market://details?id=" + engine::Application::identifier());
}

// The guard that keeps it so: a call that hands text to a shell, or starts a program by
// name, anywhere in the shipped sources fails here with the file named.
TEST(OpenUrlTest, NoShippedSourceRunsAShell) {
    const fs::path source = fs::path(KESTREL_SOURCE_CONTENT_DIR).parent_path();
    const std::regex shellCall(
        R"((^|[^A-Za-z0-9_.>:]|std::|[^A-Za-z0-9_]::)(system|popen|execl|execlp|execle|execv|execvp|execvpe|wordexp)\s*\()");
    const std::regex shellName(R"re("/bin/(ba)?sh"|"sh"\s*,\s*"-c")re");
    int scanned = 0;
    for (const char* top : {"engine", "game", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(source / top)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            ++scanned;
            std::ifstream in(entry.path());
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                const auto comment = line.find("//");
                const std::string code = comment == std::string::npos ? line : line.substr(0, comment);
                EXPECT_FALSE(std::regex_search(code, shellCall) || std::regex_search(code, shellName))
                    << entry.path().string() << ":" << n << ": " << line;
            }
        }
    }
    EXPECT_GT(scanned, 50) << "the source tree was not found at " << source;
}

}  // namespace
