#pragma once
// Draws the frame's mesh renderers: the primitive meshes uploaded once, every visible
// renderer becoming one instance (model matrix and colour) of a batch that shares mesh,
// texture and lighting, and one instanced draw per batch. Opaque batches draw first
// with depth writes; renderers with a see-through colour or texture follow, far to near,
// blended.
//
// A material with "_Unlit" above 0.5 is drawn in its flat colour; everything else gets
// Lambert light from the scene's directional and point lights plus `ambient`. A scene
// without any light is lit by a default sun so that it is never drawn black. The
// program is picked per batch from variants built on first use (untextured or not,
// unlit or lit by so many suns, with or without point lights): a software rasteriser
// pays for every value it interpolates and every instruction per pixel, so a batch
// drawn with the plain white texture samples none and a scene without point lights
// carries no world position. When only suns shine, the light is found per vertex:
// closed shapes drawn without their back faces fold it into the colour they interpolate
// (on round shapes the light between vertices is blended instead of found again, which
// at these mesh details reads the same), and planes and quads, whose faces each have one
// normal, take it for either side without interpolating it.
// The animator pose (AnimatorPose) of the nearest animator above a renderer moves it
// at draw time. A software rasteriser shades every vertex it is given, so a renderer whose
// bounding sphere lies wholly outside the view is not drawn, and a round one is drawn
// from the thinnest mesh (MeshDetail) whose outline strays from the true shape by at most
// kOutlinePixels on screen. Opaque closed
// meshes (all but planes and quads) skip their back faces, which the depth test would
// hide anyway; a mirrored renderer (negative scale) is batched apart with the winding
// turned. See-through ones keep both sides, which show through each other.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/platform/sdl/gl_program.h"
#include "engine/platform/sdl/render_stats.h"
#include "engine/platform/sdl/scene_view.h"
#include "engine/platform/sdl/shader_sources.h"
#include "engine/platform/sdl/texture_cache.h"
#include "engine/render/mesh.h"

namespace engine::sdl {

class MeshPass {
public:
    MeshPass(TextureCache& textures, RenderStats& stats);
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;
    ~MeshPass();

    // The common variant (untextured, one sun) is built up front to report a driver
    // that cannot build the program at all.
    bool ok() const { return ok_; }
    static constexpr float kOutlinePixels = 1.0f;
    Color ambient{0.36f, 0.37f, 0.42f, 1};

    // Gathers the renderers and lights of the running engine (once a frame).
    void Collect();
    void DrawOpaque(const SceneView& view);
    void DrawTransparent(const SceneView& view);

private:
    static constexpr int kMeshCount = 7;  // per detail
    struct GpuMesh {
        unsigned vao = 0, vertices = 0, indices = 0;
        int indexCount = 0;
        Vector3 boundsCenter{0, 0, 0};  // a sphere around the mesh, in its own space
        float boundsRadius = 0;
    };
    struct Item {
        PrimitiveType mesh = PrimitiveType::Box;
        MeshDetail detail = MeshDetail::Fine;
        bool mirrored = false;  // the model turns the winding over
        unsigned texture = 0;
        bool unlit = false;
        Matrix4 model{1};
        Color color;
        Vector3 center{0, 0, 0};
        float depth = 0;
    };
    struct Instance {
        float model[16];
        float color[4];
    };

    // A program variant: bits of kTextured, kLit, kPoint, kFlat, kFront, and the sun
    // count above.
    struct Variant {
        GlProgram program;
        bool tried = false;
        int uViewProjection = -1, uTexture = -1, uAmbient = -1;
        int uDirDirection = -1, uDirColor = -1;
        int uPointCount = -1, uPointPosition = -1, uPointColor = -1;
    };
    static constexpr int kTextured = 1, kLit = 2, kPoint = 4, kFlat = 8, kFront = 16, kSunShift = 5;
    static constexpr int kVariantCount = (shaders::kMaxDirectionalLights + 1) << kSunShift;

    Variant* VariantFor(int key);
    void Upload(PrimitiveType type, MeshDetail detail);
    const GpuMesh& MeshOf(const Item& item) const;
    // Gathers the scene's lights; returns the variant bits they call for.
    int GatherLights();
    void SetUniforms(Variant& v, const SceneView& view);
    void DrawItems(std::vector<Item*>& items, const SceneView& view, bool cullBackFaces);
    // False when the item's bounding sphere is wholly outside one of the view's planes;
    // otherwise picks the mesh detail by its size on screen.
    bool InView(Item& item, const std::array<Vector4, 6>& planes, const SceneView& view) const;
    static std::array<Vector4, 6> ViewPlanes(const SceneView& view);

    TextureCache& textures_;
    RenderStats& stats_;
    std::array<Variant, kVariantCount> variants_{};
    bool ok_ = false;
    int directional_ = 0, point_ = 0;
    std::array<GpuMesh, size_t{kMeshDetailCount} * kMeshCount> meshes_{};
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;

    std::vector<Item> opaque_;
    std::vector<Item> transparent_;
    std::vector<Item*> order_;
    std::vector<Instance> instances_;
    std::vector<float> dirDirection_, dirColor_, pointPosition_, pointColor_;
};

}  // namespace engine::sdl
