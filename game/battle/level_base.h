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
//   2 s  OnHalf; the blend moves on to orbit camera 2, closer to the cell
//   5 s  the blend camera goes (the battle camera shows again), then OnEnd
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
    engine::Ref<engine::ui::Button> btnAutoFormat;       // carries the ButtonAd of its video
    engine::Ref<engine::ui::Button> btnStopDeleteMode;
    engine::Ref<engine::GameObject> deleteArea;          // drop zone shown in delete mode
    engine::Ref<engine::GameObject> formatCountGroup;    // badge of the free formations
    engine::Ref<engine::ui::Text> formatFreeCount;
    engine::Ref<engine::GameObject> adsIconObject;       // video icon on the formation button
    engine::Ref<engine::Light> defaultLight;
    engine::Ref<engine::Light> highlightLight;           // lights the grid in delete mode
    engine::Ref<engine::Camera> camera;                  // the battle camera
    engine::Ref<engine::GameObject> blendCamera;         // a camera with a CameraBlend, off until a presentation
    engine::Ref<engine::VirtualCamera> orbitCamera1;
    engine::Ref<engine::VirtualCamera> orbitCamera2;

    // Opens the fade panel to 20 times its remembered size in 0.5 s, then hides it.
    void FadeIn();
    // Shows the fade panel and closes it to nothing in 0.5 s.
    void FadeOut();
    // Activates the confetti and plays each of its particle systems once.
    void PlayWinConfetti();
    // The first-unlock camera presentation around `target` (see the top of this file);
    // `extraDistance` scales the orbit offsets (Melee: (0, 1.5e, 4.5e) and (0, 0.5e,
    // 2.25e); any other race: (0, 0.75e, 3.5e) and (0, 0.375e, 1.75e)).
    void ShowMergeUnitEffect(engine::Transform* target, Entity::Race race, float extraDistance,
                             std::function<void()> OnHalf, std::function<void()> OnEnd);

    // The fade panel's size remembered at the start of the scene.
    engine::Vector2 sizeDelta() const { return _sizeDelta; }

    static constexpr float kFadeTime = 0.5f;
    static constexpr float kPresentationHalf = 2.0f;
    static constexpr float kPresentationEnd = 5.0f;

    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Vector2 _sizeDelta{0, 0};
};

}  // namespace Puzzle
