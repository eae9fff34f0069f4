// Progress that is never lost, proven on the real game binary.
//
// A player some levels in plays a long script of mixed actions (buys, merges, moves,
// swaps, deletes, formations, fights and collected rewards). One run without kills
// records the stored state after every action and every tenth of a second of waiting;
// then the same script runs again and again, killed with SIGKILL at random moments all
// over it. Every state found in the store after a kill must be one of the recorded
// ones, and along the recorded sequence the wallet and the grid always agree.
//
// A second test kills the game at once after one action of each kind and starts it
// again: the action's whole effect is there.
//
// The script is built against the game as it runs: a formation shuffles the grid and
// a fight may end either way, so after each the builder reads the grid and the open
// popup from a run of the script so far and goes on from there.
//
// The binary: $KESTREL_BINARY, else "kestrel" in the folder above this test program.
// The number of kills: $KESTREL_PROGRESS_KILLS (default 300), or as many as fit in
// $KESTREL_PROGRESS_KILL_SECONDS of wall time (default 60, 30 for a build that runs the
// script slower than 3 s, as a sanitizer build does), never fewer than 30.
// Runs go in parallel; their data folders sit in /dev/shm where it exists, since what
// a kill can damage is the process's writing, not the disk's flushing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/pref_store.h"
#include "game/data/records/record_json.h"
#include "tests/support/run_kestrel.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Puzzle::Data::RecordJson;
using Clock = std::chrono::steady_clock;
using kestrel::test::KestrelBinary;

int EnvInt(const char* name, int fallback) {
    const char* env = std::getenv(name);
    return env && *env ? std::max(1, std::atoi(env)) : fallback;
}

// A scratch folder in memory where the machine has one.
class ScratchRoot {
public:
    ScratchRoot() {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "kestrel-progress-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) path_ = made;
    }
    ~ScratchRoot() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A player at the sixth level with gems to spend, unit levels up to 6 owned (merges
// below that show no presentation), the tutorials and introductions behind them and
// the free unit of the level waiting to be claimed.
std::string PreparedStore(const std::string& user, const std::string& game) {
    Json store = Json::object();
    store["UserData"] = user;
    store["SaveGameData"] = game;
    return store.dump(1, '\t');
}

const std::string kUser =
    R"({"CurrentLevel":5,"Gem":100000,"Key":0,"IsFirstOpen":false,"ReceiveFirstOpenGem":true,)"
    R"("IsFirstTimePlaying":false,"IsShowIntro":false,"IsAcceptGDPR":true,"IsSubscribe":false,"IsReceiveFreeSkin":false})";
const std::string kGame =
    R"({"NumLevelCompleted":5,"tutorialComplete":[0,1,2,3,4,5],"receiveFreeSpin":true,"showDelete":true,)"
    R"("showFormat":true,"formatFreeCount":50,"humanUnlocked":[0,1,2,3,4,5,6],"beastUnlocked":[0,1,2,3,4,5,6],)"
    R"("Units":{"2":{"level":0,"race":1},"4":{"level":0,"race":0}}})";

// The shipped content with no internet probe address, so that runs send nothing out.
fs::path OfflineContent(const fs::path& into) {
    fs::path content = into / "content";
    fs::copy(KESTREL_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
    auto common = Json::parse(kestrel::test::ReadFile(content / "CommonSettingsData.json"));
    common["DomainsCheckInternet"] = Json::array();
    kestrel::test::WriteFile(content / "CommonSettingsData.json", common.dump(2));
    return content;
}

struct RunSetup {
    fs::path binary;
    fs::path content;
    std::string store;  // prefs.json each run starts from
};

void ResetDataDir(const fs::path& dir, const std::string& store) {
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    kestrel::test::WriteFile(dir / "prefs.json", store);
}

// Starts the game on `dataDir` with the script file, its standard output on `stdoutFd`.
// Returns the child's id, or -1.
pid_t SpawnGame(const RunSetup& setup, const fs::path& dataDir, const fs::path& script, int stdoutFd) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string bin = setup.binary.string(), dir = dataDir.string(), content = setup.content.string(),
                      file = script.string();
    const char* args[] = {bin.c_str(), "--headless",    "--seed",   "11",         "--data-dir", dir.c_str(),
                          "--content", content.c_str(), "--script", file.c_str(), nullptr};
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Starts the game on `dataDir` with the script file; its output goes to `out` (or
// nowhere). Returns the child's id, or -1.
pid_t Spawn(const RunSetup& setup, const fs::path& dataDir, const fs::path& script, const fs::path& out) {
    const std::string outPath = out.empty() ? std::string("/dev/null") : out.string();
    const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    const pid_t pid = SpawnGame(setup, dataDir, script, fd);
    ::close(fd);
    return pid;
}

// Waits for the child to end or for `limit`, whichever comes first; true if it ended.
bool WaitForExit(pid_t pid, std::chrono::microseconds limit) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        const auto until = Clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left, 0)));
            if (ready < 0 && errno == EINTR) continue;
            ended = ready > 0;
            break;
        }
        ::close(fd);
    }
    return ended;
}

