/*
 * Limits text settings to usable ranges as they are stored, and keeps the component in
 * RenderWorld's list only while it is enabled.
 */
#include "engine/render/text_mesh.h"

#include <algorithm>

#include "engine/render/render_world.h"

namespace engine {

void TextMesh::SetAlpha(float a) { color_.a = std::clamp(a, 0.0f, 1.0f); }
// Zero and negative sizes become 1.
void TextMesh::SetFontSize(int size) { fontSize_ = std::max(1, size); }
void TextMesh::SetCharacterSize(float size) { characterSize_ = std::max(0.0f, size); }

void TextMesh::OnEnable() { RenderWorld::Register(this); }
void TextMesh::OnDisable() { RenderWorld::Unregister(this); }

}  // namespace engine
