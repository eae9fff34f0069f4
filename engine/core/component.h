#pragma once
// Base of every behaviour attached to a GameObject.
//
// Lifecycle, in the order the game relies on:
//   Awake      once, when the component exists on an active object (deferred while
//              its object is inactive, and until a scene or template build finishes);
//   OnEnable   each time it becomes active and enabled;
//   Start      once, before its first Update;
//   Update / LateUpdate  every frame while active and enabled;
//   OnDisable  when it stops being active and enabled (also before destruction);
//   OnDestroy  once, when it is destroyed (only if Awake ran).
// Routines started by a component end when its object is deactivated or destroyed.
//
// Derive through `ComponentOf<Self>` to get copying (Instantiate) for free.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct PointerEventData;
class CloneMap;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    GameObject* gameObject() const { return owner_; }
    // Inline (defined in game_object.h): every unit and task reads them many times a frame.
    inline Transform& transform() const;
    const std::string& name() const;
    inline bool CompareTag(std::string_view tag) const;
    // A C string (a team's tag) is compared as it is read, with no length taken first.
    inline bool CompareTag(const char* tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabledCalled_; }

    template <class T>
    T* GetComponent() const;

    // Routines: the first run happens at once, up to the first suspension.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Lifecycle and notices. Public so that `ComponentOf` can tell what a type overrides.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // A copy of this component for Instantiate (attached to no object yet).
    virtual std::unique_ptr<Component> Clone() const = 0;
    // After a tree is copied, point references at objects inside the copied tree to
    // their copies (see CloneMap::Remap).
    virtual void RemapReferences(const CloneMap& /*map*/) {}
    virtual std::string TypeName() const;

protected:
    // Set by ComponentOf: whether this type overrides Update / LateUpdate.
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool torn_ = false;
    // Places in the world's update and late-update lists (see World::updateLive_).
    static constexpr uint32_t kNoSlot = ~0u;
    uint32_t updateSlot_ = kNoSlot;
    uint32_t lateUpdateSlot_ = kNoSlot;
};

// CRTP helper: `class Unit : public ComponentOf<Unit> { ... };`
template <class Derived, class Base = Component>
class ComponentOf : public Base {
public:
    ComponentOf() {
        this->wantsUpdate_ = !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
        this->wantsLateUpdate_ = !std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>;
    }
    ComponentOf(const ComponentOf&) = default;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine

// GameObject (and Component::GetComponent) complete the picture.
#include "engine/core/game_object.h"
