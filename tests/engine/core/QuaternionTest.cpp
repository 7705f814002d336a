/*
 * Checks the turning sense of rotations, Euler conversion both ways, angles between rotations,
 * interpolation and inverses. Many checks look at what a rotation does to a vector or at the angle
 * between two rotations, because q and -q describe the same one and Euler angles are not unique.
 * Degenerate input, such as a zero axis, a zero look direction or a zero quaternion, must lead to
 * no rotation instead of NaN.
 */
#include "engine/core/Quaternion.h"

#include <gtest/gtest.h>

#include "tests/support/VectorNear.h"

namespace engine {
namespace {

using test_support::Near;

TEST(Quaternion, RotationsFollowTheLeftHandedConvention) {
    // Each row turns one vector and names the direction it must reach. Euler angles roll about z
    // first, then pitch about x, then yaw about y: (45, 90, 0) takes forward to (0, -0.71, 0.71)
    // and from there to (0.71, -0.71, 0).
    const struct {
        const char* name;
        Quaternion rotation;
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {"AngleAxis(90, up) forward", Quaternion::AngleAxis(90.0f, Vector3::up()), Vector3::forward(),
         Vector3::right()},
        {"Euler(0, 90, 0) forward", Quaternion::Euler(0.0f, 90.0f, 0.0f), Vector3::forward(),
         Vector3::right()},
        {"Euler(90, 0, 0) forward", Quaternion::Euler(90.0f, 0.0f, 0.0f), Vector3::forward(),
         Vector3::down()},
        {"Euler(0, 0, 90) right", Quaternion::Euler(0.0f, 0.0f, 90.0f), Vector3::right(), Vector3::up()},
        // Pitch is applied in the yawed frame: look down after turning right.
        {"Euler(90, 90, 0) forward", Quaternion::Euler(90.0f, 90.0f, 0.0f), Vector3::forward(),
         Vector3::down()},
        {"Euler(0, 90, 90) right", Quaternion::Euler(0.0f, 90.0f, 90.0f), Vector3::right(), Vector3::up()},
        {"Euler(45, 90, 0) forward", Quaternion::Euler(45.0f, 90.0f, 0.0f), Vector3::forward(),
         Vector3(0.70710678f, -0.70710678f, 0.0f)},
        {"LookRotation(right)", Quaternion::LookRotation(Vector3::right()), Vector3::forward(),
         Vector3::right()},
        {"LookRotation(right) up", Quaternion::LookRotation(Vector3::right()), Vector3::up(), Vector3::up()},
        {"LookRotation(down, forward)", Quaternion::LookRotation(Vector3::down(), Vector3::forward()),
         Vector3::up(), Vector3::forward()},
        {"LookRotation(zero)", Quaternion::LookRotation(Vector3::zero()), Vector3::forward(),
         Vector3::forward()},
        {"LookRotation(up, up)", Quaternion::LookRotation(Vector3::up(), Vector3::up()), Vector3::forward(),
         Vector3::up()},
        {"FromToRotation(forward, up)", Quaternion::FromToRotation(Vector3::forward(), Vector3::up()),
         Vector3::forward(), Vector3::up()},
        {"FromToRotation(forward, back)", Quaternion::FromToRotation(Vector3::forward(), Vector3::back()),
         Vector3::forward(), Vector3::back()},
        {"AngleAxis about zero axis", Quaternion::AngleAxis(90.0f, Vector3::zero()), Vector3::right(),
         Vector3::right()},
    };
    for (const auto& c : cases) {
        // Only the turned vector is compared. For opposite directions, or an up hint parallel to
        // the look direction, several rotations would fit equally well.
        EXPECT_TRUE(Near(c.rotation * c.in, c.out)) << c.name;
    }
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, EulerAnglesRoundTripIntoZeroTo360) {
    // Angles come back in [0, 360), so -10 reads 350 and 370 reads 10. At a pitch of 90, yaw and
    // roll turn about the same line and only their difference counts: 30 - 20 = 10, reported as
    // yaw with zero roll.
    const struct {
        Vector3 in;
        Vector3 out;
    } cases[] = {
        {{10.0f, 20.0f, 30.0f}, {10.0f, 20.0f, 30.0f}},
        {{-10.0f, -20.0f, -30.0f}, {350.0f, 340.0f, 330.0f}},
        {{0.0f, 370.0f, 0.0f}, {0.0f, 10.0f, 0.0f}},
        {{80.0f, 200.0f, 300.0f}, {80.0f, 200.0f, 300.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, -0.001f, 0.0f}, {0.0f, 359.999f, 0.0f}},
        {{90.0f, 30.0f, 0.0f}, {90.0f, 30.0f, 0.0f}},
        {{-90.0f, 30.0f, 0.0f}, {270.0f, 30.0f, 0.0f}},
        // At straight down, roll folds into yaw.
        {{90.0f, 30.0f, 20.0f}, {90.0f, 10.0f, 0.0f}},
    };
    for (const auto& c : cases) {
        const Vector3 euler = Quaternion::Euler(c.in).eulerAngles();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(euler[axis], 0.0f);
            EXPECT_LT(euler[axis], 360.0f);
        }
        EXPECT_TRUE(Near(euler, c.out, 0.05f)) << c.in.x << ", " << c.in.y << ", " << c.in.z;
        // Rebuilding the rotation from the angles read back shows that they still mean the same
        // turn, even where they are written differently from the input.
        EXPECT_LT(Quaternion::Angle(Quaternion::Euler(euler), Quaternion::Euler(c.in)), 0.05f);
    }
    // A pitch beyond 90 comes back as the same rotation written another way.
    const Quaternion over = Quaternion::Euler(120.0f, 0.0f, 0.0f);
    // The pitch is reported as 180 - 120 = 60, and half turns of yaw and roll make up for it.
    EXPECT_TRUE(Near(over.eulerAngles(), {60.0f, 180.0f, 180.0f}, 0.05f));
}

TEST(Quaternion, AngleReadsZeroBelowWhatAFloatAcosResolves) {
    const Quaternion base = Quaternion::Euler(10.0f, 20.0f, 30.0f);
    // The dot product of two unit quaternions is the cosine of half the angle between them. For
    // 0.04 degrees that is about 1 - 6e-8, one float step from 1, so the angle reads as exactly 0.
    EXPECT_EQ(Quaternion::Angle(base, base * Quaternion::AngleAxis(0.04f, Vector3::up())), 0.0f);
    EXPECT_NEAR(Quaternion::Angle(base, base * Quaternion::AngleAxis(1.0f, Vector3::up())), 1.0f, 0.01f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::AngleAxis(90.0f, Vector3::right())),
                90.0f, 1e-3f);
    // q and -q are the same rotation.
    const Quaternion negated{-base.x, -base.y, -base.z, -base.w};
    // Their dot product is -1. Without taking its absolute value the angle would come out as 360.
    EXPECT_EQ(Quaternion::Angle(base, negated), 0.0f);
}

