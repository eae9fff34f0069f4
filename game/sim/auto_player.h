#pragma once
// Plays the game the way a player would: it looks at what the screen shows and acts
// only through the touch path, tapping UI buttons at their centre (found by object
// name) and dragging units between grid cells. Every frame goes through `Frame()`,
// which also watches the records to measure each level (gems, battles, videos).
//
//   AutoPlayer player(Policy::Frugal);
//   while (!done) { player.Step(); player.Frame(); }
//
// One `Step()` is one decision, in this order: wait while a video, a loading cover or a
// presentation runs; collect a result popup (the wheel when it is free, or when a video
// is ready and the policy watches videos; otherwise the skip button once it shows);
// dismiss other popups; then, while arranging: buy while gems allow and a cell is free,
// merge two equal units, use the automatic formation once per battle when it is
// unlocked (and free, or a video the policy watches), and press Fight.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "game/sim/sim_run_result.h"

namespace Puzzle {
class GameController;
}

namespace Puzzle::Sim {

enum class Policy { Frugal, Engaged };
std::optional<Policy> ParsePolicy(std::string_view name);
const char* ToString(Policy policy);

class AutoPlayer {
public:
    enum class Action { Wait, Collect, Dismiss, Buy, Merge, Formation, Fight };

    // `stepFrame` runs one frame (default: the current engine, 1/60 s).
    explicit AutoPlayer(Policy policy, std::function<void()> stepFrame = {});

    // One decision and the action it leads to (taps and drags run their own frames).
    Action Step();
    // One frame, then the records are watched.
    void Frame();

    // Levels met so far, from 1.
    const std::map<int, LevelRecord>& levels() const { return levels_; }
    long long frames() const { return frames_; }
    // The 1-based level being played now (the saved current level + 1).
    static int PlayingLevel();

private:
    bool Tap(std::string_view name);
    static bool Pressable(std::string_view name);
    bool CollectResult();
    bool DismissPopups();
    bool Buy();
    bool Merge();
    bool Formation(GameController& game);
    static bool VideoReady();
    void Observe();

    Policy policy_;
    std::function<void()> stepFrame_;
    std::map<int, LevelRecord> levels_;
    long long frames_ = 0;

    // What the last frame showed, to see changes.
    bool seenRecords_ = false;
    int64_t lastGems_ = 0;
    int lastLevel_ = 0;
    bool lastPlaying_ = false;
    bool lastVideo_ = false;
    long long battleStartFrame_ = 0;
    int battleLevel_ = 0;
    bool awaitingOutcome_ = false;
    // The battle controller whose formation was used (one use per battle).
    engine::Ref<GameController> formationUsedFor_;
    // Merges that the grid refused, so the same drag is not tried again on this grid.
    engine::Ref<GameController> refusedMergeFor_;
    std::map<std::pair<int, int>, bool> refusedMerges_;
};

}  // namespace Puzzle::Sim
