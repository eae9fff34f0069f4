/*
 * Stores each node's local pose and works out world values on demand, caching the matrix, its
 * inverse, the rotation and the position separately. Setters for world values convert to local
 * ones through the parent and end in the local setters, which call MarkDirty when the bits differ.
 * MarkDirty makes the caches of the whole subtree stale, and the next read recomputes what it
 * needs, asking the parent first. Code that changes a local value or the parent must therefore go
 * through MarkDirty, or descendants keep old poses.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/matrix_lanes.h"
#include "engine/core/same_bits.h"
#include "engine/core/world.h"

namespace engine {

void Transform::MarkDirty() {
    // Invariant: a dirty node has only dirty descendants, so we can stop early.
    // Invariant: a node with every cache stale has only such descendants, so we can stop
    // early. A node whose matrix turns stale bumps its version; one already stale has a
    // version no cache has seen yet (caches read the matrix, which cleans the node).
    // A fresh position_ while the matrix is stale read the parent's matrix, so its parent
    // is not fully stale either and this walk reaches it.
    if (dirty_ && inverseDirty_ && rotationDirty_ && !positionFresh_) return;
    dirty_ = inverseDirty_ = rotationDirty_ = true;
    positionFresh_ = false;
    ++worldVersion_;
    // Flags are set before listeners are called, so one that reads the pose gets the new one. The
    // loop reads the link after each call, so a listener must not remove itself from inside
    // TransformMoved.
    for (TransformListener* l = listeners_; l; l = l->nextListener_) l->TransformMoved(*this);
    for (Transform* c : children_) c->MarkDirty();
}

// The link lives in the listener itself, so no memory is allocated, but a listener can be in only
// one transform's list at a time. The newest is told first.
void Transform::AddListener(TransformListener& listener) {
    listener.nextListener_ = listeners_;
    listeners_ = &listener;
}

void Transform::RemoveListener(TransformListener& listener) {
    // Walks the links rather than the nodes, so removing the head needs no special case. A
    // listener that is not in the list is left untouched.
    for (TransformListener** at = &listeners_; *at; at = &(*at)->nextListener_) {
        if (*at != &listener) continue;
        *at = listener.nextListener_;
        listener.nextListener_ = nullptr;
        return;
    }
}

// Bit for bit (SameBits): a value written again unchanged keeps every cache below it (a
// unit facing its target every frame, a bar following a unit that stands still).

void Transform::SetLocalPosition(const Vector3& p) {
    if (SameBits(localPosition_, p)) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    // Normalized before the comparison, so a scaled copy of the stored rotation counts as
    // unchanged: (2, 0, 0, 0) becomes (1, 0, 0, 0).
    const Quaternion n = glm::normalize(q);
    if (SameBits(localRotation_, n)) return;
    localRotation_ = n;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    if (SameBits(localScale_, s)) return;
    localScale_ = s;
    MarkDirty();
}

const Matrix4& Transform::RecomputeWorld() const {
    const Matrix4 local = math::lanes::TRS(localPosition_, localRotation_, localScale_);
    // Reading the parent's matrix refreshes stale ancestors up to the nearest clean one, so a node
    // with a clean matrix has a parent with a clean matrix too.
    world_ = parent_ ? math::lanes::Mul(parent_->localToWorldMatrix(), local) : local;
    dirty_ = false;
    positionFresh_ = false;
    return world_;
}

// Leaves dirty_ set, since only the position is known. A local position (1, 2, 3) under an
// unrotated, unscaled parent at (10, 0, 0) gives (11, 2, 3).
const Vector3& Transform::RecomputePosition() const {
    const Vector4 column = math::lanes::TranslationColumn(localPosition_);
    position_ = Vector3(parent_ ? math::lanes::MulColumn(parent_->localToWorldMatrix(), column) : column);
    positionFresh_ = true;
    return position_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    if (inverseDirty_) {
        inverse_ = glm::inverse(localToWorldMatrix());
        inverseDirty_ = false;
    }
    return inverse_;
}

// For a parent at (10, 0, 0) with scale 2 and no rotation, world (14, 0, 0) is stored as local (2,
// 0, 0).
void Transform::SetPosition(const Vector3& p) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p); }

const Quaternion& Transform::RecomputeRotation() const {
    rotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    rotationDirty_ = false;
    return rotation_;
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

// Multiplies scales axis by axis up the chain, uncached and without regard to rotation. Under a
// parent scaled (2, 1, 1), a child turned 90 degrees about z is really stretched along its own y,
// yet this reports the 2 on x.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(math::lanes::Apply(localToWorldMatrix(), Vector4(p, 1)));
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // Called only to refresh inverse_, which is then read directly.
    if (inverseDirty_) worldToLocalMatrix();
    return Vector3(math::lanes::Apply(inverse_, Vector4(p, 1)));
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

Vector3 Transform::TransformVector(const Vector3& v) const {
    // The 0 in w drops the translation, while scale and rotation still apply; TransformPoint
    // passes 1 to include it.
    return Vector3(math::lanes::Apply(localToWorldMatrix(), Vector4(v, 0)));
}

// Self space turns the delta by the world rotation but does not scale it, so (0, 0, 1) moves one
// world unit forward even under a scaled parent.
void Transform::Translate(const Vector3& delta, Space space) {
    if (space == Space::World) SetPosition(position() + delta);
    else SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    const Quaternion q = math::Euler(euler);
    // The order of the product picks the axes: on the right the turn is about the node's own axes,
    // on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * q);
    else SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    // Compares the squared distance, so a point nearer than about 1e-6 units gives no usable
    // direction and the rotation is kept.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent a node to
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::DetachFromParentList() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Debug::LogError("Transform.SetParent: cannot parent '" + owner_->name() + "' under its own descendant");
        return;
    }
    // The world pose is read before the node is detached, because it depends on the old parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    DetachFromParentList();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    dirty_ = false;  // force MarkDirty to walk the subtree
    inverseDirty_ = rotationDirty_ = false;
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 6 under a parent scaled 2 becomes local 3. On an axis where the parent's
        // scale is 0 the world value is stored as it is, avoiding a division by zero.
        const Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        SetLocalScale(
            Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    World::Current().OnParentChanged(*owner_);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// "Panel/Button" first matches "Panel", then searches its children for "Button". Only the first
// living child of each name is followed, with no return to a later namesake. An empty path gives
// null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_) {
            if (c->alive() && c->owner_->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return current == this ? nullptr : const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts positions after the node is taken out: moving A to 2 in A, B, C gives B, C,
    // A. Out-of-range values are clamped, which SetAsLastSibling relies on.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine
