/*
 * Activates or deactivates the icon's own game object to match the switch AdsKit reads.
 */
#include "game/services/ads/ads_icon_object.h"

#include "engine/core/game_object.h"
#include "game/services/ads/ads_kit.h"

namespace ZeoMobileAds {

void AdsIconObject::CheckPosition(std::string_view position) {
    gameObject()->SetActive(AdsKit::PlacementSwitch(position));
}

}  // namespace ZeoMobileAds
