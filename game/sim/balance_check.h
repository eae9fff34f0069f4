#pragma once
// The balance gate of `kestrel sim --check`: what a curve must hold for the game to
// feel fair to a player who never watches a video.
//
//   - every run played, and passed every level of the range without getting stuck,
//     each within `maxAttempts` battles;
//   - no wall: the first-attempt win rate never falls by more than `wallDrop` from one
//     level to the next;
//   - the battles of a level last `shortestBattle`..`longestBattle` s of game time on
//     average, and so do its boss battles (a quick win against a weak formation may be
//     shorter, one slow defeat longer: report.csv shows both ends);
//   - the economy never stalls: in every run each level paid at least the price of one
//     unit within its first LevelRecord::kEarlyAttempts battles.
//
// Each broken rule is one line of text naming the level (and the run where it is one
// run's fault); no lines means the curve passed.
#include <string>
#include <vector>

#include "game/sim/sim_report.h"
#include "game/sim/sim_run_result.h"

namespace Puzzle::Sim {

struct BalanceLimits {
    int maxAttempts = 5;
    double wallDrop = 0.5;
    double shortestBattle = 5;
    double longestBattle = 60;
};

// `levels` summarises `runs` over the range checked (Summarize).
std::vector<std::string> CheckBalance(const std::vector<LevelSummary>& levels, const std::vector<RunResult>& runs,
                                      const BalanceLimits& limits = {});

}  // namespace Puzzle::Sim
