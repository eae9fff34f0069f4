#pragma once
// Triangle mesh data for the renderer to upload: positions, unit normals, texture
// coordinates and triangle indices (three per triangle).
//
// Winding: for every triangle (a, b, c), cross(b - a, c - a) points out of the
// surface, which the camera's projection shows clockwise (see camera.h). Texture u runs
// to the right and v upwards as a face is seen from outside.
//
// The primitives are built once and shared (Mesh::Primitive), at unit size around the
// origin:
//   Box       1 x 1 x 1 cube
//   Sphere    diameter 1
//   Capsule   radius 0.5, height 2 along Y (hemispheres included)
//   Cylinder  radius 0.5, height 2 along Y, capped
//   Cone      base radius 0.5 at y = -0.5, apex at y = +0.5, capped
//   Plane     10 x 10 in XZ facing +Y, 10 x 10 cells
//   Quad      1 x 1 in XY facing -Z (towards a camera looking along +Z)
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

std::string_view ToString(PrimitiveType type);

enum class MeshDetail { Fine, Medium, Coarse, Tiny };
constexpr int kMeshDetailCount = 4;

class Mesh {
public:
    // `detail` thins out the round shapes (the others are the same at every detail), for
    // the renderer to draw things that are small on screen: around the Y axis Fine has 24
    // segments, Medium 16, Coarse 12, Tiny 8; pole to pole on a sphere 12, 8, 6 and 4 rings.
    static const Mesh& Primitive(PrimitiveType type, MeshDetail detail = MeshDetail::Fine);
    // Builds a fresh copy (the cache uses it; tools may too).
    static Mesh Build(PrimitiveType type, MeshDetail detail = MeshDetail::Fine);

    std::string name;
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
