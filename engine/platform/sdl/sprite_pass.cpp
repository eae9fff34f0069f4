/*
 * Turns trails and text labels into one list of coloured world-space triangles and draws it with
 * the glyph atlas bound. Draw empties the list, lets AddTrails and then AddLabels fill it, and
 * Flush uploads, draws and empties it again. Nothing is sorted by distance, so triangles blend in
 * the order they were added, labels over trails. While Draw runs, the atlas holds a callback to
 * Flush, so that triangles using its present contents are drawn before these are replaced.
 */
#include "engine/platform/sdl/sprite_pass.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/transform.h"
#include "engine/platform/sdl/shader_sources.h"
#include "engine/platform/sdl/text_layout.h"
#include "engine/render/render_world.h"
#include "engine/render/text_mesh.h"
#include "engine/render/trail_renderer.h"

namespace engine::sdl {
namespace {

// Where the anchor point sits in the text block (0..1 across, 0..1 down).
Vector2 AnchorPoint(TextAnchor anchor) {
    // Relies on the enum running row by row, three anchors to a row: value 5 is column 2, row 1,
    // which gives (1, 0.5), the middle of the right edge.
    const int i = static_cast<int>(anchor);
    const int column = i % 3, row = i / 3;
    return {static_cast<float>(column) * 0.5f, static_cast<float>(row) * 0.5f};
}

}  // namespace

SpritePass::SpritePass(GlyphAtlas& atlas, FontLibrary& fonts, RenderStats& stats)
    : atlas_(atlas), fonts_(fonts), stats_(stats) {
    // A failed build leaves the buffer and vertex array at 0; Flush then drops whatever was
    // collected.
    if (!program_.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment)) return;
    uViewProjection_ = program_.Uniform("uViewProjection");
    uTexture_ = program_.Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, BufferOffset(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(5 * sizeof(float)));
    glBindVertexArray(0);
}

// Needs the GL context still current. Names left at 0 by a failed build are ignored by GL.
SpritePass::~SpritePass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

void SpritePass::AddVertex(const Vector3& p, Vector2 uv, const Color& c) {
    vertices_.push_back({{p.x, p.y, p.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}});
}

void SpritePass::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, Vector2 uvA,
                         Vector2 uvC, const Color& color) {
    // a top-left, b top-right, c bottom-right, d bottom-left.
    AddVertex(a, uvA, color);
    AddVertex(b, {uvC.x, uvA.y}, color);
    AddVertex(c, uvC, color);
    AddVertex(a, uvA, color);
    AddVertex(c, uvC, color);
    AddVertex(d, {uvA.x, uvC.y}, color);
}

void SpritePass::AddTrails(const SceneView& view) {
    RenderWorld* world = RenderWorld::Find();
    if (!world) return;
    const Vector2 white = atlas_.whiteUv();
    for (const TrailRenderer* trail : world->trails()) {
        if (!trail->alive()) continue;
        ribbon_.clear();
        for (const TrailPoint& p : trail->points()) ribbon_.push_back(p.position);
        const Vector3 head = trail->headPosition();
        // The live head goes last, unless it coincides with the newest stored point, where it
        // would add a segment without length or direction.
        if (ribbon_.empty() || glm::distance(ribbon_.back(), head) > 1e-5f) ribbon_.push_back(head);
        if (ribbon_.size() < 2) continue;
        float total = 0;
        for (size_t i = 1; i < ribbon_.size(); ++i) total += glm::distance(ribbon_[i - 1], ribbon_[i]);
        // The length divides every t below, so a trail that has not moved is left out.
        if (total <= 1e-6f) continue;

        // Walk from the head (t = 0) back to the tail (t = 1).
        struct Edge {
            Vector3 left, right;
            Color color;
        };
        std::vector<Edge> edges(ribbon_.size());
        float fromHead = 0;
        for (size_t k = 0; k < ribbon_.size(); ++k) {
            const size_t i = ribbon_.size() - 1 - k;
            if (k > 0) fromHead += glm::distance(ribbon_[i], ribbon_[i + 1]);
            const float t = fromHead / total;
            // Taking the direction from one neighbour to the other evens out the ribbon at bends.
            // At the ends the clamped index falls back to the point itself: with four points, i =
            // 3 uses points 3 and 2, and i = 0 uses 1 and 0.
            const Vector3 along = ribbon_[std::min(i + 1, ribbon_.size() - 1)] - ribbon_[i > 0 ? i - 1 : 0];
            Vector3 side = glm::cross(along, view.position - ribbon_[i]);
            const float len = glm::length(side);
            // The cross product vanishes where the trail runs straight at the camera; the view's
            // right then stands in for a side that cannot be normalised.
            side = len > 1e-6f ? side / len : view.right;
            const Vector3 half = side * (trail->WidthAt(t) * 0.5f);
            edges[i] = {ribbon_[i] + half, ribbon_[i] - half, trail->ColorAt(t)};
        }
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            const Edge& a = edges[i];
            const Edge& b = edges[i + 1];
            AddVertex(a.left, white, a.color);
            AddVertex(b.left, white, b.color);
            AddVertex(b.right, white, b.color);
            AddVertex(a.left, white, a.color);
            AddVertex(b.right, white, b.color);
            AddVertex(a.right, white, a.color);
        }
    }
}

