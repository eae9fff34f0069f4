#pragma once
// A named object in a scene: a Transform, a tag, a layer, an active flag and components.
// The world owns every GameObject; everything else holds a Ref.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Component;

namespace detail {
// Whether `type` is exactly T. Equal type_info objects are the same type; different ones
// may still name the same type (libstdc++ then compares the names, a strcmp per miss), so
// each T remembers other types it has been asked about and found different (a small
// table by address; a collision only costs the name comparison again).
template <class T>
bool IsExactly(const std::type_info& type) {
    if (&type == &typeid(T)) return true;
    thread_local const std::type_info* knownOthers[64] = {};
    const std::type_info*& slot = knownOthers[(reinterpret_cast<uintptr_t>(&type) >> 4) & 63];
    if (slot == &type) return false;
    if (type == typeid(T)) return true;
    slot = &type;
    return false;
}

// The component as a T, or none. For a final T the exact type decides, which skips the
// base-class search of dynamic_cast: most components a look-up passes are not a T.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T> && std::is_base_of_v<Component, T>)
        return IsExactly<std::remove_const_t<T>>(typeid(*c)) ? static_cast<T*>(c) : nullptr;
    else return dynamic_cast<T*>(c);
}
}  // namespace detail

class GameObject final : public Object {
public:
    // Creates an active object at the root of the scene being built, or of the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Creates the root of a template (an asset to Instantiate from): it and everything
    // parented under it take part in no scene and receive no lifecycle calls.
    static GameObject* CreateTemplate(std::string name);

    GameObject(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    bool CompareTag(const char* tag) const {
        const char* own = tag_.data();
        for (size_t i = 0, n = tag_.size(); i < n; ++i)
            if (tag[i] == '\0' || tag[i] != own[i]) return false;
        return tag[tag_.size()] == '\0';
    }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool isTemplate() const { return template_; }
    int sceneHandle() const { return sceneHandle_; }
    // Creation order, unique for the run (stable ordering for dumps).
    uint64_t serial() const { return serial_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    // Adds a component; Awake and OnEnable run at once when the object is active
    // (and no build is in progress).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    Component* AddComponentCopy(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && c->alive()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = detail::ComponentAs<T>(c.get()); t && c->alive()) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        const_cast<GameObject*>(this)->VisitSubtree(includeInactive, [&](GameObject& go) {
            if (!found) found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        const_cast<GameObject*>(this)->VisitSubtree(includeInactive, [&](GameObject& go) {
            for (T* t : go.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants (skipping inactive subtrees unless asked)
    // until `visit` returns false.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& visit) {
        if (!alive() || (!includeInactive && !activeInHierarchy_)) return true;
        if (!visit(*this)) return false;
        for (size_t i = 0; i < transform_.children().size(); ++i)
            if (!transform_.children()[i]->gameObject()->VisitSubtree(includeInactive, visit)) return false;
        return true;
    }

    // An active object by name or slash-separated path, in the loaded scenes.
    static GameObject* Find(std::string_view nameOrPath);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class World;
    struct Key {};

public:
    GameObject(Key, std::string name);

private:
    Component* Attach(std::unique_ptr<Component> component);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool template_ = false;
    bool destroyQueued_ = false;
    bool torn_ = false;
    int sceneHandle_ = -1;
    uint64_t serial_ = 0;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Finds objects of a component type among the loaded scenes (templates excluded).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

// Destroy at the end of the frame (references read as none at once).
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroy now. Never call on an object whose code is running further up the stack.
void DestroyImmediate(GameObject* object);
void DestroyImmediate(Component* component);
// Keep an object (a root) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// Deep-copies a template or live object with its components. The copy is active
// when the original is active in itself; "(Clone)" is appended to the root's name.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T* componentOfOriginal, Transform* parent = nullptr) {
    if (!componentOfOriginal) return nullptr;
    GameObject* copy = Instantiate(componentOfOriginal->gameObject(), parent);
    return copy ? copy->template GetComponent<T>() : nullptr;
}

// Maps ids of the original tree to the copies while Instantiate runs.
class CloneMap {
public:
    void Add(ObjectId original, Object* copy) { map_.push_back({original, copy}); }
    Object* Find(ObjectId original) const {
        for (const auto& [id, obj] : map_)
            if (id == original) return obj;
        return nullptr;
    }
    // Points `ref` at the copy of its target when the target was part of the copied tree.
    template <class T>
    void Remap(Ref<T>& ref) const {
        if (Object* copy = Find(ref.id())) ref.SetIdUnchecked(copy->instanceId());
    }

private:
    std::vector<std::pair<ObjectId, Object*>> map_;
};

}  // namespace engine

#include "engine/core/world.h"

namespace engine {
inline Transform& Component::transform() const {
    assert(owner_ && "component is not attached to a GameObject");
    return owner_->transform();
}
inline bool Component::CompareTag(std::string_view tag) const { return owner_ && owner_->CompareTag(tag); }
inline bool Component::CompareTag(const char* tag) const { return owner_ && owner_->CompareTag(tag); }

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->template GetComponent<T>() : nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    World::Current().ForEachRoot([&](GameObject& root) {
        if (!found) found = root.GetComponentInChildren<T>(includeInactive);
        return found == nullptr;
    });
    return found;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    World::Current().ForEachRoot([&](GameObject& root) {
        for (T* t : root.GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return true;
    });
    return out;
}
}  // namespace engine
