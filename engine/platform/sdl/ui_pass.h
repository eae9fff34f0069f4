#pragma once
// Draws the UI on top of the scene: the visible graphics of every canvas, bottom first,
// as UiRenderList gives them (screen pixels; the canvas scaler has already fitted the
// 1080 x 1920 reference layout to the window, and the scene fills the window around
// it). Fade-group alpha is in each item's colour.
//
// Images by sprite name:
//   ""                        a plain rectangle in the image's colour;
//   "rounded:R", "border:W",  a generated rectangle with corners of radius R and/or an
//   "rounded:R+border:W"      outline W wide (canvas units), smooth at any size;
//   "solid:#RRGGBB[AA]"       a plain rectangle in that colour times the image's;
//   "icon:NAME"               an icon of the sheet (IconSheet) in the image's colour
//                             with a dark rim, square in the middle of the rect;
//   anything else             a PNG under content (see TextureImage), stretched over the
//                             rect, or fitted inside it with `keepProportions`.
// An image's shape fields (corner radius, border in its own colour, drop shadow) draw
// the same way, on plain and picture images alike; the shadow widens the quad, so a
// panel with its border and shadow is still one instance.
// Filled images show their fill amount (horizontal, vertical and the radial methods).
// Texts are laid out with TextLayout (wrapped to their rect, placed by their alignment)
// and drawn from the glyph atlas; bold styles use the bold face (italic draws upright).
//
// Quads go out as instances in draw order; consecutive quads that share a texture share
// a draw, and plain, generated and text quads all use the glyph atlas, so a screen of
// panels, buttons and labels takes a few draws.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/sdl/font_library.h"
#include "engine/platform/sdl/gl_program.h"
#include "engine/platform/sdl/glyph_atlas.h"
#include "engine/platform/sdl/render_stats.h"
#include "engine/platform/sdl/texture_cache.h"
#include "engine/ui/ui_render_list.h"

namespace engine::sdl {

class UiPass {
public:
    UiPass(TextureCache& textures, GlyphAtlas& atlas, FontLibrary& fonts, RenderStats& stats);
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;
    ~UiPass();

    bool ok() const { return program_.valid(); }
    // Builds the running engine's render list and draws it.
    void Draw(int width, int height);
    void Draw(const std::vector<ui::UiRenderItem>& items, int width, int height);
    // Where the screen's bottom-left pixel lies in the frame buffer (a play area inside a
    // wider window); (0, 0) unless set.
    void SetOrigin(int x, int y) { originX_ = x, originY_ = y; }

private:
    struct Instance {
        float originEdgeX[4];
        float edgeY[4];
        float uv[4];
        float color[4];
        float shape[4];
        float fill[4];
        float clip[4];
        float borderColor[4];
        float shadowColor[4];
        float shadow[4];  // offset x, y, softness, margin (pixels)
    };
    struct Sprite {
        enum Kind { Plain, Shape, Texture, Icon } kind = Plain;
        std::string icon;
        float radius = 0;  // canvas units
        float border = 0;
        Color tint = Color::White();
    };
    const Sprite& SpriteOf(const std::string& name);
    void AddImage(const ui::UiRenderItem& item);
    void AddText(const ui::UiRenderItem& item);
    void AddIcon(const ui::UiRenderItem& item, const std::string& icon);
    // A quad over a glyph's bitmap in the upright box (origin lower-left, pixels).
    void PushGlyph(const AtlasGlyph& g, Vector2 origin, Vector2 size, const Color& color, const ui::UiRenderItem& item);
    void Push(unsigned texture, const Instance& instance);
    void Flush();

    TextureCache& textures_;
    GlyphAtlas& atlas_;
    FontLibrary& fonts_;
    RenderStats& stats_;
    GlProgram program_;
    int uScreen_ = -1, uTexture_ = -1;
    unsigned vao_ = 0, corners_ = 0, instanceBuffer_ = 0;
    size_t capacity_ = 0;
    std::vector<Instance> instances_;
    unsigned batchTexture_ = 0;
    int originX_ = 0, originY_ = 0;
    std::unordered_map<std::string, Sprite> sprites_;
};

}  // namespace engine::sdl
