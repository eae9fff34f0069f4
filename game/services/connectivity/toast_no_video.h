#pragma once
// The short toast that tells the player no video is ready. StartShow fades a dark
// panel and its text in at local y 200 (0.5 s), holds 1 s, then drifts the panel up to
// y 600 while both fade out (1.5 s), and deactivates the toast object at the end. A new
// StartShow stops the running animation and starts over.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ZeoPlugins {

class ToastNoVideo final : public engine::ComponentOf<ToastNoVideo> {
public:
    engine::Ref<engine::ui::Image> background;
    engine::Ref<engine::ui::Text> text;

    void StartShow(std::string showText);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace ZeoPlugins
