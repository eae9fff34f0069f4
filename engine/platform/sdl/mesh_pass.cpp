/*
 * Draws the world's primitive shapes as instanced batches, lit or unlit. Collect copies what the
 * live renderers show into an opaque and a see-through list, so it has to run before the draws and
 * again when the world changes. Each draw call then culls its list against the view, picks a level
 * of detail, sorts pointers to the survivors and passes them to DrawItems, which turns runs of
 * matching neighbours into single draws. Shader variants are built when a batch first needs them
 * and kept by key. Both draws reuse the same order list, instance array and instance buffer.
 */
#include "engine/platform/sdl/mesh_pass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <bitset>
#include <cstring>
#include <tuple>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/transform.h"
#include "engine/platform/sdl/animator_pose.h"
#include "engine/platform/sdl/shader_sources.h"
#include "engine/render/animator.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"

namespace engine::sdl {
namespace {

constexpr int kUnlitId = Shader::PropertyToID("_Unlit");
// Locations 0 to 2 carry position, normal and texture coordinates; the instance data takes 3 to 7.
constexpr GLuint kInstanceLocation = 3;
// Sixteen floats of model matrix, then four of colour: 80 bytes. This has to agree with the layout
// of Instance, whose size gives the batch offsets in DrawItems.
constexpr GLsizei kInstanceStride = sizeof(float) * 20;

// Decides between the two lists in Collect. An alpha of 0.9995 still counts as opaque, unless the
// texture itself is transparent.
bool SeeThrough(float alpha, const GlTexture& texture) { return alpha < 0.999f || texture.transparent; }

// Shapes with no open side: from outside, their back faces are always behind their front.
bool Closed(PrimitiveType mesh) { return mesh != PrimitiveType::Plane && mesh != PrimitiveType::Quad; }

// Shapes whose every face is flat with one normal.
bool FlatFaced(PrimitiveType mesh) {
    // InView also relies on this to keep such shapes at one detail, so a shape with curved faces
    // must not be added here.
    return mesh == PrimitiveType::Box || mesh == PrimitiveType::Plane || mesh == PrimitiveType::Quad;
}

// The plane's grid of cells, which only vertex-lit shading would need, as its one
// outline: light and texture are found per pixel here, so the picture is the same, and
// the rasteriser no longer shades the blocks along every inner edge twice.
Mesh OneCellPlane() {
    const Mesh& grid = Mesh::Primitive(PrimitiveType::Plane);
    Mesh m;
    if (grid.vertexCount() < 4) return grid;
    const auto corner = [&](const Vector3& toward) {
        size_t best = 0;
        // The corner is the vertex farthest along the given direction; on a tie the first one
        // stays.
        for (size_t i = 1; i < grid.vertexCount(); ++i)
            if (glm::dot(grid.positions[i], toward) > glm::dot(grid.positions[best], toward)) best = i;
        m.positions.push_back(grid.positions[best]);
        m.normals.push_back(grid.normals[best]);
        m.uvs.push_back(grid.uvs[best]);
    };
    for (const Vector3& toward :
         {Vector3(-1, 0, -1.01f), Vector3(-1, 0, 1.01f), Vector3(1, 0, 1.01f), Vector3(1, 0, -1.01f)})
        corner(toward);
    // Corners bottom-left, top-left, top-right, bottom-right wound as the grid's cells are.
    m.indices = {0, 1, 2, 0, 2, 3};
    return m;
}

}  // namespace

// Needs a current GL context. The variant built here is the one for a single directional light,
// which GatherLights also falls back to in a world without lights. If it cannot be built, ok_
// stays false, no buffers are made and DrawItems returns at once.
MeshPass::MeshPass(TextureCache& textures, RenderStats& stats) : textures_(textures), stats_(stats) {
    ok_ = VariantFor(kLit | (1 << kSunShift)) != nullptr;
    if (!ok_) return;
    glGenBuffers(1, &instanceBuffer_);
    for (int d = 0; d < kMeshDetailCount; ++d)
        for (int i = 0; i < kMeshCount; ++i) Upload(static_cast<PrimitiveType>(i), static_cast<MeshDetail>(d));
}

// Returns the variant for a key, or null if its program did not build. The tried flag remembers a
// failure too, so a broken variant is not compiled again for every batch.
MeshPass::Variant* MeshPass::VariantFor(int key) {
    Variant& v = variants_[static_cast<size_t>(key)];
    if (!v.tried) {
        v.tried = true;
        // The version directive has to come first in GLSL ES, so the defines are put in front of
        // the shared source. The count of directional lights is all that lies above kSunShift, so
        // the flag bits must stay below it: kLit | (2 << kSunShift) gives LIT 1 and DIRECTIONAL 2.
        const std::string defines =
            "#version 300 es\n#define TEXTURED " + std::to_string(key & kTextured ? 1 : 0) + "\n#define LIT " +
            std::to_string(key & kLit ? 1 : 0) + "\n#define FLAT " + std::to_string(key & kFlat ? 1 : 0) +
            "\n#define FRONT " + std::to_string(key & kFront ? 1 : 0) + "\n#define POINT " +
            std::to_string(key & kPoint ? 1 : 0) + "\n#define DIRECTIONAL " + std::to_string(key >> kSunShift) + "\n";
        const std::string vertex = defines + shaders::kMeshVertex, fragment = defines + shaders::kMeshFragment;
        if (v.program.Build("mesh", vertex.c_str(), fragment.c_str())) {
            v.uViewProjection = v.program.Uniform("uViewProjection");
            v.uTexture = v.program.Uniform("uTexture");
            v.uAmbient = v.program.Uniform("uAmbient");
            v.uDirDirection = v.program.Uniform("uDirectionalDirection");
            v.uDirColor = v.program.Uniform("uDirectionalColor");
            v.uPointCount = v.program.Uniform("uPointCount");
            v.uPointPosition = v.program.Uniform("uPointPositionRange");
            v.uPointColor = v.program.Uniform("uPointColor");
        }
    }
    return v.program.valid() ? &v : nullptr;
}

// The GL context that made these objects must still be current.
MeshPass::~MeshPass() {
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vertices);
        glDeleteBuffers(1, &m.indices);
    }
    glDeleteBuffers(1, &instanceBuffer_);
}

