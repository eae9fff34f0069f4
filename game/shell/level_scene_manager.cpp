/*
 * Drives the level sequence: it waits for the units and maps, loads the scene that fits the
 * current level, and sets the HUD to match. A win saves the new level first, then schedules the
 * rate prompt and the milestones, and only then loads the next scene, because the choice of a
 * free-unit offer depends on whether a rate prompt is pending. Popups are opened by delayed
 * coroutines, since each scene load hides those already open. Independently of this, the per-frame
 * update watches the network once the player is far enough.
 */
#include "game/shell/level_scene_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "game/battlefield/environment_manager.h"
#include "game/battlefield/unit_manager.h"
#include "game/common/config_game.h"
#include "game/common/game_info.h"
#include "game/data/config/game_config.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/data/tables/level_manager.h"
#include "game/screen/popup_base.h"
#include "game/services/game_services.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/main_controller.h"
#include "game/rewards/popup_free_unit.h"
#include "game/services/prompts/popup_rate.h"
#include "game/shell/popup_controller.h"
#include "game/shell/popup_loading.h"
#include "game/shell/popup_no_internet.h"
#include "game/shell/ui_game_controller.h"

namespace Controllers {
namespace {

Puzzle::Data::DataManager& Data() { return Puzzle::Data::DataManager::Instance(); }

// Looked up at each use and null when a level scene runs without the main controller, so callers
// test it.
UIGameController* Hud() { return IAppParts::FindHud(); }

PopupController* Popups() { return IAppParts::FindPopups(); }

}  // namespace

// --- rules -------------------------------------------------------------------------------

int LevelSceneManager::FirstRateLevel(int currentLevel, const RateSettings& rate) {
    // The first scheduled level not yet passed wins; equality counts as not passed. With 5, 10 and
    // a gap of 8, a run started at level 3 gets 5, at 7 gets 10, and at 12 gets 12 + 8 = 20.
    int level = rate.firstLevelShowRate;
    if (level < currentLevel) level = rate.secondsLevelShowRate;
    if (level < currentLevel) level = currentLevel + rate.numberLevelBetweenShowRate;
    return level;
}

LevelSceneManager::FreeUnitRule LevelSceneManager::FreeUnitDue(int currentLevel, int lastFreeUnitLevel, int defeatTimes,
                                                               bool rateShowing, int levelPassedForFreeUnit,
                                                               int defeatedTimesForFreeUnit,
                                                               int levelEnableAutoFormat) {
    // The first level never offers, nor does the level noted in lastFreeUnitLevel, which keeps a
    // restart there from offering again.
    if (currentLevel == 0 || lastFreeUnitLevel == currentLevel) return FreeUnitRule::None;
    // The rules count levels from 1, while currentLevel counts from 0. With a period of 5, numbers
    // 6, 11 and 16 qualify, which are indexes 5, 10 and 15. A period of 1 never leaves remainder 1
    // and so never offers.
    const int number = currentLevel + 1;
    const bool allowed = !rateShowing && number > levelEnableAutoFormat;
    // A period of 0 would divide by zero: such a rule never offers.
    if (allowed && levelPassedForFreeUnit != 0 && number % levelPassedForFreeUnit == 1) return FreeUnitRule::Level;
    // Tested only when the level rule did not apply. With a period of 3, it holds at 3, 6 or 9
    // defeats; 0 defeats is excluded because (0 + 1) % 3 would also be 1.
    if (allowed && defeatTimes != 0 && defeatedTimesForFreeUnit != 0 &&
        (defeatTimes + 1) % defeatedTimesForFreeUnit == 1)
        return FreeUnitRule::Defeat;
    return FreeUnitRule::None;
}

LevelSceneManager::RateSettings LevelSceneManager::ReadRateSettings() {
    RateSettings rate;
    const auto& read = Puzzle::GameServices::Current().RemoteRateLevels;
    // Both an unset reader and a reader without values leave the three settings at 0.
    const std::optional<Puzzle::GameServices::RateLevels> levels = read ? read() : std::nullopt;
    if (!levels) return rate;
    rate.firstLevelShowRate = levels->first;
    rate.secondsLevelShowRate = levels->second;
    rate.numberLevelBetweenShowRate = levels->between;
    return rate;
}

// --- life --------------------------------------------------------------------------------

void LevelSceneManager::Awake() {
    IsDestroyed = false;
    engine::DontDestroyOnLoad(gameObject());
    if (IAppParts* parts = IAppParts::Find()) parts->Register(*this);
    // A negative stored level is raised to 0, so later comparisons and level numbers start from a
    // valid index.
    _currentLevel = std::max(Data().UserData.CurrentLevel(), 0);
}

void LevelSceneManager::Start() {
    _sceneLoadedListener = engine::SceneManager::sceneLoaded().Add([](engine::Scene, engine::LoadSceneMode) {
        if (PopupController* popups = Popups()) popups->HideAll();
    });
    // Relies on Awake having read _currentLevel. The target is fixed here for the run; afterwards
    // only ShowRate moves it.
    _levelForRate = FirstRateLevel(_currentLevel, ReadRateSettings());
    StartCoroutine(WaitForContent());
}

void LevelSceneManager::OnDestroy() {
    BaseController::OnDestroy();
    // During shutdown the engine may already be gone, and its event must not be reached then.
    if (_sceneLoadedListener && engine::Engine::HasCurrent())
        engine::SceneManager::sceneLoaded().Remove(_sceneLoadedListener);
    _sceneLoadedListener = 0;
}

engine::Routine LevelSceneManager::WaitForContent() {
    co_await engine::WaitUntil([] {
        // A manager that does not exist yet counts as still loading, so the wait simply goes on.
        auto* units = Puzzle::UnitManager::Instance();
        auto* maps = Puzzle::EnvironmentManager::Instance();
        return units && units->IsLoadSuccess() && maps && maps->IsLoadSuccess;
    });
    LoadNextLevel();
    // The HUD is looked up inside the callback, because it may have gone by the time the delay
    // ends.
    if (auto* main = Controllers::MainController::Find()) {
        main->DelayShowBannerAds([] {
            if (UIGameController* hud = Hud()) hud->HideFakeLoading();
        });
    } else if (auto* hud = engine::FindObjectOfType<UIGameController>()) {
        // Opened without the persistent root: nothing would ever release the cover.
        hud->HideFakeLoading();
    }
}

// --- levels ------------------------------------------------------------------------------

int LevelSceneManager::GetNumLevel() const { return Puzzle::Data::LevelManager::Instance().NumberLevel(); }

// The index is ignored. A usable table also sets the current level id as a side effect; an empty
// one leaves that id unchanged.
std::string LevelSceneManager::GetLevelName(int /*index*/) {
    if (GetNumLevel() <= 0) return LEVEL_COMING_SOON;
    GameInfo::SetCurrentLevelId(LEVEL_BASE);
    return LEVEL_BASE;
}

void LevelSceneManager::LoadScene(const std::string& name) {
    // An unknown name leaves the present scene running. Callers are not told and go on to update
    // the HUD.
    if (!engine::SceneManager::IsRegistered(name)) {
        engine::Debug::LogError("No scene named " + name + " to load");
        return;
    }
    engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Single);
}

