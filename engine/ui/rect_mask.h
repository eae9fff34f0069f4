#pragma once
// Clips everything below it to its own rect: clipped parts are neither drawn nor hit by
// the pointer (a scroll view's viewport).
#include "engine/core/component.h"

namespace engine::ui {

class RectMask final : public ComponentOf<RectMask> {};

}  // namespace engine::ui
