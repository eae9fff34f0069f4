#pragma once
// Finds a scene object of the 3D world by name, the way a player sees it through the
// main camera: where it stands on the screen, whether it is on the screen at all, and
// which collider a tap at that point would reach first. The script runner taps world
// objects (a flying reward, a unit) with it when no UI element of that name shows.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine::headless {

struct WorldTarget {
    std::string name;
    Vector2 center{0, 0};    // screen pixels, origin bottom-left (as touch input uses)
    bool hasCamera = false;  // an enabled main camera exists
    // In front of the camera and inside the screen.
    bool onScreen = false;
    bool hasCollider = false;  // an enabled collider on it or below it
    // The object whose collider a tap at `center` reaches first; empty when the tap
    // reaches nothing. Equal to `name` (or one of its children) when nothing covers it.
    std::string tapReaches;
    bool tapReachesIt = false;
};

// The active object with this name (or slash-separated path) that has a collider or a
// renderer on it or below it; none when there is no such object. Its point is the
// centre of its first enabled collider, else of its renderer's object, else its own.
std::optional<WorldTarget> FindWorldTarget(std::string_view nameOrPath);

}  // namespace engine::headless
