#pragma once
// Keeps a badge as wide as its text: the rect on this object (pinned by its centre or
// an edge, as its pivot says) is `text`'s width at its font size plus `padding` on each
// side, never narrower than `minWidth`, and the text's own rect follows it. So a count
// like "ADS(10/10)" grows its pill instead of running over the icon beside it.
#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace Components {

class FitToText final : public engine::ComponentOf<FitToText> {
public:
    engine::Ref<engine::ui::Text> text;
    float padding = 16;  // canvas units each side
    float minWidth = 0;
    float extra = 0;  // room kept on the left for an icon, canvas units

    // Sets the width for the text as it is now; done by itself each frame.
    void Fit();

    void Start() override;
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Components
