/*
 * Turns a list of UI items into textured quads and draws them in list order with instancing. Draw
 * sets the GL state, then sends each item to AddImage or AddText; these work out a quad's origin,
 * edges, texture rect and effects in pixels with y up, and Push queues it. Flush draws the queue
 * whenever the texture changes, before the glyph atlas starts over, and at the end. Sprite names
 * are parsed once by SpriteOf and remembered. The queue and the current batch texture are shared
 * by all these steps, so quads must go through Push to keep their order.
 */
#include "engine/platform/sdl/ui_pass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/float_text.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/sdl/shader_sources.h"
#include "engine/platform/sdl/text_layout.h"
#include "engine/platform/sdl/texture_image.h"

namespace engine::sdl {
namespace {

using ui::FillMethod;
using ui::ImageType;
using ui::UiDrawKind;
using ui::UiRenderItem;

// Clip bounds for unclipped items, far outside any screen, so clipped and unclipped quads can
// share one instance layout and one batch.
constexpr float kNoClip = 1e9f;

// Accepts the text only if all of it is a number of zero or more; "12px" and "-3" fail, and so
// does NaN, for which the comparison is false.
bool ParseNumber(std::string_view text, float& out) {
    const auto [end, ec] = FloatFromChars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// Canvas units to screen pixels for the item's object (its canvas's scale).
float PixelsPerUnit(const UiRenderItem& item) {
    // Without an object table, or when the id no longer finds a GameObject, the scale falls back
    // to one pixel per unit.
    ObjectTable* table = ObjectTable::CurrentOrNull();
    auto* go = table ? dynamic_cast<GameObject*>(table->Find(item.object)) : nullptr;
    return go ? std::fabs(go->transform().lossyScale().y) : 1.0f;
}

// The pivot is a fraction of the rect, (0, 0) at its lower left. Angles grow counter-clockwise
// from the right, so 90 points up; the span has no sign here, and AddImage adds the direction.
struct Radial {
    Vector2 pivot;
    float start;  // degrees
    float span;
};

// Where a radial fill turns and where it starts, by method and origin (clockwise).
Radial RadialOf(FillMethod method, int origin, bool clockwise) {
    // Brings any origin into 0 to 3 so the tables can be indexed; C++ keeps the sign in %, so -1
    // needs the added 4 to become 3.
    origin = ((origin % 4) + 4) % 4;
    Radial r{{0.5f, 0.5f}, 0, 360};
    if (method == FillMethod::Radial360) {
        static constexpr float kStart[] = {270, 0, 90, 180};  // bottom, right, top, left
        r.start = kStart[origin];
    } else if (method == FillMethod::Radial180) {
        // Pivots sit at the middle of the bottom, left, top and right edges. From the bottom, a
        // clockwise fill starts at 180 and sweeps over the top to 0, while a counter-clockwise one
        // starts at 0 and ends at 180.
        static constexpr Vector2 kPivot[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static constexpr float kClockwise[] = {180, 90, 0, 270};
        static constexpr float kCounter[] = {0, 270, 180, 90};
        r.pivot = kPivot[origin];
        r.start = clockwise ? kClockwise[origin] : kCounter[origin];
        r.span = 180;
    } else {
        // Pivots are the corners: bottom left, top left, top right, bottom right. At the bottom
        // left, clockwise runs from 90 down to 0 and counter-clockwise from 0 up to 90, so both
        // cover the rect's inside.
        static constexpr Vector2 kPivot[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static constexpr float kClockwise[] = {90, 0, 270, 180};
        static constexpr float kCounter[] = {0, 270, 180, 90};
        r.pivot = kPivot[origin];
        r.start = clockwise ? kClockwise[origin] : kCounter[origin];
        r.span = 90;
    }
    return r;
}

}  // namespace

UiPass::UiPass(TextureCache& textures, GlyphAtlas& atlas, FontLibrary& fonts, RenderStats& stats)
    : textures_(textures), atlas_(atlas), fonts_(fonts), stats_(stats) {
    // If the program does not build, the GL names stay 0 and ok() is false, so Draw returns before
    // using them; deleting name 0 does nothing.
    if (!program_.Build("ui", shaders::kUiVertex, shaders::kUiFragment)) return;
    uScreen_ = program_.Uniform("uScreen");
    uTexture_ = program_.Uniform("uTexture");
    // The unit square in triangle-strip order. Every quad reuses these four points, and its
    // instance supplies the origin and edges that place them.
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Instance is read as consecutive groups of four floats, ten at present, bound to attributes 1
    // to 10. A new field must also be a float[4], and its position in the struct has to match the
    // shader's attribute location.
    constexpr GLuint kAttributes = sizeof(Instance) / (4 * sizeof(float));
    for (GLuint a = 0; a < kAttributes; ++a) {
        glEnableVertexAttribArray(1 + a);
        glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              BufferOffset(size_t{a} * 4 * sizeof(float)));
        // Divisor 1 advances these attributes once per quad rather than once per corner.
        glVertexAttribDivisor(1 + a, 1);
    }
    glBindVertexArray(0);
}

UiPass::~UiPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &instanceBuffer_);
}

// Classifies a sprite name and stores the result, so parsing and its warning happen once per name.
// The returned reference survives later insertions into the map.
const UiPass::Sprite& UiPass::SpriteOf(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    Sprite s;
    if (name.empty()) {
        s.kind = Sprite::Plain;
    } else if (auto solid = TextureImage::ParseSolid(name); solid && solid->ok()) {
        s.kind = Sprite::Plain;
        s.tint = solid->value();
    } else if (name.rfind("icon:", 0) == 0) {
        s.kind = Sprite::Icon;
        s.icon = name.substr(5);
    } else if (name.rfind("rounded:", 0) == 0 || name.rfind("border:", 0) == 0) {
        s.kind = Sprite::Shape;
        std::string_view rest = name;
        bool valid = true;
        while (valid && !rest.empty()) {
            // Takes one part up to the next '+', or all that is left. "rounded:12+border:3" gives
            // "rounded:12" first, then "border:3"; the order does not matter, and a repeated key
            // keeps its last value.
            const size_t plus = rest.find('+');
            const std::string_view part = rest.substr(0, plus);
            rest = plus == std::string_view::npos ? std::string_view() : rest.substr(plus + 1);
            const size_t colon = part.find(':');
            const std::string_view key = part.substr(0, colon);
            float value = 0;
            valid = colon != std::string_view::npos && ParseNumber(part.substr(colon + 1), value);
            if (key == "rounded") s.radius = value;
            else if (key == "border") s.border = value;
            else valid = false;
        }
        if (!valid) {
            Debug::LogWarning("UI: sprite '" + name +
                              "' is not rounded:R, border:W or both joined by '+'; drawn plain");
            // Drops numbers read before the bad part, so "rounded:12+edge:3" is drawn without
            // rounding.
            s = Sprite{};
        }
    } else {
        // A malformed "solid:" name also ends here; TextureCache::Get then fails to load it, warns
        // and supplies white.
        s.kind = Sprite::Texture;
    }
    return sprites_.emplace(name, s).first->second;
}

// Queues a quad, first drawing what is waiting if it uses another texture. Since only neighbouring
// quads are joined, overlap order is kept.
void UiPass::Push(unsigned texture, const Instance& instance) {
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
    instances_.push_back(instance);
}

// Sends the queue as one instanced draw and empties it. An empty queue returns at once, which
// makes the first texture change of a frame harmless.
void UiPass::Flush() {
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    // Capacity at least doubles when exceeded, so it rarely changes: from 16000 bytes, a need of
    // 16160 raises it to 32000.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Passing null asks for fresh storage on each flush, so the driver need not wait for an
    // earlier draw that still reads the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.uiQuads += static_cast<int>(instances_.size());
    instances_.clear();
}

namespace {
// A dark shade of a colour, for rims: its own hue, nearly black.
Color RimOf(const Color& c) { return {0.03f + 0.18f * c.r, 0.03f + 0.16f * c.g, 0.07f + 0.2f * c.b, c.a}; }
}  // namespace

void UiPass::PushGlyph(const AtlasGlyph& g, Vector2 origin, Vector2 size, const Color& color,
                       const UiRenderItem& item) {
    // Zeroed fields mean no rounding, border, shadow or radial fill, leaving just the glyph's
    // bitmap.
    Instance in{};
    in.originEdgeX[0] = origin.x, in.originEdgeX[1] = origin.y, in.originEdgeX[2] = size.x, in.originEdgeX[3] = 0;
    in.edgeY[0] = 0, in.edgeY[1] = size.y;
    // The quad's y runs up while the glyph's bitmap runs down, so the lower edge takes the v of
    // the bitmap's bottom.
    in.uv[0] = g.uvTopLeft.x, in.uv[1] = g.uvBottomRight.y, in.uv[2] = g.uvBottomRight.x, in.uv[3] = g.uvTopLeft.y;
    in.color[0] = color.r, in.color[1] = color.g, in.color[2] = color.b, in.color[3] = color.a;
    if (item.clipped) {
        in.clip[0] = item.clip.x, in.clip[1] = item.clip.y;
        in.clip[2] = item.clip.x + item.clip.width, in.clip[3] = item.clip.y + item.clip.height;
    } else {
        in.clip[0] = in.clip[1] = -kNoClip, in.clip[2] = in.clip[3] = kNoClip;
    }
    Push(atlas_.texture(), in);
}

void UiPass::AddIcon(const UiRenderItem& item, const std::string& icon) {
    // Icons stand upright in their rect's bounds, as large a square as fits.
    const float side = std::min(item.rect.width, item.rect.height);
    if (side < 1) return;
    // Rasterised at a few sizes, the next up from the drawn one, so thin strokes
    // stay smooth however large the icon is drawn.
    static constexpr int kSizes[] = {24, 32, 48, 64, 96, 128};
    // Starts at the largest size, which is kept for icons drawn above 128 pixels; those are
    // enlarged. A side of 40 picks 48.
    int pixels = kSizes[std::size(kSizes) - 1];
    for (int s : kSizes)
        if (static_cast<float>(s) >= side) {
            pixels = s;
            break;
        }
    // The rim is about 4.5% of the raster size and at least one pixel: 24 gives 1, 48 gives 2 and
    // 128 gives 6.
    const int rim = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * 0.045f)));
    const AtlasGlyph rimGlyph = atlas_.Icon(icon, pixels, rim);
    const AtlasGlyph fill = atlas_.Icon(icon, pixels, 0);
    if (fill.width == 0) return;
    // Converts raster pixels to drawn ones. For a side of 40 and a bitmap 48 wide the scale is
    // about 0.83, so a rim of 2 extends the quad by about 1.67 on every side.
    const float scale = side / static_cast<float>(fill.width);
    const Vector2 origin{item.rect.x + (item.rect.width - side) * 0.5f, item.rect.y + (item.rect.height - side) * 0.5f};
    if (rimGlyph.width > 0) {
        const float grow = static_cast<float>(rim) * scale;
        PushGlyph(rimGlyph, origin - Vector2{grow, grow}, Vector2{side + 2 * grow, side + 2 * grow}, RimOf(item.color),
                  item);
    }
    // Drawn after the rim so that it covers the middle and leaves only the border dark.
    PushGlyph(fill, origin, {side, side}, item.color, item);
}

