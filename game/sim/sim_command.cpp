/*
 * Plays batches of game runs and turns them into reports, a merged report or a pass/fail verdict.
 * SimCommand::Run validates the parsed options, expands them into one RunOptions per run and hands
 * the list to PlayRuns, which plays it in this process or through RunWorkers in child processes. A
 * child enters through SimWorkerCommand, leaves its result as a JSON file and exits; the parent
 * reads that file after reaping the child. Results stay in the order of the runs, so later steps
 * can match the two by position. Register has to come before Run, since it binds the options to
 * the fields.
 */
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
#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "game/common/command_options.h"
#include "game/sim/balance_check.h"
#include "game/sim/report_png.h"
#include "game/sim/sim_report.h"
#include "game/sim/sim_run.h"

// POSIX leaves this declaration to the program. SpawnWorker passes it on, so that a worker sees
// the same environment as this process.
extern char** environ;

namespace {

// The gate plays this many runs of each player over the whole table: enough that one
// unlucky battle does not decide a block's win rate, few enough for continuous
// integration (the rates are judged with their sampling error, balance_check.h).
constexpr int kCheckRuns = 6;
// End of the level range of --check when --levels is absent; a range given by the user wins.
constexpr int kCheckLastLevel = 100;

using Puzzle::Sim::Policy;
using Puzzle::Sim::RunOptions;
using Puzzle::Sim::RunResult;

// "A..B" or "A", 1 <= A <= B <= kMaxLevel.
std::optional<std::pair<int, int>> ParseLevels(const std::string& text) {
    // Without dots find gives npos, and substr(0, npos) is the whole text, so "7" becomes 7..7.
    // "3..10" splits into "3" and "10".
    const size_t dots = text.find("..");
    const std::string first = text.substr(0, dots);
    const std::string last = dots == std::string::npos ? first : text.substr(dots + 2);
    const auto a = engine::ParseWholeNumber(first, 1, SimCommand::kMaxLevel);
    const auto b = engine::ParseWholeNumber(last, 1, SimCommand::kMaxLevel);
    // A reversed range such as "10..3" is refused, not swapped; equal ends are a range of one
    // level.
    if (!a || !b || *b < *a) return std::nullopt;
    return std::pair{static_cast<int>(*a), static_cast<int>(*b)};
}

// A one-line bar on standard error, redrawn in place. When standard error is not a terminal
// nothing is drawn, so a log file does not fill up with redraws. The owner has to call Done once
// per run, failed ones included; otherwise the bar stops short of its total and its closing
// newline is not printed.
class Progress {
public:
    explicit Progress(int total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) { Draw(); }
    void Done() {
        ++done_;
        Draw();
        // The bar has no newline of its own, so the last run adds one to let later messages start
        // on a fresh line.
        if (shown_ && done_ == total_) std::fputc('\n', stderr);
    }

private:
    void Draw() const {
        if (!shown_) return;
        constexpr int kWidth = 30;
        // With 4 runs, the first one done fills 1 * 30 / 4 = 7 of the 30 cells. A total of 0 shows
        // a full bar and avoids a division by zero.
        const int filled = total_ > 0 ? done_ * kWidth / total_ : kWidth;
        std::string bar(static_cast<size_t>(filled), '#');
        bar.resize(kWidth, '.');
        // The carriage return goes back to the start of the line. The text never gets shorter as
        // done_ grows, so each redraw covers the one before.
        std::fprintf(stderr, "\rsim [%s] %d/%d runs", bar.c_str(), done_, total_);
        std::fflush(stderr);
    }
    int total_;
    int done_ = 0;
    bool shown_;
};

// Gives nullopt when the file cannot be opened, is not JSON or does not hold a run result. The
// false argument switches parse exceptions off: broken text then yields a discarded value, which
// is tested below.
std::optional<RunResult> ReadResult(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) return std::nullopt;
    return Puzzle::Sim::RunResultFromJson(json);
}

