#pragma once
// Component look-ups that the UI runs every frame over every UI object, without the
// vector that GameObject::GetComponents builds for each call.
#include "engine/core/game_object.h"

namespace engine::ui {

// The first live, enabled component of type T on `go`, or none.
template <class T>
T* FirstEnabled(const GameObject& go) {
    for (const auto& c : go.components())
        if (auto* t = detail::ComponentAs<T>(c.get()); t && c->alive() && t->enabled()) return t;
    return nullptr;
}

// Calls `f(T&)` for each live component of type T on `go`, in order (components added
// meanwhile are visited too).
template <class T, class F>
void ForEachOn(const GameObject& go, F&& f) {
    const auto& components = go.components();
    for (size_t i = 0; i < components.size(); ++i)
        if (auto* t = detail::ComponentAs<T>(components[i].get()); t && components[i]->alive()) f(*t);
}

}  // namespace engine::ui
