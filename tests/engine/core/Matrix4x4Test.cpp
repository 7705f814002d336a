/*
 * Checks the matrix's storage order, how it composes and takes apart position, rotation and scale,
 * its inverse and its projections. Vector results are compared through Near with a tolerance. TRS
 * and MultiplyTRS are held to a stricter rule: their entries must have the same bits as a
 * reference made by PlainTRS and the ordinary matrix product.
 */
#include "engine/core/Matrix4x4.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

#include "tests/support/VectorNear.h"

namespace engine {
namespace {

using test_support::Near;

// Float comparison calls 0 and -0 equal, so the entries are compared as raw integers to catch a
// differing sign of zero.
std::array<uint32_t, 16> Bits(const Matrix4x4& m) {
    std::array<uint32_t, 16> bits{};
    for (int i = 0; i < 16; ++i) {
        bits[static_cast<size_t>(i)] = std::bit_cast<uint32_t>(m.m[i]);
    }
    return bits;
}

// TRS spelled out with the quaternion's own rotation of each axis.
Matrix4x4 PlainTRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Normalising first lets the reference take quaternions that are not of unit length. Each
    // rotated axis times its scale then forms one column, and the position forms the fourth.
    const Quaternion q = rotation.normalized();
    return {Vector4(q * Vector3::right() * scale.x, 0.0f), Vector4(q * Vector3::up() * scale.y, 0.0f),
            Vector4(q * Vector3::forward() * scale.z, 0.0f), Vector4(position, 1.0f)};
}

TEST(Matrix4x4, StorageIsColumnMajor) {
    const Matrix4x4 t = Matrix4x4::Translate({1.0f, 2.0f, 3.0f});
    // Column c starts at m[4 * c], so the translation in column 3 occupies m[12] to m[14]. The
    // call operator takes the row first: t(0, 3) is m[12].
    EXPECT_EQ(t.m[12], 1.0f);
    EXPECT_EQ(t.m[13], 2.0f);
    EXPECT_EQ(t.m[14], 3.0f);
    EXPECT_EQ(t(0, 3), 1.0f);
    EXPECT_EQ(t.GetRow(0), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(t.GetColumn(3), Vector4(1.0f, 2.0f, 3.0f, 1.0f));
    EXPECT_EQ(t.transpose()(3, 0), 1.0f);
}

TEST(Matrix4x4, TRSAppliesScaleThenRotationThenTranslation) {
    const Vector3 position(1.0f, 2.0f, 3.0f);
    const Quaternion rotation = Quaternion::AngleAxis(90.0f, Vector3::up());
    const Vector3 scale(2.0f, 3.0f, 4.0f);
    const Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);

    const Vector3 point(1.0f, 1.0f, 1.0f);
    // Scaling gives (2, 3, 4), the quarter turn about up makes that (4, 3, -2), and adding the
    // position gives (5, 5, 1). Another order of steps would end elsewhere.
    const Vector3 expected = position + rotation * Vector3::Scale(scale, point);
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(point), expected));
    EXPECT_TRUE(Near(trs.MultiplyPoint(point), expected));
    // A direction is not translated: forward is stretched to 4 by the z scale and then turned to
    // the right.
    EXPECT_TRUE(Near(trs.MultiplyVector(Vector3::forward()), Vector3::right() * 4.0f));
    EXPECT_EQ(trs, Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale));

    EXPECT_TRUE(Near(trs.GetPosition(), position));
    EXPECT_LT(Quaternion::Angle(trs.rotation(), rotation), 0.01f);
    EXPECT_TRUE(Near(trs.lossyScale(), scale));
    // The mirrored axis has to come back as -1, which the length of its column alone could not
    // tell.
    EXPECT_TRUE(Near(Matrix4x4::Scale({-1.0f, 1.0f, 1.0f}).lossyScale(), {-1.0f, 1.0f, 1.0f}));
}