void Reap(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// A run to its end; its output lines.
std::vector<Json> RunToEnd(const RunSetup& setup, const fs::path& dataDir, const fs::path& script,
                           double* seconds = nullptr) {
    ResetDataDir(dataDir, setup.store);
    const fs::path out = dataDir.parent_path() / (dataDir.filename().string() + ".out");
    const auto t0 = Clock::now();
    const pid_t pid = Spawn(setup, dataDir, script, out);
    if (pid < 0) return {};
    Reap(pid);
    if (seconds) *seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    std::vector<Json> lines;
    std::string text = kestrel::test::ReadFile(out);
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(Json::parse(text.substr(at, nl - at), nullptr, false));
    return lines;
}

// --- the stored state --------------------------------------------------------------------

// The three records as a fresh start would read them, in their stored form, without
// the times the game writes from the wall clock when it goes to the background.
std::string Progress(const std::string& user, const std::string& setting, const std::string& game) {
    const auto u = RecordJson::ReadUserData(user.empty() ? "{}" : user);
    const auto s = RecordJson::ReadSettingData(setting.empty() ? "{}" : setting);
    const auto g = RecordJson::ReadSaveGameData(game.empty() ? "{}" : game);
    if (!u.ok() || !s.ok() || !g.ok()) return "unreadable records";
    Json saved = Json::parse(RecordJson::Write(*g));
    saved.erase("LastOfflineDateTime");
    saved.erase("LastActiveDateTime");
    return RecordJson::Write(*u) + "\n" + RecordJson::Write(*s) + "\n" + saved.dump();
}

std::string Progress(const Json& prefs) {
    const auto text = [&](const char* key) { return prefs.contains(key) ? prefs[key].get<std::string>() : ""; };
    return Progress(text("UserData"), text("SettingData"), text("SaveGameData"));
}

// What the store in `dataDir` holds now; empty with `problem` set if it is damaged.
std::string StoredProgress(const fs::path& dataDir, std::string& problem) {
    engine::LogCapture log;
    engine::PrefStore store(dataDir);
    if (!store.quarantined().empty()) problem = "the preference file was damaged";
    return Progress(store.GetString("UserData"), store.GetString("SettingData"), store.GetString("SaveGameData"));
}

struct Wallet {
    int64_t gems = 0;
    int owned = 0;  // units of both races obtained through the purchase routine
    size_t units = 0;
};

Wallet WalletOf(const std::string& progress) {
    const size_t a = progress.find('\n'), b = progress.find('\n', a + 1);
    const Json user = Json::parse(progress.substr(0, a));
    const Json game = Json::parse(progress.substr(b + 1));
    return {user["Gem"].get<int64_t>(), game["humanOwned"].get<int>() + game["beastOwned"].get<int>(),
            game["Units"].size()};
}

// --- the script ---------------------------------------------------------------------------

struct Cell {
    int level = 0;
    int race = 0;  // 0 Ranger, 1 Melee
    friend bool operator==(const Cell&, const Cell&) = default;
};
using Grid = std::map<int, Cell>;

Grid GridOf(const std::vector<Json>& lines) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if (it->is_object() && it->contains("records")) {
            Grid grid;
            for (const auto& [cell, unit] : (*it)["records"]["SaveGameData"]["Units"].items())
                grid[std::stoi(cell)] = Cell{unit["level"].get<int>(), unit["race"].get<int>()};
            return grid;
        }
    return {};
}

