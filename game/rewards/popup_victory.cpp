/*
 * Runs the result popup from showing the reward to paying it. Show picks the amount and the action
 * that leaves the level and hands both to Open, which resets the state and opens the popup. The
 * player then takes GemEarn through OnSkip or GemEarn times Multiply through OnMoreGem, and
 * _collected, set by whichever pays first, shuts out the other. Placements, labels, buttons and
 * the level-end result go through virtual methods, so the defeat popup reuses this flow with its
 * own.
 */
#include "game/rewards/popup_victory.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/audio/audio_controller.h"
#include "game/common/my_func.h"
#include "game/common/set_active.h"
#include "game/data/records/data_manager.h"
#include "game/data/tables/boss_gdl.h"
#include "game/data/tables/gem_manager.h"
#include "game/services/ads/ads_icon_object.h"
#include "game/services/ads/button_ad.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/services/analytics/event_level_play.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Controllers {
namespace {

// Stops at the end of the range instead of wrapping, on the side the signs call for: 5e18 times 3
// gives the largest int64_t, and -5e18 times 3 the smallest.
int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return out;
}

// Negates in unsigned arithmetic because the smallest int64_t has no positive counterpart in
// int64_t.
uint64_t Magnitude(int64_t v) { return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v); }

std::string Grouped(uint64_t v) {
    std::string digits = std::to_string(v);
    // Works from the right, so the positions still to come do not shift. For 1234567 commas go in
    // at 4 and then 1, giving "1,234,567"; for 123 the index starts at 0 and no leading comma
    // appears.
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

}  // namespace

LevelSceneManager* PopupVictory::Levels() { return IAppParts::FindLevels(); }

void PopupVictory::CloseBossPopupOfLevel() {
    auto& data = Puzzle::Data::DataManager::Instance();
    const int number = data.UserData.CurrentLevel() + 1;
    auto& closed = data.SaveGameData.bossPopupClosed;
    // The list holds level numbers counted from 1, and the search keeps a level from being entered
    // twice.
    if (std::find(closed.begin(), closed.end(), number) == closed.end()) closed.push_back(number);
}

// A missing table row becomes a logged reward of 0, so the popup still opens and the player can
// leave the level.
int64_t PopupVictory::RewardOrZero(const std::optional<int64_t>& gem, const char* what) {
    if (gem) return *gem;
    engine::Debug::LogError(fmt::format("No {} row for level {}: the reward is 0", what,
                                        Puzzle::Data::DataManager::Instance().UserData.CurrentLevel() + 1));
    return 0;
}

void PopupVictory::Show(bool isBossMode) {
    if (isBossMode) {
        Open(RewardOrZero(Puzzle::Data::BossGdl::Instance().GetGemWinForLevel(), "boss earn"), [] {
            // Marked before the restart, so the level finds its number in the list when it starts
            // again.
            CloseBossPopupOfLevel();
            if (auto* levels = Levels()) levels->RestartLevel();
        });
        return;
    }
    Open(RewardOrZero(Puzzle::Data::GemManager::Instance().GetGemWinForLevel(), "earn"), [] {
        if (auto* levels = Levels()) levels->WinLevel();
    });
}

PopupController* PopupVictory::PopupOwner() const {
    if (PopupController* popups = IAppParts::FindPopups()) return popups;
    return gameObject()->GetComponentInParent<PopupController>();
}

void PopupVictory::Open(int64_t gem, std::function<void()> finalAction) {
    // Only stored here; the level must not change before the player has collected.
    if (PopupController* owner = PopupOwner()) owner->FinalAction = std::move(finalAction);
    _collected = false;
    Setup(gem);
    PopupFullScreen::Show();

    if (!Puzzle::Data::DataManager::Instance().SaveGameData.receiveFreeSpin) {
        // The first result ever: only the free multiplication is offered.
        Puzzle::SetActive(skipButton.get(), false);
        if (adIcon) adIcon->SetActive(false);
        if (Tutorial::Tutorial* first = tutorial.get()) first->Run();
        return;
    }
    if (auto* group = skipButtonCanvasGroup.get()) {
        // Reopening while an earlier fade is still pending would leave two tweens on the same
        // group, and the old one could make the button clickable too early.
        engine::Tweens::Kill(group);
        group->SetAlpha(0);
        group->SetInteractable(false);
        engine::Ref<engine::ui::CanvasGroup> ref(group);
        // The button accepts a press only when the fade is complete, SKIP_DELAY plus SKIP_FADE
        // after opening.
        engine::ui::DOFade(group, 1, SKIP_FADE).SetDelay(SKIP_DELAY).OnComplete([ref] {
            if (ref) ref->SetInteractable(true);
        });
    }
}