void LevelSceneManager::LoadNextLevel() {
    std::string scene;
    // With 50 levels, indexes 0 to 49 are playable and 50 sets isFinished. Nothing here clears
    // that flag again, so an index back inside the table still loads the coming-soon scene.
    if (_currentLevel < GetNumLevel()) {
        scene = isFinished ? LEVEL_COMING_SOON : GetLevelName(_currentLevel);
    } else {
        isFinished = true;
        scene = LEVEL_COMING_SOON;
    }
    LoadScene(scene);

    if (UIGameController* hud = Hud()) {
        if (isFinished) hud->SetUIComingSoon();
        else hud->SetUIOnPlaying();
        hud->SetLevelTitle(_currentLevel);
    }
    // Reported on every load of level 0, a restart included.
    if (_currentLevel == 0) Puzzle::GameServices::Current().Milestone(Puzzle::GameServices::Milestones::TutorialBegin);
    if (!isFinished) OfferFreeUnit();

    const engine::Scene active = engine::SceneManager::GetActiveScene();
    engine::Debug::Log(fmt::format("Check Scene Manager: {} {}", active.name(), engine::SceneManager::sceneCount()));
}

void LevelSceneManager::OfferFreeUnit() {
    const auto& config = Consts::GameConfig::Instance();
    const auto& save = Data().SaveGameData;
    const FreeUnitRule rule =
        FreeUnitDue(_currentLevel, save.lastFreeUnitLevel, save.defeatTimes, _rateShowing,
                    config.levelPassedForFreeUnit, config.defeatedTimesForFreeUnit, config.levelEnableAutoFormat);
    if (rule != FreeUnitRule::None) StartCoroutine(DelayShowFreeUnit());
}

engine::Routine LevelSceneManager::DelayShowFreeUnit() {
    // The wait puts the popup after the scene load, whose listener from Start would otherwise hide
    // it.
    co_await engine::WaitForSeconds(FREE_UNIT_DELAY);
    ++_freeUnitRequests;
    if (PopupController* popups = Popups())
        if (Controllers::PopupFreeUnit* popup = popups->PopupFreeUnit.get()) popup->Show();
}