// The table holds all shapes of one detail, then all of the next. Upload fills it by the same
// formula, so the two must change together.
const MeshPass::GpuMesh& MeshPass::MeshOf(const Item& item) const {
    return meshes_[static_cast<size_t>(item.detail) * kMeshCount + static_cast<size_t>(item.mesh)];
}

void MeshPass::Upload(PrimitiveType type, MeshDetail detail) {
    // Built once and used for each detail, so the plane does not change with distance.
    static const Mesh plane = OneCellPlane();
    const Mesh& mesh = type == PrimitiveType::Plane ? plane : Mesh::Primitive(type, detail);
    std::vector<float> interleaved;
    interleaved.reserve(mesh.vertexCount() * 8);
    for (size_t i = 0; i < mesh.vertexCount(); ++i) {
        // A mesh short of normals or texture coordinates gets an upward normal and (0, 0), which
        // keeps each vertex at eight floats.
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3(0, 1, 0);
        const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0, 0);
        interleaved.insert(interleaved.end(),
                           {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
    }
    GpuMesh& g = meshes_[static_cast<size_t>(detail) * kMeshCount + static_cast<size_t>(type)];
    g.indexCount = static_cast<int>(mesh.indices.size());
    if (mesh.vertexCount() > 0) {
        // The bounding sphere is centred on the box around the vertices and reaches the farthest
        // one. A cube from -0.5 to 0.5 gets centre 0 and radius 0.866. InView tests this sphere.
        Vector3 lo = mesh.positions[0], hi = mesh.positions[0];
        for (const Vector3& p : mesh.positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
        g.boundsCenter = (lo + hi) * 0.5f;
        for (const Vector3& p : mesh.positions)
            g.boundsRadius = std::max(g.boundsRadius, glm::length(p - g.boundsCenter));
    }
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, BufferOffset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(6 * sizeof(float)));
    // The element buffer binding is recorded in the bound vertex array, so this must happen before
    // that array is unbound.
    glGenBuffers(1, &g.indices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    // Instance attributes read the shared instance buffer; their offsets are set per batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // A matrix fills four vec4 attributes and the colour a fifth. Divisor 1 moves them on once per
    // instance instead of once per vertex.
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(kInstanceLocation + a);
        glVertexAttribDivisor(kInstanceLocation + a, 1);
    }
    glBindVertexArray(0);
}

void MeshPass::Collect() {
    // Cleared before the world is looked up, so without a world nothing from an earlier call is
    // drawn.
    opaque_.clear();
    transparent_.clear();
    RenderWorld* world = RenderWorld::Find();
    if (!world) return;

    // Animated objects: the pose as a world-space matrix about the animator's origin.
    std::unordered_map<const Transform*, Matrix4> poses;
    for (const Animator* a : world->animators()) {
        if (!a->alive()) continue;
        const Pose pose = AnimatorPose::Of(*a);
        if (pose.isIdentity()) continue;
        const Matrix4& frame = a->transform().localToWorldMatrix();
        // Read from right to left: a world point goes into the animator's space, is posed there
        // and comes back. An identity pose is not stored, which spares renderers the walk up their
        // parents when nothing is posed.
        poses.emplace(&a->transform(), frame * pose.matrix() * glm::inverse(frame));
    }

    for (const MeshRenderer* r : world->renderers()) {
        if (!r->alive()) continue;
        Item item;
        item.mesh = r->mesh;
        item.model = r->modelMatrix();
        if (!poses.empty())
            for (const Transform* t = &r->transform(); t; t = t->parent())
                if (auto it = poses.find(t); it != poses.end()) {
                    // The pose is a world-space matrix, so it goes on the left. The nearest posed
                    // transform, starting with the renderer's own, wins; poses further up are not
                    // added.
                    item.model = it->second * item.model;
                    break;
                }
        item.color = r->EffectiveColor();
        if (item.color.a <= 0) continue;
        const GlTexture& texture = textures_.Get(r->EffectiveTexture());
        item.texture = texture.id;
        item.unlit = r->sharedMaterial() && r->sharedMaterial()->GetFloat(kUnlitId) > 0.5f;
        // The translation column, so sorting goes by the object's origin and not by the middle of
        // its bounds.
        item.center = Vector3(item.model[3]);
        // An odd number of negative scales turns the winding round: (-1, 1, 1) has determinant -1
        // and is mirrored, (-1, -1, 1) has 1 and is not.
        item.mirrored = glm::determinant(glm::mat3(item.model)) < 0;
        (SeeThrough(item.color.a, texture) ? transparent_ : opaque_).push_back(item);
    }
}

// Fills the light arrays that SetUniforms uploads and returns the lighting part of the variant
// key. Two directional lights and one point light give kLit | kPoint | (2 << kSunShift). Lights
// beyond the shader's limits are passed over in the order the world lists them.
int MeshPass::GatherLights() {
    dirDirection_.clear();
    dirColor_.clear();
    pointPosition_.clear();
    pointColor_.clear();
    int directional = 0, point = 0;
    if (RenderWorld* world = RenderWorld::Find()) {
        for (const Light* l : world->lights()) {
            if (!l->alive()) continue;
            const Color& c = l->color();
            const float k = l->intensity();
            if (l->type() == LightType::Directional && directional < shaders::kMaxDirectionalLights) {
                const Vector3 d = glm::normalize(l->direction());
                dirDirection_.insert(dirDirection_.end(), {d.x, d.y, d.z});
                dirColor_.insert(dirColor_.end(), {c.r * k, c.g * k, c.b * k});
                ++directional;
            } else if (l->type() == LightType::Point && point < shaders::kMaxPointLights) {
                const Vector3 p = l->transform().position();
                // Position and range share one vec4; the floor keeps the range above zero.
                pointPosition_.insert(pointPosition_.end(), {p.x, p.y, p.z, std::max(l->range(), 1e-3f)});
                pointColor_.insert(pointColor_.end(), {c.r * k, c.g * k, c.b * k});
                ++point;
            }
        }
    }
    // Without a live light the scene gets one slanted sun. A light with intensity 0 still counts
    // and prevents this.
    if (directional == 0 && point == 0) {
        const Vector3 d = glm::normalize(Vector3(0.3f, -1.0f, 0.6f));
        dirDirection_ = {d.x, d.y, d.z};
        dirColor_ = {0.75f, 0.75f, 0.72f};
        directional = 1;
    }
    directional_ = directional;
    point_ = point;
    return kLit | (point > 0 ? kPoint : 0) | (directional << kSunShift);
}

// GatherLights must have run first, since counts and arrays come from it. The program is made
// current before the uploads because glUniform calls act on the program in use.
void MeshPass::SetUniforms(Variant& v, const SceneView& view) {
    v.program.Use();
    glUniformMatrix4fv(v.uViewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform1i(v.uTexture, 0);
    glUniform3f(v.uAmbient, ambient.r, ambient.g, ambient.b);
    // With no directional lights the arrays are empty, so there is nothing to upload.
    if (directional_) {
        glUniform3fv(v.uDirDirection, directional_, dirDirection_.data());
        glUniform3fv(v.uDirColor, directional_, dirColor_.data());
    }
    glUniform1i(v.uPointCount, point_);
    if (point_) {
        glUniform4fv(v.uPointPosition, point_, pointPosition_.data());
        glUniform3fv(v.uPointColor, point_, pointColor_.data());
    }
}

// Keeps the order it is given and only joins neighbours, so the caller's sort decides how many
// draws there are. cullBackFaces permits culling, but only closed shapes get it.
void MeshPass::DrawItems(std::vector<Item*>& items, const SceneView& view, bool cullBackFaces) {
    if (items.empty() || !ok_) return;
    instances_.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        std::memcpy(instances_[i].model, glm::value_ptr(items[i]->model), sizeof(float) * 16);
        const Color& c = items[i]->color;
        instances_[i].color[0] = c.r;
        instances_[i].color[1] = c.g;
        instances_[i].color[2] = c.b;
        instances_[i].color[3] = c.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    // Growth at least doubles, so a slowly growing scene does not resize each time: 80000 bytes
    // against a capacity of 64000 gives 128000. It never shrinks here.
    if (bytes > instanceCapacity_) instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Fresh storage every time, so the upload never waits for earlier draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());

    const int lighting = GatherLights();
    std::bitset<kVariantCount> prepared;  // variants whose uniforms hold this view and these lights
    int current = -1;
    glActiveTexture(GL_TEXTURE0);

    size_t begin = 0;
    while (begin < items.size()) {
        const Item& first = *items[begin];
        // A batch is a run of items alike in shape, detail, winding, texture and lighting. Items A
        // A B A make three draws, not two.
        size_t end = begin + 1;
        while (end < items.size() && items[end]->mesh == first.mesh && items[end]->detail == first.detail &&
               items[end]->mirrored == first.mirrored && items[end]->texture == first.texture &&
               items[end]->unlit == first.unlit)
            ++end;
        if (cullBackFaces && Closed(first.mesh)) {
            glEnable(GL_CULL_FACE);
            // Clockwise is the normal front. A mirrored model reverses its triangles, so without
            // the switch its near side would be culled instead of its far side.
            glFrontFace(first.mirrored ? GL_CCW : GL_CW);
        } else {
            glDisable(GL_CULL_FACE);
            glFrontFace(GL_CW);
        }
        // The white texture stands for no texture, so those batches use a variant without
        // TEXTURED. Unlit items drop the lighting bits altogether.
        int key = (first.unlit ? 0 : lighting) | (first.texture != textures_.white().id ? kTextured : 0);
        const bool culled = cullBackFaces && Closed(first.mesh);
        // Applies only to lit batches without point lights. FRONT is for batches whose back faces
        // are culled, FLAT for flat shapes drawn from both sides: a box gets FRONT in the opaque
        // pass and FLAT in the see-through one.
        if ((key & kLit) && !(key & kPoint)) {
            if (culled) key |= kFront;
            else if (FlatFaced(first.mesh)) key |= kFlat;
        }
        Variant* variant = VariantFor(key);
        // Only this batch is lost when its variant does not build; the later ones still draw.
        if (!variant) {
            begin = end;
            continue;
        }
        // Uniform values stay with their program, so each variant is filled once per call and
        // afterwards only made current again. The bits start empty on each call because view and
        // lights may differ.
        if (!prepared[static_cast<size_t>(key)]) {
            SetUniforms(*variant, view);
            prepared.set(static_cast<size_t>(key));
            current = key;
        } else if (current != key) {
            variant->program.Use();
            current = key;
        }
        const GpuMesh& g = MeshOf(first);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // OpenGL ES 3.0 has no base instance for a draw, so the attribute pointers are moved to
        // the batch's first item instead: with 80 bytes per instance, a batch that starts at item
        // 10 reads from byte 800.
        const auto base = static_cast<uintptr_t>(begin * sizeof(Instance));
        for (GLuint a = 0; a < 5; ++a)
            glVertexAttribPointer(kInstanceLocation + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  BufferOffset(base + size_t{a} * 4 * sizeof(float)));
        glBindTexture(GL_TEXTURE_2D, first.texture);
        glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - begin));
        ++stats_.drawCalls;
        stats_.meshInstances += static_cast<int>(end - begin);
        // Three boxes of 36 indices each count as 3 * 36 / 3 = 36 triangles.
        stats_.meshTriangles += static_cast<int>(end - begin) * g.indexCount / 3;
        begin = end;
    }
    // Puts back culling off and clockwise fronts, whatever the last batch had set.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glBindVertexArray(0);
}

