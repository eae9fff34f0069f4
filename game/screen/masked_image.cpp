/*
 * Picks a rounded sprite name from the rect's size and the shape settings and adds or removes the
 * child clipping to match. Apply records the values it used, and LateUpdate calls it again once
 * one of them differs.
 */
#include "game/screen/masked_image.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace Components {

std::string MaskedImage::SpriteFor(MaskShape shape, float cornerRadius, engine::Vector2 size) {
    const float half = std::max(0.0f, std::min(size.x, size.y) / 2);
    // A 100 x 60 rect has half = 30, so a corner radius of 40 becomes "rounded:30". `half` is kept
    // at 0 or more because clamp needs its upper bound not below the lower.
    const float radius = shape == MaskShape::Circle ? half : std::clamp(cornerRadius, 0.0f, half);
    // Whole canvas units: the renderer caches one shape per name.
    return fmt::format("rounded:{}", static_cast<int>(std::lround(radius)));
}

void MaskedImage::Start() { Apply(); }

void MaskedImage::Apply() {
    auto* image = gameObject()->GetComponent<engine::ui::Image>();
    if (!image) return;
    const engine::Vector2 size = engine::ui::RectTransform::Of(gameObject())->size();
    _appliedSize = size;
    _appliedShape = shape;
    _appliedRadius = cornerRadius;
    _appliedClip = clipChildren;
    image->SetSprite(SpriteFor(shape, cornerRadius, size));
    // A RectMask that was already there is not stored in `_mask`, so turning clipping off leaves
    // it in place.
    if (clipChildren && !gameObject()->GetComponent<engine::ui::RectMask>())
        _mask = gameObject()->AddComponent<engine::ui::RectMask>();
    else if (!clipChildren && _mask) engine::DestroyImmediate(_mask.get());
}

void MaskedImage::LateUpdate() {
    const engine::Vector2 size = engine::ui::RectTransform::Of(gameObject())->size();
    if (size != _appliedSize || shape != _appliedShape || cornerRadius != _appliedRadius ||
        clipChildren != _appliedClip)
        Apply();
}

void MaskedImage::RemapReferences(const engine::CloneMap& map) { map.Remap(_mask); }

}  // namespace Components
