// Sections: registry, queries, the physics step.
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/same_bits.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/lanes.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// A ray against an axis-aligned box (slab test): cheap enough to run before every exact test.
// The comparisons of glm::min / glm::max and of std::max / std::min over a list, in their
// order, so NaNs fall the same way.
struct RaySlabs {
    Vector3 origin;
    Vector3 inverse;
    RaySlabs(const Ray& ray, float maxDistance) : origin(ray.origin()), inverse(1.0f / ray.direction()) {
        // The box around the ray's first `maxDistance`, widened far beyond any rounding
        // of the slab test: a collider outside it is out of reach, found with three
        // compares instead of the slab test. A ray without end has no such box.
        const Vector3 end = ray.GetPoint(maxDistance);
        const Vector3 a = glm::abs(origin);
        const float margin = 1e-3f * (1.0f + std::max({a.x, a.y, a.z}) + maxDistance);
        segment_.SetMinMax(glm::min(origin, end) - margin, glm::max(origin, end) + margin);
        bounded_ = std::isfinite(margin) && std::isfinite(end.x + end.y + end.z);
    }
    // The three axes at once in lanes (engine/physics/lanes.h), the same arithmetic.
    // `maxDistance` is at most the one the slabs were made with.
    bool Reaches(const Bounds& b, float maxDistance) const {
        if (bounded_ && !segment_.Intersects(b)) return false;
        using lanes::Lanes;
        const Vector3& c = b.center();
        const Vector3& e = b.extents();
        const Lanes cv{c.x, c.y, c.z, 0}, ev{e.x, e.y, e.z, 0};
        const Lanes t1 = (cv - ev - o_) * inv_, t2 = (cv + ev - o_) * inv_;
        const Lanes lo = lanes::Select(t2 < t1, t2, t1);  // glm::min(t1, t2): (y < x) ? y : x
        const Lanes hi = lanes::Select(t1 < t2, t2, t1);  // glm::max(t1, t2): (x < y) ? y : x
        float enter = lo[0];
        if (enter < lo[1]) enter = lo[1];
        if (enter < lo[2]) enter = lo[2];
        if (enter < 0.0f) enter = 0.0f;
        float leave = hi[0];
        if (hi[1] < leave) leave = hi[1];
        if (hi[2] < leave) leave = hi[2];
        if (maxDistance < leave) leave = maxDistance;
        // NaN from 0 * inf (a ray in a slab plane) fails both compares: let the exact test decide.
        return !(enter > leave);
    }
    // The box around the ray's reach, none for a ray without end.
    const Bounds* segment() const { return bounded_ ? &segment_ : nullptr; }

private:
    Bounds segment_;
    bool bounded_ = false;
    lanes::Lanes o_{origin.x, origin.y, origin.z, 0};
    lanes::Lanes inv_{inverse.x, inverse.y, inverse.z, 0};
};

}  // namespace

PhysicsWorld::PhysicsWorld() {
    hookId_ = Engine::Current().AddPhaseHook(FramePhase::Physics, [this] { Step(); });
    entries_.reserve(64);
    sweep_.reserve(64);
    openTriggers_.reserve(64);
    openSolids_.reserve(64);
    enters_.reserve(16);
    nearLastOverlap_.reserve(64);
    for (PairTable& t : pairTables_) t.slots.resize(256);
    buckets_.resize(kBuckets);
    moved_.reserve(64);
    candidates_.reserve(64);
}

PhysicsWorld::~PhysicsWorld() {
    if (Engine::HasCurrent()) Engine::Current().RemovePhaseHook(hookId_);
    for (Entry& e : entries_) {
        e.collider->transform().RemoveListener(*e.collider);
        e.collider->world_ = nullptr;
        e.collider->registryIndex_ = -1;
    }
    for (Rigidbody* b : bodies_) b->registryIndex_ = -1;
}

PhysicsWorld& PhysicsWorld::Current() { return Engine::Current().Service<PhysicsWorld>(); }

