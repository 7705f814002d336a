#pragma once

#include <cassert>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/core/Vector4.h"

namespace engine {

// A 4x4 matrix acting on column vectors (M * v). Stored column by column: element (row, col) is
// m[col * 4 + row], the layout OpenGL takes without transposing.
struct Matrix4x4 {
    float m[16] = {};

    // All zero; identity() is the neutral transform.
    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 zero() { return {}; }
    static constexpr Matrix4x4 identity() {
        return {{1.0f, 0.0f, 0.0f, 0.0f},
                {0.0f, 1.0f, 0.0f, 0.0f},
                {0.0f, 0.0f, 1.0f, 0.0f},
                {0.0f, 0.0f, 0.0f, 1.0f}};
    }

    constexpr float operator()(int row, int col) const {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }
    constexpr float& operator()(int row, int col) {
        assert(row >= 0 && row < 4 && col >= 0 && col < 4);
        return m[col * 4 + row];
    }

    // The first three columns of TRS(position, rotation, scale): the rotated axes, each times its
    // scale. They depend on neither the position nor a parent, so a transform whose parent moved
    // makes its matrix again from the axes it kept.
    struct Axes {
        Vector3 right, up, forward;
    };
    static Axes TRSAxes(const Quaternion& rotation, const Vector3& scale);

    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
        return TRS(position, TRSAxes(rotation, scale));
    }
    static constexpr Matrix4x4 TRS(const Vector3& position, const Axes& axes) {
        return {Vector4(axes.right, 0.0f), Vector4(axes.up, 0.0f), Vector4(axes.forward, 0.0f),
                Vector4(position, 1.0f)};
    }
    // *this * TRS(position, rotation, scale), bit for bit, without building the TRS matrix: the
    // world pose of every transform under a parent is made this way.
    Matrix4x4 MultiplyTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) const {
        return MultiplyTRS(position, TRSAxes(rotation, scale));
    }
    constexpr Matrix4x4 MultiplyTRS(const Vector3& position, const Axes& axes) const {
        const Vector4 c0 = GetColumn(0);
        const Vector4 c1 = GetColumn(1);
        const Vector4 c2 = GetColumn(2);
        const Vector4 c3 = GetColumn(3);
        // The general product's sums in its order. The TRS matrix's last row is (0, 0, 0, 1): its
        // first three columns each add c3 * 0, the same for all three, and the last adds c3 * 1,
        // which is c3 itself.
        const Vector4 c3TimesZero = c3 * 0.0f;
        auto times = [&](const Vector3& v) { return ((c0 * v.x + c1 * v.y) + c2 * v.z); };
        return {times(axes.right) + c3TimesZero, times(axes.up) + c3TimesZero, times(axes.forward) + c3TimesZero,
                times(position) + c3};
    }
    static Matrix4x4 Translate(const Vector3& translation);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // OpenGL clip space (z in [-1, 1]) for a right-handed view space looking down -Z, which is what
    // the renderer hands it after flipping Z at the view. fov is the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    // OpenGL clip space for the same right-handed view space as Perspective.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    // The general inverse; the zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;
    bool isIdentity() const { return *this == identity(); }

    constexpr Vector4 GetColumn(int index) const {
        assert(index >= 0 && index < 4);
        return {m[index * 4], m[index * 4 + 1], m[index * 4 + 2], m[index * 4 + 3]};
    }
    constexpr Vector4 GetRow(int index) const {
        assert(index >= 0 && index < 4);
        return {m[index], m[4 + index], m[8 + index], m[12 + index]};
    }
    void SetColumn(int index, const Vector4& column);
    void SetRow(int index, const Vector4& row);
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
    // The rotation of a matrix made by TRS (columns orthogonal, any positive scale).
    Quaternion rotation() const;
    // The lengths of the first three columns; x is negative when the matrix mirrors.
    Vector3 lossyScale() const;

    // The full transform with the perspective divide.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Rotation, scale and translation only: faster for matrices whose last row is (0, 0, 0, 1).
    constexpr Vector3 MultiplyPoint3x4(const Vector3& p) const {
        return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
                m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
    }
    // Ignores the translation.
    constexpr Vector3 MultiplyVector(const Vector3& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }

    Matrix4x4 operator*(const Matrix4x4& b) const;
    constexpr Vector4 operator*(const Vector4& v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
                m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
                m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
                m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
    }
    // Approximate, column by column as Vector4 compares.
    constexpr bool operator==(const Matrix4x4& b) const {
        for (int i = 0; i < 4; ++i) {
            if (!(GetColumn(i) == b.GetColumn(i))) {
                return false;
            }
        }
        return true;
    }
};

}  // namespace engine
