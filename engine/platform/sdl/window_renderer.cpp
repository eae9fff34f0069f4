#include "engine/platform/sdl/window_renderer.h"

#include <GLES3/gl3.h>

namespace engine::sdl {

WindowRenderer::WindowRenderer(WindowRendererOptions options)
    : options_(std::move(options)),
      fonts_(options_.fonts),
      atlas_(fonts_),
      scene_(textures_, atlas_, fonts_, stats_) {}

WindowRenderer::~WindowRenderer() = default;

void WindowRenderer::Render(int width, int height) {
    stats_ = {};
    glViewport(0, 0, width, height);
    if (!scene_.Render(width, height)) {
        const Color& c = options_.emptyColor;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glDepthMask(GL_TRUE);
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
}

}  // namespace engine::sdl