// The visible button of that name inside a popup, by path.
std::string PopupButton(const std::vector<Json>& lines, const std::string& name) {
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (!it->is_object() || !it->contains("ui")) continue;
        for (const Json& e : (*it)["ui"])
            if (e.value("kind", "") == "Button" && e.value("name", "") == name &&
                e.value("path", "").find("Popup") != std::string::npos)
                return e.value("path", "");
        return {};
    }
    return {};
}

bool AllOk(const std::vector<Json>& lines, std::string& failure) {
    if (lines.empty()) {
        failure = "the game printed nothing";
        return false;
    }
    for (const Json& line : lines)
        if (!line.is_object() || !line.value("ok", false)) {
            failure = line.dump().substr(0, 300);
            return false;
        }
    return true;
}

class ScriptBuilder {
public:
    // `dumps`: the recording form, with the stored state after every step.
    std::string Text(bool dumps) const {
        std::string s;
        for (const auto& [line, dump] : steps_) s += line + "\n" + (dumps && dump ? "dump prefs\n" : "");
        return s;
    }
    void Act(const std::string& kind, std::vector<std::string> lines) {
        for (size_t i = 0; i < lines.size(); ++i) steps_.push_back({lines[i], i + 1 == lines.size()});
        ++kinds_[kind];
        ++actions_;
    }
    void Wait(double seconds) {
        for (long i = 0; i < std::lround(seconds * 10); ++i) steps_.push_back({"wait 0.1", true});
    }
    void Probe(const std::string& line) { probes_.push_back(line); }
    std::string ProbeText(bool dumps) const {
        std::string s = Text(dumps);
        for (const auto& p : probes_) s += p + "\n";
        return s;
    }
    void ClearProbes() { probes_.clear(); }
    int actions() const { return actions_; }
    const std::map<std::string, int>& kinds() const { return kinds_; }

private:
    std::vector<std::pair<std::string, bool>> steps_;
    std::vector<std::string> probes_;
    std::map<std::string, int> kinds_;
    int actions_ = 0;
};

// Grid actions whose outcome the builder knows: a bought unit takes the first free cell,
// a merge raises the target's level, a move, a swap, a delete.
void AddGridActions(ScriptBuilder& script, Grid& grid, std::mt19937& rng, int count) {
    for (int n = 0; n < count; ++n) {
        std::vector<int> free, cells;
        for (int c = 0; c < 15; ++c) (grid.count(c) ? cells : free).push_back(c);
        std::vector<std::pair<int, int>> pairs, different;
        for (int a : cells)
            for (int b : cells)
                if (a < b) (grid[a] == grid[b] ? pairs : different).push_back({a, b});
        std::erase_if(pairs, [&](const auto& p) { return grid[p.first].level >= 5; });
        std::vector<std::string> choices;
        if (free.size() > 2) choices.insert(choices.end(), 4, "buy");
        if (!pairs.empty()) choices.insert(choices.end(), 4, "merge");
        if (!free.empty() && !cells.empty()) choices.push_back("move");
        if (!different.empty()) choices.push_back("swap");
        if (cells.size() > 4) choices.push_back("delete");
        if (choices.empty()) return;
        const std::string kind = choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(rng)];
        const auto pick = [&](const auto& v) { return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)]; };
        if (kind == "buy") {
            const int race = static_cast<int>(rng() % 2);
            script.Act(kind, {race == 1 ? "tap buyBeastGemButton" : "tap buyHumanGemButton"});
            grid[free.front()] = Cell{0, race};
        } else if (kind == "merge") {
            auto [a, b] = pick(pairs);
            if (rng() % 2) std::swap(a, b);
            script.Act(kind, {"drag " + std::to_string(a) + " " + std::to_string(b)});
            grid[b].level += 1;
            grid.erase(a);
        } else if (kind == "move") {
            const int a = pick(cells), b = pick(free);
            script.Act(kind, {"drag " + std::to_string(a) + " " + std::to_string(b)});
            grid[b] = grid[a];
            grid.erase(a);
        } else if (kind == "swap") {
            const auto [a, b] = pick(different);
            script.Act(kind, {"drag " + std::to_string(a) + " " + std::to_string(b)});
            std::swap(grid[a], grid[b]);
        } else {
            const int a = pick(cells);
            script.Act(kind, {"tap btnDeleteMode", "drag " + std::to_string(a) + " delete", "tap btnStopDeleteMode"});
            grid.erase(a);
        }
    }
}

