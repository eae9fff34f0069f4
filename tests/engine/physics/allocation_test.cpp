// Queries on a warm world must not touch the heap: this program counts every allocation.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>

#include "physics_fixture.h"

namespace {
// Atomic because operator new may be called from any thread.
std::atomic<long> g_allocations{0};
}

// Replaces the global operator for the whole program; the default array form calls this one, so
// arrays are counted too.
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhausted memory, so an empty request asks
    // for one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using kestrel::test::PhysicsTest;

namespace {

class AllocationTest : public PhysicsTest {};

TEST_F(AllocationTest, WarmQueriesAndTriggerStepsAllocateNothing) {
    for (int i = 0; i < 10; ++i) {
        const float x = static_cast<float>(i);
        Box("box", {x, 0, 0}, {0.8f, 1, 1}, {0, 20.0f * x, 0});
        Sphere("sphere", {x, 0, 2}, 0.4f)->SetIsTrigger(i % 2 == 0);
        Capsule("capsule", {x, 0, 4}, 0.3f, 1.5f, 1, {0, 0, 10.0f * x});
    }
    std::array<Collider*, 10> buffer{};
    std::array<RaycastHit, 4> hits{};
    // Results go into fixed arrays on the stack, so the test's own storage adds nothing to the
    // count.
    auto work = [&] {
        int found = 0;
        for (int i = 0; i < 10; ++i) {
            const float x = static_cast<float>(i);
            found += Physics::OverlapBoxNonAlloc({x, 0, 1}, {0.5f, 1, 1.5f}, buffer, math::Euler(0, 30, 0));
            found += Physics::OverlapSphereNonAlloc({x, 0, 3}, 1, buffer);
            RaycastHit hit;
            found += Physics::Raycast({x, 0, -5}, {0, 0, 1}, hit, 20) ? 1 : 0;
            found += Physics::RaycastNonAlloc(Ray({x, 0, -5}, {0, 0, 1}), hits, 20);
        }
        return found;
    };
    eng.RunFrames(2);  // warm: shapes cached, contact lists grown
    // This first pass warms the query paths as well and sets the total that the counted pass must
    // repeat.
    const int expected = work();
    ASSERT_GT(expected, 40);

    // No assertion runs between the two readings, since its own allocations could be counted;
    // found is compared afterwards.
    const long before = g_allocations.load();
    const int found = work();
    eng.RunFrames(3);
    EXPECT_EQ(g_allocations.load() - before, 0);
    EXPECT_EQ(found, expected);
}

}  // namespace
