#include "game/sim/auto_player.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/ui_locator.h"
#include "game/battle/game_controller.h"
#include "game/battlefield/field_script_drag.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/popup_defeat.h"
#include "game/rewards/popup_victory.h"
#include "game/services/ads/advertisements.h"
#include "game/services/ads/sim/sim_video_overlay.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Puzzle::Sim {
namespace {

constexpr int kCells = 15;
constexpr int kHighestMergeLevel = 9;  // two of these make the last level

Controllers::MainController* Main() { return Controllers::MainController::Instance(); }
GameController* Game() { return Main() ? Main()->Game.get() : nullptr; }
Controllers::PopupController* Popups() { return Main() ? Main()->Popup.get() : nullptr; }
Controllers::PopupVictory* Victory() { return Popups() ? Popups()->PopupVictory.get() : nullptr; }
Controllers::PopupDefeat* Defeat() { return Popups() ? Popups()->PopupDefeat.get() : nullptr; }
Data::DataManager& Records() { return Data::DataManager::Instance(); }

bool Visible(std::string_view name) {
    auto info = engine::ui::UiLocator::Find(name);
    return info && info->visible;
}

}  // namespace

std::optional<Policy> ParsePolicy(std::string_view name) {
    if (name == "frugal") return Policy::Frugal;
    if (name == "engaged") return Policy::Engaged;
    return std::nullopt;
}

const char* ToString(Policy policy) { return policy == Policy::Frugal ? "frugal" : "engaged"; }

AutoPlayer::AutoPlayer(Policy policy, std::function<void()> stepFrame)
    : policy_(policy), stepFrame_(std::move(stepFrame)) {
    if (!stepFrame_) stepFrame_ = [] { engine::Engine::Current().RunFrames(1); };
}

int AutoPlayer::PlayingLevel() { return Records().UserData.CurrentLevel() + 1; }

void AutoPlayer::Frame() {
    stepFrame_();
    ++frames_;
    Observe();
}

bool AutoPlayer::Pressable(std::string_view name) {
    auto info = engine::ui::UiLocator::Find(name);
    return info && info->visible && (!info->selectable || info->interactable);
}

bool AutoPlayer::Tap(std::string_view name) {
    auto info = engine::ui::UiLocator::Find(name);
    if (!info || !info->visible || (info->selectable && !info->interactable)) return false;
    engine::Engine::Current().input().ReportPointer(true, info->center);
    Frame();
    engine::Engine::Current().input().ReportPointer(false, info->center);
    Frame();
    return true;
}

bool AutoPlayer::VideoReady() { return ZeoMobileAds::Advertisements::Instance().IsRewardVideoAvailable(); }

AutoPlayer::Action AutoPlayer::Step() {
    // A video is watched to its end, then closed; loading covers and presentations pass.
    if (Visible(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME)) {
        auto countdown = engine::ui::UiLocator::Find("SimRewardedVideo/countdown");
        if (countdown && countdown->text == "Reward earned" && Tap("SimRewardedVideo/closeButton"))
            return Action::Dismiss;
        return Action::Wait;
    }
    if (CollectResult()) return Action::Collect;
    Controllers::PopupVictory* victory = Victory();
    Controllers::PopupDefeat* defeat = Defeat();
    if ((victory && victory->IsShowing()) || (defeat && defeat->IsShowing())) return Action::Wait;
    if (DismissPopups()) return Action::Dismiss;

    GameController* game = Game();
    Controllers::UIGameController* hud = Main() ? Main()->UIGame.get() : nullptr;
    if (!game || !game->isReady() || game->isSettled() || game->IsPlaying() || game->isShowingNewUnit())
        return Action::Wait;
    if (hud && hud->FakeLoading && hud->FakeLoading->activeSelf()) return Action::Wait;

    if (Buy()) return Action::Buy;
    if (Merge()) return Action::Merge;
    if (Formation(*game)) return Action::Formation;
    if (Tap("fightButton")) return Action::Fight;
    return Action::Wait;
}

bool AutoPlayer::CollectResult() {
    Controllers::PopupVictory* popup = Victory();
    if (!popup || !popup->IsShowing()) popup = Defeat();
    if (!popup || !popup->IsShowing() || popup->collected()) return false;
    if (Pressable("moreGemButton")) {
        const bool free = !Records().SaveGameData.receiveFreeSpin;
        if ((free || (policy_ == Policy::Engaged && VideoReady())) && Tap("moreGemButton")) return true;
    }
    return Tap("skipButton");
}

bool AutoPlayer::DismissPopups() {
    // Reward popups opened over the level (lucky reward, offline earnings), feature
    // introductions ("TRY IT"), the consent form and alerts: the engaged player takes
    // the video offer, everyone else collects or closes.
    if (policy_ == Policy::Engaged && Pressable("collectMoreButton") && VideoReady() && Tap("collectMoreButton"))
        return true;
    for (const char* name : {"collectButton", "tryButton", "BtnAccpet", "BtnOk", "BtnClose"})
        if (Tap(name)) return true;
    return false;
}

