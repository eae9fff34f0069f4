#include "engine/render/mesh.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;
// Around the Y axis and pole to pole on spheres, by MeshDetail.
struct Detail {
    int segments;
    int rings;
};
// Rings half the segments: a ring then spans the angle a segment does, so the outline
// strays from the true curve by the same amount across and along the axis.
constexpr Detail kDetails[kMeshDetailCount] = {{24, 12}, {16, 8}, {12, 6}, {8, 4}};

uint32_t AddVertex(Mesh& m, Vector3 p, Vector3 n, Vector2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(glm::normalize(n));
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); }

// A flat rectangle centred at `c`, spanning ±u and ±v, facing `n`, split into cells.
// `u` is the face's right and `v` its up as seen from outside (cross(u, v) = -n).
void AddFace(Mesh& m, Vector3 c, Vector3 u, Vector3 v, Vector3 n, int cells = 1) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const float step = 1.0f / static_cast<float>(cells);
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i) {
            const float s = static_cast<float>(i) * step;
            const float t = static_cast<float>(j) * step;
            AddVertex(m, c + u * (2 * s - 1) + v * (2 * t - 1), n, {s, t});
        }
    const uint32_t row = static_cast<uint32_t>(cells + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
            const uint32_t bl = base + j * row + i, br = bl + 1, tl = bl + row, tr = tl + 1;
            AddTriangle(m, bl, tl, tr);
            AddTriangle(m, bl, tr, br);
        }
}

// One ring of a surface of revolution about Y.
struct ProfilePoint {
    float radius;
    float y;
    Vector2 normal;  // (outward radial part, y part)
    float v;         // texture v
};

// Revolves a profile (listed top to bottom) about the Y axis.
void AddLathe(Mesh& m, const std::vector<ProfilePoint>& profile, int segments) {
    const uint32_t base = static_cast<uint32_t>(m.positions.size());
    const uint32_t cols = segments + 1;  // the seam column is doubled for the texture
    for (const ProfilePoint& p : profile)
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(theta), s = std::sin(theta);
            AddVertex(m, {p.radius * c, p.y, p.radius * s}, {p.normal.x * c, p.normal.y, p.normal.x * s},
                      {static_cast<float>(j) / static_cast<float>(segments), p.v});
        }
    for (uint32_t i = 0; i + 1 < profile.size(); ++i)
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t a = base + i * cols + j, b = a + 1, c = a + cols, d = c + 1;
            // A ring of radius 0 is a pole: its half of the quad has no area.
            if (profile[i].radius > 0) AddTriangle(m, a, b, c);
            if (profile[i + 1].radius > 0) AddTriangle(m, b, d, c);
        }
}

void AddDisc(Mesh& m, float radius, float y, bool facingUp, int segments) {
    const Vector3 n(0, facingUp ? 1 : -1, 0);
    const uint32_t centre = AddVertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= segments; ++j) {
        const float theta = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
        const float c = std::cos(theta), s = std::sin(theta);
        AddVertex(m, {radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + (facingUp ? 0.5f : -0.5f) * s});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        const uint32_t p = centre + 1 + j, q = p + 1;
        if (facingUp) AddTriangle(m, centre, q, p);
        else AddTriangle(m, centre, p, q);
    }
}

// Rings of a sphere of radius r between polar angles [from, to] (0 = top), shifted by dy.
void AppendSphereRings(std::vector<ProfilePoint>& out, float r, float from, float to, int rings, float dy, float vFrom,
                       float vTo) {
    for (int i = 0; i <= rings; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rings);
        const float phi = from + (to - from) * t;
        const float radial = std::sin(phi), up = std::cos(phi);
        out.push_back(
            {std::abs(radial) < 1e-6f ? 0.0f : r * radial, r * up + dy, {radial, up}, vFrom + (vTo - vFrom) * t});
    }
}

Mesh BuildBox() {
    Mesh m;
    const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
    const std::array<std::pair<Vector3, Vector3>, 6> faces{{{X, Y}, {-X, Y}, {Z, Y}, {-Z, Y}, {Y, Z}, {-Y, -Z}}};
    for (const auto& [n, up] : faces) AddFace(m, n * 0.5f, glm::cross(n, up) * 0.5f, up * 0.5f, n);
    return m;
}

