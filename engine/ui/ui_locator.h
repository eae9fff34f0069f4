#pragma once
// Finds UI elements the way a player sees them, for the headless script runner and
// tests: by object name or by slash-separated path ("PopupAlert/BtnOk" matches the end
// of the full path from the scene root), with the screen point to tap.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace engine::ui {

struct UiElementInfo {
    Ref<GameObject> object;
    std::string name;
    std::string path;      // from the scene root, names joined by "/"
    Vector2 center{0, 0};  // screen pixels, origin bottom-left (as touch input uses)
    Rect rect;
    float alpha = 1;  // own graphic's alpha times its canvas groups
    // Active, alpha above 0, centre on the screen and inside its masks.
    bool visible = false;
    bool selectable = false;    // a button, toggle or slider
    bool interactable = false;  // selectables: the control takes presses now
    std::string text;           // its own text, or the first text below it
};

class UiLocator {
public:
    // The active UI element with this name or path; among several, the first visible one.
    static std::optional<UiElementInfo> Find(std::string_view nameOrPath);
    // Every visible element that draws something or takes presses, in draw order:
    // [{"name", "path", "center": [x, y], "size": [w, h], "kind", "text"?, "interactable"?,
    //   "isOn"?, "value"?}, ...]
    static nlohmann::json Describe();
    static std::string PathOf(const GameObject& object);
};

}  // namespace engine::ui
