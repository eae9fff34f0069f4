/*
 * Runs the developer panel: a button either changes a choice (level, unit level, race) or acts on
 * the saved records, the wallet, the battle or the camera. Start wires the buttons once; from then
 * on each press goes through a small lambda to a method of the popup. Refresh rewrites the labels
 * from the current records and choices, and Report writes the outcome to the status line and the
 * log. The battle and level managers are looked up anew at each action, so the actions also work
 * in scenes that have neither.
 */
#include "game/debug/popup_debug.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/store/pref_store.h"
#include "engine/ui/image.h"
#include "game/battle/game_controller.h"
#include "game/battlefield/place_box.h"
#include "game/common/const.h"
#include "game/common/game_info.h"
#include "game/common/my_func.h"
#include "game/data/records/data_manager.h"
#include "game/data/tables/level_manager.h"
#include "game/debug/debug_access.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/main_controller.h"
#include "game/shell/shell_ui.h"
#include "game/shell/ui_game_controller.h"

namespace Controllers {
namespace {

using Puzzle::Entity::Race;
using Puzzle::Entity::Team;

// The saved grid's cells: three rows of five.
constexpr int kGridCells = 15;

Puzzle::Data::DataManager& Records() { return Puzzle::Data::DataManager::Instance(); }

// The battle controller of the level scene, when one is loaded.
Puzzle::GameController* Battle() {
    // The main controller's own reference is preferred; the search through the scene covers a
    // missing controller or an empty reference. The result can still be null, so callers test it.
    if (MainController* main = MainController::Find(); main && main->Game) return main->Game.get();
    return engine::FindObjectOfType<Puzzle::GameController>();
}

LevelSceneManager* SceneManagerOfLevels() {
    // Same order of lookup as Battle: the main controller's reference first, then a search.
    if (MainController* main = MainController::Find(); main && main->LevelSceneManager)
        return main->LevelSceneManager.get();
    return engine::FindObjectOfType<LevelSceneManager>();
}

const char* RaceName(Race race) { return race == Race::Melee ? "Melee" : "Ranger"; }

// A new record that keeps the store hook of the one it replaces.
template <class Record>
void Renew(Record& record) {
    // The hook is taken out first because assigning a fresh Record would replace it along with the
    // values.
    auto hook = std::move(record.OnValueChanged);
    record = Record{};
    record.OnValueChanged = std::move(hook);
}

void Tint(engine::ui::Button* button, bool chosen) {
    if (!button) return;
    if (auto* image = button->gameObject()->GetComponent<engine::ui::Image>())
        image->SetColor(chosen ? ShellUi::Palette::Accept() : ShellUi::Palette::Neutral());
}

}  // namespace

const std::array<PopupDebug::CameraView, 4>& PopupDebug::CameraViews() {
    // Built on the first call and then shared. The order matters: a camera button's position in
    // cameraButtons is the index into this table.
    static const std::array<CameraView, 4> views{{
        {"BATTLE", {0, 5, -9.25f}, {35, 0, 0}, 70},  // the level scene's own pose
        {"TOP", {0, 16, -4}, {82, 0, 0}, 60},
        {"SIDE", {-12, 4, 0}, {15, 90, 0}, 60},
        {"WIDE", {0, 9, -15}, {35, 0, 0}, 70},
    }};
    return views;
}

// --- opening and wiring ------------------------------------------------------------------

void PopupDebug::Show() {
    // Tested before anything is changed, so a refused Show leaves the choices and the status line
    // as they were.
    if (!DebugAccess::InGameDebugAllowed()) {
        engine::Debug::LogWarning("PopupDebug: debugging is switched off in this build");
        return;
    }
    // A first press left over from an earlier opening must not count towards wiping the data.
    _clearArmed = false;
    // The saved level may lie past the end of the table: with 50 levels, a saved index of 60 is
    // shown as index 49.
    chosenLevel = std::clamp(Records().UserData.CurrentLevel(), 0, LastLevelIndex());
    chosenUnitLevel = std::clamp(chosenUnitLevel, 0, CONST::MAX_UNIT_LEVEL - 1);
    // An empty message clears the status line without adding a log entry.
    Report("");
    Refresh();
    PopupBase::Show();
}

void PopupDebug::Start() {
    PopupBase::Start();
    // Wire only adds listeners and removes none, so it must run once per popup; a second run would
    // make one press step twice.
    Wire();
}

void PopupDebug::Wire() {
    // The listeners hold this reference and test it at each press, so a press that comes after the
    // popup is gone does nothing.
    const engine::Ref<PopupDebug> self(this);
    const auto on = [self](const engine::Ref<engine::ui::Button>& button, auto action) {
        // A button not set in the scene is skipped, so a panel may leave some of them out.
        if (engine::ui::Button* b = button.get())
            b->onClick.Add([self, action] {
                if (PopupDebug* popup = self.get()) action(*popup);
            });
    };
    on(levelDownButton, [](PopupDebug& p) { p.StepLevel(-1); });
    on(levelUpButton, [](PopupDebug& p) { p.StepLevel(+1); });
    // chosenLevel is read when the button is pressed, not when it is wired.
    on(jumpButton, [](PopupDebug& p) { p.JumpToLevel(p.chosenLevel); });
    on(addGemButton, [](PopupDebug& p) { p.AddGems(SMALL_GEMS); });
    on(addManyGemButton, [](PopupDebug& p) { p.AddGems(LARGE_GEMS); });
    on(takeGemButton, [](PopupDebug& p) { p.TakeGems(SMALL_GEMS); });
    on(unitLevelDownButton, [](PopupDebug& p) { p.StepUnitLevel(-1); });
    on(unitLevelUpButton, [](PopupDebug& p) { p.StepUnitLevel(+1); });
    on(unitRaceButton, [](PopupDebug& p) {
        p.chosenRace = p.chosenRace == Race::Melee ? Race::Ranger : Race::Melee;
        p.Refresh();
    });
    on(addUnitButton, [](PopupDebug& p) { p.AddUnit(p.chosenUnitLevel, p.chosenRace); });
    // Bounded by both lists, so a surplus button gets no action. Each listener keeps its own copy
    // of the speed.
    for (size_t i = 0; i < speedButtons.size() && i < SPEEDS.size(); ++i)
        on(speedButtons[i], [speed = SPEEDS[i]](PopupDebug& p) { p.SetSpeed(speed); });
    for (size_t i = 0; i < cameraButtons.size(); ++i)
        on(cameraButtons[i], [index = static_cast<int>(i)](PopupDebug& p) { p.ApplyCameraView(index); });
    on(clearDataButton, [](PopupDebug& p) { p.PressClearData(); });
}

void PopupDebug::StepLevel(int step) {
    // At index 0 a step of -1 stays at 0, and at the last level a step of +1 stays there.
    chosenLevel = std::clamp(chosenLevel + step, 0, LastLevelIndex());
    Refresh();
}

void PopupDebug::StepUnitLevel(int step) {
    chosenUnitLevel = std::clamp(chosenUnitLevel + step, 0, CONST::MAX_UNIT_LEVEL - 1);
    Refresh();
}

// With an empty level table the count minus one would be -1, and std::clamp needs an upper bound
// that is not below the lower one; the floor of 0 keeps its callers valid.
int PopupDebug::LastLevelIndex() const { return std::max(0, Puzzle::Data::LevelManager::Instance().NumberLevel() - 1); }

void PopupDebug::Refresh() {
    // Indexes are 0-based inside and shown from 1: index 4 reads "Level 5".
    if (levelText) levelText->SetText(fmt::format("Level {}", chosenLevel + 1));
    if (gemText) gemText->SetText("Gems " + Puzzle::MyFunc::FormatMoney(Records().UserData.Gem()));
    if (unitText) unitText->SetText(fmt::format("{} {}", RaceName(chosenRace), chosenUnitLevel + 1));
    // Compared with the speed in force, not with the last button pressed, so a speed set elsewhere
    // is also marked at the next Refresh.
    for (size_t i = 0; i < speedButtons.size() && i < SPEEDS.size(); ++i)
        Tint(speedButtons[i].get(), SPEEDS[i] == GameInfo::speed());
}

void PopupDebug::Report(const std::string& message) {
    if (!message.empty()) engine::Debug::Log("[Debug] " + message);
    if (statusText) statusText->SetText(message);
}

// --- actions -----------------------------------------------------------------------------

void PopupDebug::JumpToLevel(int levelIndex) {
    levelIndex = std::max(0, levelIndex);
    // Must come before the manager is replaced or the scene is loaded, since both take their level
    // from this record.
    Records().UserData.SetCurrentLevel(levelIndex);
    Report(fmt::format("Jump to level {}", levelIndex + 1));
    if (LevelSceneManager* levels = SceneManagerOfLevels()) {
        // The manager takes the saved level only when it is made: a new one on the same
        // object starts the run over at that level and loads it once the content is in.
        engine::GameObject* host = levels->gameObject();
        // The host is fetched beforehand because `levels` may not be used after this call. Removal
        // is immediate so that the old manager is gone before the new one joins the same object.
        engine::DestroyImmediate(levels);
        host->AddComponent<LevelSceneManager>();
        return;
    }
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    if (engine::SceneManager::IsRegistered(scene)) engine::SceneManager::LoadScene(scene);
    else engine::Debug::LogWarning("PopupDebug: the active scene cannot be loaded again");
}

bool PopupDebug::AddGems(int64_t amount) {
    IWallet* wallet = Wallet();
    if (!wallet) {
        Report("No main controller: gems unchanged");
        return false;
    }
    wallet->AddGem(amount);
    Report("+" + Puzzle::MyFunc::FormatMoney(amount) + " gems");
    Refresh();
    return true;
}

bool PopupDebug::TakeGems(int64_t amount) {
    IWallet* wallet = Wallet();
    // The spending happens inside this condition: SpendGem is called only when there is a wallet,
    // and a false result ends the method before the labels are refreshed.
    if (!wallet || !wallet->SpendGem(amount)) {
        Report("Not enough gems");
        return false;
    }
    Report("-" + Puzzle::MyFunc::FormatMoney(amount) + " gems");
    Refresh();
    return true;
}

int PopupDebug::AddUnit(int level, Race race) {
    // Levels run from 0 to MAX_UNIT_LEVEL - 1, the same range StepUnitLevel keeps.
    if (level < 0 || level >= CONST::MAX_UNIT_LEVEL || (race != Race::Melee && race != Race::Ranger)) {
        Report("No such unit");
        return -1;
    }
    auto& save = Records().SaveGameData;
    int cellIndex = -1;
    Puzzle::GameController* game = Battle();
    // The live grid is used only while the controller is ready, unsettled and has a field;
    // otherwise the unit goes straight into the saved grid.
    if (game && game->isReady() && !game->isSettled() && game->field) {
        // Returns here instead of falling through to the saved grid, so a battle under way changes
        // neither.
        if (game->IsPlaying()) {
            Report("Not during a battle");
            return -1;
        }
        Puzzle::PlaceBox* cell = game->field->GetPlaceableBox(-1);
        Puzzle::Unit* unit =
            cell ? game->CreateUnit(level, race, cell->transform().position(), {1, 1, 1}, Team::Player, false)
                 : nullptr;
        // Without a free cell there is no unit either, and cellIndex stays -1 for the shared check
        // below. The unit is placed before Save so that the controller saves with it on its cell.
        if (unit) {
            cell->PlaceUnit(unit);
            cellIndex = cell->index;
            game->Save();
            game->UpdateButtonStatus();
        }
    } else {
        // Stops at the first free cell: with 0, 1 and 3 taken, i = 2 sets cellIndex to 2 and ends
        // the loop.
        for (int i = 0; i < kGridCells && cellIndex < 0; ++i)
            if (!save.Units.contains(i)) cellIndex = i;
        if (cellIndex >= 0) save.Units[cellIndex] = Puzzle::UnitEntity{level, race};
    }
    if (cellIndex < 0) {
        Report("No more space left");
        return -1;
    }
    // The saved-grid branch has only changed the record in memory until this call.
    Records().SaveGame();
    Report(fmt::format("{} {} on cell {}", RaceName(race), level + 1, cellIndex));
    return cellIndex;
}

void PopupDebug::PressClearData() {
    if (!_clearArmed) {
        // The first press only arms; Show disarms again.
        _clearArmed = true;
        Report("Press CLEAR DATA again to wipe the saved data");
        return;
    }
    ClearData();
}

void PopupDebug::ClearData() {
    // The records in memory are reset along with the store; otherwise a later SaveGame would write
    // the old units back.
    engine::PlayerPrefs::DeleteAll();
    auto& data = Records();
    Renew(data.UserData);
    Renew(data.SettingData);
    data.SaveGameData = Puzzle::Data::SaveGameData{};
    engine::Debug::Log("[Debug] Saved data cleared");

    // Tested before any object is destroyed: without a first scene the current run stays up,
    // though its data is already cleared.
    if (!engine::SceneManager::IsRegistered(FIRST_SCENE)) {
        engine::Debug::LogWarning("PopupDebug: no first scene to start again from");
        return;
    }
    // The persistent parts of this run go first, or the new run would have two of each.
    Controllers::MainController* main = Controllers::MainController::Find();
    UIGameController* hud = main && main->UIGame ? main->UIGame.get() : engine::FindObjectOfType<UIGameController>();
    if (hud) engine::Destroy(hud->gameObject());
    if (LevelSceneManager* levels = SceneManagerOfLevels()) engine::Destroy(levels->gameObject());
    // Comes last because the HUD and the level manager are both looked up through the main
    // controller first.
    if (main) engine::Destroy(main->gameObject());
    engine::SceneManager::LoadScene(FIRST_SCENE);
}

bool PopupDebug::SetSpeed(int speed) {
    if (std::find(SPEEDS.begin(), SPEEDS.end(), speed) == SPEEDS.end()) return false;
    GameInfo::SetSpeed(speed);
    // Outside a battle only the stored speed changes and the time scale is left alone.
    if (Puzzle::GameController* game = Battle(); game && game->IsPlaying())
        engine::Time::SetTimeScale(static_cast<float>(speed));
    Report(fmt::format("Battle speed x{}", speed));
    Refresh();
    return true;
}

bool PopupDebug::ApplyCameraView(int index) {
    engine::Camera* camera = engine::Camera::main();
    // The index is checked here, so a camera button beyond the table does nothing when pressed.
    if (!camera || index < 0 || index >= static_cast<int>(CameraViews().size())) return false;
    const CameraView& view = CameraViews()[static_cast<size_t>(index)];
    camera->transform().SetPosition(view.position);
    camera->transform().SetEulerAngles(view.eulerAngles);
    camera->SetFieldOfView(view.fieldOfView);
    Report(std::string("Camera ") + view.name);
    return true;
}

void PopupDebug::RemapReferences(const engine::CloneMap& map) {
    // Points a cloned popup's references at the clone's own widgets. A new reference field needs
    // its line here too, or the clone would keep the original's widget.
    PopupBase::RemapReferences(map);
    map.Remap(levelText);
    map.Remap(levelDownButton);
    map.Remap(levelUpButton);
    map.Remap(jumpButton);
    map.Remap(gemText);
    map.Remap(addGemButton);
    map.Remap(addManyGemButton);
    map.Remap(takeGemButton);
    map.Remap(unitText);
    map.Remap(unitLevelDownButton);
    map.Remap(unitLevelUpButton);
    map.Remap(unitRaceButton);
    map.Remap(addUnitButton);
    for (auto& b : speedButtons) map.Remap(b);
    for (auto& b : cameraButtons) map.Remap(b);
    map.Remap(clearDataButton);
    map.Remap(statusText);
}

}  // namespace Controllers
