/*
 * Reduces the pointer's state each frame to press, move or release and passes notices to
 * components found upward from the UI object under it. Process hit-tests once and hands the top
 * object to Press, Move and Release, which share pointer_: Press picks the press and drag
 * receivers, Move may start a drag and drop the press, Release ends both and clears them. active_
 * holds from Press to Release; without it or a new press, a frame only updates canvases and
 * selectables. Handlers may destroy objects, so targets are kept as Refs and fetched again after
 * notices.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/main_camera_ray.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_registry.h"

namespace engine::ui {
namespace {

// Receivers of notice I on one object: active and enabled components implementing it.
template <class I>
std::vector<Ref<Component>> ReceiversOn(const GameObject& go) {
    std::vector<Ref<Component>> out;
    for (const auto& c : go.components())
        if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<I*>(c.get())) out.emplace_back(c.get());
    return out;
}

// The first object from `start` up through its parents with a receiver of I.
template <class I>
GameObject* FindReceiver(GameObject* start) {
    // The nearest object wins and the search stops there, so objects further up get nothing. An
    // object whose receivers are all disabled is passed over.
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent())
        if (!ReceiversOn<I>(*t->gameObject()).empty()) return t->gameObject();
    return nullptr;
}

// Sends notice I to every receiver on `go`. Receivers may destroy anything, so each
// is looked up again through its Ref just before the call.
template <class I, class F>
void Send(GameObject* go, F&& call) {
    if (!go || !go->alive()) return;
    // The list is fixed before the first call, so a component added by a handler is not called in
    // this round, and one disabled by a handler is skipped.
    for (const auto& ref : ReceiversOn<I>(*go))
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) call(*dynamic_cast<I*>(c));
}

}  // namespace

EventSystem::EventSystem() : engine_(&Engine::Current()) {
    hook_ = engine_->AddPhaseHook(FramePhase::UIEvents, [this] { Process(); });
}

// The hook captures this, so it must go before the object does. The stored engine is used so that
// it is removed from where it was added.
EventSystem::~EventSystem() { engine_->RemovePhaseHook(hook_); }

EventSystem& EventSystem::current() { return Engine::Current().Service<EventSystem>(); }

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) {
    std::vector<RaycastResult> out;
    const std::vector<UiDrawItem> items = UiRegistry::Current().CollectDrawList();
    // Items come in drawing order, so walking backwards puts the topmost hit first; Process relies
    // on that when it takes the front one.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const Graphic* g = it->graphic;
        if (!g->raycastTarget() || !it->state.group.blocksRaycasts) continue;
        if (it->state.clipped && !it->state.clip.Contains(screenPosition.x, screenPosition.y)) continue;
        if (!g->HitTest(screenPosition)) continue;
        RaycastResult hit;
        hit.gameObject = g->gameObject();
        hit.screenPosition = screenPosition;
        out.push_back(hit);
    }
    return out;
}

// Does a full hit test on each call rather than reusing the one made by Process.
bool EventSystem::IsPointerOverGameObject() { return !RaycastAll(engine_->input().pointerPosition()).empty(); }

void EventSystem::Process() {
    const InputState& in = engine_->input();
    const bool pressed = in.pressedThisFrame();
    const bool released = in.releasedThisFrame();
    // Once a frame every rect is placed, so Transforms of UI objects read true in Update.
    if (!pressed && !active_) {
        if (UiRegistry* registry = UiRegistry::FindCurrent()) registry->UpdateCanvases();
        RefreshSelectables();
        return;
    }
    const Vector2 position = in.pointerPosition();
    const std::vector<RaycastResult> hits = RaycastAll(position);
    const RaycastResult top = hits.empty() ? RaycastResult{} : hits.front();
    const Ref<GameObject> over = top.gameObject;

    if (pressed) {
        pointer_ = PointerEventData{};
        pointer_.position = pointer_.pressPosition = position;
        pointer_.pointerCurrentRaycast = pointer_.pointerPressRaycast = top;
        Press(over);
    } else {
        // The delta needs last frame's position, so it is taken before that is overwritten.
        pointer_.delta = position - pointer_.position;
        pointer_.position = position;
        pointer_.pointerCurrentRaycast = top;
        if (in.pointerDown()) Move(over);
    }
    // Not an else branch: a tap pressed and released within one frame gets both Press and Release.
    if (released && active_) Release(over);
    // Runs after the notices, so the looks follow the state they leave behind.
    RefreshSelectables();
}

void EventSystem::Press(const Ref<GameObject>& overRef) {
    // Set even when nothing is hit, so the pointer is followed until it is released.
    active_ = true;
    pointer_.eligibleForClick = true;
    // Noted before the enter notices go out: if one destroys the object, the press still counts as
    // a UI hit and does not fall through to the world.
    const bool uiHit = static_cast<bool>(overRef);
    EnterExit(overRef.get());
    GameObject* over = overRef.get();
    if (!uiHit) {
        if (sendWorldPointerDown) PressWorld();
        return;
    }
    if (!over) return;
    pointer_.rawPointerPress = over;
    // Searched apart from the press receiver, so a button inside a scroll view can take the press
    // while the scroll view takes the drag.
    pointer_.pointerDrag = FindReceiver<IDragHandler>(over);
    if (GameObject* receiver = FindReceiver<IPointerDownHandler>(over)) {
        pointer_.pointerPress = receiver;
        Send<IPointerDownHandler>(receiver, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    } else {
        // With no down receiver, the click receiver is remembered as pressed, so Release has
        // something to compare with.
        pointer_.pointerPress = FindReceiver<IPointerClickHandler>(over);
    }
}

void EventSystem::Move(const Ref<GameObject>& over) {
    EnterExit(over.get());
    GameObject* drag = pointer_.pointerDrag.get();
    // Measured from the press position, not the last frame, so slow movement adds up. With the
    // default threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
    if (drag && !pointer_.dragging &&
        glm::length(pointer_.position - pointer_.pressPosition) >= static_cast<float>(pixelDragThreshold)) {
        pointer_.dragging = true;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
        // When one object takes both press and drag, it keeps the press and can still be clicked
        // on release.
        if (GameObject* press = pointer_.pointerPress.get(); press != drag) {
            // The drag takes the pointer: the pressed control lets go without a click.
            Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
            pointer_.eligibleForClick = false;
            pointer_.pointerPress.reset();
        }
    }
    // Also reached in the frame the drag begins, so OnDrag can follow OnBeginDrag at once. The
    // drag object is fetched again because OnBeginDrag may have destroyed it.
    if (pointer_.dragging && pointer_.delta != Vector2(0))
        Send<IDragHandler>(pointer_.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

void EventSystem::Release(const Ref<GameObject>& over) {
    Send<IPointerUpHandler>(pointer_.pointerPress.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    // Fetched after the up notice, which may have destroyed the object; then no click follows.
    GameObject* press = pointer_.pointerPress.get();
    // The click receiver is searched from whatever is under the pointer now, so releasing over a
    // child, such as a button's label, can still click the parent.
    if (press && pointer_.eligibleForClick && over && press == FindReceiver<IPointerClickHandler>(over.get())) {
        const double now = Time::unscaledTimeAsDouble();
        pointer_.clickCount = now - pointer_.clickTime < 0.3 ? pointer_.clickCount + 1 : 1;
        pointer_.clickTime = now;
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    }
    if (pointer_.dragging)
        Send<IEndDragHandler>(pointer_.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    // Cleared only after the end notice, so up, click and end-drag handlers all still see the drag
    // as on.
    pointer_.dragging = false;
    // A lifted pointer is over nothing, so the whole entered chain gets its exit notices.
    EnterExit(nullptr);
    pointer_.pointerPress.reset();
    pointer_.rawPointerPress.reset();
    pointer_.pointerDrag.reset();
    active_ = false;
}

void EventSystem::EnterExit(GameObject* over) {
    GameObject* old = pointer_.pointerEnter.get();
    if (old == over) return;
    // Notices go to the objects between each end and their common ancestor.
    const Transform* common = nullptr;
    if (old && over)
        for (const Transform* t = &over->transform(); t && !common; t = t->parent())
            if (old->transform().IsChildOf(t)) common = t;
    // For C in B in A, moving to D in A sends exit to C then B, and enter to D; A hears nothing.
    // Both lists are built before any notice, as handlers may change the hierarchy.
    std::vector<Ref<GameObject>> leaving, entering;
    for (const Transform* t = old ? &old->transform() : nullptr; t && t != common; t = t->parent())
        leaving.emplace_back(t->gameObject());
    for (const Transform* t = over ? &over->transform() : nullptr; t && t != common; t = t->parent())
        entering.emplace_back(t->gameObject());
    // Set before the notices, so handlers already see the new object.
    pointer_.pointerEnter = over;
    for (const auto& go : leaving)
        Send<IPointerExitHandler>(go.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    for (const auto& go : entering)
        Send<IPointerEnterHandler>(go.get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
}

void EventSystem::RefreshSelectables() {
    if (UiRegistry* registry = UiRegistry::FindCurrent()) registry->UpdateSelectableTransitions();
}

void EventSystem::PressWorld() {
    PickRay ray;
    if (!MainCameraRay(pointer_.position, ray)) return;
    RaycastHit hit;
    if (!Physics::Raycast(ray.origin, ray.direction, hit, ray.maxDistance)) return;
    // The physics hit stands in for a UI hit here: its object becomes the pressed one and gets
    // OnPointerUp on release.
    GameObject* target = hit.collider()->gameObject();
    RaycastResult result;
    result.gameObject = target;
    result.screenPosition = pointer_.position;
    result.worldPosition = hit.point();
    result.distance = hit.distance();
    result.isWorld = true;
    pointer_.pointerCurrentRaycast = pointer_.pointerPressRaycast = result;
    pointer_.pointerPress = pointer_.rawPointerPress = target;

    // Refs are gathered first because a handler may add or destroy components while the loop runs.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : target->components())
        if (c->alive() && c->isActiveAndEnabled()) receivers.emplace_back(c.get());
    for (const auto& ref : receivers)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->OnPointerDown(pointer_);
}

}  // namespace engine::ui