// --- registry ------------------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider) {
    if (collider.registryIndex_ >= 0) return;
    ++registryVersion_;
    collider.registryIndex_ = static_cast<int>(entries_.size());
    Entry e;
    e.collider = &collider;
    e.transform = &collider.transform();
    entries_.push_back(e);
    boxes_.emplace_back();
    gathered_.resize((entries_.size() + 63) / 64);
    collider.world_ = this;
    collider.transform().AddListener(collider);
    Queue(static_cast<uint32_t>(entries_.size() - 1));
}

void PhysicsWorld::ShapeChanged(Collider& collider) {
    const int i = collider.registryIndex_;
    if (i >= 0 && static_cast<size_t>(i) < entries_.size() && entries_[static_cast<size_t>(i)].collider == &collider) {
        entries_[static_cast<size_t>(i)].fresh = false;
        boxes_[static_cast<size_t>(i)].current = false;
        Queue(static_cast<uint32_t>(i));
        ++registryVersion_;
    }
}

void PhysicsWorld::Moved(Collider& collider) {
    const int i = collider.registryIndex_;
    if (i < 0 || static_cast<size_t>(i) >= entries_.size() || entries_[static_cast<size_t>(i)].collider != &collider)
        return;
    entries_[static_cast<size_t>(i)].moved = true;
    boxes_[static_cast<size_t>(i)].current = false;
    Queue(static_cast<uint32_t>(i));
}

void PhysicsWorld::Remove(Collider& collider) {
    const int i = collider.registryIndex_;
    if (i < 0 || static_cast<size_t>(i) >= entries_.size() || entries_[static_cast<size_t>(i)].collider != &collider)
        return;
    ++registryVersion_;
    const auto at = static_cast<uint32_t>(i);
    Unbin(at);
    Dequeue(at);
    const auto last = static_cast<uint32_t>(entries_.size() - 1);
    if (at != last) {
        // The last entry takes the free place, in the index too.
        const bool binned = entries_[last].binned, queued = entries_[last].queued;
        Unbin(last);
        Dequeue(last);
        entries_[at] = entries_[last];
        boxes_[at] = boxes_[last];
        entries_[at].collider->registryIndex_ = i;
        if (binned) Bin(at);
        if (queued) Queue(at);
    }
    entries_.pop_back();
    boxes_.pop_back();
    collider.transform().RemoveListener(collider);
    collider.world_ = nullptr;
    collider.registryIndex_ = -1;
}

// --- the spatial index ---------------------------------------------------------------

namespace {
// The cell of a coordinate, far cells folded onto the edge of a wide square (hashing
// makes the table's size independent of it).
int32_t CellOf(float v, float size) {
    const float c = std::floor(v / size);
    constexpr float kFar = 1 << 20;
    return static_cast<int32_t>(c < -kFar ? -kFar : c > kFar ? kFar : c);
}
}  // namespace

size_t PhysicsWorld::BucketOf(int32_t x, int32_t z) {
    const uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u;
    return (h ^ (h >> 15)) & (kBuckets - 1);
}

void PhysicsWorld::Queue(uint32_t i) {
    Entry& e = entries_[i];
    if (e.queued) return;
    e.queued = true;
    e.movedAt = static_cast<uint32_t>(moved_.size());
    moved_.push_back(i);
}

void PhysicsWorld::Dequeue(uint32_t i) {
    Entry& e = entries_[i];
    if (!e.queued) return;
    e.queued = false;
    const uint32_t lastMoved = moved_.back();
    moved_[e.movedAt] = lastMoved;
    entries_[lastMoved].movedAt = e.movedAt;
    moved_.pop_back();
}

void PhysicsWorld::Flush() {
    // A collider destroyed this frame waits (queued) until it leaves: no query takes it,
    // and its transform is not read.
    for (size_t k = 0; k < moved_.size();) {
        const uint32_t i = moved_[k];
        Entry& e = entries_[i];
        if (!e.collider->alive()) {
            ++k;
            continue;
        }
        // Reading the pose (Refresh) is what lets the transform tell of its next move.
        Refresh(e);
        Bin(i);
        Dequeue(i);  // moves another queued entry into place k
    }
}

