#pragma once
// The unit offer templates and the persistent offer manager.
//
// Offers ("Offer"), one asset per race and position: content/Offers/Melee/Melee 4.json
// ... content/Offers/Ranger/Ranger 11.json, with "builder": "Offer", "race" ("Melee" or
// "Ranger"), optional "adsRequired" (videos, default 10) and "color" ("#RRGGBB", the
// figure's colour). A template is a small stand for the offer anchors beside the grid
// (UI, 220 x 220 canvas units, filling its anchor):
//
//   <asset name>      OfferObject
//     Stand           the pedestal
//     Offer           UnitOffer; the pressable figure of the unit (its picture, a body
//                     and a head in the race's colour) and its level label "LV n"
//     VideoBadge      the video mark "AD" and its count "ADS(watched/required)"
//
// The offer manager sets each offer's level, key and count when it loads them.
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"

namespace Puzzle {
class OfferManager;
}

namespace Scenes {

// Registers "Offer" with the template registry (again: replaces it).
void RegisterOfferTemplates();
// Registers "Offer" unless it is registered already.

engine::GameObject* BuildOfferTemplate(const nlohmann::json& data, std::string_view path);

// The persistent "OfferManager" object; it loads the offers once it starts.
Puzzle::OfferManager* BuildOfferManager();
// The running engine's offer manager, built when there is none yet.
Puzzle::OfferManager* EnsureOfferManager();

}  // namespace Scenes