// Starts `kestrel sim-worker ...` for one run; the pid, or -1.
pid_t SpawnWorker(const RunOptions& run, const std::string& resultPath) {
    // These option names have to match the ones SimWorkerCommand::Register declares. The first
    // word is argv[0]; the policy travels as text and the worker parses it again.
    std::vector<std::string> args{"kestrel",        "sim-worker",
                                  "--last-level",   std::to_string(run.lastLevel),
                                  "--policy",       Puzzle::Sim::ToString(run.policy),
                                  "--seed",         std::to_string(run.seed),
                                  "--run-index",    std::to_string(run.runIndex),
                                  "--frame-cap",    std::to_string(run.frameCap),
                                  "--battle-speed", std::to_string(run.battleSpeed),
                                  "--result",       resultPath};
    if (run.logMemory) args.emplace_back("--log-memory");
    // The pointers lead into the strings of args, so args must be complete before this loop and
    // stay unchanged until the spawn: growing it afterwards could move the strings and leave argv
    // dangling.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) argv.push_back(a.data());
    // posix_spawn finds the end of the argument list by this null pointer.
    argv.push_back(nullptr);
    pid_t pid = -1;
    // On Linux this path is the running binary itself, so the worker is the same build whatever
    // the working directory or PATH. posix_spawn returns an error number rather than setting
    // errno, hence the test against 0. With no file actions given, the child shares this process's
    // standard output and standard error.
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

// Keeps up to jobs children going and stores each result at its run's position, whatever order the
// children end in. jobs has to be at least 1, or the loop would have nothing to start and nothing
// to wait for.
std::vector<RunResult> RunWorkers(const std::vector<RunOptions>& runs, int jobs, Progress& progress) {
    std::vector<RunResult> results(runs.size());
    // mkdtemp replaces the X's in place, so this must be a writable array, and scratch points into
    // it. The unique folder keeps two batches running at once from overwriting each other's
    // results.
    char pattern[] = "/tmp/kestrel-sim-runs-XXXXXX";
    const char* scratch = mkdtemp(pattern);
    if (!scratch) {
        for (size_t i = 0; i < runs.size(); ++i) results[i].error = "cannot create a temporary folder";
        return results;
    }
    const std::filesystem::path dir(scratch);
    // waitpid reports only a process id; this leads back from it to the position in runs.
    std::map<pid_t, size_t> running;
    size_t next = 0;
    // The files are numbered by position in runs, not by runIndex: --check puts three batches into
    // one list, each starting at runIndex 0, and their files would collide.
    auto resultPath = [&](size_t i) { return (dir / ("run-" + std::to_string(i) + ".json")).string(); };
    while (next < runs.size() || !running.empty()) {
        // Fills the free slots. With 5 runs and 2 jobs, the first pass starts runs 0 and 1, and
        // after that each reaped child makes room for one more.
        while (next < runs.size() && static_cast<int>(running.size()) < jobs) {
            const pid_t pid = SpawnWorker(runs[next], resultPath(next));
            if (pid < 0) {
                // A run that cannot be started is recorded as failed and the others go on. Its
                // index and seed are filled in here because no worker will supply them, and it
                // counts as done so that the bar can still reach its total.
                results[next].runIndex = runs[next].runIndex;
                results[next].seed = runs[next].seed;
                results[next].error = "cannot start a worker process";
                progress.Done();
            } else {
                running[pid] = next;
            }
            ++next;
        }
        // The loop above goes on until a child runs or the runs are used up, so an empty map here
        // means every remaining start failed. The outer condition then ends the loop; waitpid
        // without children would return an error.
        if (running.empty()) continue;
        int status = 0;
        // Blocks until a child ends. The -1 asks for any child of this process, so one started
        // elsewhere can turn up too and is passed over below.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;  // not one of ours
        // Copied out first, because erase invalidates the iterator.
        const size_t i = it->second;
        running.erase(it);
        const RunOptions& run = runs[i];
        // A run counts as played only if its worker exited with status 0 and also left a readable
        // result. A result file from a worker that was then killed is not taken.
        if (auto read = ReadResult(resultPath(i)); read && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            results[i] = *read;
        } else {
            results[i].runIndex = run.runIndex;
            results[i].seed = run.seed;
            // WTERMSIG has a meaning only after WIFSIGNALED. Without WUNTRACED, waitpid reports
            // ended children alone, so the other case is a normal exit with a status.
            results[i].error = WIFSIGNALED(status) ? "worker ended by signal " + std::to_string(WTERMSIG(status))
                                                   : "worker ended with status " + std::to_string(WEXITSTATUS(status));
        }
        progress.Done();
    }
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be deleted does not cost the
    // caller the results.
    std::filesystem::remove_all(dir, ec);
    return results;
}

}  // namespace

