#pragma once
// Figures per level over many runs, and the files a balance run leaves: report.json
// (the summary and every run), report.csv (one row per level) and report.svg (two
// plots: attempts to pass per level; gems earned and spent per level).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/sim/sim_run_result.h"

namespace Puzzle::Sim {

struct LevelSummary {
    int level = 0;
    int runsPlayed = 0;      // runs that fought at this level
    int runsPassed = 0;
    double firstAttemptWinRate = 0;  // of the runs that played it
    double attemptsToPass = 0;       // mean over the runs that passed it
    int mostAttempts = 0;
    double battleSeconds = 0;        // mean length of one battle
    double gemsEarned = 0;           // means per run
    double gemsSpent = 0;
    double armyStrength = 0;
    double highestUnitLevel = 0;
    double videosWatched = 0;
    int stuckRuns = 0;               // runs the frame cap stopped here
};

struct SimSettings {
    int firstLevel = 1;
    int lastLevel = 1;
    int runs = 1;
    std::string policy;
    unsigned long long seed = 1;
};

std::vector<LevelSummary> Summarize(const std::vector<RunResult>& runs, int firstLevel, int lastLevel);

// The CSV header, then one row per level.
std::string ReportCsv(const std::vector<LevelSummary>& levels);
nlohmann::json ReportJson(const SimSettings& settings, const std::vector<LevelSummary>& levels,
                          const std::vector<RunResult>& runs);
std::string ReportSvg(const std::vector<LevelSummary>& levels);

// Writes the three files into `dir` (made when missing); an error text, or empty.
std::string WriteReport(const std::string& dir, const SimSettings& settings, const std::vector<RunResult>& runs);

}  // namespace Puzzle::Sim