void PopupVictory::Setup(int64_t gem) {
    EnableButton();
    if (adIconObject) adIconObject->CheckPosition(GetAdsPosition());
    Puzzle::SetActive(effect.get(), false);
    Puzzle::SetActive(effect2.get(), false);
    if (fortuneWheel) fortuneWheel->isSpining = true;
    SetUpGem(gem);
}

void PopupVictory::SetUpGem(int64_t gem) {
    // Set before the texts are built, because GemText chooses its number form from GemEarn.
    GemEarn = gem;
    Multiply = 1;
    if (gemEarnInLevelText) gemEarnInLevelText->SetText("+" + GemText(gem));
    if (watchAdsGemText) watchAdsGemText->SetText(GemText(gem));
}

int64_t PopupVictory::GetGemAds() const { return SaturatingMul(GemEarn, Multiply); }

// Picks the number form from the largest amount this popup can show, GemEarn times the wheel's
// highest multiplier, and not from `value` alone. The plain reward, the marker's amount and the
// count-up therefore share one form and do not switch between full digits and a letter.
std::string PopupVictory::GemText(int64_t value) const {
    int top = 1;
    if (const Puzzle::FortuneWheel* wheel = fortuneWheel.get())
        for (const auto& segment : wheel->rewards) top = std::max(top, segment.multiply);
    const uint64_t largest = std::max(Magnitude(value), Magnitude(SaturatingMul(GemEarn, top)));
    if (largest < static_cast<uint64_t>(FULL_LIMIT)) return (value < 0 ? "-" : "") + Grouped(Magnitude(value));
    static constexpr std::pair<uint64_t, char> kUnits[] = {{1'000'000'000, 'B'}, {1'000'000, 'M'}, {1'000, 'K'}};
    for (const auto& [unit, letter] : kUnits) {
        if (largest < unit) continue;
        // Taking FULL_LIMIT as already reached: for 900,000 gems and a top multiplier of 5 the
        // largest amount is 4,500,000, so the unit is a million. The value 900,000 then gives 9
        // tenths and reads "0.9M". The division cuts off and does not round, so 1,990,000 reads
        // "1.9M".
        const uint64_t tenths = Magnitude(value) / (unit / 10);
        return fmt::format("{}{}.{}{}", value < 0 ? "-" : "", Grouped(tenths / 10), tenths % 10, letter);
    }
    // Reached only when the largest amount is under 1,000 and yet not below FULL_LIMIT.
    return std::to_string(value);
}

void PopupVictory::DisableButton() {
    Puzzle::SetActive(skipButton.get(), false);
    Puzzle::SetActive(moreGemButton.get(), false);
}

void PopupVictory::EnableButton() {
    Puzzle::SetActive(skipButton.get(), true);
    Puzzle::SetActive(moreGemButton.get(), true);
}

void PopupVictory::LogLevelEnd() { LogLevelEndLater(Zeo::MOD::LevelEvent::RESULT_VICTORY); }

void PopupVictory::LogLevelEndLater(int result) {
    // A delayed call, not a routine: the payout loads the next scene before 2 s, and
    // that hides this popup.
    engine::Tweens::DelayedCall(LEVEL_END_DELAY, [result] {
        // Looked up when the delay has passed, and only `result` is captured, so the call does not
        // depend on the popup still existing.
        Zeo::MOD::EventLevelPlay* level = Puzzle::GameServices::Current().LevelEvents();
        if (!level) return;
        level->SetResult(result);
        level->LogLevelEnd();
    });
}

void PopupVictory::EarnVirtualCurrency(int64_t amount, const std::string& source) {
    Puzzle::GameServices::Current().Earn(amount, source);
}

void PopupVictory::LogEvent(const std::string& name) { Puzzle::GameServices::Current().Event(name); }

void PopupVictory::PlayEffect(engine::ParticleSystem* system) {
    if (!system) return;
    system->gameObject()->SetActive(true);
    system->Play();
}

void PopupVictory::BeginCollect() {
    // Set before the buttons are switched off, so a second press or a late video finds the reward
    // already taken.
    _collected = true;
    DisableButton();
    PlayEffect(effect.get());
    if (auto* audio = AudioController::Find()) audio->PlayOneShot(COIN_SOUND, 1);
}

void PopupVictory::OnSkip() {
    if (_collected) return;
    BeginCollect();
    EarnVirtualCurrency(GemEarn, PosName);
    DelayAddGem(BASE_PAY_DELAY, GemEarn);
    LogLevelEnd();
}

