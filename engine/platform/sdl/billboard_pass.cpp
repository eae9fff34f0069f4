/*
 * Turns particles and health bars into lists of instanced quads. Both public draws take the same
 * path: collect a depth and a quad for each item worth drawing, sort far to near, copy the quads
 * to instances_, set the GL state, and let Draw upload and issue them in one call. The two vectors
 * are scratch space shared by both, so each draw refills them. Depth state is put back afterwards,
 * while blending stays enabled.
 */
#include "engine/platform/sdl/billboard_pass.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/transform.h"
#include "engine/platform/sdl/shader_sources.h"
#include "engine/render/health_bar.h"
#include "engine/render/health_bar_manager.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_world.h"

namespace engine::sdl {
BillboardPass::Instance BillboardPass::Quad(const Vector3& center, float shape, Vector2 size, Vector2 offset,
                                            const Color& c) {
    return {{center.x, center.y, center.z}, shape, {size.x, size.y}, {offset.x, offset.y}, {c.r, c.g, c.b, c.a}};
}

BillboardPass::BillboardPass(RenderStats& stats) : stats_(stats) {
    // A failed build returns with the GL names still 0 and ok() false, so Draw stops before it
    // uses them.
    if (!program_.Build("billboard", shaders::kBillboardVertex, shaders::kBillboardFragment)) return;
    uViewProjection_ = program_.Uniform("uViewProjection");
    uRight_ = program_.Uniform("uRight");
    uUp_ = program_.Uniform("uUp");
    // Triangle strip order, centred on the origin so that a quad's size spreads evenly round its
    // centre.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    // An Instance is 48 bytes, read as three vec4s at offsets 0, 16 and 32: center with shape,
    // size with offset, then color. Reordering its fields breaks this layout. The divisor of 1
    // advances these attributes once per quad, not once per corner.
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(1 + a);
        glVertexAttribPointer(1 + a, 4, GL_FLOAT, GL_FALSE, stride, BufferOffset(size_t{a} * 4 * sizeof(float)));
        glVertexAttribDivisor(1 + a, 1);
    }
    glBindVertexArray(0);
}

BillboardPass::~BillboardPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &instanceBuffer_);
}

void BillboardPass::Draw(const SceneView& view) {
    if (instances_.empty() || !ok()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances_.size() * sizeof(Instance);
    // Capacity at least doubles when it must grow: from 480 bytes (10 quads), an 11th needs 528
    // and gets 960. Reallocating with null on each draw lets the driver hand out fresh storage
    // instead of waiting for a draw that still reads the old one.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances_.data());
    program_.Use();
    glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform3f(uRight_, view.right.x, view.right.y, view.right.z);
    glUniform3f(uUp_, view.up.x, view.up.y, view.up.z);
    glBindVertexArray(vao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances_.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
    stats_.billboards += static_cast<int>(instances_.size());
}

void BillboardPass::DrawParticles(const SceneView& view) {
    RenderWorld* world = RenderWorld::Find();
    if (!world) return;
    sorted_.clear();
    for (const ParticleSystem* system : world->particleSystems()) {
        if (!system->alive()) continue;
        for (const Particle& p : system->particles()) {
            if (p.color.a <= 0 || p.size <= 0) continue;
            const float depth = view.Depth(p.position);
            if (depth <= 0) continue;
            sorted_.emplace_back(depth, Quad(p.position, 1, {p.size, p.size}, {0, 0}, p.color));
        }
    }
    std::sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    instances_.clear();
    for (const auto& [depth, quad] : sorted_) instances_.push_back(quad);
    glEnable(GL_BLEND);
    // Particles test depth but do not write it, or a near disc's transparent rim could hide what
    // is drawn behind it later. The mask must go back on, since it also governs depth clears.
    glDepthMask(GL_FALSE);
    Draw(view);
    glDepthMask(GL_TRUE);
}

void BillboardPass::DrawHealthBars(const SceneView& view) {
    RenderWorld* world = RenderWorld::Find();
    if (!world) return;
    sorted_.clear();
    for (const HealthBar* bar : world->healthBars()) {
        if (!bar->alive() || !bar->isVisible()) continue;
        const Vector3 at = bar->transform().position();
        const float depth = view.Depth(at);
        if (depth <= 0) continue;
        const Vector2 size = bar->size;
        // The fill sits inside the background by a thin rim.
        const float rim = std::min(size.x, size.y) * 0.12f;
        const Vector2 inner{std::max(0.0f, size.x - 2 * rim), std::max(0.0f, size.y - 2 * rim)};
        const float fill = inner.x * bar->fillRatio();
        // Both quads of a bar share its depth; the stable sort keeps the fill above.
        sorted_.emplace_back(depth, Quad(at, 0, size, {0, 0}, bar->backgroundColor));
        // The offset keeps the fill's left edge fixed as it shrinks. A 1 x 0.2 bar has a rim of
        // 0.024 and an inner width of 0.952; at half health the fill is 0.476 wide and shifted by
        // -0.238, so it still starts at -0.476.
        if (fill > 0)
            sorted_.emplace_back(depth, Quad(at, 0, {fill, inner.y}, {(fill - inner.x) * 0.5f, 0}, bar->fillColor));
    }
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    instances_.clear();
    for (const auto& [depth, quad] : sorted_) instances_.push_back(quad);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    Draw(view);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::sdl