void SpritePass::AddLabels(const SceneView& view) {
    RenderWorld* world = RenderWorld::Find();
    if (!world || !fonts_.ok()) return;
    for (const TextMesh* label : world->textMeshes()) {
        if (!label->alive() || label->text().empty() || label->color().a <= 0) continue;
        const Vector3 at = label->transform().position();
        if (view.Depth(at) <= 0) continue;
        const FaceKey face{false, label->fontSize()};
        const Vector2 anchor = AnchorPoint(label->anchor());
        const TextBlock block = TextLayout::Lay(fonts_, label->text(), face, 1, TextBox{0, 0, anchor.x, anchor.y});
        const Vector3 scale = label->transform().lossyScale();
        const Vector3 right = view.right * (label->characterSize() * scale.x);
        const Vector3 down = -view.up * (label->characterSize() * scale.y);
        for (const PlacedGlyph& pg : block.glyphs) {
            // Asking for a glyph can make the atlas start over, which flushes the list; the quad
            // is added afterwards, so its UVs belong to the new contents.
            const AtlasGlyph g = atlas_.Glyph(face, pg.codepoint);
            // A glyph without pixels needs no quad; its advance is already in the positions of
            // those after it.
            if (g.width == 0) continue;
            const float x0 = pg.x + static_cast<float>(g.offsetX);
            const float y0 = pg.y + static_cast<float>(g.offsetY);
            const float x1 = x0 + static_cast<float>(g.width);
            const float y1 = y0 + static_cast<float>(g.height);
            AddQuad(at + right * x0 + down * y0, at + right * x1 + down * y0, at + right * x1 + down * y1,
                    at + right * x0 + down * y1, g.uvTopLeft, g.uvBottomRight, label->color());
        }
    }
}

void SpritePass::Flush(const SceneView& view) {
    if (vertices_.empty() || !ok()) {
        vertices_.clear();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    // Grows at least twofold, so a slowly rising vertex count does not resize the buffer each
    // time: from 3600 bytes, a need of 4000 gives 7200.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Respecifying the storage with no data lets the driver supply fresh memory instead of waiting
    // for a draw that still reads the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    program_.Use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.spriteVertices += static_cast<int>(vertices_.size());
    vertices_.clear();
}

void SpritePass::Draw(const SceneView& view) {
    vertices_.clear();
    glEnable(GL_BLEND);
    // Triangles here do not write depth, so overlapping transparent ones do not hide each other.
    // The mask is turned back on after the last flush, since it would also block later depth
    // writes and clears.
    glDepthMask(GL_FALSE);
    atlas_.beforeReset = [this, &view] { Flush(view); };
    AddTrails(view);
    AddLabels(view);
    Flush(view);
    glDepthMask(GL_TRUE);
    // The callback captures `view` by reference and must not outlive this call.
    atlas_.beforeReset = nullptr;
}

}  // namespace engine::sdl