// Shows the multiplied reward but does not pay it: both callers report the earning before and
// schedule DelayAddGem after. Multiply must be final by now, since the count-up ends at
// GetGemAds().
void PopupVictory::CollectMultiplied() {
    _collected = true;
    DisableButton();
    if (engine::ui::Text* text = gemEarnInLevelText.get()) {
        // Counts up in the popup's one number form, after a short beat.
        engine::Ref<PopupVictory> self(this);
        const engine::Ref<engine::ui::Text> target(text);
        const int64_t to = GetGemAds();
        engine::Tweens::Value<int64_t>(GemEarn, to, COUNT_DURATION,
                                       [self, target](int64_t value) {
                                           if (self && target) target->SetText("+" + self->GemText(value));
                                       })
            .SetDelay(0.5f)
            .SetTarget(text)
            .OnComplete([self, target, to] {
                // Writes the exact target once more, so the text ends on the amount paid whatever
                // the last tween step gave.
                if (self && target) target->SetText("+" + self->GemText(to));
            });
    }
    PlayEffect(effect.get());
    PlayEffect(effect2.get());
    if (auto* audio = AudioController::Find()) audio->PlayOneShot(COIN_SOUND, 1);
}

// Has two paths. While the free spin is unused the wheel's multiplier is paid at once without a
// video; afterwards the wheel stops first and the payment waits for OnVideoRewarded.
void PopupVictory::OnMoreGem() {
    if (_collected) return;
    auto& save = Puzzle::Data::DataManager::Instance().SaveGameData;
    // Fixes Multiply for this collection, so it has to run before GetGemAds is read. No wheel or
    // no segment gives 1, which is the plain reward.
    const auto stopped = [this] {
        const std::optional<Puzzle::FortuneWheelConfig> segment =
            fortuneWheel ? fortuneWheel->Stop() : std::optional<Puzzle::FortuneWheelConfig>();
        Multiply = segment ? segment->multiply : 1;
    };

    if (!save.receiveFreeSpin) {
        stopped();
        EarnVirtualCurrency(GetGemAds(), PosName);
        CollectMultiplied();
        // The spin counts as used in the write that pays it: a kill before the payout
        // leaves the free spin for the next victory instead of losing the reward.
        DelayAddGem(MULTIPLIED_PAY_DELAY, GetGemAds(),
                    [] { Puzzle::Data::DataManager::Instance().SaveGameData.receiveFreeSpin = true; });
        LogLevelEnd();
        return;
    }

    if (UIGameController* hud = IAppParts::FindHud(); hud && moreGemButton)
        hud->buttonAdsTrigger = moreGemButton->gameObject()->GetComponent<Components::ButtonAd>();
    stopped();
    LogEvent(GetClickGemPosition());
    if (ZeoMobileAds::ZeoMobileAdImplement* ads = Puzzle::GameServices::Current().AdsController()) {
        // Until the reward arrives _collected stays false and the buttons stay on, so a video that
        // gives no reward still leaves the player a way to collect.
        engine::Ref<PopupVictory> self(this);
        ads->ShowRewardedVideo(GetAdsPosition(), [self] {
            // A video that ends after the popup closed or paid out pays nothing.
            if (!self || self->_collected || !self->IsShowing()) return;
            self->OnVideoRewarded();
        });
    } else {
        engine::Debug::LogWarning("No rewarded video service: the multiplied reward needs a video");
    }
    LogLevelEnd();
}

void PopupVictory::OnVideoRewarded() {
    // Multiply still holds the segment the wheel stopped on before the video, so the amount
    // reported here and the one scheduled below are equal.
    EarnVirtualCurrency(GetGemAds(), PosName);
    Puzzle::GameServices::Current().VideoRewarded(gameObject()->name());
    CollectMultiplied();
    LogEvent(GetGetGemPosition());
    DelayAddGem(MULTIPLIED_PAY_DELAY, GetGemAds());
}

void PopupVictory::Start() {
    PopupFullScreen::Start();
    if (skipButton) skipButton->onClick.Add([this] { OnSkip(); });
    if (moreGemButton) moreGemButton->onClick.Add([this] { OnMoreGem(); });
    if (fortuneWheel) {
        engine::Ref<PopupVictory> self(this);
        // Updates the preview text only; Multiply changes when the wheel is stopped. For 250 gems
        // and a segment of 4 the text shows the amount 1000 in the popup's form, and an empty
        // segment leaves the last preview standing.
        fortuneWheel->OnValueChange = [self](const std::optional<Puzzle::FortuneWheelConfig>& segment) {
            if (!self || !segment || !self->watchAdsGemText) return;
            self->watchAdsGemText->SetText(self->GemText(SaturatingMul(self->GemEarn, segment->multiply)));
        };
    }
}

void PopupVictory::RemapReferences(const engine::CloneMap& map) {
    PopupFullScreen::RemapReferences(map);
    map.Remap(gemEarnInLevelText);
    map.Remap(watchAdsGemText);
    map.Remap(skipButton);
    map.Remap(skipButtonCanvasGroup);
    map.Remap(moreGemButton);
    map.Remap(adIcon);
    map.Remap(adIconObject);
    map.Remap(effect);
    map.Remap(effect2);
    map.Remap(fortuneWheel);
    map.Remap(tutorial);
}

}  // namespace Controllers
