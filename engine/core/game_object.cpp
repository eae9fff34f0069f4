/*
 * Finds, extends, destroys and copies game objects; the world owns them, so most functions here
 * check their argument and hand the work to World::Current(). Searches walk the world's roots and
 * stop when a callback returns false. Instantiate works in two passes: CloneTree duplicates the
 * tree while recording old ids against new objects in a CloneMap, then the copied components have
 * their references redirected through that map.
 */
#include "engine/core/game_object.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(Key, std::string name) : name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
    // Components go first; they may still look at their object while they do.
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current().CreateObject(std::move(name), parent, false);
}

GameObject* GameObject::CreateTemplate(std::string name) {
    return World::Current().CreateObject(std::move(name), nullptr, true);
}

void GameObject::SetActive(bool active) {
    if (!alive()) return;
    World::Current().SetActive(*this, active);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    Component* raw = component.get();
    // Owner and list entry come before registration, because registering may run Awake at once,
    // and that code may ask for its transform or sibling components.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    World::Current().RegisterComponent(*raw);
    return raw;
}

GameObject* GameObject::Find(std::string_view path) {
    if (path.empty()) return nullptr;
    GameObject* found = nullptr;
    // A path starts at a root: "/Canvas/Panel/Button" splits into root "Canvas" and rest
    // "Panel/Button", while "/Canvas" leaves no rest and yields the root itself.
    if (path.find('/') != std::string_view::npos) {
        if (path.front() == '/') path.remove_prefix(1);
        const size_t slash = path.find('/');
        const std::string_view rootName = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        World::Current().ForEachRoot([&](GameObject& root) {
            if (root.name() != rootName || !root.activeInHierarchy()) return true;
            if (rest.empty()) {
                found = &root;
                return false;
            }
            Transform* t = root.transform().Find(rest);
            if (t && t->gameObject()->activeInHierarchy()) found = t->gameObject();
            // With no active match under this root, the search goes on to another root of the same
            // name.
            return found == nullptr;
        });
        return found;
    }
    // A plain name is matched at any depth, roots included, skipping inactive subtrees.
    World::Current().ForEachRoot([&](GameObject& root) {
        root.VisitSubtree(false, [&](GameObject& go) {
            if (go.name() == path) found = &go;
            return found == nullptr;
        });
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Current().ForEachRoot([&](GameObject& root) {
        root.VisitSubtree(false, [&](GameObject& go) {
            if (go.CompareTag(tag)) out.push_back(&go);
            return true;
        });
        return true;
    });
    return out;
}

// --- free functions -----------------------------------------------------------------

void Destroy(GameObject* object) {
    if (object && object->alive()) World::Current().Destroy(*object);
}

void Destroy(Component* component) {
    if (component && component->alive()) World::Current().Destroy(*component);
}

void DestroyImmediate(GameObject* object) {
    if (object && object->alive()) World::Current().DestroyImmediate(*object);
}

void DestroyImmediate(Component* component) {
    if (component && component->alive()) World::Current().DestroyImmediate(*component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->alive()) return;
    // The move is made by root, so passing a child moves the root of its tree instead, after a
    // warning.
    Transform* root = object->transform().root();
    if (root != &object->transform())
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects; applying it to '" +
                          root->gameObject()->name() + "'");
    World::Current().MoveRootToScene(*root->gameObject(), SceneManager::kDontDestroyOnLoadHandle);
}

namespace {

GameObject* CloneTree(const GameObject& src, CloneMap& map, std::vector<Component*>& copies, Transform* parent) {
    GameObject* copy = GameObject::Create(src.name(), parent);
    copy->SetTag(src.tag());
    copy->SetLayer(src.layer());
    Transform& t = copy->transform();
    t.SetLocalPosition(src.transform().localPosition());
    t.SetLocalRotation(src.transform().localRotation());
    t.SetLocalScale(src.transform().localScale());
    map.Add(src.instanceId(), copy);
    map.Add(src.transform().instanceId(), &t);
    for (const auto& c : src.components()) {
        if (!c->alive()) continue;
        std::unique_ptr<Component> cc = c->Clone();
        // A component that cannot be copied gets no map entry, so remapping leaves a reference to
        // it pointing at the original.
        if (!cc) {
            Debug::LogError("Instantiate: component " + c->TypeName() + " of '" + src.name() + "' cannot be copied");
            continue;
        }
        Component* added = copy->AddComponentCopy(std::move(cc));
        map.Add(c->instanceId(), added);
        copies.push_back(added);
    }
    for (Transform* child : src.transform().children())
        if (child->alive()) CloneTree(*child->gameObject(), map, copies, &t);
    // Set last, once components and children are in place. It follows the original's own flag, so
    // an object that is inactive only through its parent gives an active copy.
    copy->SetActive(src.activeSelf());
    return copy;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    if (!original || !original->alive()) {
        Debug::LogError("Instantiate: the object to copy is none (destroyed or never loaded)");
        return nullptr;
    }
    // While a build is in progress, adding a component does not run Awake or OnEnable, so the
    // copies do not wake before their references are remapped and the parent is set.
    BuildScope scope;
    CloneMap map;
    std::vector<Component*> copies;
    GameObject* copy = CloneTree(*original, map, copies, nullptr);
    copy->SetName(original->name() + "(Clone)");
    // Needs the full map: a component on the parent may refer to a child, which is copied after
    // it. Targets outside the tree have no entry and stay as they were.
    for (Component* c : copies) c->RemapReferences(map);
    if (parent) copy->transform().SetParent(parent, worldPositionStays);
    return copy;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // The copy is parented first and posed afterwards, so the given pose replaces the one copied
    // from the original. A failed copy is passed on as null.
    GameObject* copy = Instantiate(original, parent, false);
    if (copy) copy->transform().SetPositionAndRotation(position, rotation);
    return copy;
}

}  // namespace engine
