#include "game/sim/auto_player.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_locator.h"
#include "game/battle/game_controller.h"
#include "game/battlefield/field_script_drag.h"
#include "game/data/records/data_manager.h"
#include "game/data/tables/boss_gdl.h"
#include "game/data/tables/gem_manager.h"
#include "game/rewards/popup_boss.h"
#include "game/rewards/popup_defeat.h"
#include "game/rewards/popup_free_unit.h"
#include "game/rewards/popup_lucky_reward.h"
#include "game/rewards/popup_offer.h"
#include "game/rewards/popup_victory.h"
#include "game/services/ads/advertisements.h"
#include "game/services/ads/sim/sim_video_overlay.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Puzzle::Sim {
namespace {

using Entity::Race;

constexpr int kCells = 15;
constexpr int kRowLength = 5;
constexpr int kHighestMergeLevel = 9;  // two of these make the last level
// A unit deleted to make room is worth at most this many level-0 units, or this share
// of the army.
constexpr int kSacrificeWorth = 2;
constexpr int kSacrificeShare = 32;

Controllers::MainController* Main() { return Controllers::MainController::Instance(); }
GameController* Game() { return Main() ? Main()->Game.get() : nullptr; }
Controllers::PopupController* Popups() { return Main() ? Main()->Popup.get() : nullptr; }
Controllers::PopupVictory* Victory() { return Popups() ? Popups()->PopupVictory.get() : nullptr; }
Controllers::PopupDefeat* Defeat() { return Popups() ? Popups()->PopupDefeat.get() : nullptr; }
Data::DataManager& Records() { return Data::DataManager::Instance(); }
const std::map<int, UnitEntity>& Units() { return Records().SaveGameData.Units; }

bool Visible(std::string_view name) {
    auto info = engine::ui::UiLocator::Find(name);
    return info && info->visible;
}

// The press at the element's centre reaches it: the topmost UI graphic there is the
// element or one of its children.
bool Reachable(const engine::ui::UiElementInfo& info) {
    const engine::GameObject* target = info.object.get();
    if (!target) return false;
    const auto hits = engine::ui::EventSystem::current().RaycastAll(info.center);
    if (hits.empty()) return false;
    const engine::GameObject* top = hits.front().gameObject.get();
    return top && top->transform().IsChildOf(&target->transform());
}

int RowOf(int cell) { return cell / kRowLength + 1; }  // row 1 at the back, row 3 in front

// Level-0 equivalents: a unit of level k took 2^k bought units to make.
int Worth(const UnitEntity& unit) { return 1 << std::clamp(unit.level, 0, 20); }

bool HasUnit(const UnitEntity& kind) {
    for (const auto& [cell, unit] : Units())
        if (unit == kind) return true;
    return false;
}

int CountOf(Race race) {
    int count = 0;
    for (const auto& [cell, unit] : Units())
        if (unit.race == race) ++count;
    return count;
}

int LowestLevel(Race race) {
    int lowest = 0;
    bool any = false;
    for (const auto& [cell, unit] : Units())
        if (unit.race == race && (!any || unit.level < lowest)) {
            lowest = unit.level;
            any = true;
        }
    return lowest;  // a race with no unit starts from level 0
}

int ArmyWorth() {
    int worth = 0;
    for (const auto& [cell, unit] : Units()) worth += Worth(unit);
    return worth;
}

// The race the next purchase goes to. Units merge like the digits of a binary counter
// carry, and the grid has room for few digits: a purchase that pairs with a lone
// level-0 unit first, then the race whose lowest unit is lowest (its carries come
// soonest and free the most cells); on a tie the race the army has fewer of.
Race PreferredRace() {
    const bool meleePairs = HasUnit({0, Race::Melee});
    const bool rangerPairs = HasUnit({0, Race::Ranger});
    if (meleePairs != rangerPairs) return meleePairs ? Race::Melee : Race::Ranger;
    const int melee = LowestLevel(Race::Melee), ranger = LowestLevel(Race::Ranger);
    if (melee != ranger) return melee < ranger ? Race::Melee : Race::Ranger;
    return CountOf(Race::Melee) <= CountOf(Race::Ranger) ? Race::Melee : Race::Ranger;
}

std::optional<int64_t> Price(Race race) { return Data::GemManager::Instance().GetPriceOfUnit(race); }

bool Affordable(Race race) {
    const auto price = Price(race);
    return price && Records().UserData.Gem() >= *price;
}

}  // namespace

