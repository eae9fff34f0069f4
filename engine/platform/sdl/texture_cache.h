#pragma once
// GL textures by name (see TextureImage for the names), each uploaded once. A name
// that cannot be loaded is warned about once and drawn as plain white, so the tint of
// whatever uses it still shows. Needs a current GL context from construction to end.
#include <string>
#include <unordered_map>

#include "engine/platform/sdl/texture_image.h"

namespace engine::sdl {

struct GlTexture {
    unsigned id = 0;
    int width = 1;
    int height = 1;
    bool transparent = false;
};

class TextureCache {
public:
    TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // One opaque white pixel: what "no texture" draws with.
    const GlTexture& white() const { return white_; }
    // The texture called `name`; white for an empty name.
    const GlTexture& Get(const std::string& name);
    size_t size() const { return textures_.size(); }

    static GlTexture Upload(const TextureImage& image, bool smooth);

private:
    GlTexture white_;
    std::unordered_map<std::string, GlTexture> textures_;
};

}  // namespace engine::sdl
