#include "game/sim/sim_command.h"

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "game/common/command_options.h"
#include "game/sim/balance_check.h"
#include "game/sim/sim_report.h"
#include "game/sim/sim_run.h"

extern char** environ;

namespace {

// The gate plays this many runs over the whole table: enough that one unlucky battle
// does not decide a level's win rate, few enough for continuous integration.
constexpr int kCheckRuns = 4;
constexpr int kCheckLastLevel = 100;

using Puzzle::Sim::Policy;
using Puzzle::Sim::RunOptions;
using Puzzle::Sim::RunResult;

// "A..B" or "A", 1 <= A <= B <= kMaxLevel.
std::optional<std::pair<int, int>> ParseLevels(const std::string& text) {
    const size_t dots = text.find("..");
    const std::string first = text.substr(0, dots);
    const std::string last = dots == std::string::npos ? first : text.substr(dots + 2);
    const auto a = engine::ParseWholeNumber(first, 1, SimCommand::kMaxLevel);
    const auto b = engine::ParseWholeNumber(last, 1, SimCommand::kMaxLevel);
    if (!a || !b || *b < *a) return std::nullopt;
    return std::pair{static_cast<int>(*a), static_cast<int>(*b)};
}

class Progress {
public:
    explicit Progress(int total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) { Draw(); }
    void Done() {
        ++done_;
        Draw();
        if (shown_ && done_ == total_) std::fputc('\n', stderr);
    }

private:
    void Draw() const {
        if (!shown_) return;
        constexpr int kWidth = 30;
        const int filled = total_ > 0 ? done_ * kWidth / total_ : kWidth;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(kWidth, '.');
        std::fprintf(stderr, "\rsim [%s] %d/%d runs", bar.c_str(), done_, total_);
        std::fflush(stderr);
    }
    int total_;
    int done_ = 0;
    bool shown_;
};

std::optional<RunResult> ReadResult(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return Puzzle::Sim::RunResultFromJson(json);
}

// Starts `kestrel sim-worker ...` for one run; the pid, or -1.
pid_t SpawnWorker(const RunOptions& run, const std::string& resultPath) {
    std::vector<std::string> args{"kestrel",     "sim-worker",
                                  "--last-level", std::to_string(run.lastLevel),
                                  "--policy",     Puzzle::Sim::ToString(run.policy),
                                  "--seed",       std::to_string(run.seed),
                                  "--run-index",  std::to_string(run.runIndex),
                                  "--frame-cap",  std::to_string(run.frameCap),
                                  "--battle-speed", std::to_string(run.battleSpeed),
                                  "--result",     resultPath};
    if (run.logMemory) args.emplace_back("--log-memory");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

std::vector<RunResult> RunWorkers(const std::vector<RunOptions>& runs, int jobs, Progress& progress) {
    std::vector<RunResult> results(runs.size());
    char pattern[] = "/tmp/kestrel-sim-runs-XXXXXX";
    const char* scratch = mkdtemp(pattern);
    if (!scratch) {
        for (size_t i = 0; i < runs.size(); ++i) results[i].error = "cannot create a temporary folder";
        return results;
    }
    const std::filesystem::path dir(scratch);
    std::map<pid_t, size_t> running;
    size_t next = 0;
    auto resultPath = [&](size_t i) { return (dir / ("run-" + std::to_string(i) + ".json")).string(); };
    while (next < runs.size() || !running.empty()) {
        while (next < runs.size() && static_cast<int>(running.size()) < jobs) {
            const pid_t pid = SpawnWorker(runs[next], resultPath(next));
            if (pid < 0) {
                results[next].runIndex = runs[next].runIndex;
                results[next].seed = runs[next].seed;
                results[next].error = "cannot start a worker process";
                progress.Done();
            } else {
                running[pid] = next;
            }
            ++next;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;  // not one of ours
        const size_t i = it->second;
        running.erase(it);
        const RunOptions& run = runs[i];
        if (auto read = ReadResult(resultPath(i)); read && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            results[i] = *read;
        } else {
            results[i].runIndex = run.runIndex;
            results[i].seed = run.seed;
            results[i].error = WIFSIGNALED(status) ? "worker ended by signal " + std::to_string(WTERMSIG(status))
                                                   : "worker ended with status " + std::to_string(WEXITSTATUS(status));
        }
        progress.Done();
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return results;
}

}  // namespace

void SimCommand::Register(CLI::App& app) {
    using Puzzle::Commands::WholeNumber;
    command_ = &app;
    jobs_ = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    app.add_option("--levels", levelsText_, "Levels to report, A..B (runs play from level 1)");
    app.add_option("--runs", runCount_, "Number of runs")->check(WholeNumber(1, 100000));
    app.add_flag("--check", check_,
                 "The balance gate: frugal runs over levels 1..100 (or --levels); prints every rule the curve "
                 "breaks and fails when there is one");
    app.add_option("--policy", policyText_, "frugal (never watches videos) or engaged (watches every offer)");
    app.add_option("--seed", seed_, "Seed of run 0; run i uses seed + i")->check(Puzzle::Commands::Seed());
    app.add_option("--out", out_, "Folder of the report")->capture_default_str();
    app.add_option("--jobs", jobs_, "Worker processes at a time")->check(WholeNumber(1, 1024));
    app.add_option("--frame-cap", frameCap_,
                   "Frames per run before it counts as stuck (0: 10 min of play on any one level)")
        ->check(WholeNumber(0, 1'000'000'000'000));
    app.add_flag("--in-process", inProcess_, "Play the runs one after another in this process");
    app.add_option("--battle-speed", battleSpeed_, "Time scale of battles (the debug menu's 1, 3 or 5)")
        ->check(WholeNumber(1, 5));
    app.add_flag("--log-memory", logMemory_, "One line per level on standard error with the resident memory");
}

int RunSimCommand(const std::vector<std::string>& args) {
    CLI::App app{"Kestrel: a merge-and-fight game", "kestrel"};
    SimCommand sim;
    sim.Register(*app.add_subcommand("sim", "Balance runs played by the auto-player"));
    std::vector<std::string> words{"sim"};
    words.insert(words.end(), args.begin(), args.end());
    if (const auto status = Puzzle::Commands::Parse(app, words, "kestrel")) return *status;
    return sim.Run();
}

int SimCommand::Run() {
    std::string levelsText = levelsText_;
    int runCount = runCount_;
    const std::string& policyText = policyText_;
    const unsigned long long seed = seed_;
    const std::string& out = out_;
    const int jobs = jobs_;
    const bool inProcess = inProcess_;
    const long long frameCap = frameCap_;
    const int battleSpeed = battleSpeed_;
    const bool logMemory = logMemory_;
    const bool check = check_;
    if (check) {
        if (levelsText.empty()) levelsText = "1.." + std::to_string(kCheckLastLevel);
        if (command_->count("--runs") == 0) runCount = kCheckRuns;
        if (policyText != "frugal") return Puzzle::Commands::UsageError("kestrel sim", "--check plays the frugal policy");
    }
    const auto levels = ParseLevels(levelsText);
    if (!levels)
        return Puzzle::Commands::UsageError(
            "kestrel sim", "--levels takes A..B with 1 <= A <= B <= " + std::to_string(kMaxLevel) + ", or one level");
    const auto policy = Puzzle::Sim::ParsePolicy(policyText);
    if (!policy) return Puzzle::Commands::UsageError("kestrel sim", "--policy is frugal or engaged");

    std::vector<RunOptions> runs;
    for (int i = 0; i < runCount; ++i) {
        RunOptions run;
        run.lastLevel = levels->second;
        run.policy = *policy;
        run.seed = seed + static_cast<unsigned long long>(i);
        run.runIndex = i;
        run.frameCap = frameCap;
        run.battleSpeed = battleSpeed;
        run.logMemory = logMemory;
        runs.push_back(run);
    }
    Progress progress(runCount);
    std::vector<RunResult> results;
    if (inProcess) {
        engine::Debug::SetStderrEnabled(false);
        for (const RunOptions& run : runs) {
            results.push_back(Puzzle::Sim::RunOne(run));
            progress.Done();
        }
        engine::Debug::SetStderrEnabled(true);
    } else {
        results = RunWorkers(runs, std::min(jobs, runCount), progress);
    }

    Puzzle::Sim::SimSettings settings{levels->first, levels->second, runCount, policyText, seed};
    if (const std::string error = Puzzle::Sim::WriteReport(out, settings, results); !error.empty()) {
        std::cerr << "kestrel sim: " << error << "\n";
        return 1;
    }
    int failed = 0, stuck = 0;
    for (const RunResult& r : results) {
        if (!r.error.empty()) {
            ++failed;
            std::cerr << "kestrel sim: run " << r.runIndex << ": " << r.error << "\n";
        }
        if (r.stuck) ++stuck;
    }
    std::cerr << "kestrel sim: " << runCount << " runs, " << stuck << " stuck, " << failed << " failed; report in "
              << out << "\n";
    if (!check) return failed > 0 ? 1 : 0;
    const auto summary = Puzzle::Sim::Summarize(results, levels->first, levels->second);
    const auto failures = Puzzle::Sim::CheckBalance(summary, results);
    for (const std::string& line : failures) std::cout << "FAIL " << line << "\n";
    std::cout << "kestrel sim --check: levels " << levels->first << ".." << levels->second << ", " << runCount
              << " frugal runs: " << (failures.empty() ? "passed" : std::to_string(failures.size()) + " problems")
              << "\n";
    return failures.empty() ? 0 : 1;
}

void SimWorkerCommand::Register(CLI::App& app) {
    using Puzzle::Commands::WholeNumber;
    app.add_option("--last-level", run_.lastLevel)->required()->check(WholeNumber(1, SimCommand::kMaxLevel));
    app.add_option("--policy", policyText_);
    app.add_option("--seed", run_.seed)->check(Puzzle::Commands::Seed());
    app.add_option("--run-index", run_.runIndex)->check(WholeNumber(0, 100000));
    app.add_option("--frame-cap", run_.frameCap)->check(WholeNumber(0, 1'000'000'000'000));
    app.add_option("--battle-speed", run_.battleSpeed)->check(WholeNumber(1, 5));
    app.add_flag("--log-memory", run_.logMemory);
    app.add_option("--result", resultPath_)->required();
}

int SimWorkerCommand::Run() {
    RunOptions run = run_;
    const std::string& resultPath = resultPath_;
    const auto policy = Puzzle::Sim::ParsePolicy(policyText_);
    if (!policy) return Puzzle::Commands::UsageError("kestrel sim-worker", "--policy is frugal or engaged");
    run.policy = *policy;
    engine::Debug::SetStderrEnabled(false);
    const RunResult result = Puzzle::Sim::RunOne(run);
    const std::string temp = resultPath + ".tmp";
    {
        std::ofstream file(temp, std::ios::trunc);
        file << Puzzle::Sim::ToJson(result).dump();
        if (!file.flush()) return 1;
    }
    std::error_code ec;
    std::filesystem::rename(temp, resultPath, ec);
    return ec ? 1 : 0;
}
