/*
 * Produces RGBA pixels, four bytes each, from a texture name. Load first tries the name as a solid
 * colour, which becomes a single pixel; otherwise it resolves a path, reads the whole file and
 * decodes it as PNG. Failures come back as error text phrased to follow the texture's name in a
 * message, and no partial image is returned.
 */
#include "engine/platform/sdl/texture_image.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/content/resources.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine::sdl {
namespace {

constexpr std::string_view kSolidPrefix = "solid:";

// Clamps before scaling, so colours outside 0 to 1 cannot wrap; 0.5 gives 127.5 and rounds to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

std::optional<Result<Color>> TextureImage::ParseSolid(std::string_view name) {
    if (name.substr(0, kSolidPrefix.size()) != kSolidPrefix) return std::nullopt;
    std::string_view hex = name.substr(kSolidPrefix.size());
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // The length is checked apart from the parse because from_chars also accepts shorter numbers,
    // and the end check rejects trailing characters that are not hex digits.
    if ((hex.size() != 6 && hex.size() != 8) || ec != std::errc() || end != hex.data() + hex.size())
        return Result<Color>(Error{"is not solid:#RRGGBB or solid:#RRGGBBAA"});
    if (hex.size() == 6) return Result<Color>(Color::FromHex(value));
    // With eight digits the low byte is alpha: FF000080 gives colour FF0000 and alpha 128 / 255,
    // about 0.5.
    return Result<Color>(Color::FromHex(value >> 8, static_cast<float>(value & 0xff) / 255.0f));
}

TextureImage TextureImage::Plain(const Color& color) {
    TextureImage image;
    image.width = image.height = 1;
    image.rgba = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    image.transparent = image.rgba[3] < 255;
    return image;
}

Result<TextureImage> TextureImage::FromPng(std::string_view bytes) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image expand every PNG to RGBA, so the row size below holds whatever
    // channel count the file has.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) return Error{std::string("is not a readable PNG (") + stbi_failure_reason() + ")"};
    TextureImage image;
    image.width = w;
    image.height = h;
    const size_t row = static_cast<size_t>(w) * 4;
    image.rgba.resize(row * static_cast<size_t>(h));
    // PNG rows start at the top; texture rows at v = 0, the bottom.
    for (int y = 0; y < h; ++y)
        std::copy_n(data + row * static_cast<size_t>(h - 1 - y), row, image.rgba.data() + row * static_cast<size_t>(y));
    stbi_image_free(data);
    // Starts at the first alpha byte and steps a pixel at a time; one value below 255 settles the
    // answer.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] < 255) {
            image.transparent = true;
            break;
        }
    return image;
}

Result<TextureImage> TextureImage::Load(std::string_view name) {
    if (auto solid = ParseSolid(name)) {
        if (!solid->ok()) return Error{solid->error()};
        return Plain(solid->value());
    }
    auto path = Resources::Resolve(name, ".png");
    if (!path) return Error{path.error()};
    std::ifstream in(*path, std::ios::binary);
    if (!in) return Error{"is not a file under content (" + path->generic_string() + ")"};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromPng(bytes);
}

}  // namespace engine::sdl
