#pragma once
// The raised look of the selected tab in a row of tabs. A tab group marks the selected
// tab by giving its background `activeSprite`; this follows that mark on the image of
// its own object: the active tab takes `activeShape` at full size, the others
// `idleShape`, shrunk to `idleScale` and lowered by `idleDrop` canvas units, so the
// open tab stands out at a glance.
#include <string>

#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace Components {

class TabLook final : public engine::ComponentOf<TabLook> {
public:
    std::string activeSprite;
    engine::ui::ImageShape activeShape;
    engine::ui::ImageShape idleShape;
    float idleScale = 0.92f;
    float idleDrop = 8;

    // Whether the tab shows as the selected one now.
    bool IsActive() const;

    void LateUpdate() override;

private:
    void Apply(bool active);

    int _shown = -1;  // -1 before the first look, else 0 (idle) or 1 (active)
    float _restY = 0;
};

}  // namespace Components
