/*
 * Issues ids as objects are constructed and retires them on ReleaseId or destruction, whichever
 * comes first. Freed slots are reused last in, first out.
 */
#include "engine/core/object.h"

namespace engine {

ObjectId ObjectTable::Register(Object* object) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slots_.push_back({});
        slot = static_cast<uint32_t>(slots_.size() - 1);
    }
    slots_[slot].object = object;
    // The first object in slot 0 gets (1 << 32) | 1; the + 1 keeps the low half nonzero.
    return (static_cast<ObjectId>(slots_[slot].generation) << 32) | (slot + 1);
}

void ObjectTable::Release(ObjectId id) {
    const uint32_t slot = static_cast<uint32_t>(id & 0xffffffffu);
    if (slot == 0 || slot > slots_.size()) return;
    Slot& s = slots_[slot - 1];
    if (s.generation != static_cast<uint32_t>(id >> 32)) return;
    s.object = nullptr;
    ++releases_;
    // Ids already handed out for this slot stop matching, and a second Release of the same id does
    // nothing.
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    free_.push_back(slot - 1);
}

Object::Object() { id_ = ObjectTable::Current().Register(this); }

Object::Object(const Object&) : Object() {}

Object::~Object() { ReleaseId(); }

void Object::ReleaseId() {
    if (id_ == kNoObject) return;
    if (ObjectTable* table = ObjectTable::CurrentOrNull()) table->Release(id_);
    id_ = kNoObject;
}

}  // namespace engine
