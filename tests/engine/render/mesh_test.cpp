/*
 * Checks the built-in shapes that Mesh::Primitive hands out. The parameterized tests run once per
 * row of the table near the end, which pairs each shape with its expected extent, and look at
 * buffer sizes, normals, winding and bounds. The plain tests after it pin exact counts, the quad's
 * orientation and the sharing of one mesh between calls. Meshes are only read through const
 * references, so no test affects another.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

using namespace engine;

namespace {

struct PrimitiveCase {
    PrimitiveType type;
    Vector3 min, max;         // expected extent of the positions
    bool closedAroundOrigin;  // every normal points away from the origin
};

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveMeshTest, BuffersAreConsistent) {
    const Mesh& m = Mesh::Primitive(GetParam().type);
    // Stops here on an empty mesh, since the loops below would pass without checking anything.
    ASSERT_GT(m.vertexCount(), 0u);
    EXPECT_EQ(m.normals.size(), m.vertexCount());
    EXPECT_EQ(m.uvs.size(), m.vertexCount());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Indices are zero-based: with 24 vertices the highest allowed is 23.
    for (uint32_t i : m.indices) ASSERT_LT(i, m.vertexCount());
    for (const Vector2& uv : m.uvs) {
        EXPECT_GE(uv.x, 0);
        EXPECT_LE(uv.x, 1);
        EXPECT_GE(uv.y, 0);
        EXPECT_LE(uv.y, 1);
    }
    EXPECT_EQ(m.name, ToString(GetParam().type));
}

TEST_P(PrimitiveMeshTest, NormalsAreUnitLengthAndPointOutwards) {
    const PrimitiveCase& c = GetParam();
    const Mesh& m = Mesh::Primitive(c.type);
    for (size_t i = 0; i < m.vertexCount(); ++i) {
        ASSERT_NEAR(glm::length(m.normals[i]), 1, 1e-5f) << "vertex " << i;
        if (c.closedAroundOrigin) {
            // A box corner at (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5; an inward normal
            // gives -0.5. The small tolerance absorbs rounding where the two are perpendicular.
            EXPECT_GE(glm::dot(m.normals[i], m.positions[i]), -1e-5f) << "vertex " << i;
        }
    }
}

TEST_P(PrimitiveMeshTest, TrianglesHaveAreaAndFaceTheirNormals) {
    const Mesh& m = Mesh::Primitive(GetParam().type);
    for (size_t t = 0; t < m.triangleCount(); ++t) {
        const uint32_t a = m.indices[3 * t], b = m.indices[3 * t + 1], c = m.indices[3 * t + 2];
        // The cross product is twice the triangle's area in length, and its direction follows the
        // winding: swapping b and c flips it.
        const Vector3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t << " has no area";
        // Corner normals on curved shapes differ from the flat face, so their sum stands for the
        // side it should face; only the sign matters.
        EXPECT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]), 0)
            << "triangle " << t << " wound inwards";
    }
}

TEST_P(PrimitiveMeshTest, FitsItsUnitSize) {
    const PrimitiveCase& c = GetParam();
    const Mesh& m = Mesh::Primitive(c.type);
    // Starts inside out, so the first vertex replaces both bounds.
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vector3& p : m.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(lo[k], c.min[k], 1e-4f) << "axis " << k;
        EXPECT_NEAR(hi[k], c.max[k], 1e-4f) << "axis " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, PrimitiveMeshTest,
    ::testing::Values(PrimitiveCase{PrimitiveType::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, false},
                      PrimitiveCase{PrimitiveType::Plane, {-5, 0, -5}, {5, 0, 5}, false},
                      PrimitiveCase{PrimitiveType::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false}),
    [](const auto& info) { return std::string(ToString(info.param.type)); });

TEST(MeshTest, BoxAndQuadHaveTheirKnownCounts) {
    // Four corners for each of six faces: a corner shared between faces could hold only one
    // normal.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box).vertexCount(), 24u);
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Box).triangleCount(), 12u);
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad).vertexCount(), 4u);
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Quad).triangleCount(), 2u);
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Plane).triangleCount(), 200u);
}

TEST(MeshTest, QuadFacesACameraLookingAlongZWithTextureUpright) {
    const Mesh& q = Mesh::Primitive(PrimitiveType::Quad);
    for (size_t i = 0; i < q.vertexCount(); ++i) {
        EXPECT_EQ(q.normals[i], Vector3(0, 0, -1));
        // u grows to the right (+X) and v upwards (+Y) as seen from the camera.
        EXPECT_NEAR(q.uvs[i].x, q.positions[i].x + 0.5f, 1e-6f);
        EXPECT_NEAR(q.uvs[i].y, q.positions[i].y + 0.5f, 1e-6f);
    }
}

TEST(MeshTest, PrimitivesAreBuiltOnce) {
    // Compares addresses, not contents: an equal mesh built anew would fail.
    EXPECT_EQ(&Mesh::Primitive(PrimitiveType::Sphere), &Mesh::Primitive(PrimitiveType::Sphere));
}

}  // namespace
