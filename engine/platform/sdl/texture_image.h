#pragma once
// The pixels of a texture named by a material or an image, before they go to the GPU:
//   "solid:#RRGGBB" or "solid:#RRGGBBAA"  one pixel of that colour;
//   anything else                         a PNG under the content root
//                                         ("Textures/Grass" is content/Textures/Grass.png).
// Rows run bottom to top (texture v upwards, as meshes and UI quads expect).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/result.h"

namespace engine::sdl {

struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    bool transparent = false;  // some pixel is not fully opaque

    static Result<TextureImage> Load(std::string_view name);
    // Decodes PNG bytes.
    static Result<TextureImage> FromPng(std::string_view bytes);
    static TextureImage Plain(const Color& color);
    // The colour of a "solid:" name; none for other names; an error for a malformed one.
    static std::optional<Result<Color>> ParseSolid(std::string_view name);
};

}  // namespace engine::sdl
