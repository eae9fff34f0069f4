/*
 * Plays the toast as a chain of tweens in which each stage starts the next. The end of the label's
 * fade-in launches the delayed upward move, whose start begins both fade-outs and whose end
 * deactivates the object. The callbacks look the toast up again through a Ref, so the chain stops
 * when it is gone.
 */
#include "game/services/connectivity/toast_no_video.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_tweens.h"

namespace ZeoPlugins {

void ToastNoVideo::StartShow(std::string showText) {
    engine::ui::Image* bg = background.get();
    engine::ui::Text* label = text.get();
    // With either part missing nothing plays, and the object's active state stays as it was.
    if (!bg || !label) return;
    // Tweens are killed by target, and the move runs on the transform while the fades run on the
    // image and label, so all three are named.
    engine::Tweens::Kill(bg);
    engine::Tweens::Kill(&bg->transform());
    engine::Tweens::Kill(label);
    bg->SetColor({0, 0, 0, 0});
    label->SetColor({1, 1, 1, 0});
    label->SetText(std::move(showText));
    bg->transform().SetLocalPosition({0, 200, 0});

    const engine::Ref<ToastNoVideo> self(this);
    engine::ui::DOFade(bg, 0.8f, 0.5f).SetEase(engine::Ease::Linear);
    engine::ui::DOFade(label, 1, 0.5f).SetEase(engine::Ease::Linear).OnComplete([self] {
        ToastNoVideo* toast = self.get();
        engine::ui::Image* bg = toast ? toast->background.get() : nullptr;
        if (!bg) return;
        engine::Tweens::LocalMoveY(bg->transform(), 600, 1.5f)
            .SetEase(engine::Ease::Linear)
            .SetDelay(1)
            .OnStart([self] {
                ToastNoVideo* toast = self.get();
                if (!toast) return;
                if (auto* bg = toast->background.get()) engine::ui::DOFade(bg, 0, 1.5f).SetEase(engine::Ease::Linear);
                if (auto* label = toast->text.get()) engine::ui::DOFade(label, 0, 1.5f).SetEase(engine::Ease::Linear);
            })
            .OnComplete([self] {
                if (ToastNoVideo* toast = self.get()) toast->gameObject()->SetActive(false);
            });
    });
}

void ToastNoVideo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(background);
    map.Remap(text);
}

}  // namespace ZeoPlugins