void PhysicsWorld::Bin(uint32_t i) {
    Entry& e = entries_[i];
    const Vector3 lo = e.bounds.min(), hi = e.bounds.max();
    const bool finite = std::isfinite(lo.x) && std::isfinite(lo.z) && std::isfinite(hi.x) && std::isfinite(hi.z);
    const int32_t x0 = finite ? CellOf(lo.x, kCellSize) : 0, z0 = finite ? CellOf(lo.z, kCellSize) : 0;
    const int32_t x1 = finite ? CellOf(hi.x, kCellSize) : 0, z1 = finite ? CellOf(hi.z, kCellSize) : 0;
    const bool large =
        !finite || static_cast<int64_t>(x1 - x0 + 1) * static_cast<int64_t>(z1 - z0 + 1) > kMaxCellsPerShape;
    if (e.binned && e.large == large &&
        (large || (e.cellX0 == x0 && e.cellZ0 == z0 && e.cellX1 == x1 && e.cellZ1 == z1)))
        return;
    Unbin(i);
    e.binned = true;
    e.large = large;
    if (large) {
        e.slot = static_cast<uint32_t>(large_.size());
        large_.push_back(i);
        return;
    }
    e.cellX0 = x0, e.cellZ0 = z0, e.cellX1 = x1, e.cellZ1 = z1;
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z) buckets_[BucketOf(x, z)].push_back(i);
}

void PhysicsWorld::Unbin(uint32_t i) {
    Entry& e = entries_[i];
    if (!e.binned) return;
    e.binned = false;
    if (e.large) {
        const uint32_t moved = large_.back();
        large_[e.slot] = moved;
        entries_[moved].slot = e.slot;
        large_.pop_back();
        return;
    }
    for (int32_t x = e.cellX0; x <= e.cellX1; ++x)
        for (int32_t z = e.cellZ0; z <= e.cellZ1; ++z) {
            std::vector<uint32_t>& bucket = buckets_[BucketOf(x, z)];
            const auto found = std::find(bucket.begin(), bucket.end(), i);
            if (found == bucket.end()) continue;
            *found = bucket.back();
            bucket.pop_back();
        }
}

bool PhysicsWorld::Gather(const Bounds* near, bool meeting) {
    // Moves wait (queued, once each) while the walk is quicker; the first gather after
    // the world grows rebins them.
    if (!near || entries_.size() < kIndexFrom) return false;
    Flush();
    const Vector3 lo = near->min(), hi = near->max();
    if (!(std::isfinite(lo.x) && std::isfinite(lo.z) && std::isfinite(hi.x) && std::isfinite(hi.z))) return false;
    const int32_t x0 = CellOf(lo.x, kCellSize), z0 = CellOf(lo.z, kCellSize);
    const int32_t x1 = CellOf(hi.x, kCellSize), z1 = CellOf(hi.z, kCellSize);
    if (static_cast<int64_t>(x1 - x0 + 1) * static_cast<int64_t>(z1 - z0 + 1) > kMaxCellsPerQuery) return false;
    candidates_.clear();
    size_t first = gathered_.size(), last = 0;
    const auto take = [&](uint32_t i) {
        const size_t word = i >> 6;
        gathered_[word] |= uint64_t{1} << (i & 63);
        first = std::min(first, word);
        last = std::max(last, word);
    };
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z)
            for (const uint32_t i : buckets_[BucketOf(x, z)]) take(i);
    for (const uint32_t i : large_) take(i);
    for (size_t word = first; word <= last && word < gathered_.size(); ++word) {
        for (uint64_t bits = gathered_[word]; bits; bits &= bits - 1) {
            const auto i = static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits)));
            if (meeting && boxes_[i].current && !boxes_[i].bounds.Intersects(*near)) continue;
            candidates_.push_back(i);
        }
        gathered_[word] = 0;
    }
    return true;
}

template <class F>
void PhysicsWorld::ForNear(const Bounds* near, F&& f) {
    if (Gather(near)) {
        for (const uint32_t i : candidates_) f(i);
        return;
    }
    for (size_t i = 0; i < entries_.size(); ++i) f(static_cast<uint32_t>(i));
}

