#pragma once
// Plays the game the way a player would: it looks at what the screen shows and acts
// only through the touch path, tapping UI buttons at their centre (found by object
// name, and only when nothing covers that point) and dragging units between grid
// cells. Every frame goes through `Frame()`, which also watches the records to measure
// each level (gems, battles, boss fights, videos).
//
//   AutoPlayer player(Policy::Frugal);
//   while (!done) { player.Step(); player.Frame(); }
//
// One `Step()` is one decision, in this order:
//   1. a video runs: wait, and close it once its reward is earned;
//   2. a result popup: after a lost boss fight, retry the boss up to kBossRetries times;
//      otherwise the wheel when it is free, or when a video is ready and the policy
//      watches videos; otherwise the skip button once it shows;
//   3. the boss offer: fight (the fight itself is free);
//   4. the free unit: take it, of the race the army has fewer of;
//   5. the unit offer and the lucky reward: the engaged player watches their videos, the
//      frugal one declines;
//   6. any other popup: collect, try, accept or close; leave delete mode;
//   7. arranging (only once the screen has settled: no fade or cover over the
//      purchase and Fight buttons): buy while gems allow and a cell is free (the
//      engaged player takes a unit for a video when gems fall short); merge the lowest
//      pair of equal units; with a full grid and nothing to merge, delete a weak unit
//      to make room for a purchase that merges at once; Melee units forward and
//      Rangers back by dragging; the automatic formation once per battle when it is
//      unlocked (and free, or for a video the policy watches); Fight.
//
// Three players. `frugal` never watches a video; `engaged` watches every one offered.
// `casual` stands for a weaker player: it watches no video and spends its gems on one
// race at a time (Melee first, the other race once a full grid stops it; a free unit
// is of that race too), leaves each unit in the cell
// it was bought into (the first free one), merges only two equal units that stand
// next to each other in a row or a column (any equal pair only once the grid is full
// and no such pair stands), never deletes a unit nor uses the
// automatic formation, and after a defeat goes straight back into the fight (a lost
// boss fight retried, the reward skipped).
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/object.h"
#include "game/common/race.h"
#include "game/sim/sim_run_result.h"

namespace Puzzle {
class GameController;
}

namespace Puzzle::Sim {

enum class Policy { Frugal, Engaged, Casual };
std::optional<Policy> ParsePolicy(std::string_view name);
const char* ToString(Policy policy);

class AutoPlayer {
public:
    enum class Action { Wait, Collect, Boss, Claim, Dismiss, Buy, Merge, MakeRoom, Arrange, Formation, Fight };

    // Boss fights retried after a defeat, per boss level: four fights in all.
    static constexpr int kBossRetries = 3;

    // `stepFrame` runs one frame (default: the current engine, 1/60 s); `videoReady`
    // tells whether a rewarded video can play now (default: the ad service).
    explicit AutoPlayer(Policy policy, std::function<void()> stepFrame = {}, std::function<bool()> videoReady = {});

    // One decision and the action it leads to (taps and drags run their own frames).
    Action Step();
    // One frame, then the records are watched.
    void Frame();

    // Levels met so far, from 1.
    const std::map<int, LevelRecord>& levels() const { return levels_; }
    long long frames() const { return frames_; }
    // Seconds of play since the running battle started; 0 outside a battle.
    double battleSeconds() const { return lastPlaying_ ? static_cast<double>(frames_ - battleStartFrame_) / 60.0 : 0; }
    // The name of the element tapped last ("" before the first tap).
    const std::string& lastTap() const { return lastTap_; }
    // The 1-based level being played now (the saved current level + 1).
    static int PlayingLevel();

private:
    bool Tap(std::string_view name);
    // Shown, and nothing else takes a press at its centre.
    static bool Pressable(std::string_view name);
    // Shown but covered (a fade, a cover or a popup lies over it).
    static bool Covered(std::string_view name);
    bool CollectResult();
    bool AcceptBoss();
    bool ClaimFreeUnit();
    bool AnswerOffer();
    bool AnswerLuckyReward();
    bool DismissPopups();
    bool Buy();
    bool Merge(GameController& game);
    bool MergeNeighbours(GameController& game);
    bool MakeRoom(GameController& game);
    bool Arrange(GameController& game);
    bool Formation(GameController& game);
    // Drags a unit; false (and remembered for this grid) when the drop changed nothing.
    bool Drag(GameController& game, int from, std::optional<int> to);
    bool Refused(GameController& game, int from, int to);
    bool VideoReady() const;
    void Observe();
    void EndBattle(bool won);

    Policy policy_;
    // The race the casual player buys now.
    Entity::Race casualRace_ = Entity::Race::Melee;
    std::function<void()> stepFrame_;
    std::function<bool()> videoReady_;
    std::map<int, LevelRecord> levels_;
    long long frames_ = 0;
    std::string lastTap_;

    // What the last frame showed, to see changes.
    bool seenRecords_ = false;
    int64_t lastGems_ = 0;
    int lastLevel_ = 0;
    bool lastPlaying_ = false;
    bool lastVideo_ = false;
    bool inBoss_ = false;  // the last battle controller seen was a boss scene's
    long long battleStartFrame_ = 0;
    int battleLevel_ = 0;
    bool battleIsBoss_ = false;
    bool awaitingOutcome_ = false;
    // The battle controller whose formation was used (one use per battle).
    engine::Ref<GameController> formationUsedFor_;
    // The battle controller where a tap on a video purchase started no video.
    engine::Ref<GameController> videoBuyFailedFor_;
    // Drags that the grid refused, so the same drag is not tried again on this grid.
    engine::Ref<GameController> refusedFor_;
    std::map<std::pair<int, int>, bool> refused_;
};

}  // namespace Puzzle::Sim
