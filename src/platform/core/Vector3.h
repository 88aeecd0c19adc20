/*
 * Supplies the 3D arithmetic used for placement, as small value operations that return new
 * vectors; the compound operators are written through the plain ones, so both give the same
 * result. Lengths, distances and the approximate equality all rest on sqrMagnitude(), which takes
 * z into account.
 */
#pragma once

#include <cmath>

#include "platform/core/Mathf.h"
#include "platform/core/Vector2.h"

namespace Toffola::Platform {

// A 3D vector of floats (z is depth only: the game is 2D). Converts to and from Vector2 (z = 0).
// Equality is approximate: closer than 1e-5.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
    // Conversion is implicit both ways, and a trip through Vector2 loses z. An expression that
    // mixes the types, such as a Vector3 plus a Vector2, is ambiguous and needs one side converted
    // explicitly.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit by design
    constexpr operator Vector2() const { return {x, y}; }      // NOLINT: implicit by design

    static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
    static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
    static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
    static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
    static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
    static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

    float sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    // Unit vector in the same direction; zero for a (near) zero vector.
    Vector3 normalized() const {
        float m = magnitude();
        // The cut-off keeps the division away from lengths at or near zero.
        return m > 1e-5f ? Vector3{x / m, y / m, z / m} : zero();
    }

    static float Distance(const Vector3& a, const Vector3& b) { return (a - b).magnitude(); }
    static float Dot(const Vector3& a, const Vector3& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z;
    }
    // Order matters, as swapping the arguments flips the sign: right() with up() gives forward().
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A t outside 0..1 extrapolates: from 0 to 10 with t = 1.5 gives 15.
    static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    // Moves current toward target by at most maxDistanceDelta, never past it.
    static Vector3 MoveTowards(const Vector3& current, const Vector3& target,
                               float maxDistanceDelta) {
        Vector3 d = target - current;
        float dist = d.magnitude();
        // The test for 0 matters when maxDistanceDelta is negative, where the first test fails and
        // the division below would be by zero. From (0, 0, 0) to (3, 4, 0) with a limit of 2.5,
        // the distance is 5 and the result (1.5, 2, 0).
        if (dist <= maxDistanceDelta || dist == 0.0f) return target;
        return current + d / dist * maxDistanceDelta;
    }
    static Vector3 Scale(const Vector3& a, const Vector3& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }

    friend Vector3 operator+(const Vector3& a, const Vector3& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend Vector3 operator-(const Vector3& a, const Vector3& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
    friend Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
    // The divisor is not checked; normalized() and MoveTowards() rule out zero before they divide.
    friend Vector3 operator/(const Vector3& a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    Vector3& operator+=(const Vector3& o) { return *this = *this + o; }
    Vector3& operator-=(const Vector3& o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    Vector3& operator/=(float s) { return *this = *this / s; }
    // Compares squares to avoid the root, hence 1e-10 for 1e-5. Being approximate it is not
    // transitive: a may equal b and b equal c while a and c differ, so it does not suit hash keys.
    // A NaN part makes vectors unequal.
    friend bool operator==(const Vector3& a, const Vector3& b) {
        return (a - b).sqrMagnitude() < 1e-10f;
    }
    friend bool operator!=(const Vector3& a, const Vector3& b) { return !(a == b); }
};

}  // namespace Toffola::Platform
