/*
 * Formats amounts for display, counts them up in a text, draws random offsets and moves object
 * trees between layers. TweenNumber writes through FormatMoney, so a running count reads like a
 * still amount. PickBelow and LogBadSliceLength serve the templates in the header.
 */
#include "game/common/my_func.h"

#include "engine/tween/tweens.h"
#include "engine/ui/text.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace Puzzle {
namespace {

// "1234567" -> "1,234,567" (digits only).
std::string GroupThousands(uint64_t value) {
    std::string digits = std::to_string(value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: "1234567" has 6 left at i
        // = 1 and 3 left at i = 4.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string MyFunc::FormatMoney(int64_t number) {
    struct Threshold {
        int64_t value;
        char letter;
    };
    static constexpr Threshold kThresholds[] = {{1'000'000'000, 'B'}, {1'000'000, 'M'}, {1'000, 'K'}};
    // |INT64_MIN| does not fit int64; the unsigned magnitude does.
    const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    // Largest unit first, since the first threshold reached ends the search; in ascending order
    // millions would show in K.
    for (const Threshold& t : kThresholds) {
        if (magnitude < static_cast<uint64_t>(t.value)) continue;
        // Single precision on purpose: the shown amounts follow float rounding
        // (999999999 shows as 1,000.0M).
        const float shown = static_cast<float>(number) / static_cast<float>(t.value);
        // 1999 gives 1.999, then 19.99, cut to 19 and written "1.9K"; -1500 gives -15, as the cut
        // goes toward zero.
        const float tenths = std::trunc(shown * 10.0f);
        // |tenths| <= 9.3e10, an exact integer in float and in int64.
        const int64_t whole = static_cast<int64_t>(tenths);
        // The sign is written apart, so the digits come from the magnitude.
        const uint64_t absTenths = static_cast<uint64_t>(whole < 0 ? -whole : whole);
        std::string out = whole < 0 ? "-" : "";
        out += GroupThousands(absTenths / 10);
        out += '.';
        out += static_cast<char>('0' + absTenths % 10);
        out += t.letter;
        return out;
    }
    return std::to_string(number);
}

engine::Vector3 MyFunc::GetRandomPosition(const engine::Vector3& position, float deltaX, float deltaY, float deltaZ) {
    // Separate statements fix the order of the draws; as arguments of one call their order would
    // be unspecified, and a seeded run could differ.
    const float x = engine::Random::Range(-deltaX, deltaX);
    const float y = engine::Random::Range(-deltaY, deltaY);
    const float z = engine::Random::Range(-deltaZ, deltaZ);
    return position + engine::Vector3(x, y, z);
}

void MyFunc::ChangeLayers(engine::GameObject* object, int layer) {
    if (!object) return;
    object->VisitSubtree(true, [layer](engine::GameObject& go) {
        go.SetLayer(layer);
        return true;
    });
}

// Callers pass a bound of at least 1: RandomValue returns early on an empty list, and Shuffle's
// count - i stays above 0.
size_t MyFunc::PickBelow(size_t bound) { return static_cast<size_t>(engine::Random::Shared().Below(bound)); }

void MyFunc::LogBadSliceLength(int n) {
    engine::Debug::LogError("MyFunc.Split: slice length must be at least 1, got " + std::to_string(n));
}

engine::Tween MyFunc::TweenNumber(int64_t from, int64_t to, engine::ui::Text* text, const std::string& prefix,
                                  float duration) {
    if (!text) return engine::Tween();
    // Both callbacks hold this reference and test it before each write, since the text may be
    // destroyed during the delay or the count.
    engine::Ref<engine::ui::Text> target(text);
    return engine::Tweens::Value<int64_t>(from, to, duration,
                                          [target, prefix](int64_t value) {
                                              if (target) target->SetText(prefix + FormatMoney(value));
                                          })
        .SetDelay(0.5f)
        .SetTarget(text)
        .OnComplete([target, prefix, to] {
            if (target) target->SetText(prefix + FormatMoney(to));
        });
}

}  // namespace Puzzle