// Every zero's sign included: half and quarter turns and mirroring scales make -0 entries, and a
// parent's negative translation is what the product adds to them.
TEST(Matrix4x4, TRSAndItsProductAreTheFullPathsBitForBit) {
    // The early entries mix 0, -0 and both signs of w; they turn nothing, but can lead to zeros of
    // different sign. The last two are not of unit length, and the final one is close to zero.
    const Quaternion rotations[] = {
        Quaternion::identity(),
        Quaternion(-0.0f, -0.0f, -0.0f, 1.0f),
        Quaternion(0.0f, 0.0f, -0.0f, 1.0f),
        Quaternion(0.0f, 0.0f, -0.0f, -1.0f),
        Quaternion(0.0f, -0.0f, 0.0f, 1.0f),
        Quaternion(0.0f, -0.0f, 0.0f, -1.0f),
        Quaternion::AngleAxis(180.0f, Vector3::up()),
        Quaternion::AngleAxis(-90.0f, Vector3::right()),
        Quaternion::AngleAxis(90.0f, Vector3::forward()),
        Quaternion(0.0f, 0.0f, 0.0f, -1.0f),
        Quaternion::Euler(30.0f, 45.0f, 60.0f),
        Quaternion::Euler(-170.0f, 0.001f, 89.9f),
        Quaternion(2.0f, -1.0f, 0.5f, 0.25f),
        Quaternion(1e-7f, 0.0f, 0.0f, 0.0f),
    };
    // The last scale flattens x and z, one with 0 and one with -0, so the signs of the resulting
    // zeros matter here too.
    const Vector3 scales[] = {Vector3::one(), {2.0f, 0.5f, 3.0f}, {-1.0f, 1.0f, -2.0f}, {0.0f, 1.0f, -0.0f}};
    const Vector3 positions[] = {Vector3::zero(), {-3.0f, 0.0f, 7.5f}};
    // The perspective parent has a bottom row other than (0, 0, 0, 1), so MultiplyTRS cannot treat
    // the parent as affine.
    const Matrix4x4 parents[] = {
        Matrix4x4::identity(),
        PlainTRS({-5.0f, -0.0f, 2.0f}, Quaternion::AngleAxis(180.0f, Vector3::up()), {1.0f, -1.0f, 1.0f}),
        PlainTRS({1.0f, -2.0f, -3.0f}, Quaternion::Euler(10.0f, 200.0f, -40.0f), {0.3f, 4.0f, 1.0f}),
        Matrix4x4::Perspective(60.0f, 1.5f, 0.3f, 100.0f),
    };
    // 14 rotations, 4 scales and 2 positions make 112 transforms, each also placed under 4
    // parents. ASSERT stops at the first mismatch and prints its rotation.
    for (const Quaternion& rotation : rotations) {
        for (const Vector3& scale : scales) {
            for (const Vector3& position : positions) {
                const Matrix4x4 plain = PlainTRS(position, rotation, scale);
                ASSERT_EQ(Bits(Matrix4x4::TRS(position, rotation, scale)), Bits(plain))
                    << rotation.x << " " << rotation.y << " " << rotation.z << " " << rotation.w;
                for (const Matrix4x4& parent : parents) {
                    ASSERT_EQ(Bits(parent.MultiplyTRS(position, rotation, scale)), Bits(parent * plain))
                        << rotation.x << " " << rotation.y << " " << rotation.z << " " << rotation.w;
                }
            }
        }
    }
}

TEST(Matrix4x4, InverseUndoesTheTransform) {
    // The perspective matrix needs a full 4x4 inverse, as its bottom row is not that of an affine
    // transform.
    const Matrix4x4 matrices[] = {
        Matrix4x4::TRS({5.0f, -2.0f, 7.0f}, Quaternion::Euler(30.0f, 45.0f, 60.0f), {2.0f, 0.5f, 3.0f}),
        Matrix4x4::Perspective(60.0f, 16.0f / 9.0f, 0.3f, 1000.0f),
        Matrix4x4::Ortho(-4.0f, 4.0f, -3.0f, 3.0f, 0.1f, 50.0f),
    };
    for (const auto& m : matrices) {
        EXPECT_EQ(m * m.inverse(), Matrix4x4::identity());
        EXPECT_EQ(m.inverse() * m, Matrix4x4::identity());
    }
    const Matrix4x4 trs = matrices[0];
    const Vector3 point(0.5f, -1.0f, 2.0f);
    EXPECT_TRUE(Near(trs.inverse().MultiplyPoint(trs.MultiplyPoint(point)), point));
    // Zero scale on y makes the matrix singular. The inverse is then the zero matrix instead of
    // infinities or NaN.
    EXPECT_EQ(Matrix4x4::Scale({1.0f, 0.0f, 1.0f}).inverse(), Matrix4x4::zero());
}

TEST(Matrix4x4, PerspectiveMapsTheNearAndFarPlanesOfAViewLookingDownMinusZ) {
    const float zNear = 0.5f;
    const float zFar = 100.0f;
    const Matrix4x4 projection = Matrix4x4::Perspective(90.0f, 2.0f, zNear, zFar);
    // MultiplyPoint divides by w, which brings the near plane to z = -1 and the far plane to z =
    // 1.
    EXPECT_NEAR(projection.MultiplyPoint({0.0f, 0.0f, -zNear}).z, -1.0f, 1e-5f);
    EXPECT_NEAR(projection.MultiplyPoint({0.0f, 0.0f, -zFar}).z, 1.0f, 1e-4f);
    // At 90 degrees the top edge at distance d is at height d; the sides reach aspect times further.
    EXPECT_TRUE(Near(projection.MultiplyPoint({20.0f, 10.0f, -10.0f}),
                     {1.0f, 1.0f, projection.MultiplyPoint({0.0f, 0.0f, -10.0f}).z}));

    const Matrix4x4 ortho = Matrix4x4::Ortho(-4.0f, 4.0f, -3.0f, 3.0f, 1.0f, 11.0f);
    // x from -4 to 4 and y from -3 to 3 map onto -1 to 1. The view looks down minus z, so the
    // depths 1 and 11 are the points at z = -1 and z = -11.
    EXPECT_TRUE(Near(ortho.MultiplyPoint({4.0f, -3.0f, -1.0f}), {1.0f, -1.0f, -1.0f}));
    EXPECT_TRUE(Near(ortho.MultiplyPoint({-4.0f, 3.0f, -11.0f}), {-1.0f, 1.0f, 1.0f}));
}

}  // namespace
}  // namespace engine
