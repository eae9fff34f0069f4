#pragma once
// An image cut to a rounded rectangle or a circle, whose children are clipped to its
// rect (a RectMask is added). The window renderer draws the rounded shape from the
// sprite name "rounded:R", so this serves plain coloured images; a picture sprite keeps
// its square corners (the renderer has no stencil masks), and children are clipped to
// the rectangle, not to the rounded outline.
//
// The radius follows the rect: a circle takes half its shorter side, a rounded
// rectangle `cornerRadius` (at most that half).
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_mask.h"

namespace Components {

enum class MaskShape { Rounded, Circle };

class MaskedImage final : public engine::ComponentOf<MaskedImage> {
public:
    MaskShape shape = MaskShape::Rounded;
    float cornerRadius = 24;  // canvas units
    bool clipChildren = true;

    // The sprite name for a rect of that size.
    static std::string SpriteFor(MaskShape shape, float cornerRadius, engine::Vector2 size);

    // Sets the image's sprite (and the mask) for the current size and settings; done
    // by itself when it starts and whenever they change.
    void Apply();

    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::Ref<engine::ui::RectMask> _mask;  // the one this added, if any
    engine::Vector2 _appliedSize{-1, -1};
    MaskShape _appliedShape = MaskShape::Rounded;
    float _appliedRadius = -1;
    bool _appliedClip = false;
};

}  // namespace Components