void PhysicsWorld::Add(Rigidbody& body) {
    if (body.registryIndex_ >= 0) return;
    body.registryIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(&body);
}

void PhysicsWorld::Remove(Rigidbody& body) {
    const int i = body.registryIndex_;
    if (i < 0 || static_cast<size_t>(i) >= bodies_.size() || bodies_[static_cast<size_t>(i)] != &body) return;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->registryIndex_ = i;
    bodies_.pop_back();
    body.registryIndex_ = -1;
}

// --- queries -------------------------------------------------------------------------

bool PhysicsWorld::IsCurrent(const Entry& e) { return e.fresh && !e.moved; }

namespace {
bool SameShape(const geometry::Shape& a, const geometry::Shape& b) {
    using K = geometry::Shape::Kind;
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case K::Box: return SameBits(a.box, b.box);
        case K::Sphere: return SameBits(a.sphere, b.sphere);
        case K::Capsule: return SameBits(a.capsule, b.capsule);
    }
    return false;
}
}  // namespace

void PhysicsWorld::Refresh(Entry& e) {
    if (IsCurrent(e)) return;
    const geometry::Shape shape = e.collider->WorldShape();
    if (!e.fresh || e.stamp == 0 || !SameShape(shape, e.shape)) {
        e.shape = shape;
        e.bounds = geometry::BoundsOf(e.shape);
        e.stamp = nextStamp_++;
    }
    e.moved = false;
    e.fresh = true;
    boxes_[static_cast<size_t>(&e - entries_.data())] = {e.bounds, true};
}

const Rigidbody* PhysicsWorld::BodyOf(Entry& e) {
    if (!e.bodyKnown) {
        e.body = e.collider->attachedRigidbody();
        e.bodyKnown = true;
    }
    return e.body;
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction triggers) const {
    return triggers == QueryTriggerInteraction::UseGlobal ? queriesHitTriggers
                                                          : triggers == QueryTriggerInteraction::Collide;
}

bool PhysicsWorld::Selects(const Entry& e, int layerMask, bool hitTriggers) const {
    // A collider destroyed this frame stays registered until the end of the frame.
    const Collider& c = *e.collider;
    return c.alive() && LayerMask::Contains(layerMask, c.gameObject()->layer()) && (hitTriggers || !c.isTrigger());
}

template <class InBounds>
bool PhysicsWorld::Candidate(Entry& e, int layerMask, bool hitTriggers, InBounds&& inBounds) {
    // A current shape outside the query's bounds is out whatever the collider says: most
    // entries are rejected here, before the collider and its object are read.
    if (IsCurrent(e)) return inBounds(e.bounds) && Selects(e, layerMask, hitTriggers);
    if (!Selects(e, layerMask, hitTriggers)) return false;
    Refresh(e);
    return inBounds(e.bounds);
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (ray.direction() == Vector3(0) || !(maxDistance >= 0)) return false;
    const bool hitTriggers = HitsTriggers(triggers);
    const RaySlabs slabs(ray, maxDistance);
    float best = maxDistance;
    Entry* nearest = nullptr;
    Vector3 nearestNormal(0);
    ForNear(slabs.segment(), [&](uint32_t i) {
        Entry& e = entries_[i];
        if (!Candidate(e, layerMask, hitTriggers, [&](const Bounds& b) { return slabs.Reaches(b, best); })) return;
        float d = 0;
        Vector3 n(0);
        if (geometry::Raycast(e.shape, ray.origin(), ray.direction(), best, d, n) && (!nearest || d < best)) {
            best = d;
            nearest = &e;
            nearestNormal = n;
        }
    });
    if (!nearest) return false;
    hit = RaycastHit(nearest->collider, ray.GetPoint(best), nearestNormal, best);
    return true;
}

