/*
 * Turns a batch of simulated runs into a list of broken rules in two passes. The first goes run by
 * run and checks that run's own records, level by level; the second uses the averages in `levels`,
 * where the wall rule compares each entry with the one before it, so `levels` has to come in level
 * order. Nothing stops at the first failure, so one call returns all the lines.
 */
#include "game/sim/balance_check.h"

#include <fmt/format.h>

namespace Puzzle::Sim {
namespace {

std::string RunName(const RunResult& run) { return fmt::format("run {} (seed {})", run.runIndex, run.seed); }

}  // namespace

std::vector<std::string> CheckBalance(const std::vector<LevelSummary>& levels, const std::vector<RunResult>& runs,
                                      const BalanceLimits& limits) {
    std::vector<std::string> failures;
    // No levels means nothing to check and an empty result; it also keeps `back()` and `front()`
    // below valid.
    if (levels.empty()) return failures;
    const int last = levels.back().level;

    for (const RunResult& run : runs) {
        if (!run.error.empty()) {
            // A run that ended in an error gives this single line instead of one for each level it
            // missed.
            failures.push_back(fmt::format("{} did not play: {}", RunName(run), run.error));
            continue;
        }
        if (run.stuck)
            failures.push_back(fmt::format("level {}: {} got stuck there ({})", run.stuckAtLevel, RunName(run),
                                           run.stuckReason.empty() ? "no reason recorded" : run.stuckReason));
        for (const LevelSummary& s : levels) {
            auto it = run.levels.find(s.level);
            if (it == run.levels.end() || it->second.attempts == 0) {
                // Being stuck excuses this level and the later ones: a run stuck at 7 is not
                // reported again for never fighting 8 or 9, but is for a missing 6.
                if (!(run.stuck && run.stuckAtLevel <= s.level))
                    failures.push_back(fmt::format("level {}: {} never fought it", s.level, RunName(run)));
                continue;
            }
            const LevelRecord& r = it->second;
            if (!r.passed && !(run.stuck && run.stuckAtLevel == s.level))
                failures.push_back(fmt::format("level {}: {} did not pass it", s.level, RunName(run)));
            if (r.attempts > limits.maxAttempts)
                failures.push_back(fmt::format("level {}: {} needed {} battles (at most {})", s.level, RunName(run),
                                               r.attempts, limits.maxAttempts));
            if (r.gemsEarnedEarly < r.unitPrice)
                failures.push_back(fmt::format(
                    "level {}: {} earned {} gems in its first {} battles, less than one unit ({}): the economy stalls",
                    s.level, RunName(run), r.gemsEarnedEarly, LevelRecord::kEarlyAttempts, r.unitPrice));
        }
    }

    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelSummary& s = levels[i];
        // Averages over no runs mean nothing, so neither the length nor the wall rule looks at
        // them.
        if (s.runsPlayed == 0) continue;
        if (s.battleSeconds < limits.shortestBattle || s.battleSeconds > limits.longestBattle)
            failures.push_back(fmt::format("level {}: battles lasted {:.1f} s on average ({:g}..{:g} s)", s.level,
                                           s.battleSeconds, limits.shortestBattle, limits.longestBattle));
        if (s.bossRunsFought > 0 &&
            (s.bossBattleSeconds < limits.shortestBattle || s.bossBattleSeconds > limits.longestBattle))
            failures.push_back(fmt::format("level {}: boss battles lasted {:.1f} s on average ({:g}..{:g} s)", s.level,
                                           s.bossBattleSeconds, limits.shortestBattle, limits.longestBattle));
        if (i == 0 || levels[i - 1].runsPlayed == 0) continue;
        const double before = levels[i - 1].firstAttemptWinRate;
        // The small margin lets a drop equal to the limit pass despite rounding: with 0.5, 80% to
        // 30% passes and 80% to 20% fails.
        if (before - s.firstAttemptWinRate > limits.wallDrop + 1e-9)
            failures.push_back(fmt::format("level {}: a wall: first-attempt wins fell from {:.0f}% to {:.0f}%", s.level,
                                           before * 100, s.firstAttemptWinRate * 100));
    }
    // Without runs the first loop finds no fault, so this line keeps an empty batch from passing.
    if (runs.empty()) failures.push_back(fmt::format("levels {}..{}: no run played", levels.front().level, last));
    return failures;
}

}  // namespace Puzzle::Sim
