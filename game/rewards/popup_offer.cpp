/*
 * Shows a unit offer and grants its unit once enough videos have been watched. Show keeps the
 * offer in _currentOffer; a press on the video button copies it into Terms, and the video path
 * works with that copy from then on. The number of videos watched is held by OfferManager under
 * the offer's key, not by the popup, so it carries over from one opening to the next.
 * OnVideoCompleted raises it, and Grant resets it only after the unit has really been placed.
 */
#include "game/rewards/popup_offer.h"

#include <string>

#include "engine/core/log.h"
#include "game/battle/game_controller.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/my_func.h"
#include "game/common/race.h"
#include "game/data/config/game_config.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/offer_manager.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/services/game_services.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_alert.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Controllers {
namespace {

// CurrentLevel() counts from 0, so the first level is reported as "1".
std::string LevelName() { return std::to_string(Puzzle::Data::DataManager::Instance().UserData.CurrentLevel() + 1); }

Puzzle::GameController* BattleController() {
    if (Puzzle::GameController* battle = IAppParts::FindBattle()) return battle;
    return engine::FindObjectOfType<Puzzle::GameController>();
}

}  // namespace

// The braces fill Terms in the order its fields are declared. `level` and `adsRequired` are both
// int, so swapping them in either place would still compile and grant the wrong unit level.
PopupOffer::Terms PopupOffer::TermsOf(const Puzzle::UnitOffer& offer) {
    return {offer.offerKey, offer.race, offer.level, offer.adsRequired};
}

void PopupOffer::Start() {
    PopupFullScreen::Start();
    // Registered once in Start and not in each Show; otherwise every reopening would add one more
    // reject event to a single close. OnRejected looks up the offer when it runs, so it reports
    // the one shown last.
    CloseCallback.Add([this] { OnRejected(); });
    if (adsButton) adsButton->gameObject()->SetActive(Consts::GameConfig::Instance().enableOfferByAds);
    if (adsIconObject) adsIconObject->CheckPosition(VIDEO_POSITION);
    if (adsButton) adsButton->onClick.Add([this] { OnAdsButton(); });
}

void PopupOffer::Show(Puzzle::UnitOffer* offer) {
    if (!offer) {
        engine::Debug::LogWarning("PopupOffer: no offer to show");
        return;
    }
    Puzzle::GameServices::Current().Event("offer_unit_show", {});
    _currentOffer = offer;
    // The template and the stat record are looked up separately. Whichever is missing leaves its
    // own fields as they were, and the popup still opens.
    const Puzzle::UnitManager* units = Puzzle::UnitManager::Instance();
    const Puzzle::Unit* unit = units ? units->GetUnit(offer->level, offer->race) : nullptr;
    const Puzzle::Data::UnitStat* stat = units ? units->GetUnitStat(offer->level, offer->race) : nullptr;
    if (unit) {
        if (unitAvatar && !unit->avatar.empty()) unitAvatar->SetSprite(unit->avatar);
        if (unitName) unitName->SetText(unit->unitName);
    }
    if (stat) {
        if (unitDamage) unitDamage->SetText(Puzzle::MyFunc::FormatMoney(stat->damage));
        if (unitHealth) unitHealth->SetText(Puzzle::MyFunc::FormatMoney(stat->health));
    }
    if (Consts::GameConfig::Instance().enableOfferByAds) {
        const Puzzle::OfferManager* offers = Puzzle::OfferManager::Instance();
        // A missing offer manager counts as no videos watched. With one of three watched the text
        // reads "ADS(1/3)".
        ShowCount(offers ? offers->GetOfferAdsCount(offer->offerKey) : 0, offer->adsRequired);
    }
    PopupFullScreen::Show();
}

void PopupOffer::OnAdsButton() {
    Puzzle::UnitOffer* offer = _currentOffer.get();
    if (!offer) return;
    // Everything below, the video callback included, reads this copy and no longer `offer`.
    const Terms terms = TermsOf(*offer);
    Puzzle::GameServices::Current().Event("offer_unit_click",
                                          {{"unit_name", Puzzle::RaceName(terms.race)}, {"cost", "ads"}});
    if (UIGameController* hud = IAppParts::FindHud(); hud && adsButton)
        hud->buttonAdsTrigger = adsButton->gameObject()->GetComponent<Components::ButtonAd>();
    Puzzle::OfferManager* offers = Puzzle::OfferManager::Instance();
    // With adsRequired 2, a stored count of 2 goes straight to Grant, while a count of 1 goes on
    // to the video. The count is still at 2 here when an earlier Grant found no battle or a full
    // grid.
    if (offers && offers->GetOfferAdsCount(terms.offerKey) >= terms.adsRequired) {
        Grant(terms);  // earned before, not placed yet: no new video
        return;
    }
    ZeoMobileAds::ZeoMobileAdImplement* ads = Puzzle::GameServices::Current().AdsController();
    if (!ads) {
        engine::Debug::LogWarning("PopupOffer: no rewarded video service");
        return;
    }
    const engine::Ref<PopupOffer> self(this);
    // `terms` is captured by value, so the reward belongs to the offer the video was started for,
    // even if Show has since put another in _currentOffer.
    ads->ShowRewardedVideo(VIDEO_POSITION, [self, terms] {
        if (PopupOffer* popup = self.get()) popup->OnVideoCompleted(terms);
    });
}

