/*
 * Draws one offer's stand and opens the offer popup when it is pressed. OnEnable and LateUpdate
 * both lead to Refresh, which rewrites the stand from the offer's fields and the manager's video
 * count. _shownCount holds the count last drawn, so LateUpdate redraws only after a change.
 */
#include "game/rewards/unit_offer.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "game/audio/audio_controller.h"
#include "game/battlefield/unit_manager.h"
#include "game/data/config/game_config.h"
#include "game/rewards/offer_manager.h"
#include "game/rewards/popup_offer.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_controller.h"

namespace Puzzle {

// A count of 3 out of 10 gives "ADS(3/10)".
std::string UnitOffer::AdsCountText(int count, int required) { return fmt::format("ADS({0}/{1})", count, required); }

void UnitOffer::OnPointerDown(const engine::PointerEventData& /*event*/) {
    Controllers::PopupController* popups = Controllers::IAppParts::FindPopups();
    if (popups && popups->IsPopupShowing()) return;
    if (auto* audio = Controllers::AudioController::Find()) audio->PlayOneShot(TAP_SOUND, 1);
    engine::Debug::Log("Click on offer " + gameObject()->name());
    // Without the main controller's popups (a level scene opened on its own) there is
    // nothing to open.
    if (Controllers::PopupOffer* popup = popups ? popups->PopupOffer.get() : nullptr) popup->Show(this);
}

void UnitOffer::OnEnable() { Refresh(); }

void UnitOffer::LateUpdate() {
    const OfferManager* offers = OfferManager::Instance();
    // A missing manager counts as 0 here and in Refresh alike; if the two differed, the stand
    // would be redrawn every frame.
    if ((offers ? offers->GetOfferAdsCount(offerKey) : 0) != _shownCount) Refresh();
}

void UnitOffer::Refresh() {
    const OfferManager* offers = OfferManager::Instance();
    _shownCount = offers ? offers->GetOfferAdsCount(offerKey) : 0;
    if (levelText) levelText->SetText(fmt::format("LV {}", level + 1));
    if (adsBadge) adsBadge->SetActive(Consts::GameConfig::Instance().enableOfferByAds);
    if (adsCountText) adsCountText->SetText(AdsCountText(_shownCount, adsRequired));
    // The picture comes last because this return ends the method; the texts above must not depend
    // on it.
    if (!unitAvatar) return;
    const UnitManager* units = UnitManager::Instance();
    if (const Unit* unit = units ? units->GetUnit(level, race) : nullptr; unit && !unit->avatar.empty())
        unitAvatar->SetSprite(unit->avatar);
}

void UnitOffer::RemapReferences(const engine::CloneMap& map) {
    map.Remap(parent);
    map.Remap(unitAvatar);
    map.Remap(levelText);
    map.Remap(adsBadge);
    map.Remap(adsCountText);
}

}  // namespace Puzzle
