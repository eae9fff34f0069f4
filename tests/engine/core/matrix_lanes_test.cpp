/*
 * Compares the lane versions of matrix building and multiplication with glm's results, bit for bit
 * and with no tolerance. One list of poses, hand-picked edge cases followed by seeded random ones,
 * feeds all the tests. The first test takes glm as its reference. The second takes the full lane
 * product and checks the shortcut that computes only its last column, and the third asks live
 * transforms in a hierarchy for the same agreement between position and matrix.
 */
#include "engine/core/matrix_lanes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/same_bits.h"

using namespace engine;

namespace {

// World matrices feed positions, overlap tests and the battle's outcome: the lane code
// must give glm's bits exactly, signed zeros included, or a replay of a seed diverges.
::testing::AssertionResult SameBits(const Matrix4& a, const Matrix4& b) {
    // The engine:: prefix is needed: it picks the engine's bit comparison and not this helper,
    // which has the same name.
    if (engine::SameBits(a, b)) return ::testing::AssertionSuccess();
    auto out = ::testing::AssertionFailure();
    // glm indexes a matrix by column first, so the message reads [column][row]; [3][0] is the x of
    // the translation.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!engine::SameBits(a[c][r], b[c][r]))
                out << "[" << c << "][" << r << "] " << a[c][r] << " vs " << b[c][r] << "; ";
    return out;
}

// The reference result: a point is scaled first, then rotated, then moved. The grouping is part of
// the reference too, since an equal formula with its steps in another order can round differently.
Matrix4 GlmTrs(const Vector3& p, const Quaternion& q, const Vector3& s) {
    return glm::scale(glm::translate(Matrix4(1), p) * glm::mat4_cast(q), s);
}

struct Pose {
    Vector3 p;
    Quaternion q;
    Vector3 s;
};

std::vector<Pose> Poses() {
    // The smallest positive subnormal float; arithmetic that flushes such values to zero would
    // lose it.
    const float tiny = std::numeric_limits<float>::denorm_min();
    std::vector<Pose> poses = {
        {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
        {{-0.0f, 0, -0.0f}, {1, 0, 0, 0}, {1, 1, 1}},        // signed zeros in the position
        {{0, 0, 0}, {-1, -0.0f, 0, -0.0f}, {-0.0f, 1, -1}},  // and in rotation and scale
        {{3.5f, -2, 1e-30f}, math::Euler(0, 180, 0), {1.2f, 1.2f, 1.2f}},
        {{1e20f, -1e-20f, tiny}, math::Euler(37, -91, 250), {1e-3f, 5e4f, -2}},
        {{-7, 0.25f, 9}, glm::normalize(Quaternion(0.3f, -0.5f, 0.7f, 0.1f)), {0, 0, 0}},
    };
    // The fixed seed gives a build the same list on every run, so the pose number in a failure
    // message leads back to the same pose.
    Rng rng(7);
    auto in = [&rng](float lo, float hi) { return lo + (hi - lo) * rng.NextFloat(); };
    // Scales in x and z may be negative, so mirrored matrices are covered along with ordinary
    // ones.
    for (int i = 0; i < 200; ++i)
        poses.push_back({{in(-50, 50), in(-5, 5), in(-50, 50)},
                         math::Euler(in(-360, 360), in(-360, 360), in(-360, 360)),
                         {in(-3, 3), in(0, 3), in(-3, 3)}});
    return poses;
}

TEST(MatrixLanesTest, TrsProductsAndPointsGiveGlmsBits) {
    const std::vector<Pose> poses = Poses();
    for (size_t i = 0; i < poses.size(); ++i) {
        const Pose& a = poses[i];
        const Matrix4 local = math::lanes::TRS(a.p, a.q, a.s);
        ASSERT_TRUE(SameBits(local, GlmTrs(a.p, a.q, a.s))) << "pose " << i;
        ASSERT_TRUE(SameBits(math::TRS(a.p, a.q, a.s), local)) << "pose " << i;
        // A chain of three, as a child under a parent under a root.
        const Pose& b = poses[(i * 7 + 3) % poses.size()];
        const Pose& c = poses[(i * 13 + 5) % poses.size()];
        // With 206 poses the strides combine unrelated ones: pose 0 gets pose 3 as its parent and
        // pose 5 as its root.
        const Matrix4 parent = GlmTrs(b.p, b.q, b.s), root = GlmTrs(c.p, c.q, c.s);
        ASSERT_TRUE(SameBits(math::lanes::Mul(parent, local), parent * local)) << "pose " << i;
        // Float products are not associative, so the reference is bracketed in the same order as
        // the lane calls; (root * parent) * local could differ in its last bits.
        ASSERT_TRUE(SameBits(math::lanes::Mul(root, math::lanes::Mul(parent, local)), root * (parent * local)))
            << "pose " << i;
        // A w of 1 makes a point that picks up the translation, and a w of 0 a direction that does
        // not. The third vector brings in a negative zero.
        for (const Vector4 v : {Vector4(b.p, 1), Vector4(c.s, 0), Vector4(a.p.x, -0.0f, 0, 1)}) {
            const Vector4 lanes = math::lanes::Apply(parent, v), glmv = parent * v;
            ASSERT_TRUE(engine::SameBits(lanes, glmv)) << "pose " << i;
        }
    }
}

::testing::AssertionResult SameBits(const Vector3& a, const Vector3& b) {
    if (engine::SameBits(a, b)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << ","
                                         << b.z;
}

TEST(MatrixLanesTest, TheLastColumnAloneHasTheBitsOfTheWholeProduct) {
    const std::vector<Pose> poses = Poses();
    for (size_t i = 0; i < poses.size(); ++i) {
        const Pose& a = poses[i];
        const Pose& b = poses[(i * 7 + 3) % poses.size()];
        const Matrix4 local = math::lanes::TRS(a.p, a.q, a.s), parent = math::lanes::TRS(b.p, b.q, b.s);
        // The last column of parent * local depends only on the parent and the last column of
        // local, so the child's rotation and scale are not needed to find its position.
        const Vector4 column = math::lanes::TranslationColumn(a.p);
        ASSERT_TRUE(engine::SameBits(column, local[3])) << "pose " << i;
        const Vector4 product = math::lanes::MulColumn(parent, column);
        ASSERT_TRUE(engine::SameBits(product, math::lanes::Mul(parent, local)[3])) << "pose " << i;
    }
}

// A moved transform answers position() from its last column alone and keeps it until the
// next change: whatever moves (itself, a parent, the root) or changes (the parent), the
// answer has the bits the full matrix gives.
TEST(MatrixLanesTest, PositionsOfMovedTransformsMatchTheirMatrices) {
    Engine eng;
    const std::vector<Pose> poses = Poses();
    auto place = [](Transform& t, const Pose& pose) {
        t.SetLocalPosition(pose.p);
        t.SetLocalRotation(pose.q);
        t.SetLocalScale(pose.s);
    };
    Transform& root = GameObject::Create("Root")->transform();
    Transform& middle = GameObject::Create("Middle", &root)->transform();
    Transform& leaf = GameObject::Create("Leaf", &middle)->transform();
    Transform& other = GameObject::Create("Other")->transform();
    Transform* levels[] = {&leaf, &middle, &root, &other};
    for (size_t i = 0; i < poses.size(); ++i) {
        // Gives each level a different pose; in round 1 the leaf, middle, root and other take
        // poses 5, 8, 11 and 14.
        for (size_t k = 0; k < 4; ++k) place(*levels[k], poses[(i * 5 + k * 3) % poses.size()]);
        (void)leaf.position();  // fresh positions, then each level moves in turn
        (void)middle.position();
        // After each single move all three positions are checked again, so a kept position that an
        // ancestor's change failed to drop is caught.
        for (Transform* moved : levels) {
            place(*moved, poses[(i * 11 + 1) % poses.size()]);
            for (Transform* t : {&leaf, &middle, &root}) {
                // The second read may come from the kept answer and has to match the first. The
                // leaf is checked first, so its position is asked for before any matrix read has
                // brought the chain up to date.
                const Vector3 p = t->position(), again = t->position();
                ASSERT_TRUE(SameBits(p, again)) << "pose " << i;
                ASSERT_TRUE(SameBits(p, Vector3(t->localToWorldMatrix()[3])))
                    << "pose " << i << " " << t->gameObject()->name();
            }
        }
        (void)leaf.position();
        // Odd rounds hang the leaf under a separate root; even rounds name the parent it already
        // has. Its position was read just before, so an answer kept from the old parent would
        // show.
        leaf.SetParent(i % 2 ? &other : &middle, false);
        ASSERT_TRUE(SameBits(leaf.position(), Vector3(leaf.localToWorldMatrix()[3]))) << "reparented, pose " << i;
        // Restores the chain that the next round's checks assume.
        leaf.SetParent(&middle, false);
    }
}

}  // namespace
