/*
 * Finds UI objects by name or path and lists the visible ones as JSON. Find and Describe both call
 * UpdateCanvases and then walk the registry, passing candidates with their inherited state to
 * DescribeObject, which works out rectangle, alpha, visibility and text. WritePath builds paths
 * from the parent chain, root first, and Matches compares them with the query.
 */
#include "engine/ui/ui_locator.h"

#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {
namespace {

bool Matches(const GameObject& go, std::string_view query, const std::string& path) {
    // Without a slash the query is a plain name. Otherwise it must be the whole path or its end,
    // starting after a slash: Menu/Play matches Canvas/Menu/Play but not Canvas/SubMenu/Play.
    if (query.find('/') == std::string_view::npos) return go.name() == query;
    if (query.front() == '/') query.remove_prefix(1);
    if (path == query) return true;
    return path.size() > query.size() && path.compare(path.size() - query.size(), query.size(), query) == 0 &&
           path[path.size() - query.size() - 1] == '/';
}

// The object's own enabled text wins, then the first enabled one below it, which is how a button
// gets its label.
const Text* FirstText(const GameObject& go) {
    if (const Text* own = go.GetComponent<Text>(); own && own->enabled()) return own;
    for (const Text* t : go.GetComponentsInChildren<Text>())
        if (t->enabled()) return t;
    return nullptr;
}

// The object must have a RectTransform, as it is used unchecked; both callers test for one.
UiElementInfo DescribeObject(GameObject& go, const UiWalkState& state, std::string path) {
    UiElementInfo info;
    info.object = &go;
    info.name = go.name();
    info.path = std::move(path);
    const RectTransform* rt = go.GetComponent<RectTransform>();
    info.rect = rt->screenRect();
    info.center = {info.rect.x + info.rect.width * 0.5f, info.rect.y + info.rect.height * 0.5f};
    // An object without an enabled graphic counts as opaque, so a bare container can be visible.
    // Otherwise the factors multiply: colour 0.8, tint 0.5 and group 0.5 give 0.2.
    float own = 1;
    if (const Graphic* g = go.GetComponent<Graphic>(); g && g->enabled()) own = g->color().a * g->tint().a;
    info.alpha = own * state.group.alpha;
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // Position is judged by the centre alone, so an element partly in view with its centre outside
    // the screen or clip counts as hidden.
    info.visible = info.alpha > 0 && info.rect.width > 0 && info.rect.height > 0 &&
                   screen.Contains(info.center.x, info.center.y) &&
                   (!state.clipped || state.clip.Contains(info.center.x, info.center.y));
    if (const Selectable* s = go.GetComponent<Selectable>(); s && s->enabled()) {
        info.selectable = true;
        info.interactable = s->IsInteractable();
    }
    if (const Text* t = FirstText(go)) info.text = t->text();
    return info;
}

}  // namespace

namespace {
// The path of `object` written into `path` (its buffer is reused: a search writes one for
// every UI object it passes).
void WritePath(const GameObject& object, std::string& path) {
    // The first pass sums the length, the second fills the buffer from its end while climbing to
    // the root. Canvas/Menu/Play takes 16 characters: Play goes to 12, Menu to 7, Canvas to 0.
    size_t length = 0;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        length += t->gameObject()->name().size() + (t->parent() ? 1 : 0);
    path.resize(length);
    size_t end = length;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const std::string& name = t->gameObject()->name();
        end -= name.size();
        name.copy(path.data() + end, name.size());
        if (t->parent()) path[--end] = '/';
    }
}
}  // namespace

std::string UiLocator::PathOf(const GameObject& object) {
    std::string path;
    WritePath(object, path);
    return path;
}

std::optional<UiElementInfo> UiLocator::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return std::nullopt;
    UiRegistry& registry = UiRegistry::Current();
    registry.UpdateCanvases();
    std::optional<UiElementInfo> first, firstVisible;
    // A name is matched on the name alone; only a path query needs every object's path.
    const bool byPath = nameOrPath.find('/') != std::string_view::npos;
    thread_local std::string path;
    registry.Walk([&](GameObject& go, const UiWalkState& state) {
        if (firstVisible || !go.GetComponent<RectTransform>()) return;
        if (!byPath && go.name() != nameOrPath) return;
        WritePath(go, path);
        if (!Matches(go, nameOrPath, path)) return;
        UiElementInfo info = DescribeObject(go, state, path);
        // Copied here because the move below may empty info. A hidden match serves only as the
        // fallback when no visible one turns up.
        if (info.visible) firstVisible = info;
        if (!first) first = std::move(info);
    });
    return firstVisible ? firstVisible : first;
}

nlohmann::json UiLocator::Describe() {
    UiRegistry& registry = UiRegistry::Current();
    registry.UpdateCanvases();
    nlohmann::json out = nlohmann::json::array();
    registry.Walk([&](GameObject& go, const UiWalkState& state) {
        if (!go.GetComponent<RectTransform>()) return;
        const Graphic* graphic = go.GetComponent<Graphic>();
        const Selectable* selectable = go.GetComponent<Selectable>();
        if (!graphic && !selectable) return;
        const UiElementInfo info = DescribeObject(go, state, PathOf(go));
        if (!info.visible) return;
        nlohmann::json e;
        e["name"] = info.name;
        e["path"] = info.path;
        e["center"] = {info.center.x, info.center.y};
        e["size"] = {info.rect.width, info.rect.height};
        // The control type is tested before the graphic, or a button drawn with an image would be
        // listed as an Image. Image is also the fallback for other types.
        if (dynamic_cast<const Button*>(selectable)) e["kind"] = "Button";
        else if (const auto* toggle = dynamic_cast<const Toggle*>(selectable)) {
            e["kind"] = "Toggle";
            e["isOn"] = toggle->isOn();
        } else if (const auto* slider = dynamic_cast<const Slider*>(selectable)) {
            e["kind"] = "Slider";
            e["value"] = slider->value();
        } else if (dynamic_cast<const Text*>(graphic)) e["kind"] = "Text";
        else e["kind"] = "Image";
        // Text found in children is reported for selectables alone, so a panel doesn't repeat the
        // label of something inside it.
        if (const Text* own = go.GetComponent<Text>()) e["text"] = own->text();
        else if (selectable && !info.text.empty()) e["text"] = info.text;
        if (selectable) e["interactable"] = info.interactable;
        out.push_back(std::move(e));
    });
    return out;
}

}  // namespace engine::ui
