/*
 * A plain value type for colours, with named constants, conversion from bytes, blending and
 * per-channel arithmetic. The operators treat alpha like the other channels and do not clamp, so
 * results can leave 0..1; only the blend factor of Lerp is limited.
 */
#pragma once

#include "platform/core/Mathf.h"

namespace Toffola::Platform {

// An RGBA colour with float channels in 0..1.
struct Color {
    // The default is opaque black, unlike clear(), whose alpha is 0.
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // Not pure (1, 1, 0) but a slightly warmer tone, equal to FromBytes(255, 235, 4).
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    // From 8-bit channels.
    static constexpr Color FromBytes(int r8, int g8, int b8, int a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    static Color Lerp(const Color& x, const Color& y, float t) {
        // Keeps the result between the two colours: t = 1.5 gives y, and 0.25 from black to white
        // gives 0.25 grey.
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }

    friend Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    // Alpha is subtracted too, so the difference of two opaque colours has alpha 0.
    friend Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Scaling by 0.5 also halves alpha: white becomes a half-transparent grey.
    friend Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend Color operator/(const Color& x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }
    // Allows for rounding in float arithmetic. The tolerance is far below one 8-bit step (about
    // 0.0039), so neighbouring byte values still differ.
    friend bool operator==(const Color& x, const Color& y) {
        return Mathf::Abs(x.r - y.r) < 1e-5f && Mathf::Abs(x.g - y.g) < 1e-5f &&
               Mathf::Abs(x.b - y.b) < 1e-5f && Mathf::Abs(x.a - y.a) < 1e-5f;
    }
    friend bool operator!=(const Color& x, const Color& y) { return !(x == y); }
};

}  // namespace Toffola::Platform
