// GameController: the automatic formation, delete mode and the grid queries.
#include <vector>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "game/battle/game_controller.h"
#include "game/battle/level_base.h"
#include "game/common/my_func.h"
#include "game/common/set_active.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/reward_controller.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/services/game_services.h"
#include "game/shell/ui_game_controller.h"

namespace Puzzle {

using Entity::Race;

namespace {

// Cells in one grid row. A cell's row is its index divided by this: 0-4 are row 1, 5-9 row 2 and
// 10-14 row 3.
constexpr int kRowLength = 5;
// Intensity of defaultLight while delete mode is on; StopDeleteMode sets it back to 1.
constexpr float kDimmedLight = 0.4f;

Data::DataManager& Records() { return Data::DataManager::Instance(); }

using Row = std::vector<PlaceBox*>;

// Takes the first cell left in the first row of `order` that has one; none when all are used.
PlaceBox* TakeCell(Row* const (&order)[3]) {
    // Rows are tried in the caller's order, so a later row is touched only once the earlier ones
    // are empty.
    for (Row* row : order) {
        if (row->empty()) continue;
        PlaceBox* cell = row->front();
        // The row is the caller's own, so a cell taken here cannot be handed out twice.
        row->erase(row->begin());
        return cell;
    }
    return nullptr;
}

void LogSlots(const Row& row1, const Row& row2, const Row& row3) {
    engine::Debug::Log(
        fmt::format("Available slots: Row 1 - {0}, Row 2 - {1}, Row 3: {2}", row1.size(), row2.size(), row3.size()));
}

}  // namespace

// --- automatic formation -----------------------------------------------------------------------

void GameController::OnAutoFormatButton() {
    // Units may be rearranged only while the level is ready and no battle runs.
    if (!_isReady || IsPlaying()) return;
    // The free use it takes and the new grid in one write.
    Data::PlayerProgress::Scope formation(Data::ProgressAction::Formation);
    Data::SaveGameData& save = Records().SaveGameData;
    // With showFormat set and formatFreeCount at 1, this press takes the count to 0 and the next
    // one goes down the video branch.
    if (save.showFormat && save.formatFreeCount <= 0) {
        if (!_isHasMainController) {
            // Nothing to pay with in a scene opened on its own: the formation is free.
            AutoFormation();
        } else if (ZeoMobileAds::ZeoMobileAdImplement* ads = GameServices::Current().AdsController()) {
            if (Controllers::UIGameController* hud = Hud()) {
                LevelBase* level = _levelBase.get();
                engine::ui::Button* button = level ? level->btnAutoFormat.get() : nullptr;
                hud->buttonAdsTrigger = button ? button->gameObject()->GetComponent<Components::ButtonAd>() : nullptr;
            }
            // The reward may arrive after this call has returned. The reference is resolved then,
            // and a controller gone by that time forms nothing.
            const engine::Ref<GameController> self(this);
            ads->ShowRewardedVideo("video_formation", [self] {
                if (GameController* controller = self.get()) controller->AutoFormation();
            });
        }
    } else {
        save.formatFreeCount -= 1;
        AutoFormation();
    }
    UpdateFormationFreeCount();
}

void GameController::AutoFormation() {
    if (!field) return;
    // AutoFormation opens its own scope because the video callback may run it when the button's
    // scope has already ended.
    Data::PlayerProgress::Scope formation(Data::ProgressAction::Formation);
    Row rows[3];
    // Cell 7 goes to rows[1], as 7 / 5 is 1. A missing cell just makes its row shorter.
    for (int i = 0; i < 3 * kRowLength; ++i)
        if (PlaceBox* cell = field->GetPlaceableBox(i)) rows[i / kRowLength].push_back(cell);
    Row& row1 = rows[0];
    Row& row2 = rows[1];
    Row& row3 = rows[2];

    std::vector<Unit*> melee;
    std::vector<Unit*> ranger;
    // The saved grid says which cells to look at, but the units come from the cells themselves.
    // They must be gathered before the cells are reset below.
    for (const auto& [cellIndex, entity] : Records().SaveGameData.Units) {
        const PlaceBox* cell = field->GetPlaceableBox(cellIndex);
        // A negative key is no place on the grid: TryBuyUnit passes -1 to ask for a cell for a new
        // unit. Free cells (placeable) are skipped as well.
        if (cellIndex < 0 || !cell || cell->placeable) continue;
        Unit* unit = cell->currentUnit.get();
        if (!unit) continue;
        (unit->race == Race::Melee ? melee : ranger).push_back(unit);
    }
    engine::Debug::Log("Melee count: " + std::to_string(melee.size()));
    engine::Debug::Log("Ranger count: " + std::to_string(ranger.size()));

    // Units and the cells within each row are shuffled, so repeated presses give different layouts
    // while the row preferences below still hold.
    MyFunc::Shuffle(melee);
    MyFunc::Shuffle(ranger);
    MyFunc::Shuffle(row1);
    MyFunc::Shuffle(row2);
    MyFunc::Shuffle(row3);

    // The whole grid is reset before the first unit is placed; resetting cell by cell in between
    // would undo placements already made.
    for (const auto& cell : field->placeableBoxes)
        if (cell) cell->Reset();

    const auto place = [](Unit* unit, PlaceBox* cell) {
        if (!cell) return;  // no cell left: the unit stays where it is, unplaced
        // A swap still sliding this unit must not carry it off its new cell.
        engine::Tweens::Kill(&unit->transform());
        cell->PlaceUnit(unit);
    };
    // Melee units choose first and fill from row 3 towards row 1. With full rows, 7 of them take
    // the 5 cells of row 3 and 2 of row 2.
    Row* const meleeOrder[3] = {&row3, &row2, &row1};
    for (Unit* unit : melee) {
        LogSlots(row1, row2, row3);
        place(unit, TakeCell(meleeOrder));
    }
    // Rangers fill the other way from what is left. After those 7 melee units, 8 rangers take the
    // 5 cells of row 1 and the last 3 of row 2.
    Row* const rangerOrder[3] = {&row1, &row2, &row3};
    for (Unit* unit : ranger) {
        LogSlots(row1, row2, row3);
        place(unit, TakeCell(rangerOrder));
    }
    // Saved only after the last placement, so no half-built layout is stored.
    Save();
}

void GameController::UpdateFormationFreeCount() {
    LevelBase* level = _levelBase.get();
    if (!level) return;
    const Data::SaveGameData& save = Records().SaveGameData;
    // The same test as in OnAutoFormatButton: the counter disappears once no free use is left.
    if (save.showFormat && save.formatFreeCount <= 0) {
        SetActive(level->formatCountGroup, false);
        return;
    }
    SetActive(level->formatCountGroup, true);
    if (engine::ui::Text* text = level->formatFreeCount.get()) text->SetText(std::to_string(save.formatFreeCount));
    engine::Debug::Log("formatFreeCount: " + std::to_string(save.formatFreeCount));
}

// --- delete mode ---------------------------------------------------------------------------------

void GameController::ActiveDeleteMode() {
    // _isShowingNewUnit keeps delete mode from starting in the middle of an unlock presentation,
    // which hides and disables the same grid.
    if (!_isReady || IsPlaying() || _isShowingNewUnit) return;
    GameServices::Current().Event("main_remove");
    SetUIDelete();
    if (Field* grid = field.get()) grid->isDeleteMode = true;
    if (LevelBase* level = _levelBase.get()) {
        if (engine::Light* light = level->defaultLight.get()) light->SetIntensity(kDimmedLight);
        SetActive(level->highlightLight, true);
    }
    if (RewardController* lucky = LuckyReward()) lucky->Stop();
}

// Only the screen part of delete mode; the grid flag and the lights are set by ActiveDeleteMode.
void GameController::SetUIDelete() {
    HideArrangingButtons();
    if (LevelBase* level = _levelBase.get()) {
        SetActive(level->deleteArea, true);
        SetActive(level->btnStopDeleteMode, true);
    }
    if (Controllers::UIGameController* hud = Hud()) hud->SetUIOnDelete();
}

// Takes back what ActiveDeleteMode set. It has no phase check, so the mode can be left whatever
// the state of the battle.
void GameController::StopDeleteMode() {
    SetUIDefault();
    if (Field* grid = field.get()) grid->isDeleteMode = false;
    if (LevelBase* level = _levelBase.get()) {
        if (engine::Light* light = level->defaultLight.get()) light->SetIntensity(1);
        SetActive(level->highlightLight, false);
    }
    if (RewardController* lucky = LuckyReward()) lucky->CheckAndShowReward();
}

// --- queries --------------------------------------------------------------------------------------

Unit* GameController::GetUnit(int placeBoxId) const {
    // A missing grid, a missing cell and an empty cell all give null.
    const PlaceBox* cell = field ? field->GetPlaceableBox(placeBoxId) : nullptr;
    return cell ? cell->currentUnit.get() : nullptr;
}

Unit* GameController::GetFirstUnit(Race race) const {
    // The first match in team order, not in grid order; references to units that are gone are
    // skipped. _playerTeam must have been set.
    for (const auto& ref : *_playerTeam)
        if (Unit* unit = ref.get(); unit && unit->race == race) return unit;
    return nullptr;
}

}  // namespace Puzzle