void PhysicsWorld::CastAt(Entry& e, const Ray& ray, float maxDistance, std::span<RaycastHit> results, size_t& count) {
    float d = 0;
    Vector3 n(0);
    if (!geometry::Raycast(e.shape, ray.origin(), ray.direction(), maxDistance, d, n)) return;
    // Keep the buffer sorted, nearest first; when full, the farthest drops out.
    if (count == results.size() && d >= results[count - 1].distance()) return;
    size_t at = count < results.size() ? count++ : count - 1;
    while (at > 0 && results[at - 1].distance() > d) {
        results[at] = results[at - 1];
        --at;
    }
    results[at] = RaycastHit(e.collider, ray.GetPoint(d), n, d);
}

int PhysicsWorld::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                                  QueryTriggerInteraction triggers) {
    if (results.empty() || ray.direction() == Vector3(0) || !(maxDistance >= 0)) return 0;
    const bool hitTriggers = HitsTriggers(triggers);
    const RaySlabs slabs(ray, maxDistance);
    size_t count = 0;
    ForNear(slabs.segment(), [&](uint32_t i) {
        Entry& e = entries_[i];
        if (Candidate(e, layerMask, hitTriggers, [&](const Bounds& b) { return slabs.Reaches(b, maxDistance); }))
            CastAt(e, ray, maxDistance, results, count);
    });
    return static_cast<int>(count);
}

int PhysicsWorld::RaycastWithinOverlap(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                                       std::span<Collider* const> inQuery, int layerMask,
                                       QueryTriggerInteraction triggers) {
    const LastOverlap& q = lastOverlap_;
    const bool hitTriggers = HitsTriggers(triggers);
    // Every collider the ray can hit touches its segment; with the segment inside the
    // query's widened bounds, such a collider's bounds reach within twice the margin of
    // the query's, and the query kept all of those (as long as nothing moved since).
    const Vector3 end = ray.GetPoint(maxDistance);
    const Vector3 lo = q.bounds.min(), hi = q.bounds.max();
    const auto inside = [&](const Vector3& p) {
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    };
    const bool usable = inQuery.data() == q.results && inQuery.size() == q.count && q.complete &&
                        q.registryVersion == registryVersion_ && q.layerMask == layerMask &&
                        q.hitTriggers == hitTriggers && inside(ray.origin()) && inside(end);
    if (!usable) return RaycastNonAlloc(ray, results, maxDistance, layerMask, triggers);
    if (results.empty() || ray.direction() == Vector3(0) || !(maxDistance >= 0)) return 0;
    const RaySlabs slabs(ray, maxDistance);
    size_t count = 0;
    for (const uint32_t i : nearLastOverlap_) {
        Entry& e = entries_[i];
        if (Candidate(e, layerMask, hitTriggers, [&](const Bounds& b) { return slabs.Reaches(b, maxDistance); }))
            CastAt(e, ray, maxDistance, results, count);
    }
    return static_cast<int>(count);
}

int PhysicsWorld::Overlap(const geometry::Shape& query, std::span<Collider*> results, int layerMask,
                          QueryTriggerInteraction triggers) {
    lastOverlap_.results = nullptr;
    lastOverlap_.complete = false;
    if (results.empty()) return 0;
    const bool hitTriggers = HitsTriggers(triggers);
    const Bounds queryBounds = geometry::BoundsOf(query);
    // Kept for a ray cast inside the query right after: what comes near its bounds.
    const Vector3 c = glm::abs(queryBounds.center());
    const Vector3& x = queryBounds.extents();
    const float margin = 1e-3f * (1.0f + std::max({c.x, c.y, c.z}) + std::max({x.x, x.y, x.z}));
    LastOverlap& q = lastOverlap_;
    q.bounds = queryBounds;
    q.bounds.SetExtents(x + margin);
    Bounds near = queryBounds;
    near.SetExtents(x + 2 * margin);
    q.results = results.data();
    q.registryVersion = registryVersion_;
    q.layerMask = layerMask;
    q.hitTriggers = hitTriggers;
    nearLastOverlap_.clear();
    size_t count = 0;
    const auto visit = [&](uint32_t i) {
        Entry& e = entries_[i];
        if (!Candidate(e, layerMask, hitTriggers, [&](const Bounds& b) { return b.Intersects(near); })) return false;
        nearLastOverlap_.push_back(i);
        if (!e.bounds.Intersects(queryBounds) || !geometry::Overlap(e.shape, query)) return false;
        results[count++] = e.collider;
        return count == results.size();
    };
    // Entries whose bounds miss `near` are out before they are read (as in visit).
    if (Gather(&near, true)) {
        for (const uint32_t i : candidates_)
            if (visit(i)) break;
    } else {
        for (size_t i = 0; i < entries_.size(); ++i)
            if (visit(static_cast<uint32_t>(i))) break;
    }
    q.count = count;
    q.complete = count < results.size();
    return static_cast<int>(count);
}

