#pragma once
// Showing and hiding scene objects the battle screens hold by reference: a reference
// that reads as none (not set in this scene, or gone) is left alone.
#include <type_traits>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace Puzzle {

inline void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

template <class T>
    requires std::is_base_of_v<engine::Component, T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (T* c = component.get()) c->gameObject()->SetActive(shown);
}

}  // namespace Puzzle