std::array<Vector4, 6> MeshPass::ViewPlanes(const SceneView& view) {
    // The clip-space planes -w <= x, y, z <= w as world-space planes (rows of the matrix).
    const Matrix4& m = view.viewProjection;
    // glm indexes by column first, so m[0][0], m[1][0], m[2][0], m[3][0] is the first row.
    const Vector4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vector4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Each plane is positive on the inner side: r3 + r0 applied to a point gives w + x, which is
    // at least 0 right of the left edge.
    std::array<Vector4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vector4& p : planes) {
        // With a normal of length 1 the plane equation gives a distance in world units, which
        // InView can compare with a radius. A zero normal is left alone to avoid dividing by zero.
        const float length = glm::length(Vector3(p));
        if (length > 0) p /= length;
    }
    return planes;
}

// Besides testing the item it sets its detail, so it has to run before a sort or batch that looks
// at detail.
bool MeshPass::InView(Item& item, const std::array<Vector4, 6>& planes, const SceneView& view) const {
    // Bounds are taken from the finest mesh. Fine also stays the answer for flat shapes and for
    // centres at or behind the eye, where w gives no usable size.
    item.detail = MeshDetail::Fine;
    const GpuMesh& g = MeshOf(item);
    const Vector4 center4 = item.model * Vector4(g.boundsCenter, 1);
    const Vector3 center(center4);
    // The largest axis scale makes the sphere enclose a stretched shape: scale (1, 3, 1) triples
    // the radius. That may keep an item just out of view, but does not cut off a visible one.
    const float scale = std::max({glm::length(Vector3(item.model[0])), glm::length(Vector3(item.model[1])),
                                  glm::length(Vector3(item.model[2]))});
    // A little slack so rounding never drops something that touches the view.
    const float radius = g.boundsRadius * scale * 1.01f + 1e-3f;
    for (const Vector4& p : planes)
        if (glm::dot(Vector3(p), center) + p.w < -radius) return false;
    // Radius on screen: the vertical scale of the projection over the clip w (1 for an
    // orthographic view), in half viewports. Flat-faced shapes are the same at every
    // detail: kept at one, they share a batch.
    const float w = (view.viewProjection * center4).w;
    if (view.viewportHeight > 0 && w > 0 && !FlatFaced(item.mesh)) {
        // Radius 1 at w 10, with a projection scale of 1.732 and a viewport 1080 high, is 1 *
        // 1.732 / 10 * 540, about 93.5 pixels. The coarsest outline would then stray by 7.1
        // pixels, the next ones by 3.2 and 1.8.
        const float pixels = radius * view.projection[1][1] / w * view.viewportHeight * 0.5f;
        // A circle of radius r drawn with n segments strays inward by r (1 - cos(pi / n)).
        static constexpr float kStray[kMeshDetailCount] = {0.00856f, 0.01921f, 0.03407f,
                                                           0.07612f};  // n = 24, 16, 12, 8
        // Tries the coarsest level first and takes the first whose error fits kOutlinePixels. If
        // none fits, the item stays at Fine.
        for (int d = kMeshDetailCount - 1; d > 0; --d)
            if (pixels * kStray[d] <= kOutlinePixels) {
                item.detail = static_cast<MeshDetail>(d);
                break;
            }
    }
    return true;
}

