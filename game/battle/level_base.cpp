/*
 * Handles the visual side of a level scene: the opening and closing fade, the confetti, and the
 * camera show for a merged unit. Start stores the panel's size before FadeIn enlarges it, so that
 * order matters. ShowMergeUnitEffect measures the body with FrameOf, gets the camera distances
 * from FitDistance, and hands over between two orbit cameras by changing their priorities. Its
 * callers hook into the middle and the end through two callbacks, which run only while the level
 * still exists.
 */
#include "game/battle/level_base.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"
#include "game/common/base_controller.h"
#include "game/data/records/data_manager.h"
#include "game/services/game_services.h"
#include "game/shell/i_app_parts.h"
#include "game/shell/popup_controller.h"

namespace Puzzle {

namespace {

// The panel grows to this multiple of its stored size before it is switched off: a width of 100
// ends at 2000.
constexpr float kFadeOpenFactor = 20.0f;
// The orbit cameras ease in from the battle camera, and camera 2 from camera 1.
constexpr int kOrbitPriorityIdle = 10;
// Kept above the idle value so that camera 1 leads; at half time camera 2 is set one higher still,
// to 13.
constexpr int kOrbitPriorityLive = 12;

// How a presentation camera sees the unit: degrees above its middle, and the share of
// the narrower view angle the body spans (the first shot wide, the second close).
struct OrbitShot {
    float elevation;
    float fill;
};
// The second shot is lower and closer: a larger fill gives a shorter distance in FitDistance.
constexpr OrbitShot kWideShot{24, 0.6f};
constexpr OrbitShot kCloseShot{14, 0.85f};

}  // namespace

void LevelBase::Start() {
    if (adsIconObject) {
        auto& kit = Puzzle::GameServices::Current();
        // Without a remote configuration the icon keeps the state it has in the scene.
        if (const Consts::IRemoteConfig* remote = kit.RemoteConfig ? kit.RemoteConfig() : nullptr)
            adsIconObject->SetActive(remote->GetBoolCustomConfig("video_formation"));
    }
    if (engine::ui::RectTransform* panel = PanelLoader.get()) {
        panel->gameObject()->SetActive(false);
        // Read before the first fade changes sizeDelta; taken later, it would hold a size from the
        // middle of the animation.
        _sizeDelta = panel->sizeDelta();
    }
    FadeIn();
    // A scene running without the app parts has no popups, so no introductions are shown.
    if (Controllers::IAppParts* parts = Controllers::IAppParts::Find()) {
        if (Controllers::PopupController* popups = parts->Popups())
            popups->ShowIntroductions(Data::DataManager::Instance().UserData.CurrentLevel());
    }
}

void LevelBase::FadeIn() {
    engine::ui::RectTransform* panel = PanelLoader.get();
    if (!panel) return;
    panel->gameObject()->SetActive(true);
    const engine::Ref<engine::ui::RectTransform> fade(panel);
    // Once open, the panel is switched off. The reference is checked because the panel may be gone
    // when the tween ends.
    engine::ui::DOSizeDelta(panel, _sizeDelta * kFadeOpenFactor, kFadeTime).OnComplete([fade] {
        if (fade) fade->gameObject()->SetActive(false);
    });
}

void LevelBase::FadeOut() {
    engine::ui::RectTransform* panel = PanelLoader.get();
    if (!panel) return;
    panel->gameObject()->SetActive(true);
    // Stops a fade-in still running. Otherwise two tweens would drive the same size, and the first
    // one's completion would switch the panel off during the closing fade.
    engine::Tweens::Kill(panel);
    engine::ui::DOSizeDelta(panel, engine::Vector2(0, 0), kFadeTime);
}

void LevelBase::PlayWinConfetti() {
    engine::GameObject* confetti = WinConfettiEffect.get();
    if (!confetti) return;
    confetti->SetActive(true);
    for (engine::ParticleSystem* particles : confetti->GetComponentsInChildren<engine::ParticleSystem>()) {
        // Looping is turned off before playing, so the confetti bursts once and ends.
        particles->looping = false;
        particles->Play(false);
    }
}

LevelBase::BodyFrame LevelBase::FrameOf(const engine::GameObject& body) {
    // The bounds start inside out, so the first corner replaces both. lowest() is needed for the
    // upper one: for a float, min() is the smallest positive value, and negative coordinates would
    // never replace it.
    engine::Vector3 low(std::numeric_limits<float>::max());
    engine::Vector3 high(std::numeric_limits<float>::lowest());
    bool any = false;
    // Passing true counts inactive parts too: CreateNewUnit has already switched the new unit off
    // when it is measured here.
    for (const engine::MeshRenderer* mesh : body.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // The primitives' half sizes (see mesh.h); the flat ones are no body.
        engine::Vector3 half(0.5f);
        // Capsules and cylinders are 2 units high, hence a half height of 1; the other solids keep
        // 0.5 on each axis.
        switch (mesh->mesh) {
            case engine::PrimitiveType::Capsule:
            case engine::PrimitiveType::Cylinder: half.y = 1; break;
            case engine::PrimitiveType::Plane:
            case engine::PrimitiveType::Quad: continue;
            default: break;
        }
        const engine::Matrix4 model = mesh->modelMatrix();
        // The three bits of corner choose the sign of x, y and z: corner 5 (binary 101) is +x, -y,
        // +z. Transforming all eight keeps the bounds right for a rotated mesh.
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vector4 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                        (corner & 4) ? half.z : -half.z, 1);
            const engine::Vector3 world(model * local);
            low = glm::min(low, world);
            high = glm::max(high, world);
            any = true;
        }
    }
    // With no solid mesh the frame falls back to the object's own position and a radius of 0.
    if (!any) return {body.transform().position(), 0};
    // The radius is half the box's diagonal, so the sphere encloses the whole box: 1 x 2 x 1 gives
    // about 2.45 / 2 = 1.22.
    return {(low + high) * 0.5f, glm::length(high - low) * 0.5f};
}

float LevelBase::FitDistance(float radius, float fieldOfView, float aspect, float fill) {
    const float halfHeight = std::tan(fieldOfView * 0.5f * engine::math::kDeg2Rad);
    // In a portrait view the width is the narrower side, so the half height is scaled by the
    // aspect; above 1 the height decides. The floor of 0.01 keeps the angle, and so the divisor
    // below, from reaching zero.
    const float halfAngle = std::atan(halfHeight * std::min(1.0f, std::max(aspect, 0.01f)));
    return radius / std::sin(std::clamp(fill, 0.05f, 1.0f) * halfAngle);
}

void LevelBase::ShowMergeUnitEffect(const engine::GameObject& body, std::function<void()> OnHalf,
                                    std::function<void()> OnEnd) {
    const BodyFrame frame = FrameOf(body);
    // Made once and reused by later shows. The cameras follow this point rather than a unit, so
    // destroying the old unit halfway does not take their target away.
    if (!_focus) _focus = engine::GameObject::Create("PresentationFocus", &transform());
    _focus->transform().SetPosition(frame.centre);
    const engine::GameObject* blend = blendCamera.get();
    const engine::Camera* view = blend ? blend->GetComponent<engine::Camera>() : nullptr;
    // Without a blend camera to ask, a 9:16 portrait screen is assumed.
    const float aspect = view ? view->aspect() : 9.0f / 16.0f;
    const auto aim = [&](engine::VirtualCamera* orbit, const OrbitShot& shot, int priority) {
        if (!orbit) return;
        orbit->SetTarget(&_focus->transform());
        const float distance = FitDistance(frame.radius, orbit->fieldOfView, aspect, shot.fill);
        // Splits the distance into height and depth: at 24 degrees the offset is about 0.41 of it
        // up and 0.91 forward, so its length stays the distance.
        const float rise = shot.elevation * engine::math::kDeg2Rad;
        // In front of the unit (player units face +z), circling from there.
        orbit->followOffset = engine::Vector3(0, std::sin(rise), std::cos(rise)) * distance;
        // Clears the angle left by an earlier show, so each one starts from the front.
        orbit->orbitAngle = 0;
        orbit->priority = priority;
    };
    aim(orbitCamera1.get(), kWideShot, kOrbitPriorityLive);
    // Camera 2 is aimed now but stays idle until half time, so it is already in position when it
    // takes over.
    aim(orbitCamera2.get(), kCloseShot, kOrbitPriorityIdle);
    if (engine::GameObject* blendObject = blendCamera.get()) {
        // The blend starts from what the player was looking at.
        if (const engine::Camera* battle = camera.get()) {
            blendObject->transform().SetPositionAndRotation(battle->transform().position(),
                                                            battle->transform().rotation());
            if (auto* blendView = blendObject->GetComponent<engine::Camera>())
                blendView->SetFieldOfView(battle->fieldOfView());
        }
        // Switched on only after it has taken over the battle camera's pose and field of view, so
        // the picture does not jump.
        blendObject->SetActive(true);
    }

    const engine::Ref<LevelBase> self(this);
    // Both delays count from this moment, not one from the end of the other.
    engine::Tweens::DelayedCall(kPresentationHalf, [self, half = std::move(OnHalf)] {
        if (!self) return;
        // 13 beats camera 1's 12, so the close shot takes over without touching camera 1. The
        // caller's swap of the units follows in the same step.
        if (engine::VirtualCamera* orbit = self->orbitCamera2.get()) orbit->priority = kOrbitPriorityLive + 1;
        if (half) half();
    }).SetTarget(this);
    engine::Tweens::DelayedCall(kPresentationEnd, [self, end = std::move(OnEnd)] {
        if (!self) return;
        // The blend camera goes off and both priorities drop to idle before end runs, so the
        // callback finds the normal view and the next show starts from the same state.
        if (engine::GameObject* blend = self->blendCamera.get()) blend->SetActive(false);
        if (engine::VirtualCamera* orbit = self->orbitCamera1.get()) orbit->priority = kOrbitPriorityIdle;
        if (engine::VirtualCamera* orbit = self->orbitCamera2.get()) orbit->priority = kOrbitPriorityIdle;
        if (end) end();
    }).SetTarget(this);
}

// A reference set in the scene needs its line here; without it, a cloned level would still point
// at the objects of the one it was copied from.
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
