#pragma once
// The engine's collider and rigid-body registry and its once-a-frame step (rigid bodies,
// then trigger contacts), run in the frame's physics phase. Per engine; created the
// first time a collider, a body or a query needs it.
//
// Each registered collider keeps a cached world shape, refreshed when its transform's
// world version or its shape parameters change, so queries test cached shapes and
// allocate nothing. Queries look only at the colliders near them: a spatial index bins
// every collider's bounds into square cells on the ground plane (hashed into a fixed
// table of buckets), and a collider's transform tells the world when it moves, so the
// index is current at every query without a walk over all colliders. Candidates are
// visited in registry order, so every answer is the one a walk over all would give.
// The trigger step sorts bounds along the axis where the colliders
// spread most and sweeps, pairing only what a trigger takes part in (sort-and-sweep).
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/bounds.h"
#include "engine/physics/geometry.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

class PhysicsWorld final : public EngineService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Current();

    void Add(Collider& collider);
    void Remove(Collider& collider);
    // A registered collider's shape parameters changed: its cached shape is rebuilt.
    void ShapeChanged(Collider& collider);
    // A registered collider's transform moved: its shape is refreshed and rebinned before
    // the next query.
    void Moved(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    size_t colliderCount() const { return entries_.size(); }

    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggerInteraction triggers);
    int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                        QueryTriggerInteraction triggers);
    // RaycastNonAlloc, visiting only the colliders near the overlap query that wrote
    // `inQuery` when it can (see Physics::RaycastWithinOverlapNonAlloc).
    int RaycastWithinOverlap(const Ray& ray, std::span<RaycastHit> results, float maxDistance,
                             std::span<Collider* const> inQuery, int layerMask, QueryTriggerInteraction triggers);
    // Writes the overlapping colliders into `results` (up to its size); returns the count written.
    int Overlap(const geometry::Shape& query, std::span<Collider*> results, int layerMask,
                QueryTriggerInteraction triggers);

    // The physics phase: integrate bodies with scaled time, then report new trigger contacts.
    void Step();

    Vector3 gravity{0, -9.81f, 0};
    bool queriesHitTriggers = true;
    bool groundPlaneEnabled = false;
    float groundPlaneY = 0;