std::optional<Policy> ParsePolicy(std::string_view name) {
    if (name == "frugal") return Policy::Frugal;
    if (name == "engaged") return Policy::Engaged;
    if (name == "casual") return Policy::Casual;
    return std::nullopt;
}

const char* ToString(Policy policy) {
    switch (policy) {
        case Policy::Frugal: return "frugal";
        case Policy::Engaged: return "engaged";
        case Policy::Casual: return "casual";
    }
    return "frugal";
}

AutoPlayer::AutoPlayer(Policy policy, std::function<void()> stepFrame, std::function<bool()> videoReady)
    : policy_(policy), stepFrame_(std::move(stepFrame)), videoReady_(std::move(videoReady)) {
    if (!stepFrame_) stepFrame_ = [] { engine::Engine::Current().RunFrames(1); };
    if (!videoReady_) videoReady_ = [] { return ZeoMobileAds::Advertisements::Instance().IsRewardVideoAvailable(); };
}

int AutoPlayer::PlayingLevel() { return Records().UserData.CurrentLevel() + 1; }

void AutoPlayer::Frame() {
    stepFrame_();
    ++frames_;
    Observe();
}

bool AutoPlayer::Pressable(std::string_view name) {
    auto info = engine::ui::UiLocator::Find(name);
    return info && info->visible && (!info->selectable || info->interactable) && Reachable(*info);
}

bool AutoPlayer::Covered(std::string_view name) {
    auto info = engine::ui::UiLocator::Find(name);
    return info && info->visible && !Reachable(*info);
}

bool AutoPlayer::Tap(std::string_view name) {
    auto info = engine::ui::UiLocator::Find(name);
    if (!info || !info->visible || (info->selectable && !info->interactable) || !Reachable(*info)) return false;
    lastTap_ = std::string(name);
    engine::Engine::Current().input().ReportPointer(true, info->center);
    Frame();
    engine::Engine::Current().input().ReportPointer(false, info->center);
    Frame();
    return true;
}

bool AutoPlayer::VideoReady() const { return videoReady_(); }

AutoPlayer::Action AutoPlayer::Step() {
    // A video is watched to its end, then closed. Only the engaged player starts them.
    if (policy_ == Policy::Engaged && Visible(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME)) {
        auto countdown = engine::ui::UiLocator::Find("SimRewardedVideo/countdown");
        if (countdown && countdown->text == "Reward earned" && Tap("SimRewardedVideo/closeButton"))
            return Action::Dismiss;
        return Action::Wait;
    }
    GameController* game = Game();
    // Nothing asks for a decision while a battle runs (and looking costs: every look at
    // the screen walks the whole interface).
    if (game && game->IsPlaying()) return Action::Wait;
    if (CollectResult()) return Action::Collect;
    Controllers::PopupVictory* victory = Victory();
    Controllers::PopupDefeat* defeat = Defeat();
    if ((victory && victory->IsShowing()) || (defeat && defeat->IsShowing())) return Action::Wait;
    // Before the level scenes (the consent form) and whenever a popup is open.
    if (!game || (Popups() && Popups()->IsPopupShowing())) {
        if (AcceptBoss()) return Action::Boss;
        if (ClaimFreeUnit()) return Action::Claim;
        if (AnswerOffer() || AnswerLuckyReward() || DismissPopups()) return Action::Dismiss;
    }

    Controllers::UIGameController* hud = Main() ? Main()->UIGame.get() : nullptr;
    if (!game || !game->isReady() || game->isSettled() || game->isShowingNewUnit()) return Action::Wait;
    if (hud && hud->FakeLoading && hud->FakeLoading->activeSelf()) return Action::Wait;
    // An introduction may leave delete mode on; the player ends it.
    if (game->field && game->field->isDeleteMode && Tap("btnStopDeleteMode")) return Action::Dismiss;
    // The level's fade-in or a closing popup still lies over the buttons: a player waits.
    for (const char* name : {"fightButton", "buyBeastGemButton", "buyHumanGemButton"})
        if (Covered(name)) return Action::Wait;

    if (Buy()) return Action::Buy;
    if (policy_ == Policy::Casual) {
        if (MergeNeighbours(*game)) return Action::Merge;
        if (Tap("fightButton")) return Action::Fight;
        return Action::Wait;
    }
    if (Merge(*game)) return Action::Merge;
    if (MakeRoom(*game)) return Action::MakeRoom;
    if (Formation(*game)) return Action::Formation;
    if (Arrange(*game)) return Action::Arrange;
    if (Tap("fightButton")) return Action::Fight;
    return Action::Wait;
}

