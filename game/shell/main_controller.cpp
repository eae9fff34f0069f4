/*
 * Keeps the application's root object alive across scenes and ties its long-lived parts together.
 * Awake claims the instance slot, takes on the shared roles and listens to the wallet; Start then
 * brings up the services and the first-open setup. The other parts arrive through Register and are
 * handed out by the getters, which give null until then. Leaving the application commits the
 * player's record, and the connection checks leave their results in GameInfo. A second controller
 * never gets the slot, and Start and the save check for that.
 */
#include "game/shell/main_controller.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/net/network_reachability.h"
#include "engine/net/web_requests.h"
#include "game/battle/game_controller.h"
#include "game/common/const.h"
#include "game/common/date_time.h"
#include "game/common/game_info.h"
#include "game/data/config/game_config.h"
#include "game/data/progress/player_progress.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/offline_progress.h"
#include "game/rewards/reward_controller.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/services/connectivity/common_settings.h"
#include "game/services/game_services.h"
#include "game/shell/level_scene_manager.h"
#include "game/shell/popup_alert.h"
#include "game/shell/popup_controller.h"
#include "game/shell/popup_loading.h"
#include "game/shell/ui_game_controller.h"

namespace Controllers {
namespace {

// Holds the controller that won the slot in Awake. As an engine service it ends with its engine,
// like the cache below.
struct MainControllerInstance final : engine::EngineService {
    engine::Ref<MainController> instance;
};

MainControllerInstance& InstanceSlot() { return engine::Engine::Current().Service<MainControllerInstance>(); }

// The cache lives with the engine: a new engine (a new run, a new test) must never
// see a reference into the object table of the one before.
struct MainControllerCache final : engine::EngineService {
    engine::Ref<MainController> cached;
};

constexpr int kPageTimeoutMs = 5000;
constexpr size_t kPageBlock = 80;
constexpr size_t kPageMaxBytes = size_t{256} * 1024;

}  // namespace

MainController* MainController::Instance() { return InstanceSlot().instance.get(); }

// Unlike Instance, this searches the loaded objects, so it can return a controller whose Awake has
// not run yet. A failed search caches null, which makes the next call search again.
MainController* MainController::Find() {
    auto& cache = engine::Engine::Current().Service<MainControllerCache>();
    if (auto* found = cache.cached.get(); found && !found->IsDestroyed) return found;
    cache.cached = engine::FindObjectOfType<MainController>();
    return cache.cached.get();
}

void MainController::Awake() {
    IsDestroyed = false;
    if (MainController* other = Instance(); other && other != this) {
        // A second first scene (a reload) must not make a second wallet owner.
        engine::Debug::LogWarning("A main controller already runs; the new one is removed");
        // Returning here leaves the slot, the roles and the wallet listener with the first
        // controller.
        engine::Destroy(gameObject());
        return;
    }
    // The UI is laid out for a 1080-wide portrait canvas; the height follows the screen.
    CONST::SetSCREEN_WIDTH(CONST::CANVAS_WIDTH);
    // Scales the height by the same factor as the width: a 720x1280 screen gives 1280 * 1080 / 720
    // = 1920. The lower bound of 1 prevents a division by zero when the screen reports no width.
    CONST::SetSCREEN_HEIGHT(engine::Screen::height() * CONST::CANVAS_WIDTH / std::max(1, engine::Screen::width()));
    engine::Debug::Log(fmt::format("{}x{}", CONST::SCREEN_WIDTH(), CONST::SCREEN_HEIGHT()));

    Popup = gameObject()->GetComponentInChildren<PopupController>(true);
    engine::DontDestroyOnLoad(gameObject());
    InstanceSlot().instance = this;
    SetRoles(*this, *this, *this);
    // The gem box follows the wallet, whoever changed it.
    const engine::Ref<MainController> self(this);
    // The handler holds a Ref instead of a bare pointer and resolves it on each call, so a wallet
    // change after this controller is gone does nothing.
    Puzzle::Data::PlayerProgress::Instance().OnChanged.push_back([self](const Puzzle::Data::ProgressChange& change) {
        MainController* main = self.get();
        if (main && change.gems && main->UIGame) main->UIGame->UpdateGemBox();
    });
}

void MainController::Start() {
    // A duplicate turned away in Awake must not initialize the services a second time.
    if (Instance() != this) return;
    engine::Debug::Log("Init Main Controller");
    Puzzle::GameServices& kit = Puzzle::GameServices::Current();
    // The kit is initialized before its remote configuration and ads are asked for. Each hook is
    // optional, and without an ads factory the kit is handed a null controller.
    if (kit.InitializeKit) kit.InitializeKit();
    if (Consts::IRemoteConfig* remote = kit.RemoteConfig ? kit.RemoteConfig() : nullptr)
        Consts::GameConfig::Instance().SetDefaultConfigs(*remote);
    if (kit.MakeAdsController) _adsController = kit.MakeAdsController();
    kit.SetAdsController(_adsController);
    if (inGameDebugObj) inGameDebugObj->SetActive(kit.AllowInGameDebug && kit.AllowInGameDebug());
    if (Puzzle::Data::DataManager::Instance().UserData.IsFirstTimePlaying()) HandleFirstOpen();
}

void MainController::HandleFirstOpen() {
    engine::Debug::Log("==> Handle First Open");
    auto& progress = Puzzle::Data::PlayerProgress::Instance();
    // The commit below clears this flag, so a repeated call cannot overwrite cells 2 and 4 once
    // the player has moved or merged units.
    if (!progress.Records().UserData.IsFirstOpen()) return;
    // The starter units and the cleared flag in one write: a run killed now finds both
    // or neither.
    progress.Commit(Puzzle::Data::ProgressAction::FirstOpen, [](Puzzle::Data::DataManager& data) {
        data.SaveGameData.Units[2] = Puzzle::UnitEntity{0, Puzzle::Entity::Race::Melee};
        data.SaveGameData.Units[4] = Puzzle::UnitEntity{0, Puzzle::Entity::Race::Ranger};
        data.UserData.SetIsFirstOpen(false);
    });
}

// The HUD is not updated here; the listener added in Awake does that when the change concerns
// gems.
void MainController::AddGem(int64_t val) {
    auto& progress = Puzzle::Data::PlayerProgress::Instance();
    progress.AddGem(val);
    engine::Debug::Log(fmt::format("==> Gem: normal {} {}", val, progress.Gem()));
}

bool MainController::SpendGem(int64_t val) { return Puzzle::Data::PlayerProgress::Instance().SpendGem(val); }

// Without a popup controller or an alert popup the message is dropped silently.
void MainController::ShowAlert(const std::string& message) {
    if (Popup && Popup->PopupAlert) Popup->PopupAlert->Show(message);
}

void MainController::HideAllPopups() {
    if (Popup) Popup->HideAll();
}

IAppParts* IAppParts::Find() { return MainController::Find(); }

PopupController* MainController::Popups() const { return Popup.get(); }
UIGameController* MainController::Hud() const { return UIGame.get(); }
LevelSceneManager* MainController::Levels() const { return LevelSceneManager.get(); }
Puzzle::GameController* MainController::Battle() const { return Game.get(); }
Puzzle::RewardController* MainController::LuckyReward() const { return RewardController.get(); }
// Replaces the controller that Awake found among the children. In each of these overloads the
// latest registration wins, so a new level scene's part takes the place of the old one.
void MainController::Register(PopupController& popups) { Popup = &popups; }
void MainController::Register(UIGameController& hud) { UIGame = &hud; }
void MainController::Register(Controllers::LevelSceneManager& levels) { LevelSceneManager = &levels; }
void MainController::Register(Puzzle::GameController& battle) { Game = &battle; }
void MainController::Register(Puzzle::RewardController& lucky) { RewardController = &lucky; }
void MainController::Register(Controllers::OfflineProgress& offline) { OfflineProgress = &offline; }

void MainController::OpenAppInStore() {
    engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
}

bool MainController::CheckInternetReachable() {
    const bool none = engine::Reachability::internetReachability() == engine::NetworkReachability::NotReachable;
    if (none) engine::Debug::Log("Error. Check internet connection!");
    // The stored flag means failure, the reverse of the returned value.
    GameInfo::SetIsLastestCheckNetworkFail(none);
    return !none;
}

// Takes the address from the field first, then from the first entry of the common settings. Each
// way out hides the loading popup and writes the result, so the popup cannot stay up after a
// check.
void MainController::CheckInternetConnect() {
    std::string address = connectionTestUrl;
    if (address.empty()) {
        if (const auto settings = ZeoPlugins::CommonSettings::Load();
            settings && !settings->DomainsCheckInternet.empty())
            address = settings->DomainsCheckInternet.front();
    }
    if (address.empty()) {
        if (Popup && Popup->PopupLoading) Popup->PopupLoading->Hide();
        // With no page to test nothing can fail, so the check counts as passed.
        GameInfo::SetIsLastestCheckInternetFail(false);
        return;
    }
    const std::string html = GetHtmlFromUri(address);
    bool failed = true;
    if (html.empty()) {
        engine::Debug::Log("No Connection!");
    } else {
        // An answer alone is not enough: a network's login page served in place of the test page
        // lacks this marker and counts as no connection. The marker must lie entirely within the
        // 80 bytes that GetHtmlFromUri keeps.
        failed = html.find("schema.org/WebPage") == std::string::npos;
        engine::Debug::Log(failed ? "Not Found Connection!" : "Connect Internet success!");
    }
    if (Popup && Popup->PopupLoading) Popup->PopupLoading->Hide();
    GameInfo::SetIsLastestCheckInternetFail(failed);
}

// Failures and empty pages both come back as an empty string, so the caller cannot tell them
// apart. The body is capped at 256 KiB, of which only the start is kept.
std::string MainController::GetHtmlFromUri(const std::string& resource) {
    const engine::WebResponse response = engine::WebRequests::SendBlocking(
        engine::WebRequest::Get(resource, kPageTimeoutMs).SetMaxBodyBytes(kPageMaxBytes));
    if (response.isNetworkError() || response.responseCode < 200 || response.responseCode >= 299) return "";
    return response.text.substr(0, std::min(kPageBlock, response.text.size()));
}

// A later call replaces the stored callback, and whichever timer ends first runs the one stored at
// that moment.
void MainController::DelayShowBannerAds(std::function<void()> callback) {
    _hideFakeLoadingCallBack = std::move(callback);
    StartCoroutine(ReleaseLoadingCover());
}

engine::Routine MainController::ReleaseLoadingCover() {
    co_await engine::WaitForSeconds(5.0f);
    if (_breakCustomUpdate) co_return;
    // Stays set for the rest of this controller's life, so at most one callback is ever run. It is
    // set before the call so that it already holds if the callback comes back here.
    _breakCustomUpdate = true;
    if (_hideFakeLoadingCallBack) _hideFakeLoadingCallBack();
}

void MainController::OnApplicationPause(bool paused) {
    // Only going into pause saves; coming back changes nothing here.
    if (paused) SaveOnLeave();
}

void MainController::OnApplicationQuit() { SaveOnLeave(); }

void MainController::SaveOnLeave() {
    // A duplicate being removed must not write the record.
    if (Instance() != this) return;
    // The time away not yet paid stays measured from where it started.
    const bool settled = !OfflineProgress || OfflineProgress->IsSettled();
    Puzzle::Data::PlayerProgress::Instance().Commit(Puzzle::Data::ProgressAction::Leave, [settled](auto& data) {
        if (settled) data.SaveGameData.LastOfflineDateTime = Puzzle::DateTime::Now();
    });
}

void MainController::OnDestroy() {
    BaseController::OnDestroy();
    _adsController.reset();
    // Only the holder empties the slot; a removed duplicate would otherwise unseat the running
    // controller.
    if (InstanceSlot().instance == this) InstanceSlot().instance.reset();
}

}  // namespace Controllers
