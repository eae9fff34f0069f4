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
struct LevelRecord {
    int attempts = 0;            // battles started at this level
    bool passed = false;         // the run went on past it
    bool firstAttemptWon = false;
    double battleSeconds = 0;    // summed over the attempts, at 1/60 s per frame
    int64_t gemsEarned = 0;
    int64_t gemsSpent = 0;
    // The army at the first Fight of the level; unit levels as the player sees them
    // (a saved level 0 counts as 1).
    int armyStrength = 0;
    int highestUnitLevel = 0;
    int videosWatched = 0;
    friend bool operator==(const LevelRecord&, const LevelRecord&) = default;
};

struct RunResult {
    int runIndex = 0;
    uint64_t seed = 0;
    long long frames = 0;
    // The frame cap ended the run before it passed the last level asked for.
    bool stuck = false;
    int stuckAtLevel = 0;
    std::string error;  // start-up failures; empty when the run played
    std::map<int, LevelRecord> levels;
    friend bool operator==(const RunResult&, const RunResult&) = default;
};

nlohmann::json ToJson(const RunResult& run);
// None when the text is not a run result.
std::optional<RunResult> RunResultFromJson(const nlohmann::json& json);

}  // namespace Puzzle::Sim
