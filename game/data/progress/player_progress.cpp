#include "game/data/progress/player_progress.h"

#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"

namespace Puzzle::Data {
namespace {

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

bool SameSettings(const SettingData& a, const SettingData& b) {
    return a.HasRate() == b.HasRate() && a.Sound() == b.Sound() && a.Music() == b.Music() &&
           a.Notification() == b.Notification() && a.Vibration() == b.Vibration();
}

}  // namespace

std::string_view ToString(ProgressAction action) {
    switch (action) {
        case ProgressAction::Start: return "start";
        case ProgressAction::FirstOpen: return "first open";
        case ProgressAction::FirstGift: return "first gift";
        case ProgressAction::Purchase: return "purchase";
        case ProgressAction::Merge: return "merge";
        case ProgressAction::Move: return "move";
        case ProgressAction::Swap: return "swap";
        case ProgressAction::Delete: return "delete";
        case ProgressAction::Formation: return "formation";
        case ProgressAction::BattleResult: return "battle result";
        case ProgressAction::LevelChosen: return "level chosen";
        case ProgressAction::RewardCollected: return "reward collected";
        case ProgressAction::OfferEarned: return "offer earned";
        case ProgressAction::FreeUnit: return "free unit";
        case ProgressAction::Unlock: return "unlock";
        case ProgressAction::SettingChanged: return "setting changed";
        case ProgressAction::TutorialStep: return "tutorial step";
        case ProgressAction::Introduction: return "introduction";
        case ProgressAction::Consent: return "consent";
        case ProgressAction::Leave: return "leave";
        case ProgressAction::Debug: return "debug";
    }
    return "?";
}

PlayerProgress& PlayerProgress::Instance() { return engine::Engine::Current().Service<PlayerProgress>(); }

void PlayerProgress::SetAction(ProgressAction action) {
    if (depth_ > 0) action_ = action;
}

void PlayerProgress::Begin(ProgressAction action) {
    DataManager& records = Records();
    if (depth_++ > 0) return;
    action_ = action;
    gemBefore_ = records.UserData.Gem();
    levelBefore_ = records.UserData.CurrentLevel();
    gameBefore_ = records.SaveGameData;
    settingsBefore_ = records.SettingData;
    records.BeginChange();
}

void PlayerProgress::End() {
    if (depth_ == 0) return;
    if (--depth_ > 0) return;
    DataManager& records = Records();
    records.EndChange();

    ProgressChange change;
    change.action = action_;
    change.gems = records.UserData.Gem() != gemBefore_;
    change.level = records.UserData.CurrentLevel() != levelBefore_;
    change.grid = records.SaveGameData.Units != gameBefore_.Units;
    change.game = !(records.SaveGameData == gameBefore_);
    change.settings = !SameSettings(records.SettingData, settingsBefore_);
    if (!change.gems && !change.level && !change.game && !change.settings) return;
    for (size_t i = 0; i < OnChanged.size(); ++i) {
        const auto listener = OnChanged[i];
        if (listener) listener(change);
    }
}

void PlayerProgress::AddGem(int64_t amount, ProgressAction action) {
    Scope scope(action);
    UserData& user = Records().UserData;
    user.SetGem(SaturatingAdd(user.Gem(), amount));
}

bool PlayerProgress::SpendGem(int64_t amount, ProgressAction action) {
    if (amount < 0) {
        engine::Debug::LogError(fmt::format("SpendGem: a negative amount ({}) is refused", amount));
        return false;
    }
    UserData& user = Records().UserData;
    if (user.Gem() < amount) {
        engine::Debug::Log("You not enough Gem!");
        return false;
    }
    Scope scope(action);
    user.SetGem(user.Gem() - amount);
    return true;
}

}  // namespace Puzzle::Data
