/*
 * Draws one window frame in layers: a banded surround when the window is too wide, then the scene,
 * then the UI, with the last two placed by the same play area. Render works that area out anew on
 * each call, so a resize needs no extra step. The constructor also lends this renderer's fonts to
 * the running engine's UI for measuring text, and the destructor withdraws them.
 */
#include "engine/platform/sdl/window_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/sdl/text_layout.h"
#include "engine/ui/ui_registry.h"

namespace engine::sdl {

WindowRenderer::WindowRenderer(WindowRendererOptions options)
    : options_(std::move(options)),
      fonts_(options_.fonts),
      atlas_(fonts_),
      scene_(textures_, atlas_, fonts_, stats_),
      ui_(textures_, atlas_, fonts_, stats_) {
    // Without an engine or usable fonts the UI keeps its own estimate, and measuredEngine_ stays
    // null, so the destructor leaves the registry alone.
    if (!Engine::HasCurrent() || !fonts_.ok()) return;
    measuredEngine_ = &Engine::Current();
    ui::UiRegistry::Current().SetTextMeasure(
        [this](std::string_view text, int size, ui::FontStyle style, float spacing, ui::TextFace face) {
            const bool bold = style == ui::FontStyle::Bold || style == ui::FontStyle::BoldAndItalic;
            return TextLayout::Measure(fonts_, text, {bold, size, face == ui::TextFace::Display}, spacing);
        });
}

WindowRenderer::~WindowRenderer() {
    // Hand the UI back its own estimate; the fonts go with this renderer.
    if (measuredEngine_ && Engine::HasCurrent() && &Engine::Current() == measuredEngine_)
        if (ui::UiRegistry* registry = ui::UiRegistry::FindCurrent()) registry->SetTextMeasure({});
}

PlayArea WindowRenderer::PlayAreaFor(int width, int height) {
    if (width <= 0 || height <= 0) return {0, 0, std::max(width, 0), std::max(height, 0)};
    // At 1600x1000 widest is 750, so the area starts at x = 425; a 700x1000 window is all play
    // area.
    const int widest = static_cast<int>(std::lround(static_cast<float>(height) * kWidestPlay));
    if (width <= widest) return {0, 0, width, height};
    return {(width - widest) / 2, 0, widest, height};
}

void WindowRenderer::DrawSurround(int width, int height, const PlayArea& play) {
    // The sides of a wide window: deep blue bands in the game's colours, lighter every
    // other one, with a gold rule along the play area's edges.
    const Color& base = options_.surroundColor;
    const Color& rule = options_.surroundRuleColor;
    glEnable(GL_SCISSOR_TEST);
    const int band = std::max(8, height / kSurroundBands);
    // Bands rise from the bottom. At height 1000 a band is 41 high, so 24 of them reach 984 and a
    // 25th covers the last 16 rows.
    for (int i = 0, y = 0; y < height; ++i, y += band) {
        const float lift = (i % 2 ? 0.035f : 0.0f) + 0.05f * static_cast<float>(y) / static_cast<float>(height);
        glClearColor(base.r + lift, base.g + lift, base.b + lift * 1.4f, 1);
        glScissor(0, y, play.x, band);
        glClear(GL_COLOR_BUFFER_BIT);
        glScissor(play.x + play.width, y, width - play.x - play.width, band);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Drawn after the bands so that it lies over them, just outside the play area; 4 pixels wide
    // at height 1080.
    const int ruleWidth = std::max(2, height / 240);
    glClearColor(rule.r, rule.g, rule.b, 1);
    glScissor(play.x - ruleWidth, 0, ruleWidth, height);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(play.x + play.width, 0, ruleWidth, height);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

void WindowRenderer::Render(int width, int height) {
    stats_ = {};
    const PlayArea play = PlayAreaFor(width, height);
    const bool surround = play.width < width || play.height < height;
    glViewport(0, 0, width, height);
    // glClear obeys the colour mask, so one left over from earlier drawing would spoil the
    // surround.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (surround) {
        DrawSurround(width, height, play);
        // Clears of the scene stay inside the play area.
        glEnable(GL_SCISSOR_TEST);
        // glClear ignores the viewport; only the scissor can hold it to the area.
        glScissor(play.x, play.y, play.width, play.height);
    }
    glViewport(play.x, play.y, play.width, play.height);
    if (!scene_.Render(play.width, play.height, play.x, play.y)) {
        const Color& c = options_.emptyColor;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // With depth writes off, glClear would leave the old depth values in place.
        glDepthMask(GL_TRUE);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    ui_.SetOrigin(play.x, play.y);
    if (Engine::HasCurrent()) ui_.Draw(play.width, play.height);
    if (surround) glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

}  // namespace engine::sdl