void PopupOffer::OnVideoCompleted(const Terms& terms) {
    Puzzle::GameServices::Current().Event("offer_unit_get",
                                          {{"unit_name", Puzzle::RaceName(terms.race)}, {"cost", "ads"}});
    Puzzle::GameServices::Current().VideoRewarded(VIDEO_POSITION, "Unit");
    Puzzle::OfferManager* offers = Puzzle::OfferManager::Instance();
    // With adsRequired 3 the successive counts are 1, 2 and 3: the first two only update the text
    // and the third goes on to Grant. Without an offer manager the count stays 0, which grants
    // nothing while any video is required.
    const int count = offers ? offers->IncreaseOfferAdsCount(terms.offerKey) : 0;
    ShowCount(count, terms.adsRequired);
    if (count < terms.adsRequired) return;
    Grant(terms);
}

// Grants the offer on display at this moment, unlike the video path, which passes the terms it
// started with.
void PopupOffer::Grant() {
    if (Puzzle::UnitOffer* offer = _currentOffer.get()) Grant(TermsOf(*offer));
}

// Has to cope with a missing battle, a full grid and a refused purchase. In each of these the
// count is left alone, so the videos already watched stay valid for a later press.
void PopupOffer::Grant(const Terms& terms) {
    Puzzle::GameController* game = BattleController();
    if (!game) {
        // No level scene to place the unit in; the count stays for later.
        engine::Debug::LogWarning("PopupOffer: no battle controller to place the unit");
        Hide();
        return;
    }
    // Tested before the purchase so that a full grid gets its own alert; the popup is hidden first
    // and the alert opens after it.
    if (!game->field || game->field->IsFull()) {
        Hide();
        if (IPopupHost* host = PopupHost()) host->ShowAlert(PopupAlert::CANT_BUY_MORE_UNIT);
        return;
    }
    // Lives until the function returns, so the new unit and the reset of the count both fall
    // inside this one scope.
    Puzzle::Data::PlayerProgress::Scope earned(Puzzle::Data::ProgressAction::OfferEarned);
    if (game->TryBuyUnit(terms.level, terms.race)) {
        Puzzle::GameServices::Current().Event(
            "unit_offer_buy",
            {{"offer_name", std::string(Puzzle::RaceName(terms.race)) + " " + std::to_string(terms.level)},
             {"level_name", LevelName()},
             {"offer_buy_type", "ad"}});
        // Reset only on success: doing it before TryBuyUnit would cost the player the videos if
        // the unit could not be placed.
        if (Puzzle::OfferManager* offers = Puzzle::OfferManager::Instance()) offers->ResetOfferAdsCount(terms.offerKey);
    }
    Hide();
}

void PopupOffer::OnRejected() {
    // The offer may have gone with its scene by the time the popup closes; then there is nothing
    // to name and no event is sent.
    const Puzzle::UnitOffer* offer = _currentOffer.get();
    if (!offer) return;
    Puzzle::GameServices::Current().Event(
        "unit_offer_reject",
        {{"offer_name", std::string(Puzzle::RaceName(offer->race)) + " " + std::to_string(offer->level)},
         {"level_name", LevelName()}});
}

void PopupOffer::ShowCount(int count, int required) {
    if (adsCountText) adsCountText->SetText(Puzzle::UnitOffer::AdsCountText(count, required));
}

void PopupOffer::RemapReferences(const engine::CloneMap& map) {
    PopupFullScreen::RemapReferences(map);
    map.Remap(unitAvatar);
    map.Remap(unitName);
    map.Remap(unitDamage);
    map.Remap(unitHealth);
    map.Remap(adsIconObject);
    map.Remap(adsButton);
    map.Remap(adsCountText);
    map.Remap(_currentOffer);
}

}  // namespace Controllers
