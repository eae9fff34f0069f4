#pragma once
// Turns touch 0 into pointer notices, once a frame in the UI-events step (before
// Update). The first Canvas creates it; `EventSystem::current()` does too.
//
// Per frame: hit-test the pointer against the raycast-target graphics of every canvas
// (topmost first: higher canvas order, then later in the hierarchy), then
//   press:   OnPointerDown to the first receiver up from the graphic hit; when no UI is
//            hit, a ray from the main camera through the pointer is cast with the
//            physics module and every component of the collider's object gets
//            Component::OnPointerDown;
//   move:    drag notices once the pointer has moved `pixelDragThreshold` pixels; a drag
//            taken by another receiver (a scroll view) cancels the press;
//   release: OnPointerUp to the pressed receiver, and OnPointerClick when the pointer is
//            released over that same receiver.
// Graphics under a CanvasGroup with blocksRaycasts false are not hit.
#include <vector>

#include "engine/core/engine.h"
#include "engine/ui/pointer_event_data.h"

namespace engine::ui {

class EventSystem final : public EngineService {
public:
    EventSystem();
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The running engine's event system (created, and hooked into the frame, on first use).
    static EventSystem& current();

    // Whether a UI element lies under the pointer's current position.
    bool IsPointerOverGameObject();
    // UI graphics under a screen point, topmost first.
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition);

    int pixelDragThreshold = 10;
    // Pointer-down on world colliders when no UI is hit.
    bool sendWorldPointerDown = true;

    // The pointer's state while it is pressed, or none.
    const PointerEventData* pressedPointer() const { return active_ ? &pointer_ : nullptr; }

    // The UI-events step (the frame hook calls it).
    void Process();

private:
    // `over` is the UI object under the pointer; notices may destroy it, hence the Ref.
    void Press(const Ref<GameObject>& over);
    void Move(const Ref<GameObject>& over);
    void Release(const Ref<GameObject>& over);
    void EnterExit(GameObject* over);
    void PressWorld();
    void RefreshSelectables();

    Engine* engine_ = nullptr;
    int hook_ = 0;
    bool active_ = false;
    PointerEventData pointer_;
};

}  // namespace engine::ui