bool AutoPlayer::CollectResult() {
    Controllers::PopupVictory* popup = Victory();
    if (!popup || !popup->IsShowing()) popup = Defeat();
    if (!popup || !popup->IsShowing() || popup->collected()) return false;
    // A lost boss fight: the army bought with the lose reward tries again.
    if (popup == Defeat() && Visible("retryButton")) {
        if (levels_[PlayingLevel()].bossAttempts <= kBossRetries) return Tap("retryButton");
    }
    // The casual player skips the wheel after a defeat, to fight again at once.
    if (Pressable("moreGemButton") && !(policy_ == Policy::Casual && popup == Defeat())) {
        const bool free = !Records().SaveGameData.receiveFreeSpin;
        if ((free || (policy_ == Policy::Engaged && VideoReady())) && Tap("moreGemButton")) return true;
    }
    return Tap("skipButton");
}

bool AutoPlayer::AcceptBoss() {
    Controllers::PopupBoss* popup = Popups() ? Popups()->PopupBoss.get() : nullptr;
    if (!popup || !popup->IsShowing()) return false;
    Tap("btnPlay");  // while the popup still opens the tap waits for the next step
    return true;
}

bool AutoPlayer::ClaimFreeUnit() {
    Controllers::PopupFreeUnit* popup = Popups() ? Popups()->PopupFreeUnit.get() : nullptr;
    if (!popup || !popup->IsShowing()) return false;
    const bool melee =
        policy_ == Policy::Casual ? casualRace_ == Race::Melee : CountOf(Race::Melee) <= CountOf(Race::Ranger);
    if (Tap(melee ? "meleeUnit" : "rangerUnit")) Tap("claimButton");
    return true;
}

bool AutoPlayer::AnswerOffer() {
    Controllers::PopupOffer* popup = Popups() ? Popups()->PopupOffer.get() : nullptr;
    if (!popup || !popup->IsShowing()) return false;
    if (policy_ == Policy::Engaged && VideoReady() && Tap("adsButton")) return true;
    Tap("PopupOffer/MainObj/BtnClose");
    return true;
}

bool AutoPlayer::AnswerLuckyReward() {
    // The lucky reward pays only for a video: its claim button plays one. A press meant
    // for a tall unit may land on the reward flying in front of it and open this popup.
    Controllers::PopupLuckyReward* popup = Popups() ? Popups()->PopupLuckyReward.get() : nullptr;
    if (!popup || !popup->IsShowing()) return false;
    if (policy_ == Policy::Engaged && VideoReady() && Tap("PopupLuckyReward/MainObj/collectButton")) return true;
    Tap("PopupLuckyReward/MainObj/BtnClose");  // while the popup still opens the tap waits for the next step
    return true;
}

bool AutoPlayer::DismissPopups() {
    // Reward popups opened over the level (lucky reward, offline earnings), feature
    // introductions ("TRY IT"), the consent form and alerts: the engaged player takes
    // the video offer, everyone else collects or closes.
    if (policy_ == Policy::Engaged && Pressable("collectMoreButton") && VideoReady() && Tap("collectMoreButton"))
        return true;
    for (const char* name : {"collectButton", "tryButton", "BtnAccpet", "BtnOk", "BtnClose"}) {
        if (Tap(name)) return true;
        if (!Covered(name)) continue;
        // The first one found lies under another popup: look for one on top.
        for (const auto& element : engine::ui::UiLocator::Describe())
            if (element.value("name", "") == name && Tap(element.value("path", ""))) return true;
    }
    return false;
}

