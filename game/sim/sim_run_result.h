#pragma once
// What one simulated run measured, level by level, as plain records that travel from
// a worker process to the parent as JSON.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Puzzle::Sim {

// One level as one run met it. Levels are numbered from 1, as the title shows them.
// Battles of the level's own formation and boss fights are counted apart: a boss fight
// is an extra the level offers once, and it never advances the level.
struct LevelRecord {
    // Gems earned before this many battles of the level had ended count as early
    // earnings: what a player who keeps losing here still has to spend.
    static constexpr int kEarlyAttempts = 3;

    int attempts = 0;     // battles started against the level's formation
    bool passed = false;  // the run went on past it
    bool firstAttemptWon = false;
    double battleSeconds = 0;   // summed over the attempts, at 1/60 s per frame
    double shortestBattle = 0;  // one battle, seconds; 0 before the first
    double longestBattle = 0;
    int64_t gemsEarned = 0;  // everything that came in at this level, boss rewards too
    int64_t gemsSpent = 0;
    int64_t gemsEarnedEarly = 0;  // outside boss fights, within the first kEarlyAttempts battles
    int64_t unitPrice = 0;        // the cheaper of the two unit prices at the first Fight
    // The army at the first Fight of the level: strength in level-0 units (a unit of
    // level k is worth 2^k of them, what it took to make it); the highest unit as the
    // player sees it (a saved level 0 counts as 1).
    int armyStrength = 0;
    int highestUnitLevel = 0;
    int videosWatched = 0;

    bool boss = false;     // the level offered a boss fight
    int bossAttempts = 0;  // boss battles started
    bool bossWon = false;
    bool bossFirstAttemptWon = false;
    double bossBattleSeconds = 0;  // summed over the boss battles
    int64_t bossGemsEarned = 0;
    int bossArmyStrength = 0;  // at the first boss battle
    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

struct RunResult {
    int runIndex = 0;
    uint64_t seed = 0;
    long long frames = 0;
    // The run spent longer than its cap on one level (or in all) before it passed the
    // last level asked for.
    bool stuck = false;
    int stuckAtLevel = 0;
    std::string stuckReason;  // what the run was doing when the cap stopped it
    std::string error;        // start-up failures; empty when the run played
    std::map<int, LevelRecord> levels;
    friend bool operator==(const RunResult&, const RunResult&) = default;
};

nlohmann::json ToJson(const RunResult& run);
// None when the text is not a run result.
std::optional<RunResult> RunResultFromJson(const nlohmann::json& json);

}  // namespace Puzzle::Sim