struct BuiltScript {
    std::string recording;  // with a dump of the store after every step
    std::string plain;      // the same frames without the dumps
    int actions = 0;
    std::map<std::string, int> kinds;
    std::string failure;
};

BuiltScript BuildScript(const RunSetup& setup, const fs::path& scratch) {
    BuiltScript built;
    ScriptBuilder script;
    std::mt19937 rng(20270104);
    const fs::path file = scratch / "probe.txt", dir = scratch / "probe";
    const auto probe = [&]() {
        kestrel::test::WriteFile(file, script.ProbeText(false));
        script.ClearProbes();
        auto lines = RunToEnd(setup, dir, file);
        AllOk(lines, built.failure);
        return lines;
    };
    script.Wait(6);  // the loading cover lifts
    // The level's free unit waits on screen: a Melee unit, on the first free cell.
    script.Act("free unit", {"tap meleeUnit", "tap claimButton"});
    Grid grid{{0, {0, 1}}, {2, {0, 1}}, {4, {0, 0}}};
    for (int segment = 0; segment < 7 && built.failure.empty(); ++segment) {
        AddGridActions(script, grid, rng, 30);
        if (segment % 2 == 0) {
            script.Act("formation", {"tap btnAutoFormat"});
            script.Probe("dump records");
            const auto lines = probe();
            grid = GridOf(lines);
            continue;
        }
        script.Act("fight", {"tap fightButton"});
        script.Wait(25);
        script.Probe("dump ui");
        const std::string skip = PopupButton(probe(), "skipButton");
        if (skip.empty()) {
            built.failure = built.failure.empty() ? "no result popup after a fight" : built.failure;
            break;
        }
        script.Act("collect", {"tap \"" + skip + "\""});
        script.Wait(4);
        script.Probe("dump records");
        grid = GridOf(probe());
    }
    // The last probe ran every step; the script itself ends with the last action's wait.
    built.recording = script.Text(true);
    built.plain = script.Text(false);
    built.actions = script.actions();
    built.kinds = script.kinds();
    return built;
}

// Runs `script` on `dataDir` and kills the game `delay` after the output of its line
// `afterLine` (1-based) came out, wherever the game is by then. Whether the game ended
// on its own before that; none when it could not be started.
std::optional<bool> RunAndKillAfterLine(const RunSetup& setup, const fs::path& dataDir, const fs::path& script,
                                        int afterLine, std::chrono::microseconds delay) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    const pid_t pid = SpawnGame(setup, dataDir, script, out[1]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string pending;
    char buf[65536];
    bool reached = afterLine <= 0, ended = false;
    while (!reached) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n == 0) {
            ended = true;
            break;
        }
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; !reached && (nl = pending.find('\n')) != std::string::npos;) {
            const Json line = Json::parse(pending.substr(0, nl), nullptr, false);
            pending.erase(0, nl + 1);
            reached = line.is_object() && line.value("line", 0) >= afterLine;
        }
    }
    if (!ended) ended = WaitForExit(pid, delay);
    ::kill(pid, SIGKILL);  // no pause, no quit
    ::close(out[0]);
    Reap(pid);
    return ended;
}

struct KillResult {
    std::string progress;
    std::string problem;
    int afterLine = 0;
    long long delayUs = 0;
    bool exited = false;
};

}  // namespace

