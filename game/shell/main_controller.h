#pragma once
// The persistent root of the running application, created first (in the first scene)
// and kept across every scene change. The other long-lived parts find each other
// here: each registers itself in its field when it is created (the level scene's
// battle controller as `Game`, the HUD as `UIGame`, the level scene manager, the lucky
// reward). It owns the gem wallet operations, the first-start setup, the save of the
// game record on pause and quit, the internet checks and the store-page link, and it
// starts the service kit and the tuning defaults. It plays the wallet and popup roles
// (game/common) for the floors below the shell, and the directory of the app's parts
// (game/shell/i_app_parts.h) for the flow's folders.
//
//   if (auto* main = MainController::Find()) {
//       if (!main->SpendGem(price)) main->ShowAlert(PopupAlert::NOT_ENOUGH_MONEY);
//   }
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/common/base_controller.h"
#include "game/shell/i_app_parts.h"

namespace Puzzle {
class GameController;
class RewardController;
}  // namespace Puzzle

namespace ZeoMobileAds {
class ZeoMobileAdImplement;
}

namespace Controllers {

class UIGameController;
class PopupController;
class LevelSceneManager;
class OfflineProgress;

class MainController final : public engine::ComponentOf<MainController, BaseController>,
                             public IWallet,
                             public IPopupHost,
                             public IAppParts {
public:
    // The one instance of the running engine (set when it is created), or none.
    static MainController* Instance();
    // The main controller: the cached one, or, when none is cached or it was
    // destroyed, the one found among the loaded scene objects (then cached). None in a
    // level scene opened on its own; callers skip what needs it.
    static MainController* Find();

    // The rewarded-video entry, made when the main controller starts; none before, or
    // when the kit's video service is not wired.
    ZeoMobileAds::ZeoMobileAdImplement* AdsController() const { return _adsController.get(); }

    engine::Ref<Puzzle::GameController> Game;           // battle controller of the level scene
    engine::Ref<Controllers::UIGameController> UIGame;  // the HUD
    engine::Ref<Controllers::PopupController> Popup;    // found among the children when created
    engine::Ref<Controllers::LevelSceneManager> LevelSceneManager;
    engine::Ref<Puzzle::RewardController> RewardController;     // the lucky reward
    engine::Ref<Controllers::OfflineProgress> OfflineProgress;  // the offline earnings
    engine::Ref<engine::GameObject> inGameDebugObj;             // development tool; hidden
    // The page the connection test fetches; its first 80 characters hold
    // "schema.org/WebPage". An address is a setting, never built in: empty takes the
    // first check address of the kit's common settings, and with none there is no web
    // probe and the device's reachability alone answers.
    std::string connectionTestUrl;

    // Gems: the wallet `UserData.Gem` changes only through these two (each write is
    // stored at once). AddGem saturates at the 64-bit limits.
    void AddGem(int64_t val) override;
    // Subtracts when the balance suffices; false (and nothing changes) otherwise, and
    // for a negative amount.
    bool SpendGem(int64_t val) override;

    // The alert popup with `message`, and closing every popup.
    void ShowAlert(const std::string& message) override;
    void HideAllPopups() override;

    // The parts: the fields above.
    PopupController* Popups() const override;
    UIGameController* Hud() const override;
    Controllers::LevelSceneManager* Levels() const override;
    Puzzle::GameController* Battle() const override;
    Puzzle::RewardController* LuckyReward() const override;
    void Register(PopupController& popups) override;
    void Register(UIGameController& hud) override;
    void Register(Controllers::LevelSceneManager& levels) override;
    void Register(Puzzle::GameController& battle) override;
    void Register(Puzzle::RewardController& lucky) override;
    void Register(Controllers::OfflineProgress& offline) override;

    // The store page: "market://details?id=" + the application's identifier.
    void OpenAppInStore();
    // The device reports some network; records the result in GameInfo.
    bool CheckInternetReachable();
    // Fetches the test page and judges the connection (blocks for the request);
    // records the result in GameInfo and hides the loading popup.
    void CheckInternetConnect();
    // The first 80 characters of a page answered with a status from 200 to 298; ""
    // on any other answer or failure. Blocks until the answer or a 5 s time-out.
    static std::string GetHtmlFromUri(const std::string& resource);

    // Called once after the first level scene is requested: runs `callback` (which
    // hides the HUD's loading cover) 5 s later.
    void DelayShowBannerAds(std::function<void()> callback);

    // First start: a level-0 Melee in cell 2 and a level-0 Ranger in cell 4.
    void HandleFirstOpen();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void SaveOnLeave();
    engine::Routine ReleaseLoadingCover();

    std::shared_ptr<ZeoMobileAds::ZeoMobileAdImplement> _adsController;
    bool _breakCustomUpdate = false;
    std::function<void()> _hideFakeLoadingCallBack;
};

}  // namespace Controllers