bool AutoPlayer::Buy() {
    const auto& units = Records().SaveGameData.Units;
    if (static_cast<int>(units.size()) >= kCells) return false;
    int melee = 0;
    for (const auto& [cell, unit] : units)
        if (unit.race == Entity::Race::Melee) ++melee;
    // The race the army has fewer of first, so both rows fill.
    const bool meleeFirst = melee * 2 <= static_cast<int>(units.size());
    const char* first = meleeFirst ? "buyBeastGemButton" : "buyHumanGemButton";
    const char* second = meleeFirst ? "buyHumanGemButton" : "buyBeastGemButton";
    const int64_t before = Records().UserData.Gem();
    const size_t count = units.size();
    for (const char* name : {first, second}) {
        if (!Tap(name)) continue;
        if (Records().SaveGameData.Units.size() > count || Records().UserData.Gem() != before) return true;
    }
    return false;
}

bool AutoPlayer::Merge() {
    GameController* game = Game();
    if (refusedMergeFor_.get() != game) {
        refusedMerges_.clear();
        refusedMergeFor_ = engine::Ref<GameController>(game);
    }
    // The lowest pair first: cheap merges free cells for purchases.
    const auto& units = Records().SaveGameData.Units;
    std::optional<std::pair<int, int>> best;
    int bestLevel = kHighestMergeLevel + 1;
    for (auto a = units.begin(); a != units.end(); ++a) {
        if (a->second.level > kHighestMergeLevel || a->second.level >= bestLevel) continue;
        for (auto b = std::next(a); b != units.end(); ++b) {
            if (!(b->second == a->second) || refusedMerges_.count({a->first, b->first})) continue;
            best = std::pair{a->first, b->first};
            bestLevel = a->second.level;
            break;
        }
    }
    if (!best) return false;
    const auto before = units;
    const std::string error = ScriptDrag(best->first, best->second, [this] { Frame(); });
    if (!error.empty() || Records().SaveGameData.Units == before) refusedMerges_[*best] = true;
    return error.empty();
}

bool AutoPlayer::Formation(GameController& game) {
    if (formationUsedFor_.get() == &game || !Pressable("btnAutoFormat")) return false;
    const Data::SaveGameData& save = Records().SaveGameData;
    const bool free = !(save.showFormat && save.formatFreeCount <= 0);
    if (!free && !(policy_ == Policy::Engaged && VideoReady())) return false;
    formationUsedFor_ = engine::Ref<GameController>(&game);
    return Tap("btnAutoFormat");
}

void AutoPlayer::Observe() {
    const int level = PlayingLevel();
    const int64_t gems = Records().UserData.Gem();
    if (!seenRecords_) {
        seenRecords_ = true;
        lastGems_ = gems;
        lastLevel_ = level;
    }
    // Changes of this frame belong to the level played before it: the reward of a
    // victory lands as the next level is chosen.
    LevelRecord& record = levels_[lastLevel_];
    if (gems > lastGems_) record.gemsEarned += gems - lastGems_;
    if (gems < lastGems_) record.gemsSpent += lastGems_ - gems;
    lastGems_ = gems;

    const bool video = Visible(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME);
    if (video && !lastVideo_) ++record.videosWatched;
    lastVideo_ = video;

    GameController* game = Game();
    const bool playing = game && game->IsPlaying();
    if (playing && !lastPlaying_) {
        battleLevel_ = level;
        battleStartFrame_ = frames_;
        LevelRecord& fought = levels_[level];
        if (fought.attempts++ == 0) {
            for (const auto& [cell, unit] : Records().SaveGameData.Units) {
                fought.armyStrength += unit.level + 1;
                fought.highestUnitLevel = std::max(fought.highestUnitLevel, unit.level + 1);
            }
        }
    }
    if (!playing && lastPlaying_) {
        levels_[battleLevel_].battleSeconds += static_cast<double>(frames_ - battleStartFrame_) / 60.0;
        awaitingOutcome_ = true;
    }
    lastPlaying_ = playing;
    if (awaitingOutcome_) {
        Controllers::PopupVictory* victory = Victory();
        Controllers::PopupDefeat* defeat = Defeat();
        if (defeat && defeat->IsShowing()) {
            awaitingOutcome_ = false;
        } else if (victory && victory->IsShowing()) {
            awaitingOutcome_ = false;
            LevelRecord& won = levels_[battleLevel_];
            if (won.attempts == 1) won.firstAttemptWon = true;
        }
    }

    if (level != lastLevel_) {
        if (level > lastLevel_) levels_[lastLevel_].passed = true;
        lastLevel_ = level;
        levels_[level];
    }
}

}  // namespace Puzzle::Sim
