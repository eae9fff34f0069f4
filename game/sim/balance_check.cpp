/*
 * Judges simulated runs against numeric limits and returns one line of text per broken rule.
 * `CheckBalance` first goes run by run over the per-level records, then level by level over the
 * summaries, comparing each entry with the one before it, so levels must come in ascending order.
 * `CheckCurve` judges the frugal summaries by level, by boss and by block, compares them with the
 * engaged ones, then calls `CheckBalance` twice with relaxed limits for battle lengths and for the
 * casual player. A failure is recorded and checking goes on, so one call can report several. Rates
 * held to a fixed limit get a statistical margin, and 1e-9 absorbs rounding.
 */
#include "game/sim/balance_check.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

namespace Puzzle::Sim {
namespace {

std::string RunName(const RunResult& run) { return fmt::format("run {} (seed {})", run.runIndex, run.seed); }

double HalfRateError(int runs) { return runs > 0 ? std::sqrt(0.25 / runs) : 0.0; }

}  // namespace

std::vector<std::string> CheckBalance(const std::vector<LevelSummary>& levels, const std::vector<RunResult>& runs,
                                      const BalanceLimits& limits) {
    std::vector<std::string> failures;
    // Keeps `back()` here and `front()` at the end off an empty vector; with no levels even an
    // empty `runs` gives no line.
    if (levels.empty()) return failures;
    const int last = levels.back().level;

    for (const RunResult& run : runs) {
        // A run that failed to play is reported once and its records are skipped, so it does not
        // add a line for each level.
        if (!run.error.empty()) {
            failures.push_back(fmt::format("{} did not play: {}", RunName(run), run.error));
            continue;
        }
        if (run.stuck)
            failures.push_back(fmt::format("level {}: {} got stuck there ({})", run.stuckAtLevel, RunName(run),
                                           run.stuckReason.empty() ? "no reason recorded" : run.stuckReason));
        for (const LevelSummary& s : levels) {
            auto it = run.levels.find(s.level);
            if (it == run.levels.end() || it->second.attempts == 0) {
                // A stuck run already has its line, so the level it stuck at and those after it
                // are excused. Stuck at 12 in a range of 1..20, it adds nothing for 12..20, but a
                // level 7 it never fought is still reported.
                if (!(run.stuck && run.stuckAtLevel <= s.level))
                    failures.push_back(fmt::format("level {}: {} never fought it", s.level, RunName(run)));
                continue;
            }
            const LevelRecord& r = it->second;
            // Narrower than the excuse above: only the stuck level itself may be fought and not
            // passed.
            if (!r.passed && !(run.stuck && run.stuckAtLevel == s.level))
                failures.push_back(fmt::format("level {}: {} did not pass it", s.level, RunName(run)));
            if (r.attempts > limits.maxAttempts)
                failures.push_back(fmt::format("level {}: {} needed {} battles (at most {})", s.level, RunName(run),
                                               r.attempts, limits.maxAttempts));
            if (limits.checkEconomy && r.gemsEarnedEarly < r.unitPrice)
                failures.push_back(fmt::format(
                    "level {}: {} earned {} gems in its first {} battles, less than one unit ({}): the economy stalls",
                    s.level, RunName(run), r.gemsEarnedEarly, LevelRecord::kEarlyAttempts, r.unitPrice));
        }
    }

    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelSummary& s = levels[i];
        // With no runs behind it, a summary's averages and rates mean nothing; the next level then
        // skips its wall check too.
        if (s.runsPlayed == 0) continue;
        if (limits.checkBattleLengths &&
            ((s.battleSeconds < limits.shortestBattle && s.level >= limits.shortestBattleFrom) ||
             s.battleSeconds > limits.longestBattle))
            failures.push_back(fmt::format("level {}: battles lasted {:.1f} s on average ({:g}..{:g} s)", s.level,
                                           s.battleSeconds, limits.shortestBattle, limits.longestBattle));
        // Boss battles get no `shortestBattleFrom` exemption, unlike the ordinary ones above.
        if (limits.checkBattleLengths && s.bossRunsFought > 0 &&
            (s.bossBattleSeconds < limits.shortestBattle || s.bossBattleSeconds > limits.longestBattle))
            failures.push_back(fmt::format("level {}: boss battles lasted {:.1f} s on average ({:g}..{:g} s)", s.level,
                                           s.bossBattleSeconds, limits.shortestBattle, limits.longestBattle));
        if (i == 0 || levels[i - 1].runsPlayed == 0) continue;
        const double before = levels[i - 1].firstAttemptWinRate;
        // A rate over few runs is an estimate: a hard level after an easy one falls by
        // more than it is harder now and then, so the fall is judged with one standard
        // error of a rate of one half over this level's runs.
        if (before - s.firstAttemptWinRate > limits.wallDrop + HalfRateError(s.runsPlayed) + 1e-9)
            failures.push_back(fmt::format("level {}: a wall: first-attempt wins fell from {:.0f}% to {:.0f}%", s.level,
                                           before * 100, s.firstAttemptWinRate * 100));
    }
    if (runs.empty()) failures.push_back(fmt::format("levels {}..{}: no run played", levels.front().level, last));
    return failures;
}

