#pragma once
// What the window renderer did in one frame, for the benchmark and the tests.
namespace engine::sdl {

struct RenderStats {
    int drawCalls = 0;
    int meshInstances = 0;   // mesh renderers drawn
    int meshTriangles = 0;   // of all mesh instances, back faces included
    int billboards = 0;      // particles and health-bar quads
    int spriteVertices = 0;  // trails and world labels
    int uiQuads = 0;         // UI images and glyphs
    int cameras = 0;
};

}  // namespace engine::sdl
