#pragma once
// How a tween mixes two values of a type. Both end points are exact: Lerp(a, b, 0) is a
// and Lerp(a, b, 1) is b, bit for bit.
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/math.h"

namespace engine {

template <class T>
struct TweenLerp;  // specialised below for every type a value tween accepts

template <class T>
concept Tweenable = requires(const T& a, float t) {
    {TweenLerp<T>::Lerp(a, a, t)};
    {TweenLerp<T>::Add(a, a)};
};

template <>
struct TweenLerp<float> {
    static float Lerp(float a, float b, float t) { return (1 - t) * a + t * b; }
    static float Add(float a, float b) { return a + b; }
};

template <>
struct TweenLerp<double> {
    static double Lerp(double a, double b, float t) { return (1 - static_cast<double>(t)) * a + t * b; }
    static double Add(double a, double b) { return a + b; }
};

// Whole numbers round to the nearest step; long double keeps all 64 bits of the ends.
template <>
struct TweenLerp<int64_t> {
    static int64_t Lerp(int64_t a, int64_t b, float t) {
        if (t <= 0) return a;
        if (t >= 1) return b;
        const long double v =
            static_cast<long double>(a) + (static_cast<long double>(b) - static_cast<long double>(a)) * t;
        const long double lo = static_cast<long double>(std::numeric_limits<int64_t>::min());
        const long double hi = static_cast<long double>(std::numeric_limits<int64_t>::max());
        if (v <= lo) return std::numeric_limits<int64_t>::min();
        if (v >= hi) return std::numeric_limits<int64_t>::max();
        return std::llroundl(v);
    }
    static int64_t Add(int64_t a, int64_t b) { return a + b; }
};

template <>
struct TweenLerp<int> {
    static int Lerp(int a, int b, float t) { return static_cast<int>(TweenLerp<int64_t>::Lerp(a, b, t)); }
    static int Add(int a, int b) { return a + b; }
};

template <>
struct TweenLerp<Vector2> {
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return (1 - t) * a + t * b; }
    static Vector2 Add(const Vector2& a, const Vector2& b) { return a + b; }
};

template <>
struct TweenLerp<Vector3> {
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return (1 - t) * a + t * b; }
    static Vector3 Add(const Vector3& a, const Vector3& b) { return a + b; }
};

template <>
struct TweenLerp<Vector4> {
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return (1 - t) * a + t * b; }
    static Vector4 Add(const Vector4& a, const Vector4& b) { return a + b; }
};

template <>
struct TweenLerp<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        const float s = 1 - t;
        return {s * a.r + t * b.r, s * a.g + t * b.g, s * a.b + t * b.b, s * a.a + t * b.a};
    }
    static Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
};

}  // namespace engine
