#pragma once
// One tab of a TabGroup. When it first becomes active it takes its own image as
// `background` and subscribes to its group; a click plays "Audios/Click", selects it in
// the group and shows its content. Its label is the first text among its children.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/text.h"

namespace Components {

class TabGroup;

class TabButton final : public engine::ComponentOf<TabButton>, public engine::ui::IPointerClickHandler {
public:
    engine::Ref<TabGroup> tabGroup;
    engine::Ref<engine::ui::Image> background;  // taken from its own object when it starts
    engine::Ref<engine::GameObject> tabContent;

    engine::ui::Text* label() const;

    void OnPointerClick(const engine::PointerEventData& event) override;
    void Start() override;
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Components
