#pragma once
// The owner of every popup: a persistent child of the main controller holding one
// reference per popup (set in the scene; one the scene leaves out stays none). It hides
// every open popup on each scene load, tells whether any popup is open, and runs the
// final action a result popup leaves behind once its reward is paid:
//
//   popups->FinalAction = [] { if (auto* levels = IAppParts::FindLevels()) levels->WinLevel(); };
//   ... popup pays out: DelayAddGem(1, gem) -> AddGem, then ProcessNext() -> FinalAction
//
// Esc (a phone's back key) closes the popup on top the way its close button does; a
// popup without one (a reward still to take) stays. With no popup open, Esc asks
// whether to quit (PopupQuit), where the platform can end the run; a web page cannot,
// and there Esc with no popup open does nothing.
//
// Popups live in namespace Controllers and derive from PopupBase (PopupFullScreen for
// the full-screen ones).
#include <deque>
#include <functional>

#include "engine/core/component.h"
#include "game/common/base_controller.h"

namespace Controllers {

class PopupBase;
class PopupFullScreen;
class PopupSetting;
class PopupRate;
class PopupUpdateNewVersion;
class PopupNoInternet;
class PopupLoading;
class PopupAlert;
class PopupDebug;
class PopupVictory;
class PopupDefeat;
class PopupUnlockUnit;
class PopupCollection;
class PopupLuckyReward;
class PopupOfflineEarning;
class PopupFreeUnit;
class PopupOffer;
class PopupHint;
class PopupBoss;
class PopupFomationShow;
class PopupDeleteShow;
class PopupQuit;

class PopupController final : public engine::ComponentOf<PopupController, BaseController> {
public:
    engine::Ref<Controllers::PopupSetting> PopupSetting;
    engine::Ref<Controllers::PopupRate> PopupRate;
    engine::Ref<Controllers::PopupUpdateNewVersion> PopupUpdateNewVersion;
    engine::Ref<Controllers::PopupNoInternet> PopupNoInternet;
    engine::Ref<Controllers::PopupLoading> PopupLoading;
    engine::Ref<Controllers::PopupAlert> PopupAlert;
    engine::Ref<Controllers::PopupDebug> PopupDebug;
    engine::Ref<Controllers::PopupVictory> PopupVictory;
    engine::Ref<Controllers::PopupDefeat> PopupDefeat;
    engine::Ref<Controllers::PopupUnlockUnit> PopupUnlockUnit;
    engine::Ref<Controllers::PopupCollection> PopupCollection;
    engine::Ref<Controllers::PopupLuckyReward> PopupLuckyReward;
    engine::Ref<Controllers::PopupOfflineEarning> PopupOfflineEarning;
    engine::Ref<Controllers::PopupFreeUnit> PopupFreeUnit;
    engine::Ref<Controllers::PopupOffer> PopupOffer;
    engine::Ref<Controllers::PopupHint> PopupHint;
    engine::Ref<Controllers::PopupBoss> PopupBoss;
    engine::Ref<Controllers::PopupFomationShow> PopupFomationShow;
    engine::Ref<Controllers::PopupDeleteShow> PopupDeleteShow;
    engine::Ref<Controllers::PopupQuit> PopupQuit;
    // Full-screen popups waiting to be shown, oldest first. Starts empty.
    std::deque<engine::Ref<Controllers::PopupFullScreen>> PopupQueue;
    // Run by ProcessNext when the queue is empty; keeps the last value set.
    std::function<void()> FinalAction;
    // The transform the popups sit under.
    engine::Ref<engine::Transform> safeTf;

    // Hides every open popup under this controller.
    void HideAll();
    // True when any child of safeTf is active.
    bool IsPopupShowing() const;
    // Shows the next queued popup (skipping destroyed ones), or runs FinalAction.
    void ProcessNext();
    // What Esc does: closes the top popup, or asks whether to quit (where the run can quit).
    void OnBackKey();

    // The one-time introductions due on entering level index `level` (the level scene
    // calls this when it first becomes active): delete mode, then automatic formation.
    void ShowIntroductions(int level);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    int _sceneLoadedListener = 0;
};

}  // namespace Controllers
