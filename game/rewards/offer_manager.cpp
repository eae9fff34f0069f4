/*
 * Loads the offer templates of both races over several frames, turns them into a lookup from unit
 * level to offer, and places copies of the matching ones in a level. Start runs LoadOffers, which
 * waits for the unit and map data, fills the template lists one race after the other, collects the
 * offers in them and has SetUpOffers number them. The lookups and video counts work on that
 * result, so until it is there they find no offer and report 0. Counts are stored under the offer
 * key, and only SetUpOffers creates keys.
 */
#include "game/rewards/offer_manager.h"

#include <fmt/format.h>

#include "engine/content/template_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/race.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/popup_offer.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_controller.h"

namespace Puzzle {

using Entity::Race;

namespace {

// Held as a service of the engine rather than in a static variable, so the registration belongs to
// one engine.
struct OfferManagerInstance final : engine::EngineService {
    engine::Ref<OfferManager> instance;
};

// A manager that does not exist yet counts as not loaded, so the wait in LoadOffers goes on until
// both exist and report success. If one never does, the offers stay unloaded and IsLoadSuccess
// stays false.
bool ContentLoaded() {
    const UnitManager* units = UnitManager::Instance();
    const EnvironmentManager* maps = EnvironmentManager::Instance();
    return units && units->IsLoadSuccess() && maps && maps->IsLoadSuccess;
}

}  // namespace

OfferManager* OfferManager::Instance() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    auto* holder = engine::Engine::Current().FindService<OfferManagerInstance>();
    return holder ? holder->instance.get() : nullptr;
}

std::array<std::string, 8> OfferManager::MakePaths(const char* race) {
    std::array<std::string, 8> paths;
    // The template numbers start at 4: i = 0 gives "Offers/Melee/Melee 4" and i = 7 gives
    // "Offers/Melee/Melee 11". They are fixed here and do not follow minOfferUnitLevel.
    for (size_t i = 0; i < paths.size(); ++i) paths[i] = fmt::format("Offers/{0}/{0} {1}", race, i + 4);
    return paths;
}

std::string OfferManager::OfferKey(Race race, int number) { return fmt::format("{}_{}", RaceName(race), number); }

void OfferManager::Awake() {
    engine::Engine::Current().Service<OfferManagerInstance>().instance = this;
    if (!gameObject()->transform().parent()) engine::DontDestroyOnLoad(gameObject());
}

void OfferManager::Start() { StartCoroutine(LoadOffers()); }

void OfferManager::OnDestroy() {
    auto* holder = engine::Engine::Current().FindService<OfferManagerInstance>();
    // Clears the entry only while it still points here, so destroying an older manager does not
    // unregister one that awoke after it.
    if (holder && holder->instance.get() == this) holder->instance.reset();
}

engine::Routine OfferManager::LoadOffers() {
    if (_recruited) co_return;
    // Set before the first wait, so a second call made while the first is still loading also ends
    // at once and the lists are not filled twice.
    _recruited = true;
    co_await engine::WaitUntil(ContentLoaded);
    engine::Debug::Log(fmt::format("[Offer]Start Recruit: {}", engine::Time::time()));
    engine::Routine melee = LoadList(meleePaths, meleeObjs);
    co_await melee;
    engine::Routine ranger = LoadList(rangerPaths, rangerObjs);
    co_await ranger;

    const auto collect = [](const std::vector<engine::Ref<OfferObject>>& objs,
                            std::vector<engine::Ref<UnitOffer>>& offers) {
        offers.clear();
        for (const auto& ref : objs) {
            OfferObject* obj = ref.get();
            UnitOffer* offer = obj ? obj->GetOffer() : nullptr;
            if (!offer) continue;
            // Points at the template's root, because PlaceOffers copies the object behind `parent`
            // and must get the whole template, not just the child that carries the offer.
            offer->parent = &obj->transform();
            offers.emplace_back(offer);
        }
    };
    collect(meleeObjs, _meleeOffers);
    collect(rangerObjs, _rangerOffers);
    SetUpOffers();
    // Raised last, after levels, keys and counts are in place, since ReadyOrAbsent tells others to
    // go ahead on this flag.
    _isLoadSuccess = true;
    engine::Debug::Log(fmt::format("[Offer] Recruited: {0}", engine::Time::time()));
}

// Both arguments are references used across suspensions, so they must outlive the routine;
// LoadOffers passes members of this object.
engine::Routine OfferManager::LoadList(const std::array<std::string, 8>& paths,
                                       std::vector<engine::Ref<OfferObject>>& list) {
    for (const std::string& path : paths) {
        std::shared_ptr<engine::TemplateRequest> request = engine::TemplateRegistry::LoadAsync(path);
        while (!request->isDone) co_await engine::NextFrame{};
        engine::GameObject* loaded = request->asset.get();
        OfferObject* obj = loaded ? loaded->GetComponent<OfferObject>() : nullptr;
        if (!obj || !obj->GetOffer()) {
            engine::Debug::LogError("Failed to load offerObject resource at path: " + path);
            continue;
        }
        list.emplace_back(obj);
    }
}

