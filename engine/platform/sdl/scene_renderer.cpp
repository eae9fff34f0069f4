/*
 * Draws the 3D part of a frame, one camera after another in the order `camerasByDepth` gives.
 * Meshes and lights are collected once before the loop and shared by the cameras, while each
 * camera gets its own SceneView, which the passes then draw from. The depth and blend functions
 * are set once ahead of the loop, and the colour mask, blending and depth test are reset after it
 * for whatever draws next.
 */
#include "engine/platform/sdl/scene_renderer.h"

#include <GLES3/gl3.h>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_world.h"

namespace engine::sdl {

SceneRenderer::SceneRenderer(TextureCache& textures, GlyphAtlas& atlas, FontLibrary& fonts, RenderStats& stats)
    : meshes_(textures, stats), billboards_(stats), sprites_(atlas, fonts, stats), stats_(stats) {}

SceneView SceneRenderer::ViewOf(const Camera& camera) {
    // `viewportHeight` stays 0 here, since a camera does not know the target's size; Render fills
    // it in.
    SceneView v;
    v.view = camera.worldToCameraMatrix();
    v.projection = camera.projectionMatrix();
    v.viewProjection = v.projection * v.view;
    const Transform& t = camera.transform();
    v.position = t.position();
    v.right = t.right();
    v.up = t.up();
    v.forward = t.forward();
    return v;
}

bool SceneRenderer::Render(int width, int height, int x, int y) {
    RenderWorld* world = RenderWorld::Find();
    // Leaves before the first GL call, so the caller still has an uncleared frame buffer and its
    // own GL state.
    if (!world || world->cameras().empty()) return false;
    meshes_.Collect();
    glViewport(x, y, width, height);
    // Primitive meshes wind their outside faces clockwise on screen (see camera.h).
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Camera* camera : world->camerasByDepth()) {
        if (!camera->alive()) continue;
        ++stats_.cameras;
        GLbitfield clear = 0;
        switch (camera->clearFlags()) {
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor: {
                const Color& c = camera->backgroundColor();
                glClearColor(c.r, c.g, c.b, 1);
                clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
                break;
            }
            case CameraClearFlags::Depth: clear = GL_DEPTH_BUFFER_BIT; break;
            case CameraClearFlags::Nothing: break;
        }
        if (clear) {
            // glClear obeys the write masks. The camera before this one left alpha writes off, and
            // a pass may have left depth writes off, so both are opened or the clear would skip
            // them.
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glDepthMask(GL_TRUE);
            glClear(clear);
        }
        // The window is opaque: keep the cleared alpha whatever blends on top.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        SceneView view = ViewOf(*camera);
        view.viewportHeight = static_cast<float>(height);
        meshes_.DrawOpaque(view);
        meshes_.DrawTransparent(view);
        sprites_.Draw(view);
        billboards_.DrawParticles(view);
        billboards_.DrawHealthBars(view);
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    return true;
}

}  // namespace engine::sdl
