/*
 * Opens, closes and sequences the popups that sit under one transform. Every scene load and
 * HideAll close what is open, while ProcessNext shows queued full-screen popups one per call and
 * runs the final action when none is left. The back key acts on the topmost popup, or offers to
 * quit when there is none. The scene listener added in Awake must be removed in OnDestroy.
 */
#include "game/shell/popup_controller.h"

#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "game/battle/game_controller.h"
#include "game/data/config/game_config.h"
#include "game/data/records/data_manager.h"
#include "game/screen/popup_base.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_delete_show.h"
#include "game/shell/popup_fomation_show.h"
#include "game/shell/popup_full_screen.h"
#include "game/shell/popup_quit.h"

namespace Controllers {

void PopupController::Awake() {
    PopupQueue.clear();
    // Every scene load closes whatever popup is open.
    _sceneLoadedListener = engine::SceneManager::sceneLoaded().Add(
        [ref = engine::Ref<PopupController>(this)](engine::Scene, engine::LoadSceneMode) {
            // The listener belongs to the scene manager, so it checks its Ref in case this
            // controller is already gone.
            if (ref) ref->HideAll();
        });
}

void PopupController::Start() {
    if (IAppParts* parts = IAppParts::Find()) parts->Register(*this);
    // Under the main controller it is kept with it; on its own it keeps itself.
    if (!transform().parent()) engine::DontDestroyOnLoad(gameObject());
}

void PopupController::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();
}

void PopupController::OnBackKey() {
    // The popup on top is the last open one: later children draw over earlier ones.
    const engine::Transform* under = safeTf ? safeTf.get() : &transform();
    PopupBase* top = nullptr;
    // Each match overwrites the one before, so the last active popup wins: with the first and
    // third of four children active, the third is taken. Active children that are not popups are
    // passed over.
    for (const engine::Transform* child : under->children())
        if (child->gameObject()->activeSelf())
            if (auto* popup = child->gameObject()->GetComponent<PopupBase>()) top = popup;
    if (top) {
        engine::ui::Button* close = top->BtnClose.get();
        // Going through the button runs whatever the popup attached to closing, which a direct
        // Hide would skip. A hidden or disabled button blocks the key, and the return keeps the
        // quit popup from opening over another one.
        if (close && close->gameObject()->activeInHierarchy() && close->IsInteractable()) close->onClick.Invoke();
        return;
    }
    // A build that cannot end its own run (a web page) asks nothing: its QUIT would do nothing.
    if (!engine::Application::canQuit()) return;
    if (Controllers::PopupQuit* quit = PopupQuit.get()) quit->Show();
}

void PopupController::OnDestroy() {
    BaseController::OnDestroy();
    // At shutdown the engine may already be gone, and its scene manager with it; 0 stands for no
    // listener.
    if (_sceneLoadedListener && engine::Engine::HasCurrent())
        engine::SceneManager::sceneLoaded().Remove(_sceneLoadedListener);
    _sceneLoadedListener = 0;
}

// Searches the whole subtree, not just the direct children of safeTf, and leaves popups alone that
// are not showing.
void PopupController::HideAll() {
    for (PopupBase* popup : gameObject()->GetComponentsInChildren<PopupBase>(true))
        if (popup->IsShowing()) popup->Hide();
}

// Unlike OnBackKey, this counts any active child, whether or not it is a popup.
bool PopupController::IsPopupShowing() const {
    const engine::Transform* under = safeTf ? safeTf.get() : &transform();
    for (const engine::Transform* child : under->children())
        if (child->gameObject()->activeSelf()) return true;
    return false;
}

void PopupController::ProcessNext() {
    while (!PopupQueue.empty()) {
        engine::Ref<PopupFullScreen> next = PopupQueue.front();
        // Removed before it is shown, so a nested call moves on to the next entry. With a
        // destroyed popup, A and B queued, one call drops the first, shows A and leaves B waiting.
        PopupQueue.pop_front();
        if (next) {
            next->Show();
            return;
        }
    }
    // A copy: the action may load a scene or set the next final action.
    if (auto action = FinalAction) action();
}

void PopupController::ShowIntroductions(int level) {
    const auto& config = Consts::GameConfig::Instance();
    const auto& save = Puzzle::Data::DataManager::Instance().SaveGameData;
    // The two checks are independent, so both popups can open in one call, the formation one
    // second.
    if (PopupDeleteShow && Controllers::PopupDeleteShow::IsDue(save, config, level)) PopupDeleteShow->Show();
    if (PopupFomationShow && Controllers::PopupFomationShow::IsDue(save, config, level)) {
        // Refreshed before the popup opens; without a battle controller the popup still shows.
        if (Puzzle::GameController* game = IAppParts::FindBattle()) game->UpdateFormationFreeCount();
        PopupFomationShow->Show();
    }
}

void PopupController::RemapReferences(const engine::CloneMap& map) {
    map.Remap(PopupSetting);
    map.Remap(PopupRate);
    map.Remap(PopupUpdateNewVersion);
    map.Remap(PopupQuit);
    map.Remap(PopupNoInternet);
    map.Remap(PopupLoading);
    map.Remap(PopupAlert);
    map.Remap(PopupDebug);
    map.Remap(PopupVictory);
    map.Remap(PopupDefeat);
    map.Remap(PopupUnlockUnit);
    map.Remap(PopupCollection);
    map.Remap(PopupLuckyReward);
    map.Remap(PopupOfflineEarning);
    map.Remap(PopupFreeUnit);
    map.Remap(PopupOffer);
    map.Remap(PopupHint);
    map.Remap(PopupBoss);
    map.Remap(PopupFomationShow);
    map.Remap(PopupDeleteShow);
    // Queued popups need remapping too, or a cloned controller would go on pointing at the
    // original's popups.
    for (auto& queued : PopupQueue) map.Remap(queued);
    map.Remap(safeTf);
}

}  // namespace Controllers