// --- the physics step ------------------------------------------------------------------

void PhysicsWorld::Step() {
    const float dt = Time::deltaTime();
    if (dt > 0) {
        const float ground = groundPlaneY;
        for (size_t i = 0; i < bodies_.size(); ++i)
            if (bodies_[i]->alive()) bodies_[i]->Integrate(dt, gravity, groundPlaneEnabled ? &ground : nullptr);
    }
    FindContacts();
    SendEnters();
}

void PhysicsWorld::FindContacts() {
    // Sweep along the axis where the bounds' centres spread most (teams face each other
    // along one axis and stand in columns along the other).
    Vector3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    for (Entry& e : entries_) {
        if (!e.collider->alive()) continue;
        Refresh(e);
        e.bodyKnown = false;
        lo = glm::min(lo, e.bounds.center());
        hi = glm::max(hi, e.bounds.center());
    }
    const Vector3 spread = hi - lo;
    const int axis = spread.z > spread.x ? (spread.y > spread.z ? 1 : 2) : (spread.y > spread.x ? 1 : 0);
    sweep_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const Collider& c = *e.collider;
        if (!c.alive()) continue;
        sweep_.push_back({e.bounds.min()[axis], e.bounds.max()[axis], e.bounds, static_cast<uint32_t>(i), c.isTrigger(),
                          c.gameObject(), c.instanceId()});
    }
    // Sorted as small keys: which pairs meet does not depend on the order of equal starts.
    sweepOrder_.clear();
    for (uint32_t i = 0; i < sweep_.size(); ++i) sweepOrder_.push_back({sweep_[i].min, i});
    std::sort(sweepOrder_.begin(), sweepOrder_.end(),
              [](const SweepKey& a, const SweepKey& b) { return a.min < b.min; });

    // Only pairs with a trigger make contacts: each item meets the open triggers, and a
    // trigger also the open solids. Spans that end before the sweep point close lazily.
    const auto close = [this](std::vector<uint32_t>& open, float at) {
        for (size_t k = 0; k < open.size();) {
            if (sweep_[open[k]].max < at) {
                open[k] = open.back();
                open.pop_back();
            } else {
                ++k;
            }
        }
    };
    ++step_;
    pairTables_[step_ & 1].used = 0;
    enters_.clear();
    openTriggers_.clear();
    openSolids_.clear();
    for (const SweepKey& key : sweepOrder_) {
        const uint32_t i = key.item;
        const SweepItem& item = sweep_[i];
        // The bounds are tested here, on the swept items, before any entry is read.
        close(openTriggers_, item.min);
        for (const uint32_t k : openTriggers_)
            if (sweep_[k].bounds.Intersects(item.bounds)) TestPair(sweep_[k], item);
        if (item.trigger) {
            close(openSolids_, item.min);
            for (const uint32_t k : openSolids_)
                if (sweep_[k].bounds.Intersects(item.bounds)) TestPair(sweep_[k], item);
            openTriggers_.push_back(i);
        } else {
            openSolids_.push_back(i);
        }
    }
    std::sort(enters_.begin(), enters_.end());
}

