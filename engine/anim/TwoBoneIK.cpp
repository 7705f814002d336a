/*
 * Poses a limb by rotations alone. Solve finds in world space where the middle joint has to stand,
 * swings the upper bone to bring it there, then aims the lower bone from the joint's new place.
 * SolveRotation sets the end bone's world rotation by itself and belongs after Solve, whose turns
 * carry the bones below along.
 */
#include "engine/anim/TwoBoneIK.h"

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"

namespace engine::anim {
namespace {

// Rotates a bone in world space by `delta` about its own position.
void RotateWorld(Transform& bone, const Quaternion& delta) {
    bone.SetRotation((delta * bone.rotation()).normalized());
}

}  // namespace

void TwoBoneIK::Solve(Transform& upper, Transform& middle, Transform& end, const Vector3& target,
                      float positionWeight, const Vector3& hint, float hintWeight) {
    const float weight = Mathf::Clamp01(positionWeight);
    if (weight <= 0.0f) {
        return;
    }
    const Vector3 a = upper.position();
    const Vector3 b = middle.position();
    // The weight moves the goal, not the finished rotations: at 0.5 the limb solves fully for the
    // point halfway to the target.
    const Vector3 goal = Vector3::Lerp(end.position(), target, weight);
    const float upperLength = Vector3::Distance(a, b);
    const float lowerLength = Vector3::Distance(b, end.position());
    const Vector3 line = (goal - a).normalized();
    // Without a length or a direction there is no triangle to solve, and a zero upper length would
    // divide by zero below.
    if (upperLength <= 0.0f || lowerLength <= 0.0f || line.sqrMagnitude() <= 0.0f) {
        return;
    }
    const float distance = Mathf::Clamp(Vector3::Distance(a, goal), Mathf::Abs(upperLength - lowerLength),
                                        upperLength + lowerLength);

    // The side the middle joint bends to: where it bends now, turned towards the hint by its weight.
    Vector3 bend = Vector3::ProjectOnPlane(b - a, line).normalized();
    const Vector3 towardsHint = Vector3::ProjectOnPlane(hint - a, line).normalized();
    if (hintWeight > 0.0f && towardsHint.sqrMagnitude() > 0.0f) {
        bend = bend.sqrMagnitude() > 0.0f
                   ? Vector3::Slerp(bend, towardsHint, Mathf::Clamp01(hintWeight)).normalized()
                   : towardsHint;
    }
    // A straight limb without a usable hint has no side to bend to. Up serves unless the line runs
    // along it; then forward does.
    if (bend.sqrMagnitude() <= 0.0f) {
        bend = Vector3::ProjectOnPlane(Vector3::up(), line).normalized();
        if (bend.sqrMagnitude() <= 0.0f) {
            bend = Vector3::ProjectOnPlane(Vector3::forward(), line).normalized();
        }
    }

    // Where the middle joint must stand (law of cosines at the upper joint), then aim both bones.
    const float cosine = (upperLength * upperLength + distance * distance - lowerLength * lowerLength) /
                         (2.0f * upperLength * distance);
    // Lengths 3 and 4 at distance 5 give (9 + 25 - 16) / 30 = 0.6, so the middle joint stands 1.8
    // along the line and 2.4 to the bend side. The clamp keeps rounding at full stretch from
    // pushing the cosine outside what Acos accepts.
    const float angle = Mathf::Acos(Mathf::Clamp(cosine, -1.0f, 1.0f));
    const Vector3 middleGoal = a + (line * Mathf::Cos(angle) + bend * Mathf::Sin(angle)) * upperLength;
    RotateWorld(upper, Quaternion::FromToRotation(b - a, middleGoal - a));
    // Read again, since the upper bone's turn has moved both the middle joint and the end.
    const Vector3 middleNow = middle.position();
    RotateWorld(middle, Quaternion::FromToRotation(end.position() - middleNow, goal - middleNow));
}

void TwoBoneIK::SolveRotation(Transform& end, const Quaternion& rotation, float weight) {
    const float w = Mathf::Clamp01(weight);
    if (w > 0.0f) {
        end.SetRotation(Quaternion::Slerp(end.rotation(), rotation, w));
    }
}

}  // namespace engine::anim
