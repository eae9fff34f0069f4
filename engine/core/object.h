#pragma once
// Identity of engine objects and weak references to them.
//
// Every GameObject, Transform and Component registers in the object table and gets
// an id made of a slot index and a generation. A `Ref<T>` keeps only that id: once
// the object is destroyed its slot is released, so the reference reads as none at
// once, even after the slot is reused. Memory itself is freed at the end of the frame.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

using ObjectId = uint64_t;  // (generation << 32) | (slot + 1); 0 is none
constexpr ObjectId kNoObject = 0;

class Object;

class ObjectTable {
public:
    ObjectId Register(Object* object);
    void Release(ObjectId id);
    Object* Find(ObjectId id) const {
        const uint32_t slot = static_cast<uint32_t>(id & 0xffffffffu);
        if (slot == 0 || slot > slots_.size()) return nullptr;
        const Slot& s = slots_[slot - 1];
        return s.generation == static_cast<uint32_t>(id >> 32) ? s.object : nullptr;
    }
    size_t liveCount() const { return slots_.size() - free_.size(); }
    // Goes up with every release: a cache of objects found by id stays valid while it
    // reads the same (no object it holds can have gone).
    uint64_t releaseCount() const { return releases_; }

    // The table of the running engine.
    static ObjectTable& Current() {
        assert(current_ && "no engine::Engine is alive: create one before any object");
        return *current_;
    }
    static ObjectTable* CurrentOrNull() { return current_; }
    static void SetCurrent(ObjectTable* table) { current_ = table; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    uint64_t releases_ = 0;
    static inline ObjectTable* current_ = nullptr;
};

class Object {
public:
    Object();
    // A copy is a new object with an id of its own.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId instanceId() const { return id_; }
    // False once destroyed (even before its memory goes at the end of the frame).
    bool alive() const { return id_ != kNoObject; }

protected:
    // Marks the object destroyed: every Ref to it reads as none from now on.
    void ReleaseId();

private:
    ObjectId id_ = kNoObject;
};

// A weak reference to an engine object. Reads as none once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->instanceId() : kNoObject) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (id_ == kNoObject) return nullptr;
        ObjectTable* table = ObjectTable::CurrentOrNull();
        if (!table) return nullptr;
        return static_cast<T*>(table->Find(id_));
    }
    T* operator->() const {
        T* p = get();
        assert(p && "Ref is none: check it (if (ref)) before use; the object was destroyed or never set");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    ObjectId id() const { return id_; }
    void reset() { id_ = kNoObject; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // Used by Instantiate to point copied references at the copied objects.
    void SetIdUnchecked(ObjectId id) { id_ = id; }

private:
    ObjectId id_ = kNoObject;
};

}  // namespace engine