bool AutoPlayer::Buy() {
    const auto& units = Units();
    if (static_cast<int>(units.size()) >= kCells) return false;
    if (policy_ == Policy::Casual) {
        // One race at a time: this phase's race while it is affordable, nothing else.
        const int64_t before = Records().UserData.Gem();
        const size_t count = units.size();
        return Tap(casualRace_ == Race::Melee ? "buyBeastGemButton" : "buyHumanGemButton") &&
               (Units().size() > count || Records().UserData.Gem() != before);
    }
    const Race first = PreferredRace();
    const Race second = first == Race::Melee ? Race::Ranger : Race::Melee;
    const int64_t before = Records().UserData.Gem();
    const size_t count = units.size();
    auto changed = [&] { return Units().size() > count || Records().UserData.Gem() != before; };
    for (Race race : {first, second}) {
        if (Tap(race == Race::Melee ? "buyBeastGemButton" : "buyHumanGemButton") && changed()) return true;
    }
    if (policy_ != Policy::Engaged || !VideoReady() || videoBuyFailedFor_.get() == Game()) return false;
    for (Race race : {first, second}) {
        if (Affordable(race) || !Tap(race == Race::Melee ? "buyMeleeAd" : "buyRangerAd")) continue;
        // A service that says a video is ready may still show none: no more tries here.
        if (!Visible(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME))
            videoBuyFailedFor_ = engine::Ref<GameController>(Game());
        return true;
    }
    return false;
}

bool AutoPlayer::Refused(GameController& game, int from, int to) {
    if (refusedFor_.get() != &game) {
        refused_.clear();
        refusedFor_ = engine::Ref<GameController>(&game);
    }
    return refused_.count({from, to}) > 0;
}

bool AutoPlayer::Drag(GameController& game, int from, std::optional<int> to) {
    const int target = to.value_or(-1);
    if (Refused(game, from, target)) return false;
    // The drop counts when it changed the cell aimed at: a drop that landed on another
    // cell changed the grid, but not as meant.
    auto content = [](const std::map<int, UnitEntity>& units, int cell) -> std::optional<UnitEntity> {
        auto it = units.find(cell);
        return it == units.end() ? std::nullopt : std::optional<UnitEntity>(it->second);
    };
    const int aimed = to.value_or(from);
    const std::optional<UnitEntity> before = content(Units(), aimed);
    // A quick finger: the grid picks its target from the last position, so two steps of
    // movement and one held frame are enough.
    const std::string error = ScriptDrag(
        from, to, [this] { Frame(); }, DragPace{2, 1});
    if (!error.empty() || content(Units(), aimed) == before) {
        refused_[{from, target}] = true;
        return false;
    }
    return true;
}

bool AutoPlayer::Merge(GameController& game) {
    // The lowest pair first: cheap merges free cells for purchases.
    for (int level = 0; level <= kHighestMergeLevel; ++level) {
        for (Race race : {Race::Melee, Race::Ranger}) {
            std::vector<int> cells;
            for (const auto& [cell, unit] : Units())
                if (unit.level == level && unit.race == race) cells.push_back(cell);
            // Either unit may be the one dragged: a bigger neighbour can hide one from the finger.
            for (size_t a = 0; a < cells.size(); ++a)
                for (size_t b = 0; b < cells.size(); ++b)
                    if (a != b && !Refused(game, cells[a], cells[b])) return Drag(game, cells[a], cells[b]) || true;
        }
    }
    return false;
}

