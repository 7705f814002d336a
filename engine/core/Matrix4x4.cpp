#include "engine/core/Matrix4x4.h"

namespace engine {
namespace {

// The 2x2 minors that both the determinant and the inverse are built from: upper ones from rows 0
// and 1, lower ones from rows 2 and 3.
struct Minors {
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;
};

Minors MinorsOf(const Matrix4x4& a) {
    return {a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1), a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2),
            a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3), a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2),
            a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3), a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3),
            a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1), a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2),
            a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3), a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2),
            a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3), a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3)};
}

float DeterminantOf(const Minors& k) {
    return k.s0 * k.c5 - k.s1 * k.c4 + k.s2 * k.c3 + k.s3 * k.c2 - k.s4 * k.c1 + k.s5 * k.c0;
}

}  // namespace

// q * axis * scale as the quaternion's rotation of a vector computes it (v + t w + u x t, with u the
// vector part and t = 2 u x v), for the three unit axes, with every product by one of the axis's
// zeros left out. Each term left out is a finite number times zero, so every sum keeps its value;
// and the full sum for a component where the axis is 0 starts from 0 + t w, which is never -0, so
// it can only end in +0 where it ends in a zero: the trailing + 0.0f makes the short sum do the
// same. Where the axis is 1, 1 + 0 w is 1 exactly. The result is the full rotation's, bit for bit.
Matrix4x4::Axes Matrix4x4::TRSAxes(const Quaternion& rotation, const Vector3& scale) {
    const Quaternion q = rotation.normalized();
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    const float w = q.w;
    Axes axes;
    {
        // u x right = (0, z, -y).
        const float ty = z * 2.0f;
        const float tz = -y * 2.0f;
        axes.right =
            Vector3(1.0f + (y * tz - z * ty), (ty * w - x * tz) + 0.0f, (tz * w + x * ty) + 0.0f) * scale.x;
    }
    {
        // u x up = (-z, 0, x).
        const float tx = -z * 2.0f;
        const float tz = x * 2.0f;
        axes.up =
            Vector3((tx * w + y * tz) + 0.0f, 1.0f + (z * tx - x * tz), (tz * w - y * tx) + 0.0f) * scale.y;
    }
    {
        // u x forward = (y, -x, 0).
        const float tx = y * 2.0f;
        const float ty = -x * 2.0f;
        axes.forward =
            Vector3((tx * w - z * ty) + 0.0f, (ty * w + z * tx) + 0.0f, 1.0f + (x * ty - y * tx)) * scale.z;
    }
    return axes;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& translation) {
    Matrix4x4 result = identity();
    result.SetColumn(3, Vector4(translation, 1.0f));
    return result;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    return TRS(Vector3::zero(), rotation, Vector3::one());
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    Matrix4x4 result;
    result(0, 0) = scale.x;
    result(1, 1) = scale.y;
    result(2, 2) = scale.z;
    result(3, 3) = 1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    const float focal = 1.0f / Mathf::Tan(fov * Mathf::Deg2Rad * 0.5f);
    const float depth = zNear - zFar;
    Matrix4x4 result;
    result(0, 0) = focal / aspect;
    result(1, 1) = focal;
    result(2, 2) = (zFar + zNear) / depth;
    result(2, 3) = 2.0f * zFar * zNear / depth;
    result(3, 2) = -1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 result = identity();
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = -2.0f / (zFar - zNear);
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return result;
}

float Matrix4x4::determinant() const {
    return DeterminantOf(MinorsOf(*this));
}

Matrix4x4 Matrix4x4::inverse() const {
    const Minors k = MinorsOf(*this);
    const float det = DeterminantOf(k);
    if (det == 0.0f) {
        return zero();
    }
    const Matrix4x4& a = *this;
    const float s = 1.0f / det;
    Matrix4x4 b;
    b(0, 0) = (a(1, 1) * k.c5 - a(1, 2) * k.c4 + a(1, 3) * k.c3) * s;
    b(0, 1) = (-a(0, 1) * k.c5 + a(0, 2) * k.c4 - a(0, 3) * k.c3) * s;
    b(0, 2) = (a(3, 1) * k.s5 - a(3, 2) * k.s4 + a(3, 3) * k.s3) * s;
    b(0, 3) = (-a(2, 1) * k.s5 + a(2, 2) * k.s4 - a(2, 3) * k.s3) * s;
    b(1, 0) = (-a(1, 0) * k.c5 + a(1, 2) * k.c2 - a(1, 3) * k.c1) * s;
    b(1, 1) = (a(0, 0) * k.c5 - a(0, 2) * k.c2 + a(0, 3) * k.c1) * s;
    b(1, 2) = (-a(3, 0) * k.s5 + a(3, 2) * k.s2 - a(3, 3) * k.s1) * s;
    b(1, 3) = (a(2, 0) * k.s5 - a(2, 2) * k.s2 + a(2, 3) * k.s1) * s;
    b(2, 0) = (a(1, 0) * k.c4 - a(1, 1) * k.c2 + a(1, 3) * k.c0) * s;
    b(2, 1) = (-a(0, 0) * k.c4 + a(0, 1) * k.c2 - a(0, 3) * k.c0) * s;
    b(2, 2) = (a(3, 0) * k.s4 - a(3, 1) * k.s2 + a(3, 3) * k.s0) * s;
    b(2, 3) = (-a(2, 0) * k.s4 + a(2, 1) * k.s2 - a(2, 3) * k.s0) * s;
    b(3, 0) = (-a(1, 0) * k.c3 + a(1, 1) * k.c1 - a(1, 2) * k.c0) * s;
    b(3, 1) = (a(0, 0) * k.c3 - a(0, 1) * k.c1 + a(0, 2) * k.c0) * s;
    b(3, 2) = (-a(3, 0) * k.s3 + a(3, 1) * k.s1 - a(3, 2) * k.s0) * s;
    b(3, 3) = (a(2, 0) * k.s3 - a(2, 1) * k.s1 + a(2, 2) * k.s0) * s;
    return b;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            result(row, col) = (*this)(col, row);
        }
    }
    return result;
}

void Matrix4x4::SetColumn(int index, const Vector4& column) {
    for (int row = 0; row < 4; ++row) {
        (*this)(row, index) = column[row];
    }
}

void Matrix4x4::SetRow(int index, const Vector4& row) {
    for (int col = 0; col < 4; ++col) {
        (*this)(index, col) = row[col];
    }
}

Quaternion Matrix4x4::rotation() const {
    // The x column is left out, so a mirrored matrix reads as a negative x scale.
    return Quaternion::LookRotation(static_cast<Vector3>(GetColumn(2)), static_cast<Vector3>(GetColumn(1)));
}

Vector3 Matrix4x4::lossyScale() const {
    const Vector3 right = static_cast<Vector3>(GetColumn(0));
    const Vector3 up = static_cast<Vector3>(GetColumn(1));
    const Vector3 forward = static_cast<Vector3>(GetColumn(2));
    const float mirror = Vector3::Dot(Vector3::Cross(up, forward), right) < 0.0f ? -1.0f : 1.0f;
    return {right.magnitude() * mirror, up.magnitude(), forward.magnitude()};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& point) const {
    const Vector4 result = *this * Vector4(point, 1.0f);
    return Vector3{result.x, result.y, result.z} / result.w;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& b) const {
    Matrix4x4 result;
    for (int col = 0; col < 4; ++col) {
        const Vector4 column = *this * b.GetColumn(col);
        result.SetColumn(col, column);
    }
    return result;
}

}  // namespace engine