namespace {

// "K/N" with 1 <= K <= N.
std::optional<std::pair<int, int>> ParseShard(const std::string& text) {
    int k = 0, n = 0;
    char tail = 0;
    // The %c catches trailing text: "2/3" converts two fields and passes, "2/3x" converts three
    // and "2" only one, so both are refused.
    if (std::sscanf(text.c_str(), "%d/%d%c", &k, &n, &tail) != 2 || n < 1 || k < 1 || k > n) return std::nullopt;
    return std::pair{k, n};
}

// Runs first..last - 1 of one policy's batch.
std::vector<RunOptions> BatchRuns(Policy policy, int first, int last, unsigned long long seed, int lastLevel,
                                  long long frameCap, int battleSpeed, bool logMemory) {
    std::vector<RunOptions> runs;
    for (int i = first; i < last; ++i) {
        RunOptions run;
        run.lastLevel = lastLevel;
        run.policy = policy;
        // The seed follows the index in the whole batch, not the place in the slice: with seed 1,
        // run 5 gets seed 6 whether the batch is sharded or not. Merged shards rely on this to
        // equal one undivided batch.
        run.seed = seed + static_cast<unsigned long long>(i);
        run.runIndex = i;
        run.frameCap = frameCap;
        run.battleSpeed = battleSpeed;
        run.logMemory = logMemory;
        runs.push_back(run);
    }
    return runs;
}

// Returns one result per run in the order of runs; the gate depends on that when it pairs results
// with their policies. An empty list gives an empty result in both modes.
std::vector<RunResult> PlayRuns(const std::vector<RunOptions>& runs, bool inProcess, int jobs) {
    Progress progress(static_cast<int>(runs.size()));
    std::vector<RunResult> results;
    if (inProcess) {
        // The progress bar is drawn on standard error as well, and log lines would break it up.
        // Worker processes switch this off for themselves in SimWorkerCommand::Run.
        engine::Debug::SetStderrEnabled(false);
        for (const RunOptions& run : runs) {
            results.push_back(Puzzle::Sim::RunOne(run));
            progress.Done();
        }
        engine::Debug::SetStderrEnabled(true);
    } else if (!runs.empty()) {
        // No more slots than runs are needed. The test for an empty list keeps this cap from
        // falling to 0, which RunWorkers could not work with.
        results = RunWorkers(runs, std::min(jobs, static_cast<int>(runs.size())), progress);
    }
    return results;
}

// Prints the runs that failed to play; their number.
int ReportFailures(const std::vector<RunResult>& results) {
    // Only a non-empty error makes a run count here; the stuck flag is not looked at, since a
    // stuck run was still played.
    int failed = 0;
    for (const RunResult& r : results)
        if (!r.error.empty()) {
            ++failed;
            std::cerr << "kestrel sim: run " << r.runIndex << ": " << r.error << "\n";
        }
    return failed;
}

// `kestrel sim merge DIR... [--out DIR]`: the shards of one batch into its report.
int RunMerge(const std::vector<std::string>& dirs, const std::string& out) {
    // All folders are read and checked before WriteReport is called, so a refused merge leaves the
    // output folder as it was.
    std::vector<Puzzle::Sim::LoadedReport> shards;
    for (const std::string& dir : dirs) {
        auto loaded = Puzzle::Sim::ReadReportJson((std::filesystem::path(dir) / "report.json").string());
        if (!loaded.error.empty()) {
            std::cerr << "kestrel sim merge: " << loaded.error << "\n";
            return 1;
        }
        shards.push_back(std::move(loaded));
    }
    // The first folder is the yardstick for the others. The dirs option is required, so there is
    // at least one, and the reference stays valid because shards does not grow any more.
    const Puzzle::Sim::SimSettings& first = shards.front().settings;
    // Returns the exit status 1, so a failed comparison can print and leave in one statement.
    auto refuse = [&](const std::string& dir, const std::string& what, const std::string& mine,
                      const std::string& theirs) {
        std::cerr << "kestrel sim merge: " << dir << " is a shard of another batch: its " << what << " is " << theirs
                  << ", " << dirs.front() << " has " << mine << "\n";
        return 1;
    };
    std::vector<RunResult> all;
    std::map<int, std::string> owner;  // run index -> the folder that played it
    for (size_t i = 0; i < shards.size(); ++i) {
        const Puzzle::Sim::SimSettings& s = shards[i].settings;
        const std::string& dir = dirs[i];
        // The settings that shape a run's outcome or the report have to agree. K and N are not
        // compared, because only the runs held matter: 1/2 together with 3/4 and 4/4 also makes a
        // whole batch.
        if (s.seed != first.seed) return refuse(dir, "seed", std::to_string(first.seed), std::to_string(s.seed));
        if (s.firstLevel != first.firstLevel || s.lastLevel != first.lastLevel)
            return refuse(dir, "level range", fmt::format("{}..{}", first.firstLevel, first.lastLevel),
                          fmt::format("{}..{}", s.firstLevel, s.lastLevel));
        if (s.runs != first.runs) return refuse(dir, "run count", std::to_string(first.runs), std::to_string(s.runs));
        if (s.policy != first.policy) return refuse(dir, "policy", first.policy, s.policy);
        // A report without a digest is read as an empty string; the message shows it as "none" so
        // that it does not end in a blank.
        if (s.tables != first.tables)
            return refuse(dir, "table version", first.tables.empty() ? "none" : first.tables,
                          s.tables.empty() ? "none" : s.tables);
        for (const RunResult& run : shards[i].runs) {
            // This range test, the test for duplicates and the scan for gaps together prove that
            // the merged runs are exactly 0..runs - 1, each once.
            if (run.runIndex < 0 || run.runIndex >= s.runs) {
                std::cerr << "kestrel sim merge: " << dir << " holds run " << run.runIndex << ", outside its batch of "
                          << s.runs << " runs\n";
                return 1;
            }
            // emplace leaves an existing entry alone, so it->second still names the folder that
            // brought the run first. Naming the same folder twice ends here too, as soon as it
            // holds a run.
            if (auto [it, fresh] = owner.emplace(run.runIndex, dir); !fresh) {
                std::cerr << "kestrel sim merge: run " << run.runIndex << " is in both " << it->second << " and " << dir
                          << "\n";
                return 1;
            }
            all.push_back(run);
        }
    }
    std::vector<int> missing;
    for (int i = 0; i < first.runs; ++i)
        if (!owner.count(i)) missing.push_back(i);
    if (!missing.empty()) {
        std::cerr << "kestrel sim merge: " << missing.size() << " of the batch's " << first.runs
                  << " runs are in none of these folders (the first is run " << missing.front()
                  << "): a shard is missing\n";
        return 1;
    }
    // The folders may be given in any order; sorting restores the order of an undivided batch. The
    // indices are unique by now, so an unstable sort gives the same result every time.
    std::sort(all.begin(), all.end(), [](const RunResult& a, const RunResult& b) { return a.runIndex < b.runIndex; });
    Puzzle::Sim::SimSettings settings = first;
    // With shards at 0, ReportJson leaves the shard object out, and the merged report reads like
    // that of an unsharded run.
    settings.shard = settings.shards = 0;
    settings.firstRun = 0;
    settings.lastRun = settings.runs;
    if (const std::string error = Puzzle::Sim::WriteReport(out, settings, all); !error.empty()) {
        std::cerr << "kestrel sim merge: " << error << "\n";
        return 1;
    }
    std::cerr << "kestrel sim merge: " << shards.size() << " shards, " << all.size() << " runs; report in " << out
              << "\n";
    return 0;
}

}  // namespace

