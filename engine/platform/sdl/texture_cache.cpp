/*
 * Turns decoded pixels into GL textures and keeps them by name until the cache is destroyed. Get
 * looks in the map first; a miss loads the image and uploads it with smooth filtering, while a
 * failed load stores a copy of white_ under the name, so neither is attempted twice. Such copies
 * share white's GL id, so the destructor skips that id in the loop and deletes it once at the end.
 */
#include "engine/platform/sdl/texture_cache.h"

#include <GLES3/gl3.h>

#include "engine/core/log.h"

namespace engine::sdl {

GlTexture TextureCache::Upload(const TextureImage& image, bool smooth) {
    GlTexture t;
    t.width = image.width;
    t.height = image.height;
    t.transparent = image.transparent;
    GLuint id = 0;
    glGenTextures(1, &id);
    t.id = id;
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    // A 1 x 1 image has no smaller level to build, so it keeps a filter without mipmaps.
    const bool mipmaps = smooth && (image.width > 1 || image.height > 1);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_LINEAR : (smooth ? GL_LINEAR : GL_NEAREST));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

TextureCache::TextureCache() : white_(Upload(TextureImage::Plain(Color::White()), false)) {}

TextureCache::~TextureCache() {
    for (auto& [name, t] : textures_)
        if (t.id != white_.id) glDeleteTextures(1, &t.id);
    glDeleteTextures(1, &white_.id);
}

const GlTexture& TextureCache::Get(const std::string& name) {
    if (name.empty()) return white_;
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    auto image = TextureImage::Load(name);
    if (!image) {
        Debug::LogWarning("Renderer: texture '" + name + "' " + image.error() + "; drawn as a plain colour");
        return textures_.emplace(name, white_).first->second;
    }
    // References handed out stay valid as the map grows, since unordered_map does not move its
    // elements.
    return textures_.emplace(name, Upload(*image, true)).first->second;
}

}  // namespace engine::sdl
