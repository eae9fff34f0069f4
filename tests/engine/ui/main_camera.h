#pragma once
// Makes the main camera for world-pointer tests. It lives in its own file because the
// render and physics modules both define engine::Ray, so their headers cannot meet in
// one translation unit.
#include "engine/core/game_object.h"

namespace kestrel::test {

// A camera tagged "MainCamera" at the origin, looking along +Z.
engine::GameObject* MakeMainCamera();

}  // namespace kestrel::test
