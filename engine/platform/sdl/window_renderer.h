#pragma once
// Draws a whole frame into the current GL context: the 3D scene of every camera
// (SceneRenderer), then the UI on top (UiPass), inside the play area (PlayAreaFor), with
// a surround beside it on a window wider than the game. Create it once the context exists and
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

// The part of the drawable the game plays in (pixels, origin bottom-left).
struct PlayArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WindowRendererOptions {
    FontSettings fonts;
    // Frame colour when no camera is enabled.
    Color emptyColor{0.1f, 0.1f, 0.12f, 1};
    // The surround either side of the play area on a wide window, and its edge.
    Color surroundColor{0.09f, 0.11f, 0.17f, 1};
    Color surroundRuleColor{0.98f, 0.76f, 0.18f, 1};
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

    // The game is laid out for portrait screens: a drawable up to kWidestPlay (width over
    // height) is all play area; a wider one plays in an area of that shape in its middle,
    // with a surround drawn either side.
    static constexpr float kWidestPlay = 3.0f / 4.0f;
    static PlayArea PlayAreaFor(int width, int height);
    const RenderStats& lastFrame() const { return stats_; }

    FontLibrary& fonts() { return fonts_; }
    TextureCache& textures() { return textures_; }
    GlyphAtlas& atlas() { return atlas_; }
    MeshPass& meshes() { return scene_.meshes(); }

private:
    static constexpr int kSurroundBands = 24;
    void DrawSurround(int width, int height, const PlayArea& play);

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