void UiPass::AddImage(const UiRenderItem& item) {
    const Sprite& sprite = SpriteOf(item.sprite);
    if (sprite.kind == Sprite::Icon) {
        AddIcon(item, sprite.icon);
        return;
    }
    // Corner 0 is the lower left, 3 the lower right and 1 the upper left. Working with edge
    // vectors instead of a width and height lets rotated rects take the same path.
    Vector2 origin = item.corners[0];
    Vector2 edgeX = item.corners[3] - item.corners[0];
    Vector2 edgeY = item.corners[1] - item.corners[0];
    Vector4 uv{0, 0, 1, 1};
    unsigned texture = atlas_.texture();
    const Color color{item.color.r * sprite.tint.r, item.color.g * sprite.tint.g, item.color.b * sprite.tint.b,
                      item.color.a * sprite.tint.a};
    if (sprite.kind == Sprite::Texture) {
        const GlTexture& t = textures_.Get(item.sprite);
        texture = t.id;
        if (item.keepProportions && t.width > 0 && t.height > 0) {
            // Fit the picture inside the rect, centred.
            const float w = glm::length(edgeX), h = glm::length(edgeY);
            const float aspect = static_cast<float>(t.width) / static_cast<float>(t.height);
            if (w > 0 && h > 0) {
                // Only the side that is too long shrinks. A square picture in a 200 x 100 rect
                // gives sx 0.5 and sy 1, so it is drawn 100 x 100, moved 50 along x.
                const float sx = std::min(1.0f, h * aspect / w), sy = std::min(1.0f, w / aspect / h);
                origin += edgeX * (0.5f * (1 - sx)) + edgeY * (0.5f * (1 - sy));
                edgeX *= sx;
                edgeY *= sy;
            }
        }
    } else {
        // Both ends of the texture rect meet at one white point of the atlas, so the quad shows
        // its pure colour and can share a batch with text.
        const Vector2 white = atlas_.whiteUv();
        uv = {white.x, white.y, white.x, white.y};
    }

    Vector4 fill{0, 0, 0, 0};
    bool radial = false;
    if (item.imageType == ImageType::Filled && item.fillAmount < 1) {
        // A full image skips this block; negative amounts count as empty.
        const float a = std::clamp(item.fillAmount, 0.0f, 1.0f);
        const bool textured = sprite.kind == Sprite::Texture;
        if (item.fillMethod == FillMethod::Horizontal || item.fillMethod == FillMethod::Vertical) {
            const bool horizontal = item.fillMethod == FillMethod::Horizontal;
            const bool fromFar = item.fillOrigin == 1;  // right or top
            Vector2& edge = horizontal ? edgeX : edgeY;
            // Filling from the far side moves the origin so that the far edge stays put: a 200
            // wide bar at 0.25 starts at 150 and is 50 wide.
            if (fromFar) origin += edge * (1 - a);
            edge *= a;
            if (textured) {
                float& lo = horizontal ? uv.x : uv.y;
                float& hi = horizontal ? uv.z : uv.w;
                // Cuts the picture along with the quad instead of squeezing it; in the same
                // example u runs from 0.75 to 1. Untextured sprites have no extent in the atlas to
                // cut.
                if (fromFar) lo = hi - (hi - lo) * a;
                else hi = lo + (hi - lo) * a;
            }
        } else {
            const Radial r = RadialOf(item.fillMethod, item.fillOrigin, item.fillClockwise);
            // A negative span means clockwise. A full-circle fill from the top at 0.25 clockwise
            // starts at 90 with span -90, covering the upper right quarter.
            fill = {r.pivot.x, r.pivot.y, r.start, r.span * a * (item.fillClockwise ? -1.0f : 1.0f)};
            radial = true;
        }
    }

    const ui::ImageShape& shape = item.shape;
    const bool shaped = shape.cornerRadius > 0 || shape.borderWidth > 0 || shape.shadowColor.a > 0;
    // The object lookup is made only when a radius, border or shadow needs converting from canvas
    // units.
    const float scale = sprite.kind == Sprite::Shape || shaped ? PixelsPerUnit(item) : 1.0f;
    // The image's own radius and border win over those in the sprite name; zero counts as not set.
    const float radius = (shape.cornerRadius > 0 ? shape.cornerRadius : sprite.radius) * scale;
    const float border = (shape.borderWidth > 0 ? shape.borderWidth : sprite.border) * scale;
    Vector2 shadowOffset{0, 0};
    float softness = 0, margin = 0;
    if (shape.shadowColor.a > 0) {
        // The quad grows by the shadow's reach on every side; the texture rect grows
        // with it so the picture stays where it was.
        shadowOffset = shape.shadowOffset * scale;
        softness = std::max(1.0f, shape.shadowSoftness * scale);
        // Leaves room for the blur plus the larger offset, and a spare pixel. Softness 10 with
        // offset (0, -6) gives 17.
        margin = std::ceil(softness + std::max(std::fabs(shadowOffset.x), std::fabs(shadowOffset.y)) + 1);
        const float w = glm::length(edgeX), h = glm::length(edgeY);
        // A bar filled to 0 has an edge of no length, and the divisions below would fail on it.
        if (w > 0 && h > 0) {
            const Vector2 ux = edgeX / w, uy = edgeY / h;
            origin -= (ux + uy) * margin;
            edgeX = ux * (w + 2 * margin);
            edgeY = uy * (h + 2 * margin);
            // The growth expressed in texture units: a 100 wide image with margin 17 gets du 0.17,
            // so u runs from -0.17 to 1.17 over 134 pixels. For plain sprites both deltas are 0.
            const float du = (uv.z - uv.x) * margin / w, dv = (uv.w - uv.y) * margin / h;
            uv = {uv.x - du, uv.y - dv, uv.z + du, uv.w + dv};
        }
    }
    Instance in{};
    in.originEdgeX[0] = origin.x, in.originEdgeX[1] = origin.y, in.originEdgeX[2] = edgeX.x,
    in.originEdgeX[3] = edgeX.y;
    in.edgeY[0] = edgeY.x, in.edgeY[1] = edgeY.y;
    in.uv[0] = uv.x, in.uv[1] = uv.y, in.uv[2] = uv.z, in.uv[3] = uv.w;
    in.color[0] = color.r, in.color[1] = color.g, in.color[2] = color.b, in.color[3] = color.a;
    // Radial fills need their own flag because a quarter fill at amount 0 can have pivot, start
    // and span all zero, just like an image without a fill.
    in.shape[0] = radius, in.shape[1] = border, in.shape[2] = radial ? 1.0f : 0.0f;
    const Color& bc = shape.borderColor;
    in.borderColor[0] = bc.r, in.borderColor[1] = bc.g, in.borderColor[2] = bc.b, in.borderColor[3] = bc.a;
    const Color& sc = shape.shadowColor;
    in.shadowColor[0] = sc.r, in.shadowColor[1] = sc.g, in.shadowColor[2] = sc.b,
    in.shadowColor[3] = margin > 0 ? sc.a : 0;
    in.shadow[0] = shadowOffset.x, in.shadow[1] = shadowOffset.y, in.shadow[2] = softness, in.shadow[3] = margin;
    in.fill[0] = fill.x, in.fill[1] = fill.y, in.fill[2] = fill.z, in.fill[3] = fill.w;
    if (item.clipped) {
        // The shader clips in frame-buffer pixels.
        const float ox = static_cast<float>(originX_), oy = static_cast<float>(originY_);
        in.clip[0] = item.clip.x + ox, in.clip[1] = item.clip.y + oy;
        in.clip[2] = item.clip.x + item.clip.width + ox, in.clip[3] = item.clip.y + item.clip.height + oy;
    } else {
        in.clip[0] = in.clip[1] = -kNoClip, in.clip[2] = in.clip[3] = kNoClip;
    }
    Push(texture, in);
}