// Binds the options to the fields, whose initial values serve as defaults, and keeps the two
// subcommand pointers for Run. CLI11 writes through these references while parsing, so the object
// has to outlive the parse and must not be moved in between.
void SimCommand::Register(CLI::App& app) {
    using Puzzle::Commands::WholeNumber;
    command_ = &app;
    // hardware_concurrency may return 0 when the number is unknown; at least one worker slot is
    // kept. This replaces the field's initial value before --jobs is parsed.
    jobs_ = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    app.add_option("--levels", levelsText_, "Levels to report, A..B (runs play from level 1)");
    app.add_option("--runs", runCount_, "Number of runs (with --check: of the frugal player)")
        ->check(WholeNumber(1, 1000000));
    app.add_flag("--check", check_,
                 "The balance gate: frugal, engaged and casual runs over levels 1..100 (or --levels); prints every "
                 "rule the curve breaks and fails when one of the older ones breaks");
    app.add_flag("--curve", curve_,
                 "With --check: the designed curve's rules fail the gate too (docs/balance/README.md); without it "
                 "they are only listed");
    // Unlike --runs this accepts 0, which takes the player out of the gate: Run then writes no
    // report for it.
    app.add_option("--engaged-runs", engagedRuns_, "With --check: runs of the engaged player")
        ->check(WholeNumber(0, 1000000))
        ->capture_default_str();
    app.add_option("--casual-runs", casualRuns_, "With --check: runs of the casual player")
        ->check(WholeNumber(0, 1000000))
        ->capture_default_str();
    // Kept as plain text here; Run passes it to ParsePolicy and reports an unknown name as a usage
    // error.
    app.add_option("--policy", policyText_,
                   "frugal (never watches videos), engaged (watches every offer) or casual (a weaker player)");
    app.add_option("--shard", shardText_,
                   "K/N: play only the K-th of N equal slices of the runs (K from 1); `kestrel sim merge` joins the "
                   "shards' folders into the batch's report");
    app.add_option("--seed", seed_, "Seed of run 0; run i uses seed + i")->check(Puzzle::Commands::Seed());
    app.add_option("--out", out_, "Folder of the report")->capture_default_str();
    app.add_option("--jobs", jobs_, "Worker processes at a time")->check(WholeNumber(1, 1024));
    app.add_option("--frame-cap", frameCap_,
                   "Frames per run before it counts as stuck (0: 20 min of play on any one level)")
        ->check(WholeNumber(0, 1'000'000'000'000));
    app.add_flag("--in-process", inProcess_, "Play the runs one after another in this process");
    app.add_option("--battle-speed", battleSpeed_, "Time scale of battles (the debug menu's 1, 3 or 5)")
        ->check(WholeNumber(1, 5));
    app.add_flag("--log-memory", logMemory_, "One line per level on standard error with the resident memory");
    merge_ = app.add_subcommand("merge", "The report of a batch from the reports of its shards");
    merge_->add_option("dirs", mergeDirs_, "Report folders of the shards (each holds report.json)")->required();
    // Bound to mergeOut_, apart from the out_ of a plain run, so an --out placed before the word
    // merge does not reach the merge.
    merge_->add_option("--out", mergeOut_, "Folder of the merged report")->capture_default_str();
}

