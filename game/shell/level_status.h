#pragma once
// One marker of the HUD's level-progress strip: a level of the current section, cleared
// or not. The marker's image shows the cleared or the uncleared sprite; the two colours
// tint it the same way, so a marker reads right also where its sprites are not drawn.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/image.h"

namespace Components {

class LevelStatus final : public engine::ComponentOf<LevelStatus> {
public:
    engine::Ref<engine::ui::Image> image;
    std::string clearedImage;
    std::string unclearedImage;
    engine::Color clearedColor{0.98f, 0.76f, 0.18f, 1};
    engine::Color unclearedColor{0.35f, 0.38f, 0.45f, 1};

    void SetStatus(bool cleared);
    bool isCleared() const { return _cleared; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool _cleared = false;
};

}  // namespace Components