TEST(ProgressKillTest, EveryStateAKillLeavesIsOneTheUnkilledRunPassedThrough) {
    RunSetup setup;
    setup.binary = KestrelBinary();
    ASSERT_TRUE(fs::exists(setup.binary)) << "the game binary is missing: " << setup.binary;
    engine::Debug::SetStderrEnabled(false);
    ScratchRoot scratch;
    ASSERT_FALSE(scratch.path().empty());
    setup.content = OfflineContent(scratch.path());
    setup.store = PreparedStore(kUser, kGame);

    const BuiltScript script = BuildScript(setup, scratch.path());
    ASSERT_TRUE(script.failure.empty()) << "the script could not be built: " << script.failure;
    ASSERT_GE(script.actions, 200);
    for (const char* kind : {"buy", "merge", "move", "swap", "delete", "formation", "fight", "collect"})
        EXPECT_GT(script.kinds.count(kind) ? script.kinds.at(kind) : 0, 0) << kind;

    // The run without kills: the stored state after every step.
    const fs::path recording = scratch.path() / "recording.txt", plain = scratch.path() / "plain.txt";
    kestrel::test::WriteFile(recording, script.recording);
    kestrel::test::WriteFile(plain, script.plain);
    const auto lines = RunToEnd(setup, scratch.path() / "reference", recording);
    std::string failure;
    ASSERT_TRUE(AllOk(lines, failure)) << failure;
    std::vector<std::string> states;
    states.push_back(Progress(Json::parse(setup.store)));
    for (const Json& line : lines)
        if (line.contains("prefs")) {
            std::string state = Progress(line["prefs"]);
            if (state != states.back()) states.push_back(std::move(state));
        }
    ASSERT_GT(states.size(), 150u);
    // Along the way the wallet and the grid agree: gems go only with a new unit, and a
    // unit obtained through the purchase routine always stands on the grid.
    for (size_t i = 1; i < states.size(); ++i) {
        const Wallet was = WalletOf(states[i - 1]), now = WalletOf(states[i]);
        SCOPED_TRACE("state " + std::to_string(i) + ":\n" + states[i]);
        if (now.gems < was.gems) {
            EXPECT_EQ(now.owned, was.owned + 1) << "gems were spent on no unit";
            EXPECT_EQ(now.units, was.units + 1) << "gems were spent and the grid has no new unit";
        }
        if (now.owned > was.owned) {
            EXPECT_EQ(now.units, was.units + 1) << "a unit was counted that is not on the grid";
        }
    }
    const std::set<std::string> known(states.begin(), states.end());

    // How long the plain script takes here and how many lines it prints. A kill is aimed
    // at a line of the script and lands a little after it, so kills spread over the whole
    // script however slowly a busy machine runs it.
    double seconds = 0;
    const auto timed = RunToEnd(setup, scratch.path() / "timing", plain, &seconds);
    int lastLine = 0;
    for (const Json& line : timed)
        if (line.is_object()) lastLine = std::max(lastLine, line.value("line", 0));
    ASSERT_GT(lastLine, 0);
    const auto perLine = std::chrono::microseconds(static_cast<long long>(seconds * 1e6 / lastLine));

    const int kills = EnvInt("KESTREL_PROGRESS_KILLS", 300);
    // A sanitizer build runs the script some twenty times slower; it gets less wall time
    // and fewer kills, which still cover the same writes.
    const auto budget = std::chrono::seconds(EnvInt("KESTREL_PROGRESS_KILL_SECONDS", seconds > 3 ? 30 : 60));
    constexpr int kFewest = 30;
    const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u));
    std::atomic<int> next{0};
    std::mutex mutex;
    std::vector<KillResult> results;
    const auto until = Clock::now() + budget;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(workers));
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            const fs::path dir = scratch.path() / ("trial" + std::to_string(w));
            for (int k; (k = next++) < kills;) {
                if (k >= kFewest && Clock::now() > until) break;
                std::mt19937 rng(static_cast<unsigned>(k) * 7919u + 17u);
                KillResult result;
                result.afterLine = std::uniform_int_distribution<int>(0, lastLine)(rng);
                result.delayUs = std::uniform_int_distribution<long long>(0, 3 * perLine.count())(rng);
                ResetDataDir(dir, setup.store);
                const std::optional<bool> ended =
                    RunAndKillAfterLine(setup, dir, plain, result.afterLine, std::chrono::microseconds(result.delayUs));
                if (!ended) {
                    result.problem = "could not start the game";
                } else {
                    result.exited = *ended;
                    result.progress = StoredProgress(dir, result.problem);
                }
                const std::lock_guard<std::mutex> lock(mutex);
                results.push_back(std::move(result));
            }
        });
    }
    for (auto& t : threads) t.join();

    std::set<size_t> reached;
    int midRun = 0;
    for (const KillResult& r : results) {
        SCOPED_TRACE("killed " + std::to_string(r.delayUs) + " us after line " + std::to_string(r.afterLine));
        ASSERT_TRUE(r.problem.empty()) << r.problem;
        const auto at = std::find(states.begin(), states.end(), r.progress);
        ASSERT_TRUE(known.count(r.progress)) << "a state the run never stored between actions:\n" << r.progress;
        reached.insert(static_cast<size_t>(at - states.begin()));
        midRun += !r.exited;
    }
    std::printf("[ kills  ] %zu kills (%d mid-run) over %.2f s of script; %zu of %zu stored states seen after a kill\n",
                results.size(), midRun, seconds, reached.size(), states.size());
    EXPECT_GE(static_cast<int>(results.size()), std::min(kills, kFewest));
    // Spread over the whole script, not bunched at its start.
    EXPECT_GT(reached.size(), std::min<size_t>(results.size(), states.size()) / 8);
    EXPECT_GT(*reached.rbegin(), states.size() / 2) << "no kill landed in the second half of the script";
}

