#pragma once
// The unit offers of both races: loads the sixteen offer templates once per run (after
// the unit catalogue and the maps), gives each offer its level, key and video count,
// answers which offer belongs to a unit level, and keeps the count of videos watched
// per offer until the next victory (counts are not saved: a new run starts at 0).
//
// Offer i (from 0) of each race offers unit level i + minOfferUnitLevel - 1 (3 to 10
// with the default 4) and needs offerAdConfig[i] videos when that list is set, else its
// template's own count. A template that cannot be loaded is logged and skipped; the
// later ones move up a position and take its level, so that race's highest level then
// has no offer.
//
// It survives scene changes; the one instance registers itself when created.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/common/race.h"
#include "game/rewards/offer_object.h"
#include "game/rewards/unit_offer.h"

namespace Puzzle {

class OfferManager final : public engine::ComponentOf<OfferManager> {
public:
    // The offers, in template order.
    std::vector<engine::Ref<UnitOffer>> _meleeOffers;
    std::vector<engine::Ref<UnitOffer>> _rangerOffers;
    // The loaded templates.
    std::vector<engine::Ref<OfferObject>> meleeObjs;
    std::vector<engine::Ref<OfferObject>> rangerObjs;
    // Videos watched per offer key since the last reset.
    std::map<std::string, int, std::less<>> _offerAdsCount;

    const std::array<std::string, 8> meleePaths = MakePaths("Melee");
    const std::array<std::string, 8> rangerPaths = MakePaths("Ranger");

    // The running engine's offer manager, or none.
    static OfferManager* Instance();

    // The offers are ready.
    bool IsLoadSuccess() const { return _isLoadSuccess; }

    // Melee: the first Melee offer of that level; any other race: the first Ranger offer.
    UnitOffer* GetOffer(int level, Entity::Race race) const;
    // The count, 0 for an unknown key.
    int GetOfferAdsCount(std::string_view key) const;
    // One more video; the new count (0, and nothing kept, for an unknown key).
    int IncreaseOfferAdsCount(std::string_view key);
    void ResetOfferAdsCount(std::string_view key);
    // Every count back to 0 (on every victory).
    void ClearOfferAdsCount();

    // --- for the battle controller --------------------------------------------------------
    // No offer manager runs (a level scene opened on its own), or it has loaded.
    static bool ReadyOrAbsent();
    // A level's offers: a copy of the offer template of (meleeLevel, Melee) under
    // `meleeAnchor` and of (rangerLevel, Ranger) under `rangerAnchor`, each when there is
    // one; then, with room on the grid, after a defeat on the rhythm of
    // defeatedTimesForShowOffer (defeatTimes modulo it equals 1; 0 compares defeatTimes
    // with 1), the offer popup with the Melee offer, or the Ranger one when rangerLevel is
    // the higher.
    void PlaceOffers(engine::GameObject* meleeAnchor, engine::GameObject* rangerAnchor, int meleeLevel, int rangerLevel,
                     bool gridFull) const;
    // Whether the popup is due after `defeatTimes` defeats in a row.
    static bool OfferPopupDue(bool justDefeated, int defeatTimes, int defeatedTimesForShowOffer);

    // The key of the offer of `race` at position `number` - minOfferUnitLevel.
    static std::string OfferKey(Entity::Race race, int number);

    // Runs once per manager: a second start does nothing.
    engine::Routine LoadOffers();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static std::array<std::string, 8> MakePaths(const char* race);
    engine::Routine LoadList(const std::array<std::string, 8>& paths, std::vector<engine::Ref<OfferObject>>& list);
    void SetUpOffers();

    bool _recruited = false;
    bool _isLoadSuccess = false;
};

}  // namespace Puzzle