TEST(Quaternion, InterpolationTakesTheShortWay) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::AngleAxis(90.0f, Vector3::up());
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-3f);
    // Slerp clamps its parameter to 1 and ends on b, while the unclamped form goes on to twice 90
    // degrees.
    EXPECT_EQ(Quaternion::Slerp(a, b, 2.0f), b);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::SlerpUnclamped(a, b, 2.0f)), 180.0f, 1e-2f);
    // This is the same rotation as b with the opposite sign. Unless the sign is flipped back, the
    // path covers the remaining 270 degrees, and its middle is 135 degrees from a instead of 45.
    const Quaternion negatedB{-b.x, -b.y, -b.z, -b.w};
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, negatedB, 0.5f)), 45.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Lerp(a, negatedB, 0.5f)), 45.0f, 1e-3f);
    EXPECT_EQ(Quaternion::Lerp(a, b, -1.0f), a);

    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30.0f)), 30.0f, 1e-3f);
    // A step larger than the 90 degrees between them stops at b and does not overshoot.
    EXPECT_EQ(Quaternion::RotateTowards(a, b, 100.0f), b);
}

TEST(Quaternion, InverseAndAngleAxisUndoEachOther) {
    const Quaternion q = Quaternion::Euler(30.0f, 60.0f, -15.0f);
    const Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());

    float angle = 0.0f;
    Vector3 axis;
    Quaternion::AngleAxis(70.0f, Vector3(1.0f, 1.0f, 0.0f)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 70.0f, 1e-3f);
    // The axis is returned at unit length, although (1, 1, 0) was passed in.
    EXPECT_TRUE(Near(axis, Vector3(1.0f, 1.0f, 0.0f).normalized()));
    // The identity has no axis of its own, so the result is fixed as right with an angle of 0.
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(axis, Vector3::right());
}

TEST(Quaternion, NormalisingZeroGivesIdentity) {
    // A zero quaternion has no length to divide by and becomes the identity.
    EXPECT_EQ(Quaternion(0.0f, 0.0f, 0.0f, 0.0f).normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion(0.0f, 0.0f, 0.0f, 2.0f).normalized(), Quaternion::identity());
}

}  // namespace
}  // namespace engine
