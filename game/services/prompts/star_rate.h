#pragma once
// One star of the rate prompt's row: a button whose first child's image is the star's
// light, shown while the star is lit. The row (Box5Star) gives it its 1-based StarID
// and wires its press.
#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace Controllers {

class StarRate final : public engine::ComponentOf<StarRate> {
public:
    int StarID = 0;  // 1-based position in the row

    // Lights the star.
    void SetActive();
    // Switches its light off.
    void SetDisable();
    bool IsLit() const;

    engine::ui::Button* button() const { return _button.get(); }

    // Takes its own button and the image of its first child.
    void Awake() override;
    // Off when it first becomes active.
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetLight(bool lit);

    engine::Ref<engine::ui::Button> _button;
    engine::Ref<engine::ui::Image> _starLight;
};

}  // namespace Controllers