namespace {

// One standard error of a rate near `bound` measured over `n` trials.
double Margin(double bound, int n) { return n > 0 ? std::sqrt(bound * (1 - bound) / n) : 1.0; }

// Null when the level is absent or no run played it, so callers need one test for both. The
// pointer refers into `levels` and lives only as long as that vector is unchanged.
const LevelSummary* Find(const std::vector<LevelSummary>& levels, int level) {
    for (const LevelSummary& s : levels)
        if (s.level == level && s.runsPlayed > 0) return &s;
    return nullptr;
}

// Mean first-attempt win rate over the ordinary levels first..last that were played,
// and the number of first attempts behind it.
std::pair<double, int> MeanRate(const std::vector<LevelSummary>& levels, int first, int last) {
    double wins = 0;
    int played = 0;
    for (int level = first; level <= last; ++level)
        if (const LevelSummary* s = Find(levels, level); s && !s->boss) {
            // Weighting by runs turns each rate back into a number of wins: 100% over 2 runs and
            // 50% over 6 give 5 wins in 8, 0.625, not the plain average 0.75.
            wins += s->firstAttemptWinRate * s->runsPlayed;
            played += s->runsPlayed;
        }
    // A mean of 0 with a count of 0 stands for no data, so the count has to be looked at before
    // the mean is judged.
    return {played > 0 ? wins / played : 0.0, played};
}

// Rounds to whole percents, so a rate that just misses a limit can print the same figure as the
// limit.
std::string Percent(double rate) { return fmt::format("{:.0f}%", rate * 100); }

}  // namespace

