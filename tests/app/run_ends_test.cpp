// How a run of the real game ends when it is not the run's own doing: a second game on
// the same data folder is refused (one line, exit 1) while games on other folders run
// beside it, the lock goes with the first game however it ends (a kill included), and
// SIGTERM or SIGINT ends any run promptly (headless or windowed, free-running, in a
// script's long wait, or waiting for a script on standard input) after the game has quit
// and saved, with 128 + the signal as its exit status.
#include <signal.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/process/data_folder_lock.h"
#include "engine/store/pref_store.h"
#include "game/data/records/record_json.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

// A named namespace: this file shares a folder build with other binary tests.
namespace run_ends {

namespace fs = std::filesystem;
using kestrel::test::ChildProcess;
using kestrel::test::KestrelBinary;
using kestrel::test::TempDir;
using namespace std::chrono_literals;

// Generous: a sanitizer build starts the game many times slower.
constexpr auto kStartLimit = 120s;
constexpr auto kEndLimit = 60s;

ChildProcess Game(const fs::path& dataDir, std::vector<std::string> args, std::string script = {},
                  bool windowed = false) {
    ChildProcess::Options options;
    options.args = {"--data-dir", dataDir.string(), "--seed", "1"};
    if (!windowed) options.args.push_back("--headless");
    for (std::string& a : args) options.args.push_back(std::move(a));
    if (!script.empty()) options.args.insert(options.args.end(), {"--script", "-"});
    options.stdinText = std::move(script);
    options.env = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    // A windowed child unloads the GL driver on closing its window; what the driver keeps
    // can then no longer be named, so a sanitizer build's child does not check for leaks.
    if (windowed) {
        const char* asan = std::getenv("ASAN_OPTIONS");
        options.env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "detect_leaks=0");
    }
    return ChildProcess(KestrelBinary(), std::move(options));
}

bool ExitedWith(const std::optional<int>& status, int code) {
    return status && WIFEXITED(*status) && WEXITSTATUS(*status) == code;
}

std::string Describe(const std::optional<int>& status) {
    if (!status) return "still running";
    if (WIFSIGNALED(*status)) return std::string("killed by ") + strsignal(WTERMSIG(*status));
    return "exit " + std::to_string(WEXITSTATUS(*status));
}

