#pragma once
// `kestrel sim`: balance runs of the real game, played headless by the auto-player.
//
//   kestrel sim --levels 1..10 --runs 4 --policy frugal|engaged|casual --seed 1 [--out DIR]
//               [--jobs J] [--shard K/N] [--battle-speed 1|3|5] [--log-memory]
//   kestrel sim merge DIR... [--out DIR]           the shards' reports into the batch's
//   kestrel sim --check [--curve] [--runs N] [--engaged-runs N] [--casual-runs N] [--jobs J]
//                                                  the balance gate (balance_check.h)
//
// `--shard K/N` plays only runs floor((K-1)R/N) .. floor(KR/N) - 1 of the R asked for
// (same seeds as in the whole batch) and says so in its report.json, with the seed,
// levels, policy and a digest of the tables. `merge` checks that the folders are
// shards of one batch holding each of its runs once, then writes the report one
// unsharded run would have written, byte for byte. --check plays the frugal, engaged
// and casual players and writes DIR/frugal, DIR/engaged, DIR/casual and DIR/curve.png.
//
// Run i plays from a first start with seed S + i until it passes the last level asked
// for, in its own worker process (the binary again, as `kestrel sim-worker ...`; one
// engine per process), J at a time. The report covers levels A..B: report.json,
// report.csv, report.svg and report.png in DIR (default ./sim-out). `--in-process`
// plays the runs one after another in this process instead (tests, or a binary that
// does not dispatch `sim-worker`).
#include <string>
#include <vector>

#include "game/sim/sim_run.h"

namespace CLI {
class App;
}

// The options of `kestrel sim`, read by the game's one command-line parser: Register
// adds them to the "sim" subcommand, Run plays what was parsed. Run's exit status: 0
// when every run played (stuck runs included, they are part of the report), 1 when
// runs failed or the report could not be written; with --check, 1 also when the
// curve breaks a rule (each one printed on stdout).
class SimCommand {
public:
    // The last level a report may ask for.
    static constexpr int kMaxLevel = 10000;

    void Register(CLI::App& command);
    int Run();

private:
    std::string levelsText_;
    int runCount_ = 1;
    std::string policyText_ = "frugal";
    unsigned long long seed_ = 1;
    std::string out_ = "sim-out";
    int jobs_ = 1;
    bool inProcess_ = false;
    long long frameCap_ = 0;
    int battleSpeed_ = 1;
    bool logMemory_ = false;
    bool check_ = false;
    bool curve_ = false;
    int engagedRuns_ = 2;
    int casualRuns_ = 3;
    std::string shardText_;
    std::vector<std::string> mergeDirs_;
    std::string mergeOut_ = "sim-out";
    CLI::App* command_ = nullptr;
    CLI::App* merge_ = nullptr;
};

// `kestrel sim-worker`, which `sim` starts once per run: one run, its result written
// as JSON to --result.
class SimWorkerCommand {
public:
    void Register(CLI::App& command);
    int Run();

private:
    Puzzle::Sim::RunOptions run_;
    std::string policyText_ = "frugal";
    std::string resultPath_;
};

// The words after "sim" (tests): parsed as `kestrel sim` parses them; a usage fault
// gives 2.
int RunSimCommand(const std::vector<std::string>& args);