void PhysicsWorld::TestPair(const SweepItem& x, const SweepItem& y) {
    if (x.owner == y.owner) return;
    // The lower id's shape goes first, so the exact test (not symmetric to the last bit
    // for every pair of kinds) does not depend on the sweep's order or axis.
    const bool xFirst = x.id < y.id;
    Entry& a = entries_[xFirst ? x.entry : y.entry];
    Entry& b = entries_[xFirst ? y.entry : x.entry];
    PairTest& test = PairOverlaps(a, b);
    if (!test.overlap) return;
    // Parts of one body do not touch each other.
    const Rigidbody* body = BodyOf(a);
    if (body && body == BodyOf(b)) return;
    test.contact = true;
    if (!test.touchedBefore) enters_.push_back({test.first, test.second});
}

PhysicsWorld::PairTest& PhysicsWorld::PairOverlaps(const Entry& a, const Entry& b) {
    const ObjectId first = a.collider->instanceId();
    const ObjectId second = b.collider->instanceId();
    const PairTest* known = pairTables_[(step_ - 1) & 1].Find(first, second, step_ - 1);
    const bool overlap = known && known->firstStamp == a.stamp && known->secondStamp == b.stamp
                             ? known->overlap
                             : geometry::Overlap(a.shape, b.shape);
    PairTest& test = pairTables_[step_ & 1].Insert(first, second, step_);
    test.firstStamp = a.stamp;
    test.secondStamp = b.stamp;
    test.overlap = overlap;
    test.contact = false;
    test.touchedBefore = known && known->contact;
    return test;
}

namespace {
size_t PairSlot(ObjectId first, ObjectId second, size_t mask) {
    const uint64_t h = (first * 0x9E3779B97F4A7C15ull) ^ (second * 0xC2B2AE3D27D4EB4Full);
    return static_cast<size_t>(h >> 32) & mask;
}
}  // namespace

const PhysicsWorld::PairTest* PhysicsWorld::PairTable::Find(ObjectId first, ObjectId second, uint32_t step) const {
    const size_t mask = slots.size() - 1;
    for (size_t i = PairSlot(first, second, mask);; i = (i + 1) & mask) {
        const PairTest& t = slots[i];
        if (t.step != step) return nullptr;  // tables are never full, so probing ends
        if (t.first == first && t.second == second) return &t;
    }
}

PhysicsWorld::PairTest& PhysicsWorld::PairTable::Insert(ObjectId first, ObjectId second, uint32_t step) {
    if (2 * (used + 1) > slots.size()) {
        // Half full: move this step's slots into a table twice the size.
        std::vector<PairTest> old(slots.size() * 2);
        old.swap(slots);
        used = 0;
        for (const PairTest& t : old)
            if (t.step == step) Insert(t.first, t.second, step) = t;
    }
    const size_t mask = slots.size() - 1;
    size_t i = PairSlot(first, second, mask);
    while (slots[i].step == step) i = (i + 1) & mask;
    ++used;
    PairTest& t = slots[i];
    t.first = first;
    t.second = second;
    t.step = step;
    return t;
}

void PhysicsWorld::SendEnters() {
    // Handlers may move, disable or destroy anything, and enable new colliders; the
    // pairs are held by id and checked before every call.
    for (size_t i = 0; i < enters_.size(); ++i) {
        const Contact c = enters_[i];
        Deliver(c.a, c.b);
        Deliver(c.b, c.a);
    }
    enters_.clear();
}

void PhysicsWorld::Deliver(ObjectId receiverId, ObjectId otherId) {
    const ObjectTable& table = ObjectTable::Current();
    auto resolve = [&](ObjectId id) -> Collider* {
        auto* c = dynamic_cast<Collider*>(table.Find(id));
        return c && c->isActiveAndEnabled() ? c : nullptr;
    };
    // After a handler, the same id finds the same object or none: no cast is needed again.
    auto still = [&](ObjectId id, Collider* c) { return table.Find(id) == c && c->isActiveAndEnabled(); };
    Collider* receiver = resolve(receiverId);
    Collider* other = resolve(otherId);
    if (!receiver || !other) return;
    GameObject* go = receiver->gameObject();
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* target = go->components()[i].get();
        if (!target->alive() || !target->isActiveAndEnabled()) continue;
        target->OnTriggerEnter(*other);
        if (!still(receiverId, receiver) || !still(otherId, other)) return;
    }
}

}  // namespace engine
