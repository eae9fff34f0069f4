#pragma once
// The player's progress as one model: the wallet, the level, the grid, the unlocked
// unit levels and the counters, held in DataManager's three records.
//
// Every player action changes it through one commit: `Commit(action, fn)` or a `Scope`
// left open around the action's code. Whatever the action touches (gems, level, grid,
// counters, settings) is stored in one durable write of the preference store when the
// outermost commit closes, so a kill at any moment leaves the progress as it was
// before the action or as it is after it, never in between. A commit opened inside
// another joins it. The action's code runs within one frame, so its effect is on disk
// before that frame shows it.
//
// Listeners of OnChanged (the HUD's gem box) are told after the write what
// changed; they read the new values from the model.
#include <cstdint>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "game/common/unit_entity.h"
#include "game/data/records/data_manager.h"

namespace Puzzle::Data {

enum class ProgressAction {
    Start,      // the records loaded or made at start-up
    FirstOpen,  // the starter units of a first start
    FirstGift,  // the first-start gem gift
    Purchase,   // a unit bought for gems or a video
    Merge,
    Move,
    Swap,
    Delete,
    Formation,        // the automatic formation
    BattleResult,     // a battle won or lost
    LevelChosen,      // a win, replay or choice of level
    RewardCollected,  // victory, defeat, offline, lucky rewards
    OfferEarned,
    FreeUnit,
    Unlock,
    SettingChanged,
    TutorialStep,
    Introduction,  // an introduction popup's grant or dismissal
    Consent,
    Leave,  // the application goes to the background or quits
    Debug,
};

std::string_view ToString(ProgressAction action);

// What one commit changed.
struct ProgressChange {
    ProgressAction action = ProgressAction::Start;
    bool gems = false;
    bool level = false;
    bool grid = false;
    // Anything of the game record (the grid included).
    bool game = false;
    bool settings = false;
};

class PlayerProgress final : public engine::EngineService {
public:
    static PlayerProgress& Instance();

    // Runs `change` on the records as one action and stores what it touched in one write.
    template <class Fn>
    void Commit(ProgressAction action, Fn&& change) {
        Scope scope(action);
        change(Records());
    }

    // A commit held open for a block of code; the outermost one writes when it closes.
    class Scope {
    public:
        explicit Scope(ProgressAction action) { Instance().Begin(action); }
        ~Scope() { Instance().End(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };
    bool InCommit() const { return depth_ > 0; }
    // The action of the open commit names what it turned out to be (a drop becomes a
    // move, a merge or a swap).
    void SetAction(ProgressAction action);

    // --- reading
    DataManager& Records() const { return DataManager::Instance(); }
    int64_t Gem() const { return Records().UserData.Gem(); }
    int CurrentLevel() const { return Records().UserData.CurrentLevel(); }
    const std::map<int, UnitEntity>& Units() const { return Records().SaveGameData.Units; }

    // --- the wallet
    // Adds to the gems, saturating at the limits of the wallet.
    void AddGem(int64_t amount, ProgressAction action = ProgressAction::RewardCollected);
    // Takes `amount` if the wallet holds it; false (and nothing changed) otherwise or
    // for a negative amount.
    bool SpendGem(int64_t amount, ProgressAction action = ProgressAction::Purchase);

    // Told after every commit that changed something, in list order (the length is read
    // again before each call).
    std::vector<std::function<void(const ProgressChange&)>> OnChanged;

private:
    void Begin(ProgressAction action);
    void End();

    int depth_ = 0;
    ProgressAction action_ = ProgressAction::Start;
    int64_t gemBefore_ = 0;
    int levelBefore_ = 0;
    SaveGameData gameBefore_;
    SettingData settingsBefore_;
};

}  // namespace Puzzle::Data