// --- one action of each kind, killed at once -------------------------------------------------------

namespace {

// Runs `script` and kills the game the moment the line of the command on `killAtLine`
// (1-based) comes out. Returns that run's output lines.
std::vector<Json> RunAndKillAtLine(const RunSetup& setup, const fs::path& dataDir, const fs::path& script,
                                   int killAtLine) {
    ResetDataDir(dataDir, setup.store);
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    const pid_t pid = SpawnGame(setup, dataDir, script, out[1]);
    ::close(out[1]);
    std::vector<Json> lines;
    if (pid < 0) {
        ::close(out[0]);
        return lines;
    }
    std::string pending;
    char buf[65536];
    bool killed = false;
    for (ssize_t n; !killed && (n = ::read(out[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        pending.append(buf, static_cast<size_t>(n));
        for (size_t nl; !killed && (nl = pending.find('\n')) != std::string::npos;) {
            lines.push_back(Json::parse(pending.substr(0, nl), nullptr, false));
            pending.erase(0, nl + 1);
            if (lines.back().value("line", 0) >= killAtLine) {
                ::kill(pid, SIGKILL);  // no pause, no quit
                killed = true;
            }
        }
    }
    if (!killed) ::kill(pid, SIGKILL);
    ::close(out[0]);
    Reap(pid);
    return lines;
}

struct ActionCase {
    const char* name;
    std::string user = kUser;
    std::string game = kGame;
    // Steps before the action (after the loading cover lifted).
    std::vector<std::string> before;
    std::vector<std::string> action;
    // Checks the records before and after the action, as the game held them.
    std::function<void(const Json& was, const Json& now)> check;
};

Json Records(const std::vector<Json>& lines, size_t nth) {
    size_t seen = 0;
    for (const Json& line : lines)
        if (line.is_object() && line.contains("records") && seen++ == nth) return line["records"];
    return Json();
}

}  // namespace

TEST(ProgressKillTest, EachKindOfActionIsWhollyStoredWhenTheGameIsKilledRightAfterIt) {
    RunSetup setup;
    setup.binary = KestrelBinary();
    ASSERT_TRUE(fs::exists(setup.binary)) << "the game binary is missing: " << setup.binary;
    engine::Debug::SetStderrEnabled(false);
    ScratchRoot scratch;
    setup.content = OfflineContent(scratch.path());

    const std::string noFreeUnit = [] {
        Json game = Json::parse(kGame);
        game["lastFreeUnitLevel"] = 5;
        game["Units"] = Json::parse(R"({"0":{"level":1,"race":1},"2":{"level":0,"race":1},"4":{"level":0,"race":0},)"
                                    R"("6":{"level":0,"race":0},"7":{"level":1,"race":1}})");
        return game.dump();
    }();
    const auto units = [](const Json& r) { return r["SaveGameData"]["Units"]; };
    const auto gems = [](const Json& r) { return r["UserData"]["Gem"].get<int64_t>(); };
    const std::string victorySkip = "MainController/PopupCanvas/PopupController/safeTf/PopupVictory/MainObj/skipButton";
    std::vector<ActionCase> cases;
    cases.push_back({"a purchase for gems",
                     kUser,
                     noFreeUnit,
                     {},
                     {"tap buyBeastGemButton"},
                     [&](const Json& was, const Json& now) {
                         EXPECT_LT(gems(now), gems(was));
                         EXPECT_EQ(now["SaveGameData"]["beastOwned"], was["SaveGameData"]["beastOwned"].get<int>() + 1);
                         EXPECT_EQ(units(now)["1"], Json::parse(R"({"level":0,"race":1})"));
                     }});
    cases.push_back({"a merge", kUser, noFreeUnit, {}, {"drag 7 0"}, [&](const Json&, const Json& now) {
                         EXPECT_EQ(units(now)["0"], Json::parse(R"({"level":2,"race":1})"));
                         EXPECT_FALSE(units(now).contains("7"));
                     }});
    cases.push_back({"a merge into a level never owned",
                     kUser,
                     [&] {
                         Json game = Json::parse(noFreeUnit);
                         game["humanUnlocked"] = Json::parse("[0]");
                         return game.dump();
                     }(),
                     {},
                     {"drag 4 6"},
                     [&](const Json&, const Json& now) {
                         EXPECT_EQ(units(now)["6"], Json::parse(R"({"level":1,"race":0})"));
                         EXPECT_EQ(now["SaveGameData"]["humanUnlocked"], Json::parse("[0,1]"));
                     }});
    cases.push_back({"a move", kUser, noFreeUnit, {}, {"drag 2 12"}, [&](const Json&, const Json& now) {
                         EXPECT_EQ(units(now)["12"], Json::parse(R"({"level":0,"race":1})"));
                         EXPECT_FALSE(units(now).contains("2"));
                     }});
    cases.push_back({"a swap", kUser, noFreeUnit, {}, {"drag 0 4"}, [&](const Json&, const Json& now) {
                         EXPECT_EQ(units(now)["4"], Json::parse(R"({"level":1,"race":1})"));
                         EXPECT_EQ(units(now)["0"], Json::parse(R"({"level":0,"race":0})"));
                     }});
    cases.push_back({"a delete",
                     kUser,
                     noFreeUnit,
                     {"tap btnDeleteMode"},
                     {"drag 6 delete"},
                     [&](const Json& was, const Json& now) {
                         EXPECT_EQ(units(now).size(), units(was).size() - 1);
                         EXPECT_FALSE(units(now).contains("6"));
                     }});
    cases.push_back(
        {"an automatic formation", kUser, noFreeUnit, {}, {"tap btnAutoFormat"}, [&](const Json& was, const Json& now) {
             EXPECT_EQ(now["SaveGameData"]["formatFreeCount"], 49);
             EXPECT_EQ(units(now).size(), units(was).size());
         }});
    cases.push_back(
        {"the free unit", kUser, kGame, {"tap rangerUnit"}, {"tap claimButton"}, [&](const Json&, const Json& now) {
             EXPECT_EQ(now["SaveGameData"]["lastFreeUnitLevel"], 5);
             EXPECT_EQ(units(now)["0"], Json::parse(R"({"level":0,"race":0})"));
         }});
    const std::string strongArmy = [&] {
        Json game = Json::parse(noFreeUnit);
        game["Units"] = Json::object();
        for (int cell = 0; cell < 10; ++cell)
            game["Units"][std::to_string(cell)] = Json{{"level", 6}, {"race", cell < 5 ? 0 : 1}};
        return game.dump();
    }();
    cases.push_back({"a collected victory",
                     kUser,
                     strongArmy,
                     {"tap fightButton", "wait 25"},
                     {"tap \"" + victorySkip + "\"", "wait 3"},
                     [&](const Json& was, const Json& now) {
                         EXPECT_GT(gems(now), gems(was));
                         EXPECT_EQ(now["UserData"]["CurrentLevel"], 6);
                         EXPECT_EQ(now["SaveGameData"]["NumLevelCompleted"], 6);
                     }});
    cases.push_back({"a setting",
                     kUser,
                     noFreeUnit,
                     {"tap BtnSetting", "wait 1"},
                     {"tap ToggleSound"},
                     [&](const Json& was, const Json& now) {
                         EXPECT_NE(now["SettingData"]["Sound"], was["SettingData"]["Sound"]);
                     }});
    cases.push_back({"a first start: the starter units and the gift",
                     "{}",
                     "{}",
                     {},
                     {"wait 0.1"},
                     [&](const Json&, const Json& now) {
                         EXPECT_EQ(now["UserData"]["IsFirstOpen"], false);
                         EXPECT_EQ(now["UserData"]["ReceiveFirstOpenGem"], true);
                         EXPECT_EQ(gems(now), 5);
                         EXPECT_EQ(units(now).size(), 2u);
                     }});

    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.name);
        setup.store = PreparedStore(c.user, c.game);
        std::string text = "wait 6\n";
        for (const auto& step : c.before) text += step + "\n";
        text += "dump records\n";
        for (const auto& step : c.action) text += step + "\n";
        text += "dump records\n";
        const int killAt = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
        text += "wait 30\n";
        const fs::path file = scratch.path() / "action.txt", dir = scratch.path() / "action";
        kestrel::test::WriteFile(file, text);
        const auto lines = RunAndKillAtLine(setup, dir, file, killAt);
        for (const Json& line : lines)
            ASSERT_TRUE(line.is_object() && line.value("ok", false)) << line.dump().substr(0, 300);
        const Json was = Records(lines, 0), now = Records(lines, 1);
        ASSERT_TRUE(was.is_object() && now.is_object()) << "the run ended before the action";
        c.check(was, now);

        // What the game showed is what a fresh start reads.
        std::string problem;
        const std::string stored = StoredProgress(dir, problem);
        EXPECT_TRUE(problem.empty()) << problem;
        const auto asText = [&](const char* key) { return now[key].dump(); };
        EXPECT_EQ(stored, Progress(asText("UserData"), asText("SettingData"), asText("SaveGameData")));

        const fs::path again = scratch.path() / "again.txt";
        kestrel::test::WriteFile(again, "wait 0.5\ndump records\n");
        const std::string killedStore = kestrel::test::ReadFile(dir / "prefs.json");
        RunSetup restart = setup;
        restart.store = killedStore;
        const auto after = RunToEnd(restart, scratch.path() / "restart", again);
        ASSERT_EQ(after.size(), 2u);
        const Json restarted = Records(after, 0);
        ASSERT_TRUE(restarted.is_object());
        EXPECT_EQ(restarted["UserData"]["Gem"], now["UserData"]["Gem"]);
        EXPECT_EQ(restarted["UserData"]["CurrentLevel"], now["UserData"]["CurrentLevel"]);
        EXPECT_EQ(restarted["SaveGameData"]["Units"], now["SaveGameData"]["Units"]);
    }
}

// --- bad input loses nothing ------------------------------------------------------------------------

TEST(ProgressKillTest, AContentFolderThatIsNotThereStopsTheGameBeforeAnyRecordIsTouched) {
    const fs::path binary = KestrelBinary();
    ASSERT_TRUE(fs::exists(binary)) << "the game binary is missing: " << binary;
    kestrel::test::TempDir dir;
    kestrel::test::WriteFile(dir / "plain-file", "not a folder");
    struct Case {
        const char* what;
        std::string option;  // the --content argument, or empty for the default
        std::string env;     // KESTREL_CONTENT, the default content root
        std::string named;
    };
    const std::string missing = (dir / "no-such-content").string(), file = (dir / "plain-file").string();
    const Case cases[] = {
        {"a missing folder given", missing, "", missing},
        {"a file given as the folder", file, "", file},
        {"the default content missing", "", missing, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path data = dir / "data";
        ResetDataDir(data, PreparedStore(kUser, kGame));
        const std::string before = kestrel::test::ReadFile(data / "prefs.json");
        std::string command = c.env.empty() ? "" : "KESTREL_CONTENT='" + c.env + "' ";
        command += "'" + binary.string() + "' --headless --frames 30 --data-dir '" + data.string() + "'";
        if (!c.option.empty()) command += " --content '" + c.option + "'";
        command += " 2>&1 >/dev/null";
        FILE* out = popen(command.c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        for (int ch; (ch = std::fgetc(out)) != EOF;) text.push_back(static_cast<char>(ch));
        const int status = pclose(out);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
        EXPECT_EQ(kestrel::test::ReadFile(data / "prefs.json"), before) << "the records were touched";
        int files = 0;
        for (const auto& entry : fs::directory_iterator(data)) files += entry.is_regular_file();
        EXPECT_EQ(files, 1) << "the game wrote into the data folder";
    }
}