Mesh BuildSphere(Detail d) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    AppendSphereRings(profile, 0.5f, 0, kPi, d.rings, 0, 1, 0);
    AddLathe(m, profile, d.segments);
    return m;
}

Mesh BuildCapsule(Detail d) {
    Mesh m;
    std::vector<ProfilePoint> profile;
    // Top hemisphere, then the bottom one; the straight part joins their equators.
    AppendSphereRings(profile, 0.5f, 0, kPi / 2, d.rings / 2, 0.5f, 1, 0.75f);
    AppendSphereRings(profile, 0.5f, kPi / 2, kPi, d.rings / 2, -0.5f, 0.25f, 0);
    AddLathe(m, profile, d.segments);
    return m;
}

Mesh BuildCylinder(Detail d) {
    Mesh m;
    AddLathe(m, {{0.5f, 1, {1, 0}, 1}, {0.5f, -1, {1, 0}, 0}}, d.segments);
    AddDisc(m, 0.5f, 1, true, d.segments);
    AddDisc(m, 0.5f, -1, false, d.segments);
    return m;
}

Mesh BuildCone(Detail d) {
    Mesh m;
    const float radius = 0.5f, height = 1;
    const Vector2 n = glm::normalize(Vector2(height, radius));
    AddLathe(m, {{0, 0.5f, n, 1}, {radius, -0.5f, n, 0}}, d.segments);
    AddDisc(m, radius, -0.5f, false, d.segments);
    return m;
}

Mesh BuildPlane() {
    Mesh m;
    AddFace(m, {0, 0, 0}, {5, 0, 0}, {0, 0, 5}, {0, 1, 0}, 10);
    return m;
}

Mesh BuildQuad() {
    Mesh m;
    AddFace(m, {0, 0, 0}, {0.5f, 0, 0}, {0, 0.5f, 0}, {0, 0, -1});
    return m;
}

}  // namespace

std::string_view ToString(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box: return "Box";
        case PrimitiveType::Sphere: return "Sphere";
        case PrimitiveType::Capsule: return "Capsule";
        case PrimitiveType::Cylinder: return "Cylinder";
        case PrimitiveType::Cone: return "Cone";
        case PrimitiveType::Plane: return "Plane";
        case PrimitiveType::Quad: return "Quad";
    }
    return "Box";
}

namespace {
Mesh BuildWith(PrimitiveType type, Detail d) {
    Mesh m;
    switch (type) {
        case PrimitiveType::Box: m = BuildBox(); break;
        case PrimitiveType::Sphere: m = BuildSphere(d); break;
        case PrimitiveType::Capsule: m = BuildCapsule(d); break;
        case PrimitiveType::Cylinder: m = BuildCylinder(d); break;
        case PrimitiveType::Cone: m = BuildCone(d); break;
        case PrimitiveType::Plane: m = BuildPlane(); break;
        case PrimitiveType::Quad: m = BuildQuad(); break;
    }
    m.name = std::string(ToString(type));
    return m;
}
}  // namespace

Mesh Mesh::Build(PrimitiveType type, MeshDetail detail) { return BuildWith(type, kDetails[static_cast<int>(detail)]); }

const Mesh& Mesh::Primitive(PrimitiveType type, MeshDetail detail) {
    // Immutable once built; the function-local static makes the first build thread-safe.
    static const std::array<Mesh, size_t{7}* kMeshDetailCount> cache = [] {
        std::array<Mesh, size_t{7} * kMeshDetailCount> all;
        for (int d = 0; d < kMeshDetailCount; ++d)
            for (int i = 0; i < 7; ++i)
                all[static_cast<size_t>(d) * 7 + static_cast<size_t>(i)] =
                    Build(static_cast<PrimitiveType>(i), static_cast<MeshDetail>(d));
        return all;
    }();
    return cache[static_cast<size_t>(detail) * 7 + static_cast<size_t>(type)];
}

}  // namespace engine
