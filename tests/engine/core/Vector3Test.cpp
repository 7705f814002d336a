/*
 * Checks the float and integer vector types on small cases whose answers can be worked out by
 * hand. Each test builds its own values and shares no state, so they can run in any order.
 * EXPECT_EQ between float vectors uses their approximate equality, while lengths, angles and dot
 * products are compared as plain floats.
 */
#include "engine/core/Vector3.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/Vector2.h"
#include "engine/core/Vector2Int.h"
#include "engine/core/Vector3Int.h"
#include "engine/core/Vector4.h"

namespace engine {
namespace {

TEST(Vector3, EqualityIsApproximate) {
    // A gap of about 5e-6 in one component still counts as equal and one of 1e-4 does not, so the
    // tolerance lies between them.
    EXPECT_EQ(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.000005f));
    EXPECT_NE(Vector3(1.0f, 2.0f, 3.0f), Vector3(1.0f, 2.0f, 3.0001f));
}

TEST(Vector3, NormalisingAVeryShortVectorGivesZero) {
    EXPECT_EQ(Vector3(3.0f, 0.0f, 4.0f).normalized(), Vector3(0.6f, 0.0f, 0.8f));
    const Vector3 tiny(5e-6f, 0.0f, 0.0f);
    // The squared length is compared as a float because the approximate equality could take a
    // vector this short for zero even if it came back unchanged.
    EXPECT_EQ(tiny.normalized().sqrMagnitude(), 0.0f);
    EXPECT_EQ(Vector2(0.0f, 5e-6f).normalized().sqrMagnitude(), 0.0f);
    EXPECT_EQ(Vector4(0.0f, 0.0f, 0.0f, 5e-6f).normalized().sqrMagnitude(), 0.0f);
}

TEST(Vector3, CrossFollowsTheLeftHandedAxes) {
    EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
    EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
    EXPECT_EQ(Vector3::Cross(Vector3::forward(), Vector3::right()), Vector3::up());
}

TEST(Vector3, AnglesInDegrees) {
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::right()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle(Vector3::forward(), Vector3::back()), 180.0f);
    // A zero vector has no direction, so the angle is defined as 0 instead of coming out as NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), Vector3::right()), 0.0f);
    // Turning from forward to right is a positive turn about up, as AngleAxis reads it.
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90.0f);
    EXPECT_FLOAT_EQ(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90.0f);
}

TEST(Vector3, SmoothDampReachesTheTargetAndKeepsItsVelocityAtAZeroStep) {
    Vector3 velocity(1.0f, 0.0f, 0.0f);
    const Vector3 start(0.0f, 0.0f, 0.0f);
    const Vector3 target(10.0f, 0.0f, -5.0f);
    // A step of zero time must return the start and leave the velocity alone; dividing by that
    // time would spoil both.
    EXPECT_EQ(Vector3::SmoothDamp(start, target, velocity, 0.2f, Mathf::Infinity, 0.0f), start);
    EXPECT_EQ(velocity, Vector3(1.0f, 0.0f, 0.0f));

    velocity = Vector3::zero();
    Vector3 position = start;
    for (int frame = 0; frame < 120; ++frame) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.2f, Mathf::Infinity, 1.0f / 60.0f);
        // The dot product starts at 125, the squared distance from start to target, and falls
        // towards 0 on the way. A larger value would mean the position had backed away from the
        // target.
        ASSERT_LE(Vector3::Dot(position - target, start - target),
                  Vector3::Dot(start - target, start - target));
    }
    EXPECT_NEAR(Vector3::Distance(position, target), 0.0f, 1e-3f);
}

TEST(Vector3, MoveTowardsAndRotateTowardsStopAtTheTarget) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10.0f, 0.0f, 0.0f), 3.0f),
              Vector3(3.0f, 0.0f, 0.0f));
    // The target is 1 away and the step is 3, so the move ends on the target instead of passing
    // it.
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1.0f, 0.0f, 0.0f), 3.0f),
              Vector3(1.0f, 0.0f, 0.0f));

    // Angle and length have separate limits: 45 of the 90 degrees are turned, and the length grows
    // from 1 by 0.5 towards 2.
    const Vector3 quarter =
        Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 2.0f, Mathf::PI / 4.0f, 0.5f);
    EXPECT_NEAR(Vector3::Angle(quarter, Vector3::forward()), 45.0f, 1e-3f);
    EXPECT_NEAR(quarter.magnitude(), 1.5f, 1e-5f);
    EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 10.0f, 1.0f), Vector3::right());
    // Opposite directions still turn.
    const Vector3 away = Vector3::RotateTowards(Vector3::forward(), Vector3::back(), Mathf::PI / 2.0f, 0.0f);
    // Opposite vectors have a zero cross product and so no unique turning axis. Only being
    // perpendicular to forward is checked, not which side the turn took.
    EXPECT_NEAR(Vector3::Dot(away, Vector3::forward()), 0.0f, 1e-5f);
}

TEST(Vector3, SlerpTurnsDirectionAndBlendsLength) {
    const Vector3 halfway = Vector3::Slerp(Vector3::forward(), Vector3::right() * 3.0f, 0.5f);
    EXPECT_NEAR(Vector3::Angle(halfway, Vector3::forward()), 45.0f, 1e-3f);
    EXPECT_NEAR(halfway.magnitude(), 2.0f, 1e-5f);
    // A fraction of 2 is clamped to 1, giving the end vector.
    EXPECT_EQ(Vector3::Slerp(Vector3::forward(), Vector3::right(), 2.0f), Vector3::right());
}

TEST(Vector3, ProjectionsAndReflection) {
    const Vector3 v(2.0f, 3.0f, 4.0f);
    EXPECT_EQ(Vector3::Project(v, Vector3::up() * 5.0f), Vector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::up()), Vector3(2.0f, 0.0f, 4.0f));
    // A zero normal gives no direction to project on, so the projection is zero and the plane
    // version returns the vector whole.
    EXPECT_EQ(Vector3::Project(v, Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(v, Vector3::zero()), v);
    EXPECT_EQ(Vector3::Reflect(Vector3(1.0f, -1.0f, 0.0f), Vector3::up()), Vector3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0.0f, 0.0f, 10.0f), 2.0f), Vector3(0.0f, 0.0f, 2.0f));
}

TEST(Vector3, ConversionsToOtherVectors) {
    const Vector3 v(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(static_cast<Vector2>(v), Vector2(1.0f, 2.0f));
    EXPECT_EQ(Vector3(Vector2(1.0f, 2.0f)), Vector3(1.0f, 2.0f, 0.0f));
    EXPECT_EQ(static_cast<Vector3>(Vector4(v, 1.0f)), v);
    // Floor goes down, so -0.5 becomes -1 where a plain cast to int would give 0.
    EXPECT_EQ(Vector3Int::FloorToInt(Vector3(-0.5f, 1.5f, 2.0f)), Vector3Int(-1, 1, 2));
    EXPECT_EQ(static_cast<Vector3>(Vector3Int(1, 2, 3)), v);
    // Halves round to the even neighbour: 1.5 goes up to 2 and 2.5 goes down to 2.
    EXPECT_EQ(Vector2Int::RoundToInt(Vector2(1.5f, 2.5f)), Vector2Int(2, 2));
    const std::unordered_set<Vector2Int> cells{{1, 2}, {2, 1}, {1, 2}};
    EXPECT_EQ(cells.size(), 2u);
}

}  // namespace
}  // namespace engine
