/*
 * Draws a frame by clearing the counters, running the scene pass and then laying the UI over it,
 * both passes sharing one set of fonts, textures and glyphs. The constructor lends those fonts to
 * the current engine's UI through a callback that captures this object, so the destructor has to
 * take it back.
 */
#include "engine/platform/sdl/window_renderer.h"

#include <GLES3/gl3.h>

#include "engine/platform/sdl/text_layout.h"
#include "engine/ui/ui_registry.h"

namespace engine::sdl {

WindowRenderer::WindowRenderer(WindowRendererOptions options)
    : options_(std::move(options)),
      fonts_(options_.fonts),
      atlas_(fonts_),
      scene_(textures_, atlas_, fonts_, stats_),
      ui_(textures_, atlas_, fonts_, stats_) {
    if (!Engine::HasCurrent() || !fonts_.ok()) return;
    measuredEngine_ = &Engine::Current();
    ui::UiRegistry::Current().SetTextMeasure([this](std::string_view text, int size, ui::FontStyle style, float spacing) {
        const bool bold = style == ui::FontStyle::Bold || style == ui::FontStyle::BoldAndItalic;
        return TextLayout::Measure(fonts_, text, {bold, size}, spacing);
    });
}

WindowRenderer::~WindowRenderer() {
    // Hand the UI back its own estimate; the fonts go with this renderer.
    if (measuredEngine_ && Engine::HasCurrent() && &Engine::Current() == measuredEngine_)
        if (ui::UiRegistry* registry = ui::UiRegistry::FindCurrent()) registry->SetTextMeasure({});
}

void WindowRenderer::Render(int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    if (!scene_.Render(width, height)) {
        const Color& c = options_.emptyColor;
        // glClear obeys the write masks: one left off by an earlier draw would keep old colour or
        // depth.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (Engine::HasCurrent()) ui_.Draw(width, height);
}

}  // namespace engine::sdl
