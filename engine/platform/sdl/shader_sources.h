#pragma once
// GLSL ES 3.00 sources of the window renderer's programs.
//
//   Mesh       instanced primitive meshes: per-instance model matrix and colour, a
//              texture, Lambert light from directional and point lights plus ambient,
//              or flat colour when unlit. Bodies without a "#version" line: MeshPass
//              puts it and the variant's TEXTURED, LIT, POINT and DIRECTIONAL in front.
//   Billboard  instanced camera-facing quads (particles as soft discs, health bars).
//   Sprite     coloured, textured triangles in world space (trails, world text).
//   Ui         instanced screen quads: rectangles with rounded corners and borders,
//              radial fills, clip rects; textures and glyphs.
namespace engine::sdl::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

inline constexpr int kMaxDirectionalLights = 4;
inline constexpr int kMaxPointLights = 8;

}  // namespace engine::sdl::shaders
