// Saves survive kills: the real game binary runs a script that writes records in a
// loop and is killed with SIGKILL at random moments, hundreds of times on one data
// folder. After every kill the store must open undamaged, the three records must load,
// and nothing the game had reported as written before the kill may be missing or older.
//
// The binary: $KESTREL_BINARY, else "kestrel" in the folder above this test program
// (build/<preset>/tests/test_app -> build/<preset>/kestrel). The number of kills:
// $KESTREL_KILL_COUNT (default 300), or as many as fit in $KESTREL_KILL_SECONDS of
// wall time (default 30) when that comes first, but never fewer than 25: a sanitizer
// build starts the game some twenty times slower, and the store's writes are the same.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/data/records/record_json.h"
#include "game/services/startup/user_active_data.h"
#include "tests/support/run_kestrel.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using kestrel::test::KestrelBinary;
using Puzzle::Data::RecordJson;

int KillCount() {
    if (const char* env = std::getenv("KESTREL_KILL_COUNT"); env && *env) return std::max(1, std::atoi(env));
    return 300;
}

constexpr int kFewestKills = 25;

std::chrono::seconds KillBudget() {
    if (const char* env = std::getenv("KESTREL_KILL_SECONDS"); env && *env)
        return std::chrono::seconds(std::max(1, std::atoi(env)));
    return std::chrono::seconds(30);
}

// Boot to the game scene, then write the game record (pause) and report the store as it
// now stands (dump prefs), over and over.
std::string WriterScript() {
    std::string s = "frames 20\n";
    for (int i = 0; i < 400; ++i) s += "pause\ndump prefs\nresume\nframes 1\n";
    return s + "quit\n";
}

// One run of the game, killed after `killAfter`. Returns every complete line it printed.
struct ChildRun {
    std::vector<std::string> lines;
    bool spawned = false;
    bool exitedBeforeKill = false;
};

// `stopAt`: kill as soon as a line containing it arrives (for timing the start-up).
ChildRun RunAndKill(const fs::path& binary, const fs::path& dataDir, int seed, std::chrono::microseconds killAfter,
                    const std::string& stopAt = {}) {
    ChildRun run;
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0) return run;
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]), ::close(in[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string bin = binary.string(), dir = dataDir.string(), seedText = std::to_string(seed);
    std::vector<char*> argv{const_cast<char*>(bin.c_str())};
    const char* fixed[] = {"--headless", "--data-dir", dir.c_str(), "--seed", seedText.c_str(), "--script", "-"};
    for (const char* a : fixed) argv.push_back(const_cast<char*>(a));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    if (rc != 0) {
        ::close(in[1]), ::close(out[0]);
        return run;
    }
    run.spawned = true;
    // The script is far below the pipe's capacity, and the game reads all of it first.
    const std::string script = WriterScript();
    for (size_t done = 0; done < script.size();) {
        const ssize_t n = ::write(in[1], script.data() + done, script.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(in[1]);

    std::string pending;
    auto take = [&](bool untilEof, std::chrono::steady_clock::time_point deadline) {
        char buf[8192];
        for (;;) {
            int timeout = -1;
            if (!untilEof) {
                const auto left =
                    std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
                if (left.count() < 0) return false;
                timeout = static_cast<int>(left.count());
            }
            pollfd p{out[0], POLLIN, 0};
            const int ready = ::poll(&p, 1, timeout);
            if (ready < 0 && errno == EINTR) continue;
            if (ready == 0) return false;
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0) return true;  // end of output: the child is gone
            pending.append(buf, static_cast<size_t>(n));
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos;) {
                run.lines.push_back(pending.substr(0, nl));
                pending.erase(0, nl + 1);
                if (!untilEof && !stopAt.empty() && run.lines.back().find(stopAt) != std::string::npos) return false;
            }
        }
    };
    run.exitedBeforeKill = take(false, std::chrono::steady_clock::now() + killAfter);
    ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    take(true, {});  // lines written before the kill are still in the pipe
    ::close(out[0]);
    return run;
}

std::optional<Json> LastDumpedPrefs(const std::vector<std::string>& lines) {
    std::optional<Json> last;
    for (const std::string& line : lines) {
        Json j = Json::parse(line, nullptr, false);
        if (j.is_object() && j.value("cmd", "") == "dump" && j.value("ok", false) && j.contains("prefs"))
            last = j["prefs"];
    }
    return last;
}

}  // namespace