int RunSimCommand(const std::vector<std::string>& args) {
    CLI::App app{"Kestrel: a merge-and-fight game", "kestrel"};
    SimCommand sim;
    sim.Register(*app.add_subcommand("sim", "Balance runs played by the auto-player"));
    // The parser expects the subcommand's name first, while args holds only the words after it.
    std::vector<std::string> words{"sim"};
    words.insert(words.end(), args.begin(), args.end());
    // A value from Parse ends the command with that status; an empty one means the options are set
    // and the runs can start.
    if (const auto status = Puzzle::Commands::Parse(app, words, "kestrel")) return *status;
    return sim.Run();
}

// Takes one of three paths: merging shards, a plain batch with one report, or the gate with three
// players. Usage errors are returned before any run is played.
int SimCommand::Run() {
    if (merge_ && merge_->parsed()) return RunMerge(mergeDirs_, mergeOut_);
    // This and the run count are copies because --check may replace them below, while the parsed
    // fields stay as they were.
    std::string levelsText = levelsText_;
    int runCount = runCount_;
    std::string policyText = policyText_;
    const unsigned long long seed = seed_;
    const std::string& out = out_;
    const int jobs = jobs_;
    const bool inProcess = inProcess_;
    const long long frameCap = frameCap_;
    const int battleSpeed = battleSpeed_;
    const bool logMemory = logMemory_;
    const bool check = check_;
    const bool curve = curve_;
    const int engagedRuns = engagedRuns_;
    const int casualRuns = casualRuns_;
    const std::string& shardText = shardText_;
    if (check) {
        if (levelsText.empty()) levelsText = "1.." + std::to_string(kCheckLastLevel);
        // count tells whether the user gave the option. The value cannot, because an explicit
        // --runs 1 equals the field's initial 1 and must not be replaced by 6.
        if (command_->count("--runs") == 0) runCount = kCheckRuns;
        // Asked through count as well, so even --policy frugal, which equals the default, is
        // refused.
        if (command_->count("--policy") > 0)
            return Puzzle::Commands::UsageError(
                "kestrel sim", "--check plays all three policies (--runs, --engaged-runs, --casual-runs)");
        if (!shardText.empty())
            return Puzzle::Commands::UsageError("kestrel sim",
                                                "--check plays whole batches; shard a plain run and merge it instead");
    }
    // Parsed only now, since --check may just have supplied the text.
    const auto levels = ParseLevels(levelsText);
    if (!levels)
        return Puzzle::Commands::UsageError(
            "kestrel sim", "--levels takes A..B with 1 <= A <= B <= " + std::to_string(kMaxLevel) + ", or one level");
    const auto policy = Puzzle::Sim::ParsePolicy(policyText);
    if (!policy) return Puzzle::Commands::UsageError("kestrel sim", "--policy is frugal, engaged or casual");
    std::optional<std::pair<int, int>> shard;
    if (!shardText.empty()) {
        shard = ParseShard(shardText);
        if (!shard) return Puzzle::Commands::UsageError("kestrel sim", "--shard takes K/N with 1 <= K <= N");
    }

    Puzzle::Sim::SimSettings settings;
    settings.firstLevel = levels->first;
    settings.lastLevel = levels->second;
    // Stays the size of the whole batch for a shard too, since merge compares it. The slice itself
    // goes into firstRun and lastRun, the latter being one past the last run.
    settings.runs = runCount;
    settings.policy = policyText;
    settings.seed = seed;
    settings.tables = Puzzle::Sim::TablesVersion();
    settings.lastRun = runCount;
    if (shard) {
        // Slice K of N: runs floor((K-1)R/N) .. floor(KR/N) - 1.
        settings.shard = shard->first;
        settings.shards = shard->second;
        // The product is taken in long long so that it cannot overflow an int. 10 runs in 3 slices
        // give the bounds 0, 3, 6 and 10, so slices of 3, 3 and 4 runs, each starting where the
        // one before ends. With more slices than runs, some are empty.
        settings.firstRun = static_cast<int>(static_cast<long long>(shard->first - 1) * runCount / shard->second);
        settings.lastRun = static_cast<int>(static_cast<long long>(shard->first) * runCount / shard->second);
    }

    if (!check) {
        // Only the end of the level range reaches the runs; its start just limits which levels the
        // report covers.
        const auto runs = BatchRuns(*policy, settings.firstRun, settings.lastRun, seed, levels->second, frameCap,
                                    battleSpeed, logMemory);
        const auto results = PlayRuns(runs, inProcess, jobs);
        // Written before the failures are listed and even if there are some, since the report
        // counts failed runs itself.
        if (const std::string error = Puzzle::Sim::WriteReport(out, settings, results); !error.empty()) {
            std::cerr << "kestrel sim: " << error << "\n";
            return 1;
        }
        const int failed = ReportFailures(results);
        int stuck = 0;
        for (const RunResult& r : results) stuck += r.stuck ? 1 : 0;
        std::cerr << "kestrel sim: " << results.size() << " runs";
        if (shard) std::cerr << " (shard " << shard->first << "/" << shard->second << ")";
        std::cerr << ", " << stuck << " stuck, " << failed << " failed; report in " << out << "\n";
        return failed > 0 ? 1 : 0;
    }

    // The gate: the three players in one pool of workers, a report each.
    struct Batch {
        Policy policy;
        int runs;
    };
    const Batch batches[] = {{Policy::Frugal, runCount}, {Policy::Engaged, engagedRuns}, {Policy::Casual, casualRuns}};
    // All three batches go into one list, so a free worker slot can take up the next player's runs
    // instead of waiting for a batch to finish. Each batch starts at index 0 with the same seed,
    // so run i has the same seed for every player.
    std::vector<RunOptions> all;
    for (const Batch& b : batches) {
        const auto runs = BatchRuns(b.policy, 0, b.runs, seed, levels->second, frameCap, battleSpeed, logMemory);
        all.insert(all.end(), runs.begin(), runs.end());
    }
    const auto results = PlayRuns(all, inProcess, jobs);
    std::map<Policy, Puzzle::Sim::PolicyRuns> byPolicy;
    // results[i] belongs to all[i], as PlayRuns keeps the order; each player's runs therefore also
    // arrive in index order.
    for (size_t i = 0; i < all.size(); ++i) byPolicy[all[i].policy].runs.push_back(results[i]);
    std::vector<std::string> failures;
    bool written = true;
    for (const Batch& b : batches) {
        // The lookup creates an empty entry for a player with no runs, so the curve check and the
        // picture below still have something to read.
        Puzzle::Sim::PolicyRuns& p = byPolicy[b.policy];
        p.levels = Puzzle::Sim::Summarize(p.runs, levels->first, levels->second);
        Puzzle::Sim::SimSettings s = settings;
        s.policy = Puzzle::Sim::ToString(b.policy);
        // settings carries the frugal player's count; each report needs its own, both as batch
        // size and as end of the slice.
        s.runs = s.lastRun = b.runs;
        const std::string dir = (std::filesystem::path(out) / s.policy).string();
        if (b.runs > 0) {
            if (const std::string error = Puzzle::Sim::WriteReport(dir, s, p.runs); !error.empty()) {
                std::cerr << "kestrel sim: " << error << "\n";
                // Remembered instead of returned, so that the verdict is still printed; the exit
                // status takes it into account at the end.
                written = false;
            }
        }
        if (b.policy == Policy::Casual) continue;  // CheckCurve holds the casual player's rules
        Puzzle::Sim::BalanceLimits limits;
        // Watching every video, the engaged player outgrows the curve and wins fast.
        if (b.policy == Policy::Engaged) limits.checkBattleLengths = limits.checkEconomy = false;
        for (const std::string& line : Puzzle::Sim::CheckBalance(p.levels, p.runs, limits))
            failures.push_back(s.policy + ": " + line);
    }
    // Needs the summaries of all three players, so it has to follow the loop that fills in levels.
    const auto curveBreaches =
        Puzzle::Sim::CheckCurve(byPolicy[Policy::Frugal], byPolicy[Policy::Engaged], byPolicy[Policy::Casual]);
    // The player reports come first: creating their folders creates the parent folder too, and
    // this picture goes there.
    if (!Puzzle::Sim::WriteCurvePng((std::filesystem::path(out) / "curve.png").string(), settings,
                                    byPolicy[Policy::Frugal].levels, byPolicy[Policy::Engaged].levels,
                                    byPolicy[Policy::Casual].levels))
        written = false;
    const int failed = ReportFailures(results);
    for (const std::string& line : failures) std::cout << "FAIL " << line << "\n";
    // Breaches of the designed curve are listed in either case. Without --curve they carry another
    // tag and are left out of the number of problems below.
    for (const std::string& line : curveBreaches) std::cout << (curve ? "FAIL " : "CURVE ") << line << "\n";
    const size_t problems = failures.size() + (curve ? curveBreaches.size() : 0);
    std::cout << "kestrel sim --check: levels " << levels->first << ".." << levels->second << ", " << runCount
              << " frugal, " << engagedRuns << " engaged and " << casualRuns
              << " casual runs: " << (problems == 0 ? "passed" : std::to_string(problems) + " problems")
              << "; the designed curve: "
              << (curveBreaches.empty() ? "holds" : std::to_string(curveBreaches.size()) + " breaches")
              << "; reports in " << out << "\n";
    // The status is 0 only if no counted rule is broken, no run failed and each report and the
    // picture were written.
    return problems == 0 && failed == 0 && written ? 0 : 1;
}

