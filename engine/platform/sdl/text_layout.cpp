/*
 * Turns UTF-8 text into positioned glyphs and a block size, measured with the font's kerning and
 * advances. Lay decodes the bytes, splits the characters into lines, sizes the block, and then
 * walks the lines again to place glyphs, as alignment needs the finished widths and height.
 * Positions are relative to the box's corner, with y growing downwards.
 */
#include "engine/platform/sdl/text_layout.h"

#include <algorithm>

namespace engine::sdl {
namespace {

// Indexes refer to decoded characters, not to UTF-8 bytes.
struct Line {
    size_t begin = 0;
    size_t end = 0;  // one past the last character drawn
    float width = 0;
};

}  // namespace

// The lead byte gives the sequence length and its top bits, and each following byte adds six more:
// E2 82 AC becomes 0x20AC. A malformed sequence yields U+FFFD and skips one byte, so decoding
// picks up again at the next; a lone E2 82 at the end gives two.
std::vector<char32_t> TextLayout::Decode(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F, extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F, extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07, extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Tested before the loop, which would otherwise read past the end of a cut-off sequence.
        bool bad = i + static_cast<size_t>(extra) >= s.size();
        for (int k = 1; !bad && k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((n & 0xC0) != 0x80) bad = true;
            else c = (c << 6) | (n & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextBlock TextLayout::Lay(FontLibrary& fonts, std::string_view utf8, FaceKey face, float lineSpacing,
                          const TextBox& box) {
    TextBlock block;
    const std::vector<char32_t> text = Decode(utf8);
    const FaceMetrics metrics = fonts.Metrics(face);
    const bool wrap = box.width > 0;

    auto advance = [&](size_t i, char32_t previous) {
        return static_cast<float>(fonts.Kerning(face, previous, text[i]) + fonts.Advance(face, text[i]));
    };
    auto widthOf = [&](size_t begin, size_t end) {
        float w = 0;
        char32_t previous = 0;
        for (size_t i = begin; i < end; ++i) {
            w += advance(i, previous);
            previous = text[i];
        }
        return w;
    };

    std::vector<Line> lines;
    size_t lineBegin = 0;
    size_t lastSpace = SIZE_MAX;
    float x = 0;
    char32_t previous = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\n') {
            lines.push_back({lineBegin, i, x});
            lineBegin = i + 1;
            lastSpace = SIZE_MAX;
            x = 0;
            previous = 0;
            continue;
        }
        const float step = advance(i, previous);
        // With a box of 50 and characters of 10, "aaa bbb" overflows at the second b: the line
        // ends at the space with width 30, and x restarts at 10 for the first b. A word with no
        // space before it on its line runs over the edge.
        if (wrap && c != U' ' && x + step > box.width && lastSpace != SIZE_MAX) {
            // Break at the last space: it ends this line and is not drawn.
            lines.push_back({lineBegin, lastSpace, widthOf(lineBegin, lastSpace)});
            lineBegin = lastSpace + 1;
            lastSpace = SIZE_MAX;
            x = widthOf(lineBegin, i);
            previous = i > lineBegin ? text[i - 1] : 0;
            x += advance(i, previous);
        } else {
            x += step;
        }
        if (c == U' ') lastSpace = i;
        previous = c;
    }
    // Added even for empty text, so there is at least one line and `lines.size() - 1` below cannot
    // wrap round.
    lines.push_back({lineBegin, text.size(), x});

    const float lineHeight = static_cast<float>(metrics.lineSkip) * lineSpacing;
    const float height = static_cast<float>(metrics.height) + lineHeight * static_cast<float>(lines.size() - 1);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    block.lines = static_cast<int>(lines.size());
    block.size = {widest, height};

    // Spare height is shared out by alignY: 40 pixels of text in a box of 100 at 0.5 start at 30.
    // Taller text gets a negative top.
    const float top = (box.height - height) * box.alignY;
    const float boxWidth = wrap ? box.width : 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        float pen = (boxWidth - l.width) * box.alignX;
        const float y = top + lineHeight * static_cast<float>(n);
        char32_t prev = 0;
        for (size_t i = l.begin; i < l.end; ++i) {
            // Kerning comes before the glyph and the advance after it, the same sums as in
            // `advance`, so the drawn line matches its measured width.
            pen += static_cast<float>(fonts.Kerning(face, prev, text[i]));
            if (text[i] != U' ') block.glyphs.push_back({text[i], pen, y});
            pen += static_cast<float>(fonts.Advance(face, text[i]));
            prev = text[i];
        }
    }
    return block;
}

Vector2 TextLayout::Measure(FontLibrary& fonts, std::string_view utf8, FaceKey face, float lineSpacing) {
    return Lay(fonts, utf8, face, lineSpacing, TextBox{}).size;
}

}  // namespace engine::sdl