void UiPass::AddText(const UiRenderItem& item) {
    if (!fonts_.ok()) return;
    const Vector2 edgeX = item.corners[3] - item.corners[0];
    const Vector2 edgeY = item.corners[1] - item.corners[0];
    const float width = glm::length(edgeX), height = glm::length(edgeY);
    if (width <= 0 || height <= 0) return;
    const Vector2 ux = edgeX / width, uy = edgeY / height;
    // True when the text's axes line up with the screen's, the only case where rounding to whole
    // pixels keeps the glyphs evenly placed.
    const bool upright = std::fabs(ux.y) < 1e-4f && std::fabs(uy.x) < 1e-4f;
    const bool bold = item.fontStyle == ui::FontStyle::Bold || item.fontStyle == ui::FontStyle::BoldAndItalic;
    const bool display = item.face == ui::TextFace::Display;
    const FaceKey face{bold, std::max(1, static_cast<int>(std::lround(item.fontSize))), display};
    const int a = static_cast<int>(item.alignment);
    // Alignment values count through three columns, row by row from the top: 5 is column 2, row 1,
    // which becomes alignX 1 and alignY 0.5, right and middle.
    const int column = a % 3, row = a / 3;
    const TextBox box{width, height, static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
    // Laid out once with the plain face; the rim passes reuse these positions, so the outline
    // stays lined up with the fill.
    const TextBlock block = TextLayout::Lay(fonts_, item.text, face, item.lineSpacing, box);

    // One instance serves all glyphs of the item: clip is set once, colour once per pass, and Push
    // copies it into the queue.
    Instance in{};
    if (item.clipped) {
        // The shader clips in frame-buffer pixels.
        const float ox = static_cast<float>(originX_), oy = static_cast<float>(originY_);
        in.clip[0] = item.clip.x + ox, in.clip[1] = item.clip.y + oy;
        in.clip[2] = item.clip.x + item.clip.width + ox, in.clip[3] = item.clip.y + item.clip.height + oy;
    } else {
        in.clip[0] = in.clip[1] = -kNoClip, in.clip[2] = in.clip[3] = kNoClip;
    }
    // One pass of glyph quads, moved `down` pixels, in `glyphFace`'s shapes.
    auto pass = [&](FaceKey glyphFace, const Color& color, float down) {
        in.color[0] = color.r, in.color[1] = color.g, in.color[2] = color.b, in.color[3] = color.a;
        for (const PlacedGlyph& pg : block.glyphs) {
            // Looked up right before its quad is pushed. If this call makes the atlas start over,
            // earlier glyphs are drawn first with the coordinates they were given.
            const AtlasGlyph g = atlas_.Glyph(glyphFace, pg.codepoint);
            if (g.width == 0) continue;
            const float x0 = pg.x + static_cast<float>(g.offsetX);
            const float bottom = pg.y + down + static_cast<float>(g.offsetY + g.height);  // box y runs down
            // Turns the layout's downward y into the rect's upward one: in a box 100 high, a glyph
            // whose bottom is at 30 starts 70 above the lower edge.
            Vector2 origin = item.corners[0] + ux * x0 + uy * (height - bottom);
            // Glyphs are rasterised at their drawn size: whole pixels keep them sharp.
            if (upright) origin = {std::round(origin.x), std::round(origin.y)};
            const Vector2 gx = ux * static_cast<float>(g.width), gy = uy * static_cast<float>(g.height);
            in.originEdgeX[0] = origin.x, in.originEdgeX[1] = origin.y, in.originEdgeX[2] = gx.x,
            in.originEdgeX[3] = gx.y;
            in.edgeY[0] = gy.x, in.edgeY[1] = gy.y;
            in.uv[0] = g.uvTopLeft.x, in.uv[1] = g.uvBottomRight.y, in.uv[2] = g.uvBottomRight.x,
            in.uv[3] = g.uvTopLeft.y;
            Push(atlas_.texture(), in);
        }
    };
    if (display) {
        // Shadow under outline under fill, each for the whole line, so no glyph's rim
        // covers its neighbour's face. The rim is the text's own hue, nearly black.
        const float size = static_cast<float>(face.pixelSize);
        FaceKey rim = face;
        // The outline is about 8% of the size within the font library's limit: size 40 gives 3
        // pixels, and tiny text still gets 1.
        rim.outline = std::clamp(static_cast<int>(std::lround(size * 0.08f)), 1, FaceKey::kMaxOutline);
        const Color dark = RimOf(item.color);
        pass(rim, {dark.r, dark.g, dark.b, dark.a * 0.55f}, std::max(1.0f, std::round(size * 0.07f)));
        pass(rim, dark, 0);
    }
    // The fill comes last, on top; for text that is not in the display face it is the only pass.
    pass(face, item.color, 0);
}

void UiPass::Draw(const std::vector<UiRenderItem>& items, int width, int height) {
    // Returns before touching any GL state when there is nothing to draw or the program is
    // unusable.
    if (!ok() || items.empty()) return;
    glViewport(originX_, originY_, width, height);
    glDisable(GL_DEPTH_TEST);
    // Quads neither test nor write depth, so list order alone decides what lies on top.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Alpha writes are off, so blending changes the colours on screen and leaves the frame
    // buffer's alpha as the scene left it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    program_.Use();
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(uTexture_, 0);
    batchTexture_ = 0;
    instances_.clear();
    // New glyphs may fill the atlas: what is queued draws before it starts over.
    atlas_.beforeReset = [this] { Flush(); };
    for (const UiRenderItem& item : items) {
        if (item.kind == UiDrawKind::Image) AddImage(item);
        else AddText(item);
    }
    // Draws the last batch, which no texture change has pushed out. It must come before the masks
    // and blending are restored.
    Flush();
    // The callback holds this pass, so it is removed before glyph requests made elsewhere could
    // call it outside a draw.
    atlas_.beforeReset = nullptr;
    // Colour and depth writes are turned back on and blending off; the viewport, the program and
    // the disabled depth test stay as set here.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void UiPass::Draw(int width, int height) { Draw(ui::UiRenderList::Build(), width, height); }

}  // namespace engine::sdl
