#pragma once
// Material property names and their ids. Compute an id once and keep it:
//   static const int MainTex = Shader::PropertyToID("_MainTex");
// The renderer reads "_Color" (tint, multiplied with the texture) and "_MainTex"
// (texture name); other properties are kept for whoever wants them.
#include <string_view>

#include "engine/render/name_hash.h"

namespace engine {

class Shader {
public:
    static constexpr int PropertyToID(std::string_view name) { return NameHash(name); }

    static constexpr int ColorId = NameHash("_Color");
    static constexpr int MainTexId = NameHash("_MainTex");
};

}  // namespace engine
