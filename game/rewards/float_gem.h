#pragma once
// The number that rises over a hit unit and fades: a pooled object ("FloatGem") with a
// 3D text. Show writes the amount fully opaque, moves the object 1.5 units up in 0.5 s
// (OutQuad) while the text fades out over 1 s (InQuad), then returns the object to the
// pool. The number always faces the camera the same way (`rotation`).
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/text_mesh.h"

namespace Puzzle {

class FloatGem final : public engine::ComponentOf<FloatGem> {
public:
    static constexpr const char* POOL_NAME = "FloatGem";
    static constexpr float RISE = 1.5f;
    static constexpr float RISE_TIME = 0.5f;
    static constexpr float FADE_TIME = 1.0f;

    engine::Ref<engine::TextMesh> textMesh;
    engine::Quaternion rotation = engine::math::Identity();

    void Show(int64_t gem);

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Puzzle
