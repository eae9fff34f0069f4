// GameController: buying units for gems and videos, placing a new unit, the purchase
// buttons, and the first-unlock presentation of a merge.
#include <algorithm>

#include "engine/core/log.h"
#include "engine/pool/pool_manager.h"
#include "engine/tween/tweens.h"
#include "game/battle/game_controller.h"
#include "game/battle/level_base.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/my_func.h"
#include "game/common/set_active.h"
#include "game/data/config/game_config.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/data/tables/gem_manager.h"
#include "game/rewards/popup_unlock_unit.h"
#include "game/rewards/reward_controller.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/services/game_services.h"
#include "game/shell/popup_alert.h"
#include "game/shell/popup_controller.h"
#include "game/shell/ui_game_controller.h"

namespace Puzzle {

using Entity::Race;
using Entity::Team;

namespace {

// Seconds between the start of an unlock presentation and the spawning of its effect.
constexpr float kUnlockEffectDelay = 2.5f;
// Seconds a unit's own appear effect stays before it returns to the pool.
constexpr float kAppearEffectTime = 3.0f;

Data::DataManager& Records() { return Data::DataManager::Instance(); }

// Keeps the unlocked lists free of duplicates, in the order the levels were first owned.
void AddOnce(std::vector<int>& levels, int level) {
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
}

// A unit without a price shows "-" on its button.
std::string PriceText(std::optional<int64_t> price) { return price ? MyFunc::FormatMoney(*price) : "-"; }

}  // namespace

// --- services -------------------------------------------------------------------------------

bool GameController::CanAfford(std::optional<int64_t> price) const {
    // Without a main controller there is no wallet to ask, so buying is open, matching the free
    // units of BuyByGem and BuyByVideo.
    if (!_isHasMainController) return true;
    // A missing price counts as not affordable. Gems equal to the price are enough: 100 gems buy a
    // unit for 100.
    return price && Records().UserData.Gem() >= *price;
}

void GameController::ShowAlert(const std::string& message) const {
    if (!_isHasMainController) return;
    if (Controllers::IPopupHost* popups = PopupHost()) popups->ShowAlert(message);
}

// --- purchases --------------------------------------------------------------------------------

void GameController::BuyByGem(Race race) {
    // Units are bought only while arranging; a unit added during the battle would change a grid
    // already in play.
    if (IsPlaying() || !_isReady) return;
    if (!_isHasMainController) {
        TryBuyUnit(0, race);
        return;
    }
    const bool melee = race == Race::Melee;
    const GameServices& services = GameServices::Current();
    services.Event(melee ? "melee_click" : "ranger_click");
    // Read once, before TryBuyUnit raises the owned count, so the amount checked, spent and
    // reported is the same.
    const std::optional<int64_t> price = Data::GemManager::Instance().GetPriceOfUnit(race);
    // This message also covers a missing price. It is replaced only when the gems sufficed but no
    // unit could be placed.
    std::string message = Controllers::PopupAlert::NOT_ENOUGH_MONEY;
    if (price && Records().UserData.Gem() >= *price) {
        // The unit and its price in one write.
        Data::PlayerProgress::Scope purchase(Data::ProgressAction::Purchase);
        // The unit comes first and the gems after it, so a failed placement costs nothing.
        if (TryBuyUnit(0, race)) {
            services.Event(melee ? "melee_get" : "ranger_get");
            if (Controllers::IWallet* wallet = Wallet()) wallet->SpendGem(*price);
            services.Spend(*price, melee ? "BuyMelee0" : "BuyRanger0");
            // TryBuyUnit has already refreshed the buttons, but before the gems were spent. With
            // 150 gems and a price of 100 it still saw 150; only this call sees the 50 left.
            UpdateButtonStatus();
            return;
        }
        message = Controllers::PopupAlert::NO_MORE_SPACE_LEFT;
    }
    ShowAlert(message);
}

void GameController::BuyByVideo(Race race) {
    if (IsPlaying() || !_isReady) return;
    if (!_isHasMainController) {
        // Nothing to pay with in a scene opened on its own: the unit is free, as at the
        // gem buttons.
        TryBuyUnit(0, race);
        return;
    }
    const bool melee = race == Race::Melee;
    GameServices::Current().Event(melee ? "melee_click" : "ranger_click");
    if (Controllers::UIGameController* hud = Hud()) {
        LevelBase* level = _levelBase.get();
        // With no level the trigger is cleared, so it does not keep the button of an earlier
        // video.
        hud->buttonAdsTrigger = level ? (melee ? level->buyMeleeAd : level->buyRangerAd) : nullptr;
    }
    ZeoMobileAds::ZeoMobileAdImplement* ads = GameServices::Current().AdsController();
    if (!ads) return;
    const engine::Ref<GameController> self(this);
    // The callback carries race and melee by value, since BuyByVideo may have returned long before
    // the reward comes.
    ads->ShowRewardedVideo("video_free_unit", [self, race, melee] {
        const GameServices& services = GameServices::Current();
        services.Event(melee ? "melee_ads_get" : "ranger_ads_get");
        services.VideoRewarded("video_free_unit", "Unit");
        // The grid may have filled meanwhile: then nothing is placed.
        if (GameController* controller = self.get()) controller->TryBuyUnit(0, race);
    });
}

bool GameController::TryBuyUnit(int level, Race race) {
    // Index -1 asks for a cell for a new unit instead of naming one. The cell is looked up before
    // the unit is made, so a full grid leaves no stray unit behind.
    PlaceBox* cell = field ? field->GetPlaceableBox(-1) : nullptr;
    if (!cell) return false;
    Unit* unit = CreateUnit(level, race, cell->transform().position(), engine::Vector3(1, 1, 1), Team::Player, false);
    // Nothing has been placed, counted or saved yet, so callers may treat false as "nothing
    // happened".
    if (!unit) return false;
    // Joins the commit of the caller (a gem purchase, an offer, the free unit).
    Data::PlayerProgress::Scope purchase(Data::ProgressAction::Purchase);
    cell->PlaceUnit(unit);
    Data::SaveGameData& save = Records().SaveGameData;
    // The new entry goes straight into the saved grid under the cell's index, in the same scope as
    // the counts below.
    save.Units[cell->index] = UnitEntity{level, race};
    // The owned count grows with each purchase, while the unlocked list takes a level only once. A
    // race other than Melee is counted as human.
    if (race == Race::Melee) {
        save.beastOwned += 1;
        AddOnce(save.beastUnlocked, level);
        PlaySound("Audios/PurchaseDino");
    } else {
        save.humanOwned += 1;
        AddOnce(save.humanUnlocked, level);
        PlaySound("Audios/PurchaseHuman");
    }
    // The new unit may have taken the last cell, in which case the buy buttons must disappear.
    UpdateButtonStatus();
    return true;
}

// Refreshes the two prices at any time, then decides which buy buttons show. The second part
// depends on the grid, the gems and the tutorial level, so it has to run again after a change to
// one of them.
void GameController::UpdateButtonStatus() {
    const Data::GemManager& gems = Data::GemManager::Instance();
    const std::optional<int64_t> meleePrice = gems.GetPriceOfUnit(Race::Melee);
    const std::optional<int64_t> rangerPrice = gems.GetPriceOfUnit(Race::Ranger);
    if (engine::ui::Text* text = buyBeastPriceText.get()) text->SetText(PriceText(meleePrice));
    if (engine::ui::Text* text = buyHumanPriceText.get()) text->SetText(PriceText(rangerPrice));
    // Gem rewards call this at any time; the purchase buttons belong to the arranging phase.
    if (_isPlaying || _isSettled || _isShowingNewUnit) return;

    LevelBase* level = _levelBase.get();
    if (level) SetActive(level->cover, true);
    // A missing grid is treated like a full one: with no cell to fill, gem buttons, video buttons
    // and offers all go.
    if (!field || field->IsFull()) {
        SetActive(buyBeastGemButton, false);
        SetActive(buyHumanGemButton, false);
        if (level) {
            SetActive(level->buyMeleeAd, false);
            SetActive(level->buyRangerAd, false);
        }
        SetOfferAnchorsShown(false);
        return;
    }
    const bool meleeAffordable = CanAfford(meleePrice);
    const bool rangerAffordable = CanAfford(rangerPrice);
    // Below the tutorial level a gem button is only ever hidden here, not brought back, so a
    // button withheld elsewhere stays away. The video buttons are left as they are.
    if (Records().UserData.CurrentLevel() < Consts::GameConfig::Instance().levelForTutorial) {
        if (!meleeAffordable) SetActive(buyBeastGemButton, false);
        if (!rangerAffordable) SetActive(buyHumanGemButton, false);
    } else {
        // From the tutorial level on, each race shows either its gem button or its video button.
        // With 80 gems, a melee price of 100 and a ranger price of 50, melee gets the video and
        // ranger the gems.
        SetActive(buyBeastGemButton, meleeAffordable);
        SetActive(buyHumanGemButton, rangerAffordable);
        if (level) {
            SetActive(level->buyMeleeAd, !meleeAffordable);
            SetActive(level->buyRangerAd, !rangerAffordable);
        }
    }
    StartShowOffer();
}

// --- the first unlock ---------------------------------------------------------------------------

void GameController::CreateNewUnit(int level, Race race, PlaceBox* cell) {
    engine::Debug::Log("Create new unit");
    if (!cell) return;
    // Made first: without a template the standing unit keeps its cell and nothing unlocks.
    Unit* newUnit =
        CreateUnit(level, race, cell->transform().position(), engine::Vector3(1, 1, 1), Team::Player, false);
    if (!newUnit) {
        // The grid is still saved as it now stands, although no new unit was made.
        Save();
        return;
    }
    // The unlock and the grid it changes in one write (within the drop's, if any).
    Data::PlayerProgress::Scope unlock(Data::ProgressAction::Unlock);
    Data::SaveGameData& save = Records().SaveGameData;
    AddOnce(race == Race::Melee ? save.beastUnlocked : save.humanUnlocked, level);
    // Raises _isShowingNewUnit before anything moves, so UpdateButtonStatus leaves the buttons
    // alone during the show.
    SetUINewUnit();
    HideUnit();
    // Must be read before PlaceUnit gives the cell to the new unit; afterwards this is the only
    // hold on the old one, which onHalf destroys.
    const engine::Ref<Unit> oldUnit = cell->currentUnit;
    cell->PlaceUnit(newUnit);
    // Saved before the show starts, so the unlock is kept even if the scene closes during it.
    Save();
    PlayUnlockEffect(*newUnit, *cell);

    // HideUnit took the units off the screen. The old one returns for the first half of the show,
    // while the new one waits switched off.
    if (Unit* old = oldUnit.get()) {
        old->gameObject()->SetActive(true);
        old->PlayWinAnimation();
    }
    newUnit->gameObject()->SetActive(false);

    const engine::Ref<GameController> self(this);
    const engine::Ref<Unit> made(newUnit);
    // The swap in the middle of the show: the old unit is destroyed and the new one appears in its
    // place. Each is checked, as either may be gone by then.
    auto onHalf = [oldUnit, made] {
        if (Unit* old = oldUnit.get()) old->Destroy();
        if (Unit* unit = made.get()) {
            unit->gameObject()->SetActive(true);
            unit->PlayWinAnimation();
        }
    };
    // The grid's units return first, then the card opens, and only then does TurnOffUINewUnit
    // clear the flag and give the controls back.
    auto onEnd = [self, level, race] {
        GameController* controller = self.get();
        if (!controller) return;
        controller->ShowUnit();
        Controllers::PopupUnlockUnit::ShowFor(level, race);
        PlaySound("Audios/HeroUnlock");
        controller->TurnOffUINewUnit();
    };
    if (LevelBase* levelBase = _levelBase.get()) {
        const Unit* framed = made.get();
        // The cameras are fitted to baseModel when the unit has one, otherwise to its whole
        // object.
        levelBase->ShowMergeUnitEffect(framed && framed->baseModel ? *framed->baseModel : *newUnit->gameObject(),
                                       onHalf, onEnd);
    } else {
        // With no level to present the change, both steps run at once. Skipping them would leave
        // the old unit standing and _isShowingNewUnit set.
        onHalf();
        onEnd();
    }
}

// Prefers the catalogue unit's own appear effect and falls back to the level's newUnitEffect; with
// neither, no sound plays either.
void GameController::PlayUnlockEffect(Unit& newUnit, PlaceBox& cell) {
    const UnitManager* catalogue = UnitManager::Instance();
    const Unit* original = catalogue ? catalogue->GetUnit(newUnit.level, newUnit.race) : nullptr;
    const engine::Vector3 at = cell.transform().position();
    engine::GameObject* effect = nullptr;
    bool appears = false;
    if (original && original->hasEffect && original->appearEffect) {
        effect = original->appearEffect->gameObject();
        // Marks the unit's own effect, the only one that is switched on and sent back to the pool
        // below.
        appears = true;
    } else if (LevelBase* level = _levelBase.get(); level && level->newUnitEffect) {
        effect = level->newUnitEffect.get();
    }
    if (!effect) return;
    PlaySound("Audios/sfx_tranform");
    const engine::Ref<engine::GameObject> source(effect);
    // The position is captured by value, so the cell is not needed when the effect starts. The
    // effect's source is checked again, as it may be gone by then.
    engine::Tweens::DelayedCall(kUnlockEffectDelay, [source, at, appears] {
        const engine::GameObject* originalObject = source.get();
        if (!originalObject) return;
        engine::GameObject* shown = engine::PoolManager::Instance().Spawn(originalObject, at, engine::math::Identity());
        if (!shown || !appears) return;
        shown->SetActive(true);
        const engine::Ref<engine::GameObject> instance(shown);
        // Counted from the spawn: an effect shown at 2.5 s returns to the pool at 5.5 s.
        engine::Tweens::DelayedCall(kAppearEffectTime, [instance] {
            if (engine::GameObject* go = instance.get()) engine::PoolManager::Instance().Despawn(go);
        });
    }).SetTarget(this);
}

void GameController::SetUINewUnit() {
    _isShowingNewUnit = true;
    // A tutorial may have taken Fight away until its step is done; the presentation gives
    // back what it found.
    _fightShownBeforeNewUnit = fightButton && fightButton->gameObject()->activeSelf();
    // Runs after the Fight button's state was read, so what is remembered is the state before the
    // presentation.
    HideArrangingButtons();
    if (LevelBase* level = _levelBase.get()) SetActive(level->cover, false);
    if (Field* grid = field.get()) {
        grid->Hide();
        // The hidden grid takes no drags either: the units standing for the show stay put.
        grid->SetEnabled(false);
    }
    if (Controllers::UIGameController* hud = Hud()) hud->SetUIOnDelete();
    if (RewardController* lucky = LuckyReward()) lucky->Hide();
}

void GameController::TurnOffUINewUnit() {
    // Must be cleared first: UpdateButtonStatus returns early while it is set, and the buy buttons
    // would stay as the show left them.
    _isShowingNewUnit = false;
    // Fight returns only if it was visible when the presentation began.
    SetActive(fightButton, _fightShownBeforeNewUnit);
    UpdateButtonStatus();
    ActiveButtonGroup();
    if (Field* grid = field.get()) {
        // Show and SetEnabled undo the pair in SetUINewUnit; with only one of them the grid would
        // be visible but take no drags, or the reverse.
        grid->Show();
        grid->SetEnabled(true);
    }
    if (Controllers::UIGameController* hud = Hud()) hud->SetUIOnPlayingImmediately();
    if (RewardController* lucky = LuckyReward()) lucky->Show();
    StartShowOffer();
}

}  // namespace Puzzle
