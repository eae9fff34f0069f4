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

// The arguments after "sim". Returns the exit status: 0 when every run played (stuck
// runs included, they are part of the report), 1 on bad arguments or failed runs;
// with --check, 1 also when the curve breaks a rule (each one printed on stdout).
int RunSimCommand(const std::vector<std::string>& args);

// The arguments after "sim-worker": one run, its result written as JSON to --result.
int RunSimWorker(const std::vector<std::string>& args);
