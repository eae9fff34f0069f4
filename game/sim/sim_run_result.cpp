/*
 * Turns a run's record into a JSON object and back, so that a result can leave the process and be
 * rebuilt elsewhere. The two functions mirror each other through the key names, which are spelled
 * out in both: a field added, renamed or retyped on one side has to change on the other too.
 * Writing takes any record as it is, while reading is strict and gives either a complete result or
 * none. They share no state, so they can be called in any order.
 */
#include "game/sim/sim_run_result.h"

namespace Puzzle::Sim {

nlohmann::json ToJson(const RunResult& run) {
    nlohmann::json levels = nlohmann::json::array();
    // The map becomes an array of objects, with its key moved inside each as "level"; an entry for
    // level 7 starts {"level": 7, "attempts": ...}. A run without levels gives an empty array,
    // which reads back as an empty map.
    for (const auto& [number, l] : run.levels) {
        levels.push_back({{"level", number},
                          {"attempts", l.attempts},
                          {"passed", l.passed},
                          {"firstAttemptWon", l.firstAttemptWon},
                          {"battleSeconds", l.battleSeconds},
                          {"shortestBattle", l.shortestBattle},
                          {"longestBattle", l.longestBattle},
                          {"gemsEarned", l.gemsEarned},
                          {"gemsSpent", l.gemsSpent},
                          {"gemsEarnedEarly", l.gemsEarnedEarly},
                          {"unitPrice", l.unitPrice},
                          {"armyStrength", l.armyStrength},
                          {"highestUnitLevel", l.highestUnitLevel},
                          {"videosWatched", l.videosWatched},
                          {"boss", l.boss},
                          {"bossAttempts", l.bossAttempts},
                          {"bossWon", l.bossWon},
                          {"bossFirstAttemptWon", l.bossFirstAttemptWon},
                          {"bossBattleSeconds", l.bossBattleSeconds},
                          {"bossGemsEarned", l.bossGemsEarned},
                          {"bossArmyStrength", l.bossArmyStrength}});
    }
    return {{"runIndex", run.runIndex},
            {"seed", run.seed},
            {"frames", run.frames},
            {"stuck", run.stuck},
            {"stuckAtLevel", run.stuckAtLevel},
            {"stuckReason", run.stuckReason},
            {"error", run.error},
            {"levels", levels}};
}

// Every key is required: at() throws on a missing one and get() on an incompatible type, so a
// report written before a field existed is refused whole. Extra keys are ignored.
std::optional<RunResult> RunResultFromJson(const nlohmann::json& json) {
    try {
        RunResult run;
        run.runIndex = json.at("runIndex").get<int>();
        // Read as an unsigned 64-bit number because a double would round seeds above 2^53, and the
        // run could not be replayed from the rounded one.
        run.seed = json.at("seed").get<uint64_t>();
        run.frames = json.at("frames").get<long long>();
        run.stuck = json.at("stuck").get<bool>();
        run.stuckAtLevel = json.at("stuckAtLevel").get<int>();
        run.stuckReason = json.at("stuckReason").get<std::string>();
        run.error = json.at("error").get<std::string>();
        for (const auto& l : json.at("levels")) {
            LevelRecord r;
            r.attempts = l.at("attempts").get<int>();
            r.passed = l.at("passed").get<bool>();
            r.firstAttemptWon = l.at("firstAttemptWon").get<bool>();
            r.battleSeconds = l.at("battleSeconds").get<double>();
            r.shortestBattle = l.at("shortestBattle").get<double>();
            r.longestBattle = l.at("longestBattle").get<double>();
            r.gemsEarned = l.at("gemsEarned").get<int64_t>();
            r.gemsSpent = l.at("gemsSpent").get<int64_t>();
            r.gemsEarnedEarly = l.at("gemsEarnedEarly").get<int64_t>();
            r.unitPrice = l.at("unitPrice").get<int64_t>();
            r.armyStrength = l.at("armyStrength").get<int>();
            r.highestUnitLevel = l.at("highestUnitLevel").get<int>();
            r.videosWatched = l.at("videosWatched").get<int>();
            r.boss = l.at("boss").get<bool>();
            r.bossAttempts = l.at("bossAttempts").get<int>();
            r.bossWon = l.at("bossWon").get<bool>();
            r.bossFirstAttemptWon = l.at("bossFirstAttemptWon").get<bool>();
            r.bossBattleSeconds = l.at("bossBattleSeconds").get<double>();
            r.bossGemsEarned = l.at("bossGemsEarned").get<int64_t>();
            r.bossArmyStrength = l.at("bossArmyStrength").get<int>();
            // Order in the array does not matter, as the map sorts by level; if a level appears
            // twice, the later entry replaces the earlier.
            run.levels[l.at("level").get<int>()] = r;
        }
        return run;
    } catch (const nlohmann::json::exception&) {
        // The half-filled run is dropped with the try block, so callers never see partial figures.
        return std::nullopt;
    }
}

}  // namespace Puzzle::Sim