void MeshPass::DrawOpaque(const SceneView& view) {
    // The list holds pointers into opaque_, so they last only until Collect changes that vector.
    order_.clear();
    const std::array<Vector4, 6> planes = ViewPlanes(view);
    for (Item& i : opaque_) {
        if (!InView(i, planes, view)) continue;
        i.depth = view.Depth(i.center);
        order_.push_back(&i);
    }
    // Within a batch near to far: what the depth test then hides is rejected before it
    // is shaded.
    std::sort(order_.begin(), order_.end(), [](const Item* a, const Item* b) {
        // Depth comes last, so the fields that DrawItems compares are grouped first and distance
        // only orders items within a group.
        return std::tie(a->mesh, a->detail, a->mirrored, a->texture, a->unlit, a->depth) <
               std::tie(b->mesh, b->detail, b->mirrored, b->texture, b->unlit, b->depth);
    });
    // Set here rather than assumed, since the see-through pass changes both.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    DrawItems(order_, view, true);
}

// Belongs after DrawOpaque: blending mixes with what is already in the target, so the solid
// surfaces behind must be there.
void MeshPass::DrawTransparent(const SceneView& view) {
    order_.clear();
    const std::array<Vector4, 6> planes = ViewPlanes(view);
    for (Item& i : transparent_) {
        if (!InView(i, planes, view)) continue;
        i.depth = view.Depth(i.center);
        order_.push_back(&i);
    }
    // Far to near; equal depths keep batches together.
    std::stable_sort(order_.begin(), order_.end(), [](const Item* a, const Item* b) { return a->depth > b->depth; });
    glEnable(GL_BLEND);
    // Without depth writes, one see-through surface cannot hide another that is drawn after it.
    glDepthMask(GL_FALSE);
    // No culling here, because the far side of a closed shape shows through its near side.
    DrawItems(order_, view, false);
    // Turned on again because a later depth clear would also obey the mask.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::sdl
