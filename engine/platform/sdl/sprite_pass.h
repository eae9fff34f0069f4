#pragma once
// Blended triangles built on the CPU each frame, drawn with the glyph atlas as texture:
// trails as camera-facing ribbons (the atlas's white patch) and 3D text labels
// (TextMesh) as glyph quads facing the camera. One draw for all of them unless the atlas
// has to start over in between.
//
// A label's glyphs are rasterised at its font size; `characterSize` world units per
// pixel of that size, times the object's scale, give its size in the world.
#include <vector>

#include "engine/platform/sdl/font_library.h"
#include "engine/platform/sdl/gl_program.h"
#include "engine/platform/sdl/glyph_atlas.h"
#include "engine/platform/sdl/render_stats.h"
#include "engine/platform/sdl/scene_view.h"

namespace engine::sdl {

class SpritePass {
public:
    SpritePass(GlyphAtlas& atlas, FontLibrary& fonts, RenderStats& stats);
    SpritePass(const SpritePass&) = delete;
    SpritePass& operator=(const SpritePass&) = delete;
    ~SpritePass();

    bool ok() const { return program_.valid(); }
    void Draw(const SceneView& view);

private:
    struct Vertex {
        float position[3];
        float uv[2];
        float color[4];
    };
    void AddTrails(const SceneView& view);
    void AddLabels(const SceneView& view);
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Vector2 uvA, Vector2 uvC,
                 const Color& color);
    void AddVertex(const Vector3& p, Vector2 uv, const Color& c);
    void Flush(const SceneView& view);

    GlyphAtlas& atlas_;
    FontLibrary& fonts_;
    RenderStats& stats_;
    GlProgram program_;
    int uViewProjection_ = -1, uTexture_ = -1;
    unsigned vao_ = 0, buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Vector3> ribbon_;
};

}  // namespace engine::sdl