// The receiving end of SpawnWorker. The values go straight into run_, except the policy, which
// stays text until Run parses it.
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

// Plays a single run and leaves its result where RunWorkers looks for it. Status 0 tells the
// parent that the file is complete under its final name.
int SimWorkerCommand::Run() {
    RunOptions run = run_;
    const std::string& resultPath = resultPath_;
    const auto policy = Puzzle::Sim::ParsePolicy(policyText_);
    if (!policy) return Puzzle::Commands::UsageError("kestrel sim-worker", "--policy is frugal, engaged or casual");
    run.policy = *policy;
    // The worker shares standard error with the parent, whose progress bar is drawn there.
    engine::Debug::SetStderrEnabled(false);
    const RunResult result = Puzzle::Sim::RunOne(run);
    // Written under a temporary name in the same folder and then renamed, so the final name never
    // shows half a file.
    const std::string temp = resultPath + ".tmp";
    {
        std::ofstream file(temp, std::ios::trunc);
        file << Puzzle::Sim::ToJson(result).dump();
        // Flushing here brings out buffered write errors, such as a full disk, while they can
        // still become a status; the destructor would drop them. The block closes the file before
        // the rename.
        if (!file.flush()) return 1;
    }
    std::error_code ec;
    std::filesystem::rename(temp, resultPath, ec);
    return ec ? 1 : 0;
}