TEST(KillTest, RecordsSurviveSigkillAtRandomMoments) {
    const fs::path binary = KestrelBinary();
    ASSERT_TRUE(fs::exists(binary)) << "the game binary is missing: " << binary
                                    << " (build the kestrel target or set KESTREL_BINARY)";
    engine::Debug::SetStderrEnabled(false);
    kestrel::test::TempDir data;
    const int kills = KillCount();
    // How long this build takes to reach the write loop (a sanitizer build is far slower).
    const auto t0 = std::chrono::steady_clock::now();
    kestrel::test::TempDir probe;
    ASSERT_TRUE(RunAndKill(binary, probe.path(), 1, std::chrono::seconds(60), "\"cmd\":\"dump\"").spawned);
    const int startUs = static_cast<int>(
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count());
    std::mt19937 rng(20241222);
    // Most kills land in the write loop, some during start-up and the first writes.
    std::uniform_int_distribution<int> early(0, startUs), late(startUs, startUs + 120'000), pick(0, 3);

    std::optional<Json> reported;  // the newest store contents the game reported
    int dumpsSeen = 0, writesReported = 0, survived = 0, made = 0;
    const auto until = std::chrono::steady_clock::now() + KillBudget();
    for (int k = 0; k < kills; ++k) {
        if (k >= std::min(kills, kFewestKills) && std::chrono::steady_clock::now() > until) break;
        ++made;
        const auto delay = std::chrono::microseconds(pick(rng) == 0 ? early(rng) : late(rng));
        const ChildRun run = RunAndKill(binary, data.path(), k, delay);
        ASSERT_TRUE(run.spawned) << "could not start " << binary;
        SCOPED_TRACE("kill " + std::to_string(k) + " after " + std::to_string(delay.count()) + " us");
        for (const std::string& line : run.lines) writesReported += line.find("\"cmd\":\"pause\"") != std::string::npos;
        if (auto dumped = LastDumpedPrefs(run.lines)) {
            reported = std::move(*dumped);
            ++dumpsSeen;
        }

        engine::LogCapture log;
        engine::PrefStore store(data.path());
        ASSERT_TRUE(store.quarantined().empty()) << "the preference file was damaged by the kill";
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 0);

        const std::string user = store.GetString("UserData"), setting = store.GetString("SettingData"),
                          save = store.GetString("SaveGameData");
        if (store.HasKey("UserData")) {
            ASSERT_TRUE(RecordJson::ReadUserData(user).ok()) << user;
        }
        if (store.HasKey("SettingData")) {
            ASSERT_TRUE(RecordJson::ReadSettingData(setting).ok()) << setting;
        }
        if (store.HasKey("SaveGameData")) {
            ASSERT_TRUE(RecordJson::ReadSaveGameData(save).ok()) << save;
        }
        if (!reported) {
            ++survived;
            continue;
        }

        // Everything reported as written is still there, and nothing went back in time.
        for (const char* key : {"UserData", "SettingData", "SaveGameData", "ZeoPluginsUserActive"}) {
            if (reported->contains(key)) {
                ASSERT_TRUE(store.HasKey(key)) << key << " was lost";
            }
        }
        const auto nowUser = RecordJson::ReadUserData(user);
        const auto wasUser = RecordJson::ReadUserData(reported->value("UserData", ""));
        ASSERT_TRUE(nowUser.ok() && wasUser.ok());
        // The game may grant gems after the last report (the first-open gift), never take them.
        EXPECT_GE(nowUser->Gem(), wasUser->Gem());
        EXPECT_EQ(nowUser->CurrentLevel(), wasUser->CurrentLevel());
        EXPECT_EQ(setting, reported->value("SettingData", ""));

        const auto nowSave = RecordJson::ReadSaveGameData(save);
        const auto wasSave = RecordJson::ReadSaveGameData(reported->value("SaveGameData", ""));
        ASSERT_TRUE(nowSave.ok() && wasSave.ok());
        EXPECT_GE(nowSave->LastOfflineDateTime.UtcTicks(), wasSave->LastOfflineDateTime.UtcTicks())
            << "a completed save of the game record was lost";
        EXPECT_EQ(Json::parse(RecordJson::Write(*nowSave))["Units"], Json::parse(RecordJson::Write(*wasSave))["Units"])
            << "the saved grid changed";

        if (reported->contains("ZeoPluginsUserActive")) {
            const auto now = Zeo::MOD::UserActiveData::FromJson(store.GetString("ZeoPluginsUserActive"));
            const auto was = Zeo::MOD::UserActiveData::FromJson(reported->value("ZeoPluginsUserActive", ""));
            ASSERT_TRUE(now && was);
            EXPECT_GE(now->UserActiveSession, was->UserActiveSession) << "a counted session was lost";
        }
        if (HasFailure()) break;
        ++survived;
    }
    std::printf("[ kills  ] %d of %d kills survived; %d runs reached the write loop; %d game-record writes reported\n",
                survived, made, dumpsSeen, writesReported);
    // The run must have exercised the write loop, not only start-ups.
    EXPECT_GT(dumpsSeen, made / 4) << "too few runs reached the write loop before the kill";
}
