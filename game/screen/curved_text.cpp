/*
 * Turns the text of a Text on the same object into one child Text per character, set along a line
 * that may be bent. Rebuild runs the whole chain: split, measure, lay out, then replace the
 * children. Start runs it once, and LateUpdate repeats it when an input differs from the copy kept
 * in the `_built` fields, which Rebuild therefore has to refresh.
 */
#include "game/screen/curved_text.h"

#include <cmath>
#include <numeric>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_registry.h"

namespace Components {
namespace {

constexpr float kDegrees = 57.29577951308232f;
constexpr const char* kCharPrefix = "Char";

// Reads the byte count from the high bits of the lead byte: 0xC3 gives 2, 0xE2 gives 3. A stray
// continuation byte gets 1, so the splitter still moves forward.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

}  // namespace

std::vector<std::string> CurvedText::SplitCharacters(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        size_t n = SequenceLength(static_cast<unsigned char>(text[i]));
        if (i + n > text.size()) n = 1;
        // Each following byte must have the form 10xxxxxx. At the first that does not, `n` drops
        // to 1, which also ends this loop, and the lead byte goes out alone.
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) n = 1;
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Centres the line on 0: widths 10 and 20 with spacing 2 total 32, so `along` starts at -16 and
// the centres fall at -11 and 6. Surplus entries of the longer list are ignored.
std::vector<CurvedText::Glyph> CurvedText::Layout(const std::vector<std::string>& characters,
                                                  const std::vector<float>& widths, float radius, float letterSpacing) {
    std::vector<Glyph> out;
    const size_t n = std::min(characters.size(), widths.size());
    if (n == 0) return out;
    float total = letterSpacing * static_cast<float>(n - 1);
    for (size_t i = 0; i < n; ++i) total += widths[i];

    float along = -total / 2;  // arc length from the middle of the line
    for (size_t i = 0; i < n; ++i) {
        Glyph g;
        g.character = characters[i];
        g.width = widths[i];
        const float s = along + widths[i] / 2;
        if (radius == 0) {
            g.offset = {s, 0};
        } else {
            // Arc length over radius is the angle in radians. Radius 100 and s = 50 give 0.5, an
            // offset of about (47.9, -12.2) and a turn of -28.6 degrees; radius -100 keeps x and
            // flips the other two signs.
            const float angle = s / radius;
            g.offset = {radius * std::sin(angle), -radius * (1 - std::cos(angle))};
            g.rotation = -angle * kDegrees;
        }
        out.push_back(std::move(g));
        along += widths[i] + letterSpacing;
    }
    return out;
}

void CurvedText::Start() { Rebuild(); }

void CurvedText::LateUpdate() {
    const auto* source = gameObject()->GetComponent<engine::ui::Text>();
    if (!source) return;
    // Colour, font, face and line spacing are not compared, so changing one of them alone needs a
    // direct Rebuild call.
    if (!_built || source->text() != _builtText || source->fontSize() != _builtSize ||
        static_cast<int>(source->fontStyle()) != _builtStyle || radius != _builtRadius ||
        letterSpacing != _builtSpacing)
        Rebuild();
}

void CurvedText::Rebuild() {
    auto* source = gameObject()->GetComponent<engine::ui::Text>();
    if (!source) return;
    _built = true;
    _builtText = source->text();
    _builtSize = source->fontSize();
    _builtStyle = static_cast<int>(source->fontStyle());
    _builtRadius = radius;
    _builtSpacing = letterSpacing;

    const std::vector<std::string> characters = SplitCharacters(source->text());
    const auto& registry = engine::ui::UiRegistry::Current();
    std::vector<float> widths;
    float lineHeight = static_cast<float>(source->fontSize());
    widths.reserve(characters.size());
    for (const std::string& c : characters) {
        const engine::Vector2 size =
            registry.MeasureText(c, source->fontSize(), source->fontStyle(), source->lineSpacing(), source->face());
        widths.push_back(size.x);
        lineHeight = std::max(lineHeight, size.y);
    }
    _glyphs = Layout(characters, widths, radius, letterSpacing);

    // Old characters go at once so that the new ones take their names.
    std::vector<engine::GameObject*> old;
    // Collected first so that the child list does not change while it is walked. Another child
    // whose name begins with "Char" would be destroyed as well.
    for (engine::Transform* child : transform().children())
        if (child->gameObject()->name().rfind(kCharPrefix, 0) == 0) old.push_back(child->gameObject());
    for (engine::GameObject* go : old) engine::DestroyImmediate(go);

    auto* parent = engine::ui::RectTransform::Of(gameObject());
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        const Glyph& g = _glyphs[i];
        auto* rect = engine::ui::RectTransform::Create(kCharPrefix + std::to_string(i), parent);
        rect->PinTo({0.5f, 0.5f}, {std::max(g.width, 1.0f), lineHeight}, g.offset);
        rect->transform().SetLocalRotation(engine::math::Euler(0, 0, g.rotation));
        auto* text = rect->gameObject()->AddComponent<engine::ui::Text>();
        text->SetText(g.character);
        text->SetFont(source->font());
        text->SetFontSize(source->fontSize());
        text->SetFontStyle(source->fontStyle());
        text->SetFace(source->face());
        text->SetColor(source->color());
        text->SetAlignment(engine::ui::TextAnchor::MiddleCenter);
        text->SetRaycastTarget(false);
    }
    // The characters draw the title; the source keeps its text for whoever reads it.
    source->SetEnabled(false);
}

}  // namespace Components
