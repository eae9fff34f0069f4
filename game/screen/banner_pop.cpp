/*
 * Plays a banner's grow, hold and fade as two tweens started together and spaced by their delays;
 * enabling starts the show and disabling cuts it off.
 */
#include "game/screen/banner_pop.h"

#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_tweens.h"

namespace Components {

void BannerPop::OnEnable() {
    engine::GameObject* shown = banner.get();
    if (!shown) return;
    engine::Transform& tf = shown->transform();
    auto* group = shown->GetComponent<engine::ui::CanvasGroup>();
    if (!group) group = shown->AddComponent<engine::ui::CanvasGroup>();
    // Tweens left from an earlier run would fight the new ones over scale and alpha.
    engine::Tweens::Kill(&tf);
    engine::Tweens::Kill(group);
    shown->SetActive(true);
    group->SetAlpha(1);
    tf.SetLocalScale({0, 0, 1});
    engine::Tweens::Scale(tf, {1, 1, 1}, grow).SetDelay(delay).SetEase(engine::Ease::OutBack).SetUpdate(true);
    const engine::Ref<engine::GameObject> ref(shown);
    // With the default times the fade starts at 1.75 and ends at 2.05. The captured Ref copes with
    // a banner destroyed meanwhile.
    engine::ui::DOFade(group, 0, fade).SetDelay(delay + grow + hold).SetUpdate(true).OnComplete([ref] {
        if (ref) ref->SetActive(false);
    });
}

void BannerPop::OnDisable() {
    engine::GameObject* shown = banner.get();
    if (!shown) return;
    engine::Tweens::Kill(&shown->transform());
    if (auto* group = shown->GetComponent<engine::ui::CanvasGroup>()) engine::Tweens::Kill(group);
    shown->SetActive(false);
}

void BannerPop::RemapReferences(const engine::CloneMap& map) { map.Remap(banner); }

}  // namespace Components