void OfferManager::SetUpOffers() {
    const Consts::GameConfig& config = Consts::GameConfig::Instance();
    _offerAdsCount.clear();
    const auto setUp = [&](std::vector<engine::Ref<UnitOffer>>& offers, Race race) {
        for (size_t i = 0; i < offers.size(); ++i) {
            UnitOffer* offer = offers[i].get();
            if (!offer) continue;
            // With minOfferUnitLevel at 4, position 0 gets number 4, level 3 and key "Melee_4",
            // and position 7 gets number 11, level 10 and key "Melee_11". The key's number is thus
            // one above the offer's level.
            const int number = static_cast<int>(i) + config.minOfferUnitLevel;
            offer->race = race;
            offer->level = number - 1;
            offer->offerKey = OfferKey(race, number);
            if (!config.offerAdConfig.empty()) {
                if (i < config.offerAdConfig.size()) offer->adsRequired = config.offerAdConfig[i];
                else  // a short list leaves the later offers at their own count
                    engine::Debug::LogWarning(
                        fmt::format("[Offer] offer_ad_config has no entry {} for {}", i, offer->offerKey));
            }
            _offerAdsCount[offer->offerKey] = 0;
        }
    };
    setUp(_meleeOffers, Race::Melee);
    setUp(_rangerOffers, Race::Ranger);
}

bool OfferManager::ReadyOrAbsent() {
    const OfferManager* offers = Instance();
    // A missing manager counts as ready; otherwise a level opened without one would wait for
    // offers that nobody loads.
    return !offers || offers->IsLoadSuccess();
}

bool OfferManager::OfferPopupDue(bool justDefeated, int defeatTimes, int defeatedTimesForShowOffer) {
    if (!justDefeated) return false;
    // Zero has its own branch because the modulo below would divide by it. With a setting of 3 the
    // popup is due at defeats 1, 4 and 7; with 0 only at defeat 1.
    if (defeatedTimesForShowOffer == 0) return defeatTimes == 1;
    return defeatTimes % defeatedTimesForShowOffer == 1;
}

void OfferManager::PlaceOffers(engine::GameObject* meleeAnchor, engine::GameObject* rangerAnchor, int meleeLevel,
                               int rangerLevel, bool gridFull) const {
    engine::Debug::Log(fmt::format("Max melee level: {}", meleeLevel));
    engine::Debug::Log(fmt::format("Max ranger level: {}", rangerLevel));
    UnitOffer* meleeOffer = GetOffer(meleeLevel, Race::Melee);
    UnitOffer* rangerOffer = GetOffer(rangerLevel, Race::Ranger);
    const auto place = [](UnitOffer* offer, engine::GameObject* anchor) {
        if (offer && offer->parent && anchor) engine::Instantiate(offer->parent->gameObject(), &anchor->transform());
    };
    place(meleeOffer, meleeAnchor);
    place(rangerOffer, rangerAnchor);

    const Data::SaveGameData& save = Data::DataManager::Instance().SaveGameData;
    if (gridFull ||
        !OfferPopupDue(save.justDefeated, save.defeatTimes, Consts::GameConfig::Instance().defeatedTimesForShowOffer))
        return;
    // Equal levels go to Melee: 5 and 5 picks the Melee offer, 5 and 6 the Ranger one. If the
    // picked race has no offer at its level, the other race does not step in and no popup opens.
    // The popup is given the template's offer, not the copy placed above.
    UnitOffer* chosen = meleeLevel < rangerLevel ? rangerOffer : meleeOffer;
    Controllers::PopupController* popups = Controllers::IAppParts::FindPopups();
    Controllers::PopupOffer* popup = popups ? popups->PopupOffer.get() : nullptr;
    if (chosen && popup) popup->Show(chosen);
}

UnitOffer* OfferManager::GetOffer(int level, Race race) const {
    const auto& offers = race == Race::Melee ? _meleeOffers : _rangerOffers;
    for (const auto& ref : offers)
        if (UnitOffer* offer = ref.get(); offer && offer->level == level) return offer;
    return nullptr;
}

int OfferManager::GetOfferAdsCount(std::string_view key) const {
    auto it = _offerAdsCount.find(key);
    return it == _offerAdsCount.end() ? 0 : it->second;
}

int OfferManager::IncreaseOfferAdsCount(std::string_view key) {
    auto it = _offerAdsCount.find(key);
    // An unknown key is not inserted, so a mistyped key cannot start a count of its own.
    if (it == _offerAdsCount.end()) return 0;
    return ++it->second;
}

void OfferManager::ResetOfferAdsCount(std::string_view key) {
    if (auto it = _offerAdsCount.find(key); it != _offerAdsCount.end()) it->second = 0;
}

void OfferManager::ClearOfferAdsCount() {
    // Zeroes the values but keeps the keys, because IncreaseOfferAdsCount ignores a key that is
    // not in the map.
    for (auto& [key, count] : _offerAdsCount) count = 0;
}

}  // namespace Puzzle
