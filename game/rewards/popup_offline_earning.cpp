/*
 * Pays the offline gems once per opening, either as they are or multiplied. Show stores the amount
 * and clears _paid, and both buttons end in Pay, where that flag lets only one payment through.
 * CollectMore stops the wheel and fixes _multiply before the video starts; OnVideoCompleted later
 * pays GetGemAds from it. Pay stores the gems and the new start of the time away in one commit,
 * then closes the popup.
 */
#include "game/rewards/popup_offline_earning.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/audio/audio_controller.h"
#include "game/common/my_func.h"
#include "game/battle/game_controller.h"
#include "game/common/date_time.h"
#include "game/data/config/game_config.h"
#include "game/data/progress/player_progress.h"
#include "game/rewards/fortune_wheel.h"
#include "game/services/ads/button_ad.h"
#include "game/services/game_services.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/ui_game_controller.h"

namespace Controllers {

void PopupOfflineEarning::Start() {
    PopupBase::Start();
    if (adsIconObject) adsIconObject->CheckPosition(VIDEO_POSITION);
    if (collectButton) collectButton->onClick.Add([this] { Collect(); });
    if (collectMoreButton) collectMoreButton->onClick.Add([this] { CollectMore(); });
    if (fortuneWheel) {
        engine::Ref<PopupOfflineEarning> self = this;
        fortuneWheel->OnValueChange = [self](const std::optional<Puzzle::FortuneWheelConfig>& segment) {
            // An empty segment is ignored, so the button keeps the last offer while the marker
            // stands on none.
            if (self && segment) self->ShowOffer(segment);
        };
    }
    // Fills the button before the wheel has reported any change. Without a wheel the offer uses
    // the configured multiplier.
    ShowOffer(fortuneWheel ? fortuneWheel->GetResult(fortuneWheel->MarkerPosition()) : std::nullopt);
}

int PopupOfflineEarning::MultiplyOf(const std::optional<Puzzle::FortuneWheelConfig>& segment) {
    return segment ? segment->multiply : Consts::GameConfig::Instance().gemOfflineMultiplyByWatchAd;
}

void PopupOfflineEarning::ShowOffer(const std::optional<Puzzle::FortuneWheelConfig>& segment) {
    // What the video pays is what the button says.
    const int multiply = MultiplyOf(segment);
    if (collectMoreText) collectMoreText->SetText(fmt::format("{}", multiply));
    // With 200 gems and a segment of 3 the button shows 3 and the formatted 600.
    if (watchAdsGemText) watchAdsGemText->SetText(Puzzle::MyFunc::FormatMoney(_gemOffline * multiply));
}

void PopupOfflineEarning::Show(int64_t gemOffline) {
    _gemOffline = gemOffline;
    _multiply = 1;
    _paid = false;
    if (gemOfflineText) gemOfflineText->SetText(Puzzle::MyFunc::FormatMoney(gemOffline));
    PopupBase::Show();
    // The wheel's callback reports segments, not amounts, so a new amount needs the button text
    // rebuilt here.
    if (fortuneWheel) ShowOffer(fortuneWheel->GetResult(fortuneWheel->MarkerPosition()));
}

void PopupOfflineEarning::Collect() {
    // Pay has the same check, but Earn runs before it: without this one a second press would
    // report gems that Pay then refuses.
    if (_paid) return;
    Puzzle::GameServices::Current().Earn(_gemOffline, COLLECT_SOURCE);
    Pay(_gemOffline);
}

void PopupOfflineEarning::CollectMore() {
    if (_paid) return;
    if (UIGameController* hud = IAppParts::FindHud(); hud && collectMoreButton)
        hud->buttonAdsTrigger = collectMoreButton->gameObject()->GetComponent<Components::ButtonAd>();
    std::optional<Puzzle::FortuneWheelConfig> segment;
    // The wheel stops before the video, so the multiplier cannot move while it plays. If 500 gems
    // stop on a segment of 2, _multiply becomes 2, the button shows the formatted 1000 and
    // GetGemAds returns 1000 afterwards.
    if (fortuneWheel) segment = fortuneWheel->Stop();
    _multiply = MultiplyOf(segment);
    ShowOffer(segment);
    engine::Ref<PopupOfflineEarning> self = this;
    Puzzle::GameServices::Current().ShowVideo(VIDEO_POSITION, [self] {
        if (self) self->OnVideoCompleted();
    });
}

void PopupOfflineEarning::OnVideoCompleted() {
    // The plain amount can be collected while the video is still pending. The check stands before
    // Earn and VideoRewarded, so a late video neither pays nor reports.
    if (_paid) {
        engine::Debug::LogWarning("PopupOfflineEarning: this amount was already paid");
        return;
    }
    const int64_t gem = GetGemAds();
    auto& services = Puzzle::GameServices::Current();
    services.Earn(gem, VIDEO_POSITION);
    services.VideoRewarded(VIDEO_POSITION);
    if (gemOfflineText) Puzzle::MyFunc::TweenNumber(_gemOffline, gem, gemOfflineText.get(), "+", 0.5f);
    Pay(gem);
}

bool PopupOfflineEarning::Pay(int64_t gem) {
    if (_paid) return false;
    // Set before the commit, so anything that leads back here during payment is turned away.
    _paid = true;
    IWallet* wallet = Wallet();
    Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::RewardCollected, [&](auto& records) {
        if (wallet) wallet->AddGem(gem);
        // Paid up to now: the next time away is measured from here, stored with the gems.
        records.SaveGameData.LastOfflineDateTime = Puzzle::DateTime::Now();
    });
    if (auto* audio = AudioController::Find()) audio->PlayOneShot("Audios/CoinCollect", 1);
    if (Puzzle::GameController* battle = IAppParts::FindBattle()) battle->UpdateButtonStatus();
    Hide();
    return true;
}

void PopupOfflineEarning::RemapReferences(const engine::CloneMap& map) {
    PopupBase::RemapReferences(map);
    map.Remap(gemOfflineText);
    map.Remap(collectButton);
    map.Remap(collectMoreButton);
    map.Remap(collectMoreText);
    map.Remap(adsIconObject);
    map.Remap(fortuneWheel);
    map.Remap(watchAdsGemText);
}

}  // namespace Controllers