void LevelSceneManager::WinLevel() {
    // Winning the last level moves one past the table, which LoadNextLevel takes as finished; a
    // further win from there goes back to 0.
    _currentLevel = _currentLevel < GetNumLevel() ? _currentLevel + 1 : 0;
    // The level and the count of wins in one write.
    Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::LevelChosen, [this](auto& data) {
        data.UserData.SetCurrentLevel(_currentLevel);
        data.SaveGameData.NumLevelCompleted += 1;
    });
    // Must stay ahead of LoadNextLevel: it sets _rateShowing, which keeps FreeUnitDue from
    // offering a free unit on the same load.
    ShowRate();
    StartCoroutine(Milestones());
    LoadNextLevel();
}

void LevelSceneManager::CalculateReplay() {
    Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::LevelChosen, [this](auto& data) {
        data.UserData.SetCurrentLevel(_currentLevel);
    });
}

void LevelSceneManager::RestartLevel() {
    CalculateReplay();
    LoadNextLevel();
}

// Leaves _currentLevel alone and offers no free unit, so the boss scene does not shift the level
// sequence.
void LevelSceneManager::LoadBossLevel() {
    if (_currentLevel >= GetNumLevel()) isFinished = true;
    LoadScene(LEVEL_BOSS);
    if (UIGameController* hud = Hud()) {
        if (isFinished) hud->SetUIComingSoon();
        else hud->SetUIOnPlaying();
        hud->SetLevelBoss();
    }
}

// --- rate prompt and milestones ---------------------------------------------------------

void LevelSceneManager::ShowRate() {
    if (Data().SettingData.HasRate()) return;
    const RateSettings rate = ReadRateSettings();
    // With a first level of 5 and a gap of 8, a run started at level 3 prompts on reaching 5,
    // moves the target to 13 on reaching 6, and prompts again at 13.
    if (_currentLevel == rate.firstLevelShowRate || _currentLevel == _levelForRate) {
        if (_rateShowing) return;
        _rateShowing = true;
        StartCoroutine(DelayShowRate());
    } else if (_levelForRate < _currentLevel) {
        _levelForRate += rate.numberLevelBetweenShowRate;
    }
}

engine::Routine LevelSceneManager::DelayShowRate() {
    co_await engine::WaitForSeconds(RATE_DELAY);
    ++_rateRequests;
    if (PopupController* popups = Popups())
        if (Controllers::PopupRate* popup = popups->PopupRate.get()) popup->Show();
    // The flag covers only the wait before the prompt, not the time the prompt stays open.
    _rateShowing = false;
}

engine::Routine LevelSceneManager::Milestones() {
    co_await engine::WaitForEndOfFrame{};
    // The level has already advanced, so 2 means the level with index 1 was just won.
    if (_currentLevel == 2)
        Puzzle::GameServices::Current().Milestone(Puzzle::GameServices::Milestones::TutorialComplete);
    const int completed = Data().SaveGameData.NumLevelCompleted;
    // Reports wins 5, 10 and so on up to 50; win 7 or 55 reports nothing.
    if (completed > 0 && completed % 5 == 0 && completed <= 50)
        Puzzle::GameServices::Current().Event("campaign_complete_level_" + std::to_string(completed));
}

// --- network -----------------------------------------------------------------------------

void LevelSceneManager::ShowNoInternet() {
    if (PopupController* popups = Popups(); popups && popups->PopupNoInternet) popups->PopupNoInternet->Show();
}

void LevelSceneManager::Update() {
    // While the popup is open nothing is checked and _tick stands still. The + 1 turns the index
    // into a level number: a start value of 5 begins at index 4.
    if (GameInfo::IsPopupNoInternetShow() || _currentLevel + 1 < ConfigGame::LevelStartCheckInternet) return;
    auto* main = Controllers::MainController::Find();
    if (!main) return;
    main->CheckInternetReachable();
    if (!ConfigGame::CheckOnlyInternetReachAbility) {
        // _tick starts at 0, so the first connection test comes after about 60 seconds of checked
        // play, while reachability is tested each frame.
        if (_tick >= _timeCheck) {
            main->CheckInternetConnect();
            _tick = 0;
        }
        _tick += engine::Time::deltaTime();
    }
    if (GameInfo::IsLastestCheckNetworkFail() || GameInfo::IsLastestCheckInternetFail()) ShowNoInternet();
}

void LevelSceneManager::CheckInternet() {
    engine::Debug::Log(fmt::format("==> Check Internet: {} {}", _currentLevel, ConfigGame::LevelStartCheckInternet));
    if (_currentLevel + 1 < ConfigGame::LevelStartCheckInternet) return;
    auto* main = Controllers::MainController::Find();
    if (!main) return;
    // No reachability settles the matter at once; otherwise the loading popup covers the
    // connection test, whose outcome is not awaited here.
    if (!main->CheckInternetReachable()) {
        ShowNoInternet();
        return;
    }
    if (!ConfigGame::CheckOnlyInternetReachAbility) {
        if (PopupController* popups = Popups(); popups && popups->PopupLoading) popups->PopupLoading->Show(false);
        main->CheckInternetConnect();
    }
}

}  // namespace Controllers
