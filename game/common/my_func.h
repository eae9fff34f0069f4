#pragma once
// Small helpers shared by the whole game: the short money format, random picks and
// shuffles, slicing lists, and moving an object tree to a layer.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"

#include "engine/tween/tween.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace Puzzle {

class MyFunc {
public:
    // 999 -> "999", 1000 -> "1.0K", 1999 -> "1.9K", -1500 -> "-1.5K", 999999999 -> "1,000.0M".
    // The largest of 1000 (K), 1000000 (M), 1000000000 (B) not above |number| divides it
    // in single precision; the quotient is cut (not rounded) to one decimal and written
    // with thousands separators. Below 1000 the number is written as it is.
    static std::string FormatMoney(int64_t number);

    // A uniformly chosen element (shared generator); none for an empty list.
    template <class List>
    static auto RandomValue(const List& items) -> std::optional<std::decay_t<decltype(items[0])>> {
        const size_t count = std::size(items);
        if (count == 0) return std::nullopt;
        return items[PickBelow(count)];
    }

    // The position plus independent uniform offsets in [-delta, +delta] on each axis.
    static engine::Vector3 GetRandomPosition(const engine::Vector3& position, float deltaX, float deltaY, float deltaZ);

    // After 0.5 s, counts from `from` to `to` over `duration` seconds, writing
    // prefix + FormatMoney(value) into `text` on every step and prefix + FormatMoney(to)
    // at the end. The count stops quietly if the text goes away.
    static engine::Tween TweenNumber(int64_t from, int64_t to, engine::ui::Text* text, const std::string& prefix,
                                     float duration);

    // Puts the object and all its descendants (inactive ones too) on `layer`.
    static void ChangeLayers(engine::GameObject* object, int layer);

    // In place: for i from 0 to n-1, swaps element i with one drawn uniformly from i..n-1.
    template <class List>
    static void Shuffle(List& list) {
        const size_t count = std::size(list);
        for (size_t i = 0; i < count; ++i) {
            const size_t j = i + PickBelow(count - i);
            using std::swap;
            swap(list[i], list[j]);
        }
    }

    // Consecutive slices of `n` elements; the last one is shorter when n does not divide
    // the length. n below 1 is a caller's mistake: logged, no slices.
    template <class T>
    static std::vector<std::vector<T>> Split(const std::vector<T>& list, int n) {
        std::vector<std::vector<T>> slices;
        if (n < 1) {
            LogBadSliceLength(n);
            return slices;
        }
        const size_t step = static_cast<size_t>(n);
        for (size_t start = 0; start < list.size(); start += step) {
            const size_t end = std::min(list.size(), start + step);
            slices.emplace_back(list.begin() + static_cast<std::ptrdiff_t>(start),
                                list.begin() + static_cast<std::ptrdiff_t>(end));
        }
        return slices;
    }

private:
    // Uniform in [0, bound) from the shared generator.
    static size_t PickBelow(size_t bound);
    static void LogBadSliceLength(int n);
};

}  // namespace Puzzle
