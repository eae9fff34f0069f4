#pragma once
// Draws a whole frame into the current GL context: the 3D scene of every camera
// (SceneRenderer), then the UI on top (UiPass). Create it once the context exists and
// destroy it before the context goes; RunWindowed installs one as the window's render
// function. Made while an engine runs, it gives that engine's UI its font metrics, so
// best-fit texts measure what is drawn.
//
//   WindowRenderer renderer;
//   renderer.Render(width, height);
//   renderer.lastFrame().drawCalls;   // what the frame cost
#include <memory>

#include "engine/core/engine.h"

#include "engine/platform/sdl/font_library.h"
#include "engine/platform/sdl/glyph_atlas.h"
#include "engine/platform/sdl/render_stats.h"
#include "engine/platform/sdl/scene_renderer.h"
#include "engine/platform/sdl/texture_cache.h"
#include "engine/platform/sdl/ui_pass.h"

namespace engine::sdl {

struct WindowRendererOptions {
    FontSettings fonts;
    // Frame colour when no camera is enabled.
    Color emptyColor{0.1f, 0.1f, 0.12f, 1};
};

class WindowRenderer {
public:
    explicit WindowRenderer(WindowRendererOptions options = {});
    WindowRenderer(const WindowRenderer&) = delete;
    WindowRenderer& operator=(const WindowRenderer&) = delete;
    ~WindowRenderer();

    // False when a program failed to build (logged); Render then draws what it can.
    bool ok() const { return scene_.ok() && ui_.ok(); }
    void Render(int width, int height);
    const RenderStats& lastFrame() const { return stats_; }

    FontLibrary& fonts() { return fonts_; }
    TextureCache& textures() { return textures_; }
    GlyphAtlas& atlas() { return atlas_; }
    MeshPass& meshes() { return scene_.meshes(); }

private:
    WindowRendererOptions options_;
    RenderStats stats_;
    FontLibrary fonts_;
    TextureCache textures_;
    GlyphAtlas atlas_;
    SceneRenderer scene_;
    UiPass ui_;
    Engine* measuredEngine_ = nullptr;
};

}  // namespace engine::sdl
