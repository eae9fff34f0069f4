#pragma once
// Camera-facing quads: every particle of every particle system as a soft disc (far to
// near, blended, tested against the depth of the meshes), then every visible health bar
// as a background quad with its fill from the left, drawn over the scene so bars stay
// readable. One instanced draw for the particles and one for the bars.
#include <utility>
#include <vector>

#include "engine/core/math.h"

#include "engine/platform/sdl/gl_program.h"
#include "engine/platform/sdl/render_stats.h"
#include "engine/platform/sdl/scene_view.h"

namespace engine::sdl {

class BillboardPass {
public:
    explicit BillboardPass(RenderStats& stats);
    BillboardPass(const BillboardPass&) = delete;
    BillboardPass& operator=(const BillboardPass&) = delete;
    ~BillboardPass();

    bool ok() const { return program_.valid(); }
    void DrawParticles(const SceneView& view);
    void DrawHealthBars(const SceneView& view);

private:
    struct Instance {
        float center[3];
        float shape;  // 0 rectangle, 1 soft disc
        float size[2];
        float offset[2];
        float color[4];
    };
    static Instance Quad(const Vector3& center, float shape, Vector2 size, Vector2 offset, const Color& c);
    void Draw(const SceneView& view);

    RenderStats& stats_;
    GlProgram program_;
    int uViewProjection_ = -1, uRight_ = -1, uUp_ = -1;
    unsigned vao_ = 0, corners_ = 0, instanceBuffer_ = 0;
    size_t capacity_ = 0;
    std::vector<Instance> instances_;
    std::vector<std::pair<float, Instance>> sorted_;
};

}  // namespace engine::sdl
