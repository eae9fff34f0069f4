#pragma once
// Figures per level over many runs, and the files a balance run leaves: report.json
// (the summary and every run), report.csv (one row per level), and report.svg and
// report.png (two plots against the level: difficulty, as attempts to pass and the
// first-attempt win rate; economy, as gems earned and spent and the unit price). Boss
// levels are flagged in every file.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/sim/sim_run_result.h"

namespace Puzzle::Sim {

struct LevelSummary {
    int level = 0;
    int runsPlayed = 0;  // runs that fought at this level
    int runsPassed = 0;
    double firstAttemptWinRate = 0;  // of the runs that played it
    double attemptsToPass = 0;       // mean over the runs that passed it
    int mostAttempts = 0;
    double battleSeconds = 0;   // mean length of one battle
    double shortestBattle = 0;  // over every battle of every run
    double longestBattle = 0;
    double gemsEarned = 0;  // means per run
    double gemsSpent = 0;
    double unitPrice = 0;
    double armyStrength = 0;  // in level-0 units
    double highestUnitLevel = 0;
    double videosWatched = 0;
    int stuckRuns = 0;  // runs the frame cap stopped here

    // Boss fights: the level offers one; figures over the runs that fought it.
    bool boss = false;
    int bossRunsFought = 0;
    double bossWinRate = 0;  // won within the retries
    double bossFirstAttemptWinRate = 0;
    double bossAttempts = 0;       // mean per run that fought
    double bossBattleSeconds = 0;  // mean length of one boss battle
    double bossGemsEarned = 0;     // mean per run that fought
    double bossArmyStrength = 0;
};

struct SimSettings {
    int firstLevel = 1;
    int lastLevel = 1;
    int runs = 1;  // of the whole batch, a shard's too
    std::string policy;
    unsigned long long seed = 1;
    std::string tables;  // TablesVersion() of the tables played
    // A shard plays runs firstRun..lastRun - 1 only, slice `shard` (from 1) of
    // `shards`; 0 shards: the whole batch.
    int shard = 0, shards = 0;
    int firstRun = 0, lastRun = 0;
};

// A digest of the shipped tables the game loads (the three table assets under the
// content root), so that runs of different tables are never mixed.
std::string TablesVersion();

// The settings and runs of a report.json; an error text instead when it is not one.
struct LoadedReport {
    SimSettings settings;
    std::vector<RunResult> runs;
    std::string error;
};
LoadedReport ReadReportJson(const std::string& path);

std::vector<LevelSummary> Summarize(const std::vector<RunResult>& runs, int firstLevel, int lastLevel);

// The CSV header, then one row per level.
std::string ReportCsv(const std::vector<LevelSummary>& levels);
nlohmann::json ReportJson(const SimSettings& settings, const std::vector<LevelSummary>& levels,
                          const std::vector<RunResult>& runs);
std::string ReportSvg(const std::vector<LevelSummary>& levels);

// Writes the four files into `dir` (made when missing); an error text, or empty.
std::string WriteReport(const std::string& dir, const SimSettings& settings, const std::vector<RunResult>& runs);

}  // namespace Puzzle::Sim