std::vector<std::string> CheckCurve(const PolicyRuns& frugal, const PolicyRuns& engaged, const PolicyRuns& casual,
                                    const CurveLimits& limits) {
    std::vector<std::string> failures;
    if (frugal.levels.empty()) return failures;
    // The frugal player's range bounds the boss, block and engaged checks; the casual player is
    // judged over its own levels.
    const int first = frugal.levels.front().level, last = frugal.levels.back().level;

    for (const LevelSummary& s : frugal.levels) {
        if (s.runsPlayed == 0) continue;
        if (s.level <= limits.easyLevels &&
            s.firstAttemptWinRate < limits.easyWins - Margin(limits.easyWins, s.runsPlayed) - 1e-9)
            failures.push_back(fmt::format("level {}: frugal first-attempt wins {}, a teaching level wants {} or more",
                                           s.level, Percent(s.firstAttemptWinRate), Percent(limits.easyWins)));
        if (!s.boss) continue;
        if (s.bossRunsFought == 0) {
            failures.push_back(fmt::format("level {}: no frugal run fought the boss", s.level));
            continue;
        }
        // With the default limits and 10 runs the margin is 0.145 at both edges, which widens
        // 0.3..0.7 to 0.155..0.845: 2 to 8 first-attempt wins pass, 1 or 9 do not.
        const double firstWins = s.bossFirstAttemptWinRate;
        if (firstWins < limits.bossFirstLow - Margin(limits.bossFirstLow, s.bossRunsFought) - 1e-9 ||
            firstWins > limits.bossFirstHigh + Margin(limits.bossFirstHigh, s.bossRunsFought) + 1e-9)
            failures.push_back(fmt::format("level {}: the boss fell to the first attempt in {} of frugal runs ({}..{})",
                                           s.level, Percent(firstWins), Percent(limits.bossFirstLow),
                                           Percent(limits.bossFirstHigh)));
    }
    for (const RunResult& run : frugal.runs)
        for (const auto& [level, r] : run.levels) {
            if (!r.boss || level < first || level > last) continue;
            // Judged per run with no margin, so one run that fails is enough for a line.
            if (r.bossAttempts == 0 || !r.bossWon || r.bossAttempts > limits.bossAttempts)
                failures.push_back(fmt::format("level {}: run {} (seed {}) did not beat the boss within {} fights",
                                               level, run.runIndex, run.seed, limits.bossAttempts));
        }

    // Blocks of ten after the teaching levels, each ending on its boss level.
    for (int start = limits.easyLevels + 1; start + limits.blockSize - 1 <= last; start += limits.blockSize) {
        const int end = start + limits.blockSize - 1;
        // Only whole blocks inside the range count: by default a range of 15..35 judges 21..30
        // alone.
        if (start < first) continue;
        const auto [mean, n] = MeanRate(frugal.levels, start, end);
        if (n == 0) continue;
        const std::string block = fmt::format("levels {}..{}", start, end);
        // Past the last banded level the average, climb and after-boss checks are off, while the
        // relief and engaged checks still apply.
        const bool banded = end <= limits.bandLastLevel;
        if (banded && (mean < limits.blockWinsLow - Margin(limits.blockWinsLow, n) - 1e-9 ||
                       mean > limits.blockWinsHigh + Margin(limits.blockWinsHigh, n) + 1e-9))
            failures.push_back(fmt::format("{}: frugal first-attempt wins average {} on ordinary levels ({}..{})",
                                           block, Percent(mean), Percent(limits.blockWinsLow),
                                           Percent(limits.blockWinsHigh)));
        // One level is enough, each measured with the margin of its own runs; the boss level at
        // `end` is left out.
        bool relief = false;
        for (int level = start; level < end; ++level)
            if (const LevelSummary* s = Find(frugal.levels, level); s && !s->boss)
                relief = relief ||
                         s->firstAttemptWinRate >= limits.reliefWins - Margin(limits.reliefWins, s->runsPlayed) - 1e-9;
        if (!relief)
            failures.push_back(fmt::format("{}: no relief level (frugal first-attempt wins of {} or more)", block,
                                           Percent(limits.reliefWins)));
        // For block 11..20 this is 3, comparing levels 11..13 with 17..19. Equal means count as no
        // climb.
        const int third = (limits.blockSize - 1) / 3;
        const double early = MeanRate(frugal.levels, start, start + third - 1).first;
        const double late = MeanRate(frugal.levels, end - third, end - 1).first;
        if (banded && early <= late)
            failures.push_back(
                fmt::format("{}: no climb towards the boss: the first {} levels won {} on the first "
                            "attempt, the last {} before the boss {}",
                            block, third, Percent(early), third, Percent(late)));
        // For block 21..30 this is level 19, the last ordinary one before boss level 20, and it is
        // compared with level 21. A level 19 already won every time is exempt, since nothing can
        // exceed it.
        const LevelSummary* before = Find(frugal.levels, end - 1 - limits.blockSize);
        const LevelSummary* after = Find(frugal.levels, start);
        if (banded && before && after && start - 1 >= first &&
            after->firstAttemptWinRate <= before->firstAttemptWinRate && before->firstAttemptWinRate < 1)
            failures.push_back(fmt::format("level {}: no relief after the boss: first-attempt wins {}, {} at level {}",
                                           start, Percent(after->firstAttemptWinRate),
                                           Percent(before->firstAttemptWinRate), before->level));
        // A tie fails too, unless the frugal player wins everything and leaves no room to do
        // better.
        const auto [engagedMean, engagedN] = MeanRate(engaged.levels, start, end);
        if (engagedN > 0 && (engagedMean < mean || (engagedMean == mean && mean < 1)))
            failures.push_back(
                fmt::format("{}: the engaged player wins {} on the first attempt, no more than the "
                            "frugal one ({})",
                            block, Percent(engagedMean), Percent(mean)));
    }
    // The teaching levels: the engaged player does at least as well.
    if (const auto [engagedMean, n] = MeanRate(engaged.levels, first, std::min(last, limits.easyLevels));
        n > 0 && engagedMean < MeanRate(frugal.levels, first, std::min(last, limits.easyLevels)).first)
        failures.push_back(fmt::format("levels {}..{}: the engaged player wins less often than the frugal one", first,
                                       std::min(last, limits.easyLevels)));

    BalanceLimits lengths;
    lengths.shortestBattle = limits.shortestBattle;
    lengths.longestBattle = limits.longestBattle;
    lengths.shortestBattleFrom = limits.battlesFrom;
    lengths.maxAttempts = 1 << 30;
    // A rate cannot fall by more than 1, so this turns the wall check off.
    lengths.wallDrop = 1;
    lengths.checkEconomy = false;
    // Passing no runs skips the per-run rules but adds a "no run played" line, which the search
    // for "lasted" drops. The filter depends on that word in the battle-length messages: rewording
    // them there would silently lose these failures.
    for (const std::string& line : CheckBalance(frugal.levels, {}, lengths))
        if (line.find("lasted") != std::string::npos) failures.push_back("frugal: " + line);

    // Leaves the per-run rules in force: each casual run must play, not get stuck, and pass each
    // level within `casualAttempts` battles.
    BalanceLimits casualLimits;
    casualLimits.maxAttempts = limits.casualAttempts;
    casualLimits.wallDrop = 1;
    casualLimits.checkBattleLengths = false;
    casualLimits.checkEconomy = false;
    for (const std::string& line : CheckBalance(casual.levels, casual.runs, casualLimits))
        failures.push_back("casual: " + line);
    return failures;
}

}  // namespace Puzzle::Sim
