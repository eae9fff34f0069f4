#pragma once
// Showing and hiding scene objects held by reference or pointer: an object or component
// that reads as none (not set in this scene, or gone) is left alone.
//
//   SetActive(fightButton, false);       // a Ref<Button>: its object is hidden
//   SetActive(level->highlightLight, true);
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Puzzle {

inline void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

inline void SetActive(const engine::Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

inline void SetActive(const engine::Ref<engine::GameObject>& object, bool active) { SetActive(object.get(), active); }

template <class T>
requires std::is_base_of_v<engine::Component, T>
void SetActive(const engine::Ref<T>& component, bool active) {
    SetActive(static_cast<const engine::Component*>(component.get()), active);
}

}  // namespace Puzzle
