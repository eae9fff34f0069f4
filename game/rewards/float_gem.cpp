/*
 * Plays one rise and fade of a pooled gem number, then gives the object back. Show starts from
 * wherever the object stands, so the caller places it first.
 */
#include "game/rewards/float_gem.h"

#include "engine/core/game_object.h"
#include "engine/pool/pool_manager.h"
#include "engine/tween/tweens.h"
#include "game/common/my_func.h"

namespace Puzzle {

void FloatGem::Show(int64_t gem) {
    engine::Transform& tf = transform();
    // A pooled number may be shown again before its last rise ended.
    engine::Tweens::Kill(&tf);
    // The rise runs on the transform and the fade on the text, so each target is cleared
    // separately.
    if (textMesh) engine::Tweens::Kill(textMesh.get());
    tf.SetRotation(rotation);
    if (textMesh) {
        textMesh->SetAlpha(1);
        textMesh->SetText(MyFunc::FormatMoney(gem));
    }
    engine::Tweens::MoveY(tf, tf.position().y + RISE, RISE_TIME).SetEase(engine::Ease::OutQuad);
    engine::Ref<engine::GameObject> self(gameObject());
    const auto release = [self] {
        // An object already inactive is not handed back a second time.
        if (self && self->activeSelf()) engine::PoolManager::Instance().Despawn(self.get());
    };
    if (!textMesh) {
        // Without a text the timer stands in for the fade. Tying it to the transform lets the Kill
        // at the top of the next Show cancel it.
        engine::Tweens::DelayedCall(FADE_TIME, release).SetTarget(&tf);
        return;
    }
    // The release hangs on the fade, which at 1 s outlasts the 0.5 s rise.
    engine::Tweens::To<float, engine::TextMesh>(
        textMesh.get(), [](engine::TextMesh& t) { return t.alpha(); },
        [](engine::TextMesh& t, const float& a) { t.SetAlpha(a); }, 0.0f, FADE_TIME)
        .SetEase(engine::Ease::InQuad)
        .OnComplete(release);
}

void FloatGem::RemapReferences(const engine::CloneMap& map) { map.Remap(textMesh); }

}  // namespace Puzzle