private:
    // What a query reads for every collider comes first: whether the cached shape is
    // current, and its bounds.
    struct Entry {
        const Transform* transform = nullptr;
        bool fresh = false;  // false: rebuild (new, or its shape parameters changed)
        // The transform moved since the shape was built: its listener (the collider) says
        // so with every change of its world version, so a query need not read the
        // transform to know.
        bool moved = false;
        Bounds bounds;
        Collider* collider = nullptr;
        geometry::Shape shape;
        uint64_t stamp = 0;  // changes whenever the cached shape does
        // The body the collider belongs to, looked up at most once per trigger step.
        const Rigidbody* body = nullptr;
        bool bodyKnown = false;
        // The spatial index: the cells the bounds were binned in (inclusive), or the
        // list of large shapes; whether a move waits in moved_ (and where).
        bool binned = false;
        bool large = false;
        bool queued = false;
        int32_t cellX0 = 0, cellZ0 = 0, cellX1 = 0, cellZ1 = 0;
        uint32_t slot = 0;     // in large_ while large
        uint32_t movedAt = 0;  // in moved_ while queued
    };
    struct SweepItem {
        float min;  // the bounds along the step's sweep axis
        float max;
        Bounds bounds;  // the whole bounds: most pairs the sweep meets are apart on another axis
        uint32_t entry;
        bool trigger;  // the collider's, read once per step
        const GameObject* owner;
        ObjectId id;
    };
    struct Contact {
        ObjectId a;
        ObjectId b;
        friend bool operator==(const Contact&, const Contact&) = default;
        friend auto operator<=>(const Contact&, const Contact&) = default;
    };
    // The exact test of a pair of cached shapes in one step: the next step reuses it
    // while both shapes carry the same stamps (units standing still, cells, walls), and
    // knows from it whether the pair touched then (a contact that is no enter).
    struct PairTest {
        ObjectId first = kNoObject;  // the test's first and second shape, in that order
        ObjectId second = kNoObject;
        uint64_t firstStamp = 0;
        uint64_t secondStamp = 0;
        uint32_t step = 0;  // the trigger step that wrote the slot; others are empty
        bool overlap = false;
        bool contact = false;
        bool touchedBefore = false;  // a contact in the step before
    };
    // One step's pair tests by pair, open addressing over a power-of-two table.
    struct PairTable {
        std::vector<PairTest> slots;
        size_t used = 0;
        // The slot holding the pair in step `step`, or none.
        const PairTest* Find(ObjectId first, ObjectId second, uint32_t step) const;
        // A free slot of step `step` for a pair not yet in it (grows the table when needed).
        PairTest& Insert(ObjectId first, ObjectId second, uint32_t step);
    };

    // --- the spatial index ---
    static constexpr float kCellSize = 2.0f;
    static constexpr size_t kBuckets = 1024;      // a power of two
    static constexpr int kMaxCellsPerShape = 16;  // larger shapes go to large_
    static constexpr int kMaxCellsPerQuery = 64;  // larger queries walk every collider
    static constexpr size_t kIndexFrom = 64;      // fewer colliders: a walk over all is quicker
    static size_t BucketOf(int32_t x, int32_t z);
    void Queue(uint32_t i);
    void Dequeue(uint32_t i);
    // Refreshes and rebins what moved since the last query.
    void Flush();
    void Bin(uint32_t i);
    void Unbin(uint32_t i);
    // The entries that may touch `near`, ascending, in candidates_; false when the query
    // should walk every entry instead (no bounds, or too many cells). With `meeting`,
    // entries whose current bounds miss `near` are left out.
    bool Gather(const Bounds* near, bool meeting = false);
    // Calls f(index) for every entry that may touch `near` (all of them without bounds),
    // in registry order.
    template <class F>
    void ForNear(const Bounds* near, F&& f);

    // Usable by a query: alive, on a selected layer, a trigger only when asked for.
    bool Selects(const Entry& e, int layerMask, bool hitTriggers) const;
    static bool IsCurrent(const Entry& e);
    // Selected by the query's layers and trigger rule, with bounds passing `inBounds`
    // (the shape refreshed first when needed).
    template <class InBounds>
    bool Candidate(Entry& e, int layerMask, bool hitTriggers, InBounds&& inBounds);
    void Refresh(Entry& e);
    static const Rigidbody* BodyOf(Entry& e);
    bool HitsTriggers(QueryTriggerInteraction triggers) const;
    // The ray against one candidate; a hit joins `results`, kept nearest first.
    static void CastAt(Entry& e, const Ray& ray, float maxDistance, std::span<RaycastHit> results, size_t& count);
    void FindContacts();
    // Tests one swept pair whose bounds meet and records it when the shapes touch.
    void TestPair(const SweepItem& a, const SweepItem& b);
    PairTest& PairOverlaps(const Entry& a, const Entry& b);
    void SendEnters();
    void Deliver(ObjectId receiverCollider, ObjectId otherCollider);

    std::vector<Entry> entries_;
    std::vector<Rigidbody*> bodies_;
    std::vector<std::vector<uint32_t>> buckets_;
    std::vector<uint32_t> large_;
    std::vector<uint32_t> moved_;
    std::vector<uint32_t> candidates_;
    // Each entry's bounds by registry index, and whether they are current (the entry's
    // fresh and not moved), packed for gathers to test without reading the entries.
    struct NearBox {
        Bounds bounds;
        bool current = false;
    };
    std::vector<NearBox> boxes_;
    // The trigger step's order: each swept item's start, sorted.
    struct SweepKey {
        float min;
        uint32_t item;
    };
    std::vector<SweepKey> sweepOrder_;
    // A gather's candidates as bits by registry index (zero between gathers): set once
    // however many cells hold an entry, and read out in registry order.
    std::vector<uint64_t> gathered_;
    std::vector<SweepItem> sweep_;
    std::vector<uint32_t> openTriggers_;  // swept items whose span reaches the sweep point
    std::vector<uint32_t> openSolids_;
    std::vector<Contact> enters_;  // this step's contacts that were none the step before, sorted
    PairTable pairTables_[2];      // this step's (step_ & 1) and the last one's
    uint32_t step_ = 1;            // counts trigger steps; no slot is written in step 1 or before
    uint64_t nextStamp_ = 1;
    // The last overlap query: the entries whose bounds came near its bounds (in registry
    // order), for a ray cast inside it right after.
    struct LastOverlap {
        Collider* const* results = nullptr;
        size_t count = 0;
        Bounds bounds;  // the query's, widened by `margin`
        float margin = 0;
        uint64_t registryVersion = 0;
        int layerMask = 0;
        bool hitTriggers = false;
        bool complete = false;  // every entry was visited (the results buffer did not fill)
    };
    LastOverlap lastOverlap_;
    std::vector<uint32_t> nearLastOverlap_;
    uint64_t registryVersion_ = 0;  // changes with every collider added, removed or reshaped
    int hookId_ = 0;
};

}  // namespace engine
