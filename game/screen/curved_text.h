#pragma once
// A title bent along a circular arc. Put it on an object with a Text (the source): the
// source stays the title's text but is no longer drawn; one child Text per character
// ("Char0", "Char1", ...) is placed and turned along the arc instead, and rebuilt when
// the source's text, size or style, or the arc, changes.
//
// The layout is also plain data (`glyphs()`, `Layout`): each character's centre offset
// from the middle of the line, in canvas units, and its turn in degrees
// (counter-clockwise positive).
//
//   radius > 0   arches upward (the circle's centre lies below the line)
//   radius < 0   sags downward
//   radius 0     a straight line
// The middle of the line keeps its place; the arc length of the line is its straight
// width, so letters keep their spacing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Components {

class CurvedText final : public engine::ComponentOf<CurvedText> {
public:
    struct Glyph {
        std::string character;
        engine::Vector2 offset{0, 0};
        float rotation = 0;
        float width = 0;
    };

    float radius = 900;
    float letterSpacing = 0;  // canvas units between characters

    // Characters of the given widths laid out along the arc.
    static std::vector<Glyph> Layout(const std::vector<std::string>& characters, const std::vector<float>& widths,
                                     float radius, float letterSpacing);
    // The UTF-8 characters of `text` (a broken sequence counts byte by byte).
    static std::vector<std::string> SplitCharacters(std::string_view text);

    const std::vector<Glyph>& glyphs() const { return _glyphs; }
    // Lays the source out and remakes the character objects now.
    void Rebuild();

    void Start() override;
    void LateUpdate() override;

private:
    std::vector<Glyph> _glyphs;
    std::string _builtText;
    int _builtSize = -1;
    int _builtStyle = -1;
    float _builtRadius = 0;
    float _builtSpacing = 0;
    bool _built = false;
};

}  // namespace Components