bool AutoPlayer::MergeNeighbours(GameController& game) {
    // Two equal units side by side in a row, or one behind the other: the first such
    // pair in cell order, the later cell dragged onto the earlier.
    const auto& units = Units();
    for (const auto& [cell, unit] : units) {
        if (unit.level > kHighestMergeLevel) continue;
        for (int other : {cell % kRowLength + 1 < kRowLength ? cell + 1 : -1, cell + kRowLength}) {
            auto it = units.find(other);
            if (other < 0 || other >= kCells || it == units.end() || !(it->second == unit)) continue;
            if (Refused(game, other, cell)) continue;
            return Drag(game, other, cell) || true;
        }
    }
    // A full grid with no such pair: only now does it look further, and merge the first
    // equal pair wherever the two stand.
    if (static_cast<int>(units.size()) < kCells) return false;
    for (auto a = units.begin(); a != units.end(); ++a) {
        if (a->second.level > kHighestMergeLevel) continue;
        for (auto b = std::next(a); b != units.end(); ++b)
            if (b->second == a->second && !Refused(game, b->first, a->first))
                return Drag(game, b->first, a->first) || true;
    }
    return false;
}

bool AutoPlayer::MakeRoom(GameController& game) {
    if (static_cast<int>(Units().size()) < kCells || !Pressable("btnDeleteMode")) return false;
    // A full grid with nothing to merge. When the next purchase's race holds levels
    // 0..L-1, one more unit carries up into a unit of level L and frees L - 1 cells: a
    // unit outside that chain gives its cell for it, if it is worth at most the gain,
    // little against the army, or less than the wallet buys.
    const Race buying = PreferredRace();
    if (!Affordable(buying)) return false;
    int chain = 0;
    while (chain <= kHighestMergeLevel && HasUnit({chain, buying})) ++chain;
    // A unit the wallet can buy back at once is never a loss.
    const int64_t buyable = Records().UserData.Gem() / std::max<int64_t>(*Price(buying), 1);
    const int allowance = static_cast<int>(
        std::max<int64_t>({kSacrificeWorth, ArmyWorth() / kSacrificeShare, chain >= 2 ? 1 << chain : 0, buyable / 2}));
    std::optional<std::pair<int, UnitEntity>> victim;
    for (const auto& [cell, unit] : Units()) {
        if (Worth(unit) > allowance || (unit.race == buying && unit.level < chain) || Refused(game, cell, -1)) continue;
        const bool better = !victim || Worth(unit) < Worth(victim->second) ||
                            (Worth(unit) == Worth(victim->second) && unit.race != buying);
        if (better) victim = std::pair{cell, unit};
    }
    if (!victim || !Tap("btnDeleteMode")) return false;
    const bool deleted = Drag(game, victim->first, std::nullopt);
    Tap("btnStopDeleteMode");
    return deleted;
}

bool AutoPlayer::Arrange(GameController& game) {
    // Melee units forward (row 3 faces the enemy), Rangers back; each drag moves a
    // Melee forward or a Ranger back, so this ends.
    const auto& units = Units();
    auto at = [&](int cell) -> const UnitEntity* {
        auto it = units.find(cell);
        return it == units.end() ? nullptr : &it->second;
    };
    for (const auto& [cell, unit] : units) {
        if (unit.race != Race::Melee || RowOf(cell) == 3) continue;
        // A Ranger further forward swaps back at the same time; an empty cell will do.
        std::optional<int> best;
        int bestScore = 0;
        for (int target = 0; target < kCells; ++target) {
            if (RowOf(target) <= RowOf(cell) || Refused(game, cell, target)) continue;
            const UnitEntity* other = at(target);
            if (other && other->race == Race::Melee) continue;
            const int score = RowOf(target) * 2 + (other ? 1 : 0);
            if (score > bestScore) {
                bestScore = score;
                best = target;
            }
        }
        if (best) return Drag(game, cell, *best) || true;
    }
    for (const auto& [cell, unit] : units) {
        if (unit.race == Race::Melee || RowOf(cell) == 1) continue;
        for (int target = 0; target < kCells; ++target) {
            if (RowOf(target) >= RowOf(cell) || at(target) || Refused(game, cell, target)) continue;
            return Drag(game, cell, target) || true;
        }
    }
    return false;
}

bool AutoPlayer::Formation(GameController& game) {
    if (formationUsedFor_.get() == &game || !Pressable("btnAutoFormat")) return false;
    const Data::SaveGameData& save = Records().SaveGameData;
    const bool free = !(save.showFormat && save.formatFreeCount <= 0);
    if (!free && !(policy_ == Policy::Engaged && VideoReady())) return false;
    formationUsedFor_ = engine::Ref<GameController>(&game);
    return Tap("btnAutoFormat");
}

