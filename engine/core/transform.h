#pragma once
// Position, rotation and scale of a GameObject, and its place in the hierarchy.
// Local values are stored; world values are derived (the world matrix is cached and
// invalidated down the subtree when anything above it moves).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;

enum class Space { World, Self };

// Hears that a transform's world pose may have changed: it moved, or something above it
// did, or its parent changed. A change is told once from a pose that was read: a
// transform moved again before anything read its world pose says nothing new, so a
// listener reads the pose (any world read) before it counts on the next word. Listeners
// only take note; they move nothing while told.
class TransformListener {
public:
    virtual void TransformMoved(const Transform& moved) = 0;

protected:
    TransformListener() = default;
    TransformListener(const TransformListener&) {}
    // Copies nothing, so assigning a listener to itself is harmless.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    TransformListener& operator=(const TransformListener&) { return *this; }
    ~TransformListener() = default;

private:
    friend class Transform;
    TransformListener* nextListener_ = nullptr;
};

class Transform final : public Object {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }

    // Local space.
    const Vector3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    // World space. The cached reads are inline; working them out again is not.
    // While the matrix is stale only its last column is worked out (and kept until the
    // next change): a moved object read for its position alone (a target's distance, a
    // tween of one axis) skips the rest, bit for bit the same as the matrix's column.
    Vector3 position() const { return !dirty_ ? Vector3(world_[3]) : positionFresh_ ? position_ : RecomputePosition(); }
    void SetPosition(const Vector3& p);
    Quaternion rotation() const { return rotationDirty_ ? RecomputeRotation() : rotation_; }
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    void SetForward(const Vector3& f) { SetRotation(math::LookRotation(f)); }

    const Matrix4& localToWorldMatrix() const { return dirty_ ? RecomputeWorld() : world_; }
    // Changes whenever the world matrix may have changed (this transform or one above it
    // moved, or the parent changed): caches of world-space data compare it instead of
    // the matrix.
    uint32_t worldVersion() const { return worldVersion_; }
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3(0, 1, 0)) {
        LookAt(target.position(), worldUp);
    }

    // Hierarchy. Children are kept in sibling order.
    Transform* parent() const { return parent_; }
    // Reparents; with `worldPositionStays` the world pose is kept, otherwise the local one.
    // Refuses (and logs) a parent inside its own subtree.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    // A child by name, or a slash-separated path of names ("Panel/Button"). Inactive
    // children are included; destroyed ones are not.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Listeners of this transform's moves (see TransformListener); a listener is added
    // once and removed before it or the transform goes.
    void AddListener(TransformListener& listener);
    void RemoveListener(TransformListener& listener);

    // Walk the subtree depth-first, this transform first.
    template <class F>
    void ForEachInSubtree(F&& f) {
        f(*this);
        for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEachInSubtree(f);
    }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void DetachFromParentList();
    const Matrix4& RecomputeWorld() const;
    const Vector3& RecomputePosition() const;
    const Quaternion& RecomputeRotation() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    // World-space caches, each with its own stale flag: the matrix, its inverse (every
    // SetPosition of a child inverts the parent's) and the rotation (a product up the
    // chain). MarkDirty sets all three; a node with all three set has only such below it.
    mutable Matrix4 world_{1};
    mutable Matrix4 inverse_{1};
    mutable Quaternion rotation_{1, 0, 0, 0};
    mutable Vector3 position_{0, 0, 0};  // the stale matrix's last column, when positionFresh_
    mutable bool dirty_ = true;
    mutable bool positionFresh_ = false;
    mutable bool inverseDirty_ = true;
    mutable bool rotationDirty_ = true;
    uint32_t worldVersion_ = 0;
    TransformListener* listeners_ = nullptr;
};

}  // namespace engine
