#pragma once
// The scene objects of a level scene that the battle controller drives, and the
// scene's own presentation: the iris fade in and out, the victory confetti and the
// orbiting cameras of a first unlock.
//
// When it first becomes active: the video icon of the formation button follows the
// remote switch "video_formation" (when a remote configuration is wired in), the fade
// panel's size is remembered and the scene fades in (the panel opens to 20 times that
// size in 0.5 s, then goes), and, with a main controller, the one-time introductions
// of delete mode and automatic formation are offered.
//
// Presentation of a first unlock (ShowMergeUnitEffect), times from the call:
//   0 s  the blend camera takes over from the battle camera and eases to orbit camera 1
//   2 s  OnHalf; the blend moves on to orbit camera 2, closer to the unit
//   5 s  the blend camera goes (the battle camera shows again), then OnEnd
// Both orbit cameras circle the unit's body from in front of it and look at its middle,
// each as far away as lets the whole body show at the screen's shape (a tall phone or a
// tablet), so the view never dips into it.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/race.h"
#include "game/services/ads/button_ad.h"

namespace Puzzle {

class LevelBase final : public engine::ComponentOf<LevelBase> {
public:
    // --- set in the scene -------------------------------------------------------------
    engine::Ref<engine::ui::RectTransform> PanelLoader;  // the fade: an opening over a black surround
    engine::Ref<engine::GameObject> WinConfettiEffect;   // particle objects, played once on a victory
    engine::Ref<engine::GameObject> createUnitEffect;    // pooled effect template where a player unit appears
    engine::Ref<engine::GameObject> newUnitEffect;       // pooled effect template of a first unlock
    engine::Ref<Components::ButtonAd> buyRangerAd;       // a free Ranger for a video
    engine::Ref<Components::ButtonAd> buyMeleeAd;        // a free Melee for a video
    engine::Ref<engine::GameObject> meleeOffer;          // anchor of the Melee unit offer
    engine::Ref<engine::GameObject> rangerOffer;         // anchor of the Ranger unit offer
    engine::Ref<engine::GameObject> cover;               // panel under the purchase buttons
    engine::Ref<engine::ui::Button> btnDeleteMode;
    engine::Ref<engine::ui::Button> btnAutoFormat;  // carries the ButtonAd of its video
    engine::Ref<engine::ui::Button> btnStopDeleteMode;
    engine::Ref<engine::GameObject> deleteArea;        // drop zone shown in delete mode
    engine::Ref<engine::GameObject> formatCountGroup;  // badge of the free formations
    engine::Ref<engine::ui::Text> formatFreeCount;
    engine::Ref<engine::GameObject> adsIconObject;  // video icon on the formation button
    engine::Ref<engine::Light> defaultLight;
    engine::Ref<engine::Light> highlightLight;    // lights the grid in delete mode
    engine::Ref<engine::Camera> camera;           // the battle camera
    engine::Ref<engine::GameObject> blendCamera;  // a camera with a CameraBlend, off until a presentation
    engine::Ref<engine::VirtualCamera> orbitCamera1;
    engine::Ref<engine::VirtualCamera> orbitCamera2;

    // Opens the fade panel to 20 times its remembered size in 0.5 s, then hides it.
    void FadeIn();
    // Shows the fade panel and closes it to nothing in 0.5 s.
    void FadeOut();
    // Activates the confetti and plays each of its particle systems once.
    void PlayWinConfetti();
    // The first-unlock camera presentation around the unit `body` (see the top of this
    // file), framed by its meshes, hidden ones included.
    void ShowMergeUnitEffect(const engine::GameObject& body, std::function<void()> OnHalf, std::function<void()> OnEnd);

    // A ball holding every mesh under `body` (hidden ones included): its centre and radius.
    struct BodyFrame {
        engine::Vector3 centre{0, 0, 0};
        float radius = 0;
    };
    static BodyFrame FrameOf(const engine::GameObject& body);
    // How far from a ball of `radius` a camera of vertical field of view `fieldOfView`
    // (degrees) on a screen of `aspect` (width / height) stands for the ball to span
    // `fill` (0 to 1) of the narrower of the two view angles.
    static float FitDistance(float radius, float fieldOfView, float aspect, float fill);
    // The point the orbit cameras circle during a presentation; none before the first.
    engine::Transform* presentationFocus() const { return _focus ? &_focus->transform() : nullptr; }

    // The fade panel's size remembered at the start of the scene.
    engine::Vector2 sizeDelta() const { return _sizeDelta; }

    static constexpr float kFadeTime = 0.5f;
    static constexpr float kPresentationHalf = 2.0f;
    static constexpr float kPresentationEnd = 5.0f;

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Vector2 _sizeDelta{0, 0};
    engine::Ref<engine::GameObject> _focus;
};

}  // namespace Puzzle