void AutoPlayer::EndBattle(bool won) {
    LevelRecord& record = levels_[battleLevel_];
    if (battleIsBoss_) {
        if (won) {
            record.bossWon = true;
            if (record.bossAttempts == 1) record.bossFirstAttemptWon = true;
        }
    } else if (won && record.attempts == 1) {
        record.firstAttemptWon = true;
    }
}

void AutoPlayer::Observe() {
    const int level = PlayingLevel();
    const int64_t gems = Records().UserData.Gem();
    GameController* game = Game();
    if (game) inBoss_ = game->isBossMode;
    if (!seenRecords_) {
        seenRecords_ = true;
        lastGems_ = gems;
        lastLevel_ = level;
        levels_[level].boss = Data::BossGdl::Instance().CheckBoss(level);
    }
    // Changes of this frame belong to the level played before it: the reward of a
    // victory lands as the next level is chosen.
    LevelRecord& record = levels_[lastLevel_];
    if (gems > lastGems_) {
        const int64_t gained = gems - lastGems_;
        record.gemsEarned += gained;
        if (inBoss_) {
            record.bossGemsEarned += gained;
        } else if (record.attempts <= LevelRecord::kEarlyAttempts) {
            record.gemsEarnedEarly += gained;
        }
    }
    if (gems < lastGems_) record.gemsSpent += lastGems_ - gems;
    lastGems_ = gems;

    const bool video = policy_ == Policy::Engaged && Visible(ZeoMobileAds::Sim::SimVideoOverlay::OBJECT_NAME);
    if (video && !lastVideo_) ++record.videosWatched;
    lastVideo_ = video;

    const bool playing = game && game->IsPlaying();
    // The casual player turns to the other race when its own fills the grid.
    if (playing && !lastPlaying_ && policy_ == Policy::Casual && static_cast<int>(Units().size()) >= kCells)
        casualRace_ = casualRace_ == Race::Melee ? Race::Ranger : Race::Melee;
    if (playing && !lastPlaying_) {
        battleLevel_ = level;
        battleStartFrame_ = frames_;
        battleIsBoss_ = game->isBossMode;
        LevelRecord& fought = levels_[level];
        int strength = 0;
        for (const auto& [cell, unit] : Units()) strength += Worth(unit);
        if (battleIsBoss_) {
            if (fought.bossAttempts++ == 0) fought.bossArmyStrength = strength;
        } else if (fought.attempts++ == 0) {
            fought.armyStrength = strength;
            for (const auto& [cell, unit] : Units())
                fought.highestUnitLevel = std::max(fought.highestUnitLevel, unit.level + 1);
            const auto melee = Price(Race::Melee), ranger = Price(Race::Ranger);
            fought.unitPrice = std::min(melee.value_or(0), ranger.value_or(0));
        }
    }
    if (!playing && lastPlaying_) {
        const double seconds = static_cast<double>(frames_ - battleStartFrame_) / 60.0;
        LevelRecord& fought = levels_[battleLevel_];
        if (battleIsBoss_) {
            fought.bossBattleSeconds += seconds;
        } else {
            fought.battleSeconds += seconds;
            fought.shortestBattle = fought.attempts == 1 ? seconds : std::min(fought.shortestBattle, seconds);
            fought.longestBattle = std::max(fought.longestBattle, seconds);
        }
        awaitingOutcome_ = true;
    }
    lastPlaying_ = playing;
    if (awaitingOutcome_) {
        Controllers::PopupVictory* victory = Victory();
        Controllers::PopupDefeat* defeat = Defeat();
        if (defeat && defeat->IsShowing()) {
            awaitingOutcome_ = false;
            EndBattle(false);
        } else if (victory && victory->IsShowing()) {
            awaitingOutcome_ = false;
            EndBattle(true);
        }
    }

    if (level != lastLevel_) {
        if (level > lastLevel_) levels_[lastLevel_].passed = true;
        lastLevel_ = level;
        levels_[level].boss = Data::BossGdl::Instance().CheckBoss(level);
    }
}

}  // namespace Puzzle::Sim
