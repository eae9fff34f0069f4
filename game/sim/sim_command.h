#pragma once
// `kestrel sim`: balance runs of the real game, played headless by the auto-player.
//
//   kestrel sim --levels 1..10 --runs 4 --policy frugal --seed 1 [--out DIR] [--jobs J]
//               [--battle-speed 1|3|5] [--log-memory]
//   kestrel sim --check [--runs N] [--jobs J]      the balance gate (balance_check.h)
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
    CLI::App* command_ = nullptr;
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
