/*
 * Pays a fixed amount of gems for one rewarded video. Show stores the amount and clears _paid;
 * Collect asks for the video, whose callback reaches OnVideoCompleted. That method sets _paid
 * before it reports and credits the amount, then stops the lucky reward, plays the effects and
 * starts DelayHide to close the popup.
 */
#include "game/rewards/popup_lucky_reward.h"

#include "engine/core/log.h"
#include "game/audio/audio_controller.h"
#include "game/battle/game_controller.h"
#include "game/common/my_func.h"
#include "game/rewards/reward_controller.h"
#include "game/services/ads/button_ad.h"
#include "game/services/game_services.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/ui_game_controller.h"

namespace Controllers {

void PopupLuckyReward::Start() {
    PopupBase::Start();
    if (adsIconObject) adsIconObject->CheckPosition(VIDEO_POSITION);
    if (collectButton) collectButton->onClick.Add([this] { Collect(); });
}

void PopupLuckyReward::Show(int64_t gem) {
    Puzzle::GameServices::Current().Event("free_click");
    // The amount and the flag are reset together: an old _paid would refuse the new amount.
    _gemValue = gem;
    _paid = false;
    if (gemValue) gemValue->SetText(Puzzle::MyFunc::FormatMoney(gem));
    if (effect) effect->gameObject()->SetActive(false);
    if (collectButton) collectButton->gameObject()->SetActive(true);
    PopupBase::Show();
}

void PopupLuckyReward::Collect() {
    if (UIGameController* hud = IAppParts::FindHud(); hud && collectButton)
        hud->buttonAdsTrigger = collectButton->gameObject()->GetComponent<Components::ButtonAd>();
    // The video can end after this popup is gone, so the callback holds a reference it tests and
    // not a bare `this`.
    engine::Ref<PopupLuckyReward> self = this;
    Puzzle::GameServices::Current().ShowVideo(VIDEO_POSITION, [self] {
        if (self) self->OnVideoCompleted();
    });
}

void PopupLuckyReward::OnVideoCompleted() {
    if (_paid) {
        engine::Debug::LogWarning("PopupLuckyReward: this amount was already paid");
        return;
    }
    // Set before any payment step, so a second completion for the same opening ends at the warning
    // above.
    _paid = true;
    auto& services = Puzzle::GameServices::Current();
    services.Event("free_get", "free_reward", _gemValue);
    services.Earn(_gemValue, VIDEO_POSITION);
    services.VideoRewarded(VIDEO_POSITION);
    if (IWallet* wallet = Wallet()) wallet->AddGem(_gemValue);
    IAppParts* parts = IAppParts::Find();
    // Stopped at payment and not at closing, since the popup stays up for HIDE_DELAY afterwards.
    if (Puzzle::RewardController* lucky = parts ? parts->LuckyReward() : nullptr) lucky->Stop();
    if (effect) {
        effect->gameObject()->SetActive(true);
        effect->Play();
    }
    if (auto* audio = AudioController::Find()) audio->PlayOneShot("Audios/CoinCollect", 1);
    if (collectButton) collectButton->gameObject()->SetActive(false);
    // Comes after AddGem, so the battle refreshes its buttons with the gems already added.
    if (Puzzle::GameController* battle = parts ? parts->Battle() : nullptr) battle->UpdateButtonStatus();
    // A routine needs an active object to run on; when the popup is already hidden there is
    // nothing left to close.
    if (gameObject()->activeInHierarchy()) StartCoroutine(DelayHide());
}

engine::Routine PopupLuckyReward::DelayHide() {
    co_await engine::WaitForSeconds(HIDE_DELAY);
    Hide();
}

void PopupLuckyReward::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(gemValue);
    map.Remap(collectButton);
    map.Remap(effect);
    map.Remap(adsIconObject);
}

}  // namespace Controllers
