/*
 * Drives a level scene's presentation: the opening and closing fade, the confetti and the cameras
 * of a first unlock. Start records the fade panel's size before the first FadeIn, which scales
 * from that record. ShowMergeUnitEffect sets up the cameras at once and leaves the rest to two
 * delayed calls, which also run the caller's callbacks. The objects set in the scene are mostly
 * optional, and a missing one skips just its own step.
 */
#include "game/battle/level_base.h"

#include <utility>

#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/common/base_controller.h"
#include "game/data/records/data_manager.h"
#include "game/shell/main_controller.h"
#include "game/shell/popup_controller.h"
#include "game/shell/shell_services.h"

namespace Puzzle {

namespace {

constexpr float kFadeOpenFactor = 20.0f;
// The orbit cameras ease in from the battle camera, and camera 2 from camera 1.
constexpr int kOrbitPriorityIdle = 10;
// The orbit camera with the higher priority is the live one. Camera 1 gets 12 against camera 2's
// 10; at the half, camera 2 gets 13 and takes over without camera 1 being lowered.
constexpr int kOrbitPriorityLive = 12;

}  // namespace

void LevelBase::Start() {
    if (adsIconObject) {
        auto& kit = Controllers::ShellServices::Current();
        // Without a remote configuration the icon keeps the state it has in the scene.
        if (const Consts::IRemoteConfig* remote = kit.RemoteConfig ? kit.RemoteConfig() : nullptr)
            adsIconObject->SetActive(remote->GetBoolCustomConfig("video_formation"));
    }
    if (engine::ui::RectTransform* panel = PanelLoader.get()) {
        panel->gameObject()->SetActive(false);
        // Must be read before FadeIn, which changes the panel's size; read later, it would give a
        // size from the middle of the tween.
        _sizeDelta = panel->sizeDelta();
    }
    FadeIn();
    if (Controllers::MainController* main = Controllers::BaseController::MainController()) {
        if (Controllers::PopupController* popups = main->Popup.get())
            popups->ShowIntroductions(Data::DataManager::Instance().UserData.CurrentLevel());
    }
}

// Grows the panel from whatever size it has now. A remembered size of 100 by 100 opens to 2000 by
// 2000; the panel is then switched off, so it no longer covers the screen.
void LevelBase::FadeIn() {
    engine::ui::RectTransform* panel = PanelLoader.get();
    if (!panel) return;
    panel->gameObject()->SetActive(true);
    const engine::Ref<engine::ui::RectTransform> fade(panel);
    engine::ui::DOSizeDelta(panel, _sizeDelta * kFadeOpenFactor, kFadeTime).OnComplete([fade] {
        if (fade) fade->gameObject()->SetActive(false);
    });
}

void LevelBase::FadeOut() {
    engine::ui::RectTransform* panel = PanelLoader.get();
    if (!panel) return;
    panel->gameObject()->SetActive(true);
    // Stops an opening still in progress. Otherwise it would work against the closing, and its
    // completion would hide the panel while the screen should be covered.
    engine::Tweens::Kill(panel);
    engine::ui::DOSizeDelta(panel, engine::Vector2(0, 0), kFadeTime);
}

void LevelBase::PlayWinConfetti() {
    engine::GameObject* confetti = WinConfettiEffect.get();
    if (!confetti) return;
    confetti->SetActive(true);
    for (engine::ParticleSystem* particles : confetti->GetComponentsInChildren<engine::ParticleSystem>()) {
        // Looping is switched off before Play, so that each system ends by itself after one run,
        // even if it was set to loop in the scene.
        particles->looping = false;
        particles->Play(false);
    }
}

void LevelBase::ShowMergeUnitEffect(engine::Transform* target, Entity::Race race, float extraDistance,
                                    std::function<void()> OnHalf, std::function<void()> OnEnd) {
    // For a Melee unit of level 4 the caller passes 1.2, which gives offsets of (0, 1.8, 5.4) for
    // camera 1 and (0, 0.6, 2.7) for camera 2: half the distance, at a third of the height.
    const float e = extraDistance;
    const bool melee = race == Entity::Race::Melee;
    const engine::Vector3 offset1 = melee ? engine::Vector3(0, 1.5f * e, 4.5f * e) : engine::Vector3(0, 0.75f * e, 3.5f * e);
    const engine::Vector3 offset2 =
        melee ? engine::Vector3(0, 0.5f * e, 2.25f * e) : engine::Vector3(0, 0.375f * e, 1.75f * e);
    if (engine::VirtualCamera* orbit = orbitCamera1.get()) {
        orbit->SetTarget(target);
        orbit->followOffset = offset1;
        orbit->priority = kOrbitPriorityLive;
    }
    if (engine::VirtualCamera* orbit = orbitCamera2.get()) {
        orbit->SetTarget(target);
        orbit->followOffset = offset2;
        orbit->priority = kOrbitPriorityIdle;
    }
    if (engine::GameObject* blend = blendCamera.get()) {
        // The blend starts from what the player was looking at.
        if (const engine::Camera* battle = camera.get()) {
            // Position, rotation and field of view are copied before the blend camera is switched
            // on, so the picture does not jump when it takes over.
            blend->transform().SetPositionAndRotation(battle->transform().position(), battle->transform().rotation());
            if (auto* blendView = blend->GetComponent<engine::Camera>()) blendView->SetFieldOfView(battle->fieldOfView());
        }
        blend->SetActive(true);
    }

    const engine::Ref<LevelBase> self(this);
    // The callback is moved into the tween, so it outlives this call. If the level is gone by
    // then, OnHalf does not run at all.
    engine::Tweens::DelayedCall(kPresentationHalf, [self, half = std::move(OnHalf)] {
        if (!self) return;
        if (engine::VirtualCamera* orbit = self->orbitCamera2.get()) orbit->priority = kOrbitPriorityLive + 1;
        if (half) half();
    }).SetTarget(this);
    engine::Tweens::DelayedCall(kPresentationEnd, [self, end = std::move(OnEnd)] {
        if (!self) return;
        // The cameras are restored before OnEnd, so whatever it opens appears over the battle
        // view. Both priorities return to 10, ready for the next presentation.
        if (engine::GameObject* blend = self->blendCamera.get()) blend->SetActive(false);
        if (engine::VirtualCamera* orbit = self->orbitCamera1.get()) orbit->priority = kOrbitPriorityIdle;
        if (engine::VirtualCamera* orbit = self->orbitCamera2.get()) orbit->priority = kOrbitPriorityIdle;
        if (end) end();
    }).SetTarget(this);
}

// Lists each Ref member of the class; a new one must be added here too. _sizeDelta is a plain
// value and needs no remapping.
void LevelBase::RemapReferences(const engine::CloneMap& map) {
    map.Remap(PanelLoader);
    map.Remap(WinConfettiEffect);
    map.Remap(createUnitEffect);
    map.Remap(newUnitEffect);
    map.Remap(buyRangerAd);
    map.Remap(buyMeleeAd);
    map.Remap(meleeOffer);
    map.Remap(rangerOffer);
    map.Remap(cover);
    map.Remap(btnDeleteMode);
    map.Remap(btnAutoFormat);
    map.Remap(btnStopDeleteMode);
    map.Remap(deleteArea);
    map.Remap(formatCountGroup);
    map.Remap(formatFreeCount);
    map.Remap(adsIconObject);
    map.Remap(defaultLight);
    map.Remap(highlightLight);
    map.Remap(camera);
    map.Remap(blendCamera);
    map.Remap(orbitCamera1);
    map.Remap(orbitCamera2);
}

}  // namespace Puzzle
