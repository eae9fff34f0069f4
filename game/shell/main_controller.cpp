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
#include "game/common/const.h"
#include "game/common/date_time.h"
#include "game/common/game_info.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"
#include "game/rewards/offline_progress.h"
#include "game/services/ads/zeo_mobile_ad_implement.h"
#include "game/shell/popup_controller.h"
#include "game/shell/popup_loading.h"
#include "game/shell/shell_services.h"
#include "game/shell/ui_game_controller.h"

namespace Controllers {
namespace {

struct MainControllerInstance final : engine::EngineService {
    engine::Ref<MainController> instance;
};

MainControllerInstance& InstanceSlot() { return engine::Engine::Current().Service<MainControllerInstance>(); }

int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

constexpr int kPageTimeoutMs = 5000;
constexpr size_t kPageBlock = 80;

}  // namespace

MainController* MainController::Instance() { return InstanceSlot().instance.get(); }

void MainController::Awake() {
    IsDestroyed = false;
    if (MainController* other = Instance(); other && other != this) {
        // A second first scene (a reload) must not make a second wallet owner.
        engine::Debug::LogWarning("A main controller already runs; the new one is removed");
        engine::Destroy(gameObject());
        return;
    }
    // The UI is laid out for a 1080-wide portrait canvas; the height follows the screen.
    CONST::SetSCREEN_WIDTH(CONST::CANVAS_WIDTH);
    CONST::SetSCREEN_HEIGHT(engine::Screen::height() * CONST::CANVAS_WIDTH / std::max(1, engine::Screen::width()));
    engine::Debug::Log(fmt::format("{}x{}", CONST::SCREEN_WIDTH(), CONST::SCREEN_HEIGHT()));

    Popup = gameObject()->GetComponentInChildren<PopupController>(true);
    engine::DontDestroyOnLoad(gameObject());
    InstanceSlot().instance = this;
}

void MainController::Start() {
    if (Instance() != this) return;
    engine::Debug::Log("Init Main Controller");
    ShellServices& kit = ShellServices::Current();
    if (kit.InitializeKit) kit.InitializeKit();
    if (Consts::IRemoteConfig* remote = kit.RemoteConfig ? kit.RemoteConfig() : nullptr)
        Consts::GameConfig::Instance().SetDefaultConfigs(*remote);
    if (kit.MakeAdsController) _adsController = kit.MakeAdsController();
    if (inGameDebugObj) inGameDebugObj->SetActive(kit.AllowInGameDebug && kit.AllowInGameDebug());
    if (Puzzle::Data::DataManager::Instance().UserData.IsFirstTimePlaying()) HandleFirstOpen();
}

void MainController::HandleFirstOpen() {
    engine::Debug::Log("==> Handle First Open");
    auto& data = Puzzle::Data::DataManager::Instance();
    if (!data.UserData.IsFirstOpen()) return;
    data.SaveGameData.Units[2] = Puzzle::UnitEntity{0, Puzzle::Entity::Race::Melee};
    data.SaveGameData.Units[4] = Puzzle::UnitEntity{0, Puzzle::Entity::Race::Ranger};
    // Stored before the first-open flag goes, so a run killed now still finds its units.
    data.SaveGame();
    data.UserData.SetIsFirstOpen(false);
}

void MainController::AddGem(int64_t val) {
    auto& user = Puzzle::Data::DataManager::Instance().UserData;
    user.SetGem(SaturatingAdd(user.Gem(), val));
    if (UIGame) UIGame->UpdateGemBox();
    engine::Debug::Log(fmt::format("==> Gem: normal {} {}", val, user.Gem()));
}

bool MainController::SpendGem(int64_t val) {
    auto& user = Puzzle::Data::DataManager::Instance().UserData;
    if (val < 0) {
        engine::Debug::LogError(fmt::format("SpendGem: a negative amount ({}) is refused", val));
        return false;
    }
    if (user.Gem() < val) {
        engine::Debug::Log("You not enough Gem!");
        return false;
    }
    user.SetGem(user.Gem() - val);
    if (UIGame) UIGame->UpdateGemBox();
    return true;
}

void MainController::OpenAppInStore() {
    engine::Application::OpenURL("market://details?id=" + engine::Application::identifier());
}

bool MainController::CheckInternetReachable() {
    const bool none = engine::Reachability::internetReachability() == engine::NetworkReachability::NotReachable;
    if (none) engine::Debug::Log("Error. Check internet connection!");
    GameInfo::SetIsLastestCheckNetworkFail(none);
    return !none;
}

void MainController::CheckInternetConnect() {
    const std::string html = GetHtmlFromUri(connectionTestUrl);
    bool failed = true;
    if (html.empty()) {
        engine::Debug::Log("No Connection!");
    } else {
        failed = html.find("schema.org/WebPage") == std::string::npos;
        engine::Debug::Log(failed ? "Not Found Connection!" : "Connect Internet success!");
    }
    if (Popup && Popup->PopupLoading) Popup->PopupLoading->Hide();
    GameInfo::SetIsLastestCheckInternetFail(failed);
}

std::string MainController::GetHtmlFromUri(const std::string& resource) {
    const engine::WebResponse response = engine::WebRequests::SendBlocking(engine::WebRequest::Get(resource, kPageTimeoutMs));
    if (response.isNetworkError() || response.responseCode < 200 || response.responseCode >= 299) return "";
    return response.text.substr(0, std::min(kPageBlock, response.text.size()));
}

void MainController::DelayShowBannerAds(std::function<void()> callback) {
    _hideFakeLoadingCallBack = std::move(callback);
    StartCoroutine(ReleaseLoadingCover());
}

engine::Routine MainController::ReleaseLoadingCover() {
    co_await engine::WaitForSeconds(5.0f);
    if (_breakCustomUpdate) co_return;
    _breakCustomUpdate = true;
    if (_hideFakeLoadingCallBack) _hideFakeLoadingCallBack();
}

void MainController::OnApplicationPause(bool paused) {
    if (paused) SaveOnLeave();
}

void MainController::OnApplicationQuit() { SaveOnLeave(); }

void MainController::SaveOnLeave() {
    if (Instance() != this) return;
    auto& data = Puzzle::Data::DataManager::Instance();
    // The time away not yet paid stays measured from where it started.
    if (!OfflineProgress || OfflineProgress->IsSettled()) data.SaveGameData.LastOfflineDateTime = Puzzle::DateTime::Now();
    data.SaveGame();
}

void MainController::OnDestroy() {
    BaseController::OnDestroy();
    _adsController.reset();
    if (InstanceSlot().instance == this) InstanceSlot().instance.reset();
}

}  // namespace Controllers
