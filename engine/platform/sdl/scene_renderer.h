#pragma once
// The 3D part of a frame: every enabled camera in depth order clears as its clear flags
// say (a solid colour for Skybox and SolidColor, the depth for Depth, nothing for
// Nothing) and draws the scene of engine/render: opaque meshes, see-through meshes,
// trails and world labels, particles, then health bars on top.
#include "engine/platform/sdl/billboard_pass.h"
#include "engine/platform/sdl/font_library.h"
#include "engine/platform/sdl/glyph_atlas.h"
#include "engine/platform/sdl/mesh_pass.h"
#include "engine/platform/sdl/render_stats.h"
#include "engine/platform/sdl/sprite_pass.h"
#include "engine/platform/sdl/texture_cache.h"

namespace engine {
class Camera;
}

namespace engine::sdl {

class SceneRenderer {
public:
    SceneRenderer(TextureCache& textures, GlyphAtlas& atlas, FontLibrary& fonts, RenderStats& stats);

    bool ok() const { return meshes_.ok() && billboards_.ok() && sprites_.ok(); }
    MeshPass& meshes() { return meshes_; }

    // Returns false when no camera is enabled (nothing was cleared or drawn).
    // The screen is `width` x `height` pixels with its bottom-left at (x, y) of the frame buffer.
    bool Render(int width, int height, int x = 0, int y = 0);

    static SceneView ViewOf(const Camera& camera);

private:
    MeshPass meshes_;
    BillboardPass billboards_;
    SpritePass sprites_;
    RenderStats& stats_;
};

}  // namespace engine::sdl