// Waits (without sleeping) for a file to appear in the data folder: the lock file (the
// game has its signal handlers from then on) or the store's file (its records are
// loaded and written).
class FolderWatch {
public:
    explicit FolderWatch(const fs::path& dataDir) : fd_(::inotify_init1(IN_CLOEXEC)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, dataDir.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool WaitFor(const std::string& name, std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        alignas(inotify_event) char buf[4096];
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{fd_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
                if (e->len && std::string(e->name) == name) return true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int fd_;
};

// The game record on disk says the game quit the ordinary way: it stores the time it
// left, which a game that was only started has never set.
void ExpectQuitAndSaved(const fs::path& dataDir) {
    engine::PrefStore store(dataDir);
    const auto save = Puzzle::Data::RecordJson::ReadSaveGameData(store.GetString("SaveGameData"));
    ASSERT_TRUE(save.ok()) << store.GetString("SaveGameData");
    EXPECT_FALSE(save->LastOfflineDateTime.IsMinValue()) << "the game did not save as it quits";
}

class RunEndsTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetStderrEnabled(false);
        ASSERT_TRUE(fs::exists(KestrelBinary())) << KestrelBinary();
    }
};

TEST_F(RunEndsTest, ASecondGameOnTheSameDataFolderIsRefusedUntilTheFirstEnds) {
    TempDir shared, other;
    ChildProcess first = Game(shared.path(), {}, "frames 10\nwait 100000\n");
    ASSERT_TRUE(first.WaitForLine("\"cmd\":\"frames\"", kStartLimit)) << first.errors();

    ChildProcess second = Game(shared.path(), {"--frames", "5"});
    const auto refused = second.WaitForExit(kEndLimit);
    EXPECT_TRUE(ExitedWith(refused, 1)) << Describe(refused);
    const std::string errors = second.errors();
    EXPECT_EQ(errors, "kestrel: another game is already running on the data folder " + shared.str() +
                          "; close it first, or give this one another folder with --data-dir\n");
    EXPECT_TRUE(second.lines().empty());

    // Games on folders of their own run side by side (the simulator's workers, the tests).
    ChildProcess beside = Game(other.path(), {"--frames", "5"});
    const auto besideEnd = beside.WaitForExit(kEndLimit);
    EXPECT_TRUE(ExitedWith(besideEnd, 0)) << Describe(besideEnd) << beside.errors();

    // A kill leaves no lock behind: the kernel drops it with the process.
    first.Signal(SIGKILL);
    ASSERT_TRUE(first.WaitForExit(kEndLimit));
    ChildProcess after = Game(shared.path(), {"--frames", "5"});
    const auto afterEnd = after.WaitForExit(kEndLimit);
    EXPECT_TRUE(ExitedWith(afterEnd, 0)) << Describe(afterEnd) << after.errors();
}

struct SignalCase {
    const char* name;
    bool windowed;
    const char* script;  // none: the run goes on until it quits
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << c.name; }

const SignalCase kRuns[] = {
    {"headless_free_running", false, nullptr},
    {"headless_script_in_a_long_wait", false, "frames 10\nwait 100000\n"},
    {"headless_script_waiting_for_what_never_shows", false, "frames 10\nwait-until NoSuchThing 86400\n"},
    {"windowed_free_running", true, nullptr},
    {"windowed_script_in_a_long_wait", true, "frames 10\nwait 100000\n"},
};

class QuitSignalTest : public RunEndsTest, public testing::WithParamInterface<std::tuple<SignalCase, int>> {};

TEST_P(QuitSignalTest, EndsTheRunPromptlyAfterSaving) {
    const auto& [run, signal] = GetParam();
    TempDir data;
    FolderWatch watch(data.path());
    ChildProcess game = Game(data.path(), {}, run.script ? run.script : "", run.windowed);
    ASSERT_TRUE(game.started());
    if (run.script) {
        ASSERT_TRUE(game.WaitForLine("\"cmd\":\"frames\"", kStartLimit)) << game.errors();
    } else {
        ASSERT_TRUE(watch.WaitFor("prefs.json", kStartLimit)) << game.errors();
    }
    game.Signal(signal);
    const auto status = game.WaitForExit(kEndLimit);
    ASSERT_TRUE(ExitedWith(status, 128 + signal)) << Describe(status) << "\n" << game.errors();
    if (run.script) {
        const auto line = game.WaitForLine("\"line\":2", 0ms);
        ASSERT_TRUE(line);
        EXPECT_NE(line->find("ended by signal " + std::to_string(signal)), std::string::npos) << *line;
    }
    ExpectQuitAndSaved(data.path());
}

// A script read from standard input that its writer never closes: the game waits for it
// before the first frame, and a signal ends that wait too (nothing has been played, so
// nothing is saved).
TEST_F(RunEndsTest, ASignalEndsTheWaitForAScriptOnStandardInput) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TempDir data;
        FolderWatch watch(data.path());
        ChildProcess::Options options;
        options.args = {"--headless", "--data-dir", data.str(), "--script", "-"};
        options.stdinText = "frames 10\n";
        options.keepStdinOpen = true;
        ChildProcess game(KestrelBinary(), std::move(options));
        ASSERT_TRUE(watch.WaitFor(engine::DataFolderLock::kFileName, kStartLimit)) << game.errors();
        game.Signal(signal);
        const auto status = game.WaitForExit(kEndLimit);
        EXPECT_TRUE(ExitedWith(status, 128 + signal)) << Describe(status) << "\n" << game.errors();
        EXPECT_TRUE(game.lines().empty()) << "a cut-off script ran";
    }
}

// A windowed run that ends on its own, at its frame count or at its script's end, leaves
// with status 0, the records saved and every line the script printed written out: the
// shipped game ends the process without tearing down the window's driver.
TEST_F(RunEndsTest, AWindowedRunEndingOnItsOwnSavesAndWritesEveryLine) {
    struct End {
        const char* name;
        std::vector<std::string> args;
        const char* script;
    };
    const End ends[] = {{"frame count", {"--frames", "20"}, nullptr}, {"script", {}, "frames 10\nframes 5\n"}};
    for (const End& end : ends) {
        SCOPED_TRACE(end.name);
        TempDir data;
        ChildProcess game = Game(data.path(), end.args, end.script ? end.script : "", true);
        ASSERT_TRUE(game.started());
        const auto status = game.WaitForExit(kStartLimit);
        ASSERT_TRUE(ExitedWith(status, 0)) << Describe(status) << "\n" << game.errors();
        if (end.script) {
            EXPECT_TRUE(game.WaitForLine("\"line\":2", 0ms)) << game.errors();
        }
        ExpectQuitAndSaved(data.path());
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, QuitSignalTest,
                         testing::Combine(testing::ValuesIn(kRuns), testing::Values(SIGTERM, SIGINT)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == SIGTERM ? "_SIGTERM" : "_SIGINT");
                         });

}  // namespace run_ends
