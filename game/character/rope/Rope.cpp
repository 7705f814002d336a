/*
 * Shows a rope as a line from HookPlaceholder to a fixed or moving end and steps it through timed
 * states. The shooting methods set the ends and call StartLine; Update then reveals the curve,
 * straightens it and either holds it as a two-point line or, after a failed shot, shrinks it away.
 * The holding state has no timer and lasts until Decrease, Disable or a new shot. The line's
 * points are local to the rope's transform, which FollowHook re-aims before each state's step.
 */
#include "game/character/rope/Rope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace RopeNamespace {

using engine::Mathf;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::render::LineRenderer;
using engine::render::Material;

void Rope::Awake() {
    state = State::disabled;
    SetUp();
    if (lr)
        lr->SetEnabled(false);
}

void Rope::SetUp() {
    if (lr)
        return;
    lr = GetComponent<LineRenderer>();
    if (!lr)
        return;
    lr->useWorldSpace = false;
    mat = lr->sharedMaterial();
    // The renderer's fallback material is shared by every line: the reveal needs one of the rope's own.
    if (!mat) {
        mat = std::make_shared<Material>("Sprites/Default");
        lr->SetSharedMaterial(mat);
    }
}

bool Rope::RopeEnabled() const {
    return lr && lr->enabled();
}

Vector3 Rope::target() const {
    // An empty movingTarget, whether never set or because its object is gone, leaves the static
    // end in force.
    if (movingTarget)
        return movingTarget->position() + offset;
    return staticTarget;
}

void Rope::SetRopeExpandProgress(float n) {
    if (mat)
        mat->SetFloat(ProgressProperty, n);
}

void Rope::ShootTarget(const Vector3& target, float incTime, float strTime, bool /*useDelay*/) {
    transform().SetPosition(HookPlaceholder->position());
    transform().LookAt(target);
    movingTarget = nullptr;
    const float distance = Vector3::Distance(transform().position(), target);
    // A target this near starts no line and leaves the current state running.
    if (distance <= MinTargetDistance)
        return;
    failShoot = false;
    staticTarget = target;
    StartLine(distance, incTime, strTime);
}

void Rope::ShootMovingTarget(const Ref<Transform>& target, const Vector3& offset, float incTime,
                             float strTime, bool /*useDelay*/) {
    transform().SetPosition(HookPlaceholder->position());
    transform().LookAt(*target);
    movingTarget = target;
    this->offset = offset;
    failShoot = false;
    const Vector3 end = target->position() + offset;
    // Kept as the end to hold should the target object go away while the rope is out.
    staticTarget = end;
    StartLine(Vector3::Distance(transform().position(), end), incTime, strTime);
}

void Rope::ShootFail(const Vector3& direction, float maxDistance, float incTime, float strTime,
                     bool /*useDelay*/) {
    failShoot = true;
    transform().SetPosition(HookPlaceholder->position());
    transform().SetForward(direction);
    // The end travels with the hook.
    movingTarget = engine::MakeRef(transform());
    offset = direction * maxDistance;
    staticTarget = transform().position() + offset;
    StartLine(offset.magnitude(), incTime, strTime);
}

// Needs a LineRenderer on the object. Progress goes to 0 before the line is enabled, so the new
// curve does not flash up already revealed.
void Rope::StartLine(float distance, float incTime, float strTime) {
    SetUp();
    increasingTime = incTime;
    straighteningTime = strTime;
    const std::vector<Vector3>& points = maker.CreateCurve(distance);
    startTime = engine::Time::time();
    lr->SetPositions(points);
    state = State::increasing;
    SetRopeExpandProgress(0.0f);
    lr->SetEnabled(true);
}

// Restarts the clock, as the shrinking is timed on its own. Called before the rope is straight, it
// leaves the curve's shape and only takes the reveal back.
void Rope::Decrease() {
    state = State::dragDecreasing;
    startTime = engine::Time::time();
}

void Rope::Disable() {
    state = State::disabled;
    if (lr)
        lr->SetEnabled(false);
}

void Rope::Update() {
    if (state == State::disabled || state == State::fail)
        return;
    FollowHook();
    const float now = engine::Time::time();
    switch (state) {
        case State::increasing:
            UpdateIncreasing(now);
            break;
        case State::straightening:
            UpdateStraightening(now);
            break;
        case State::decreasing:
            SetHoldingEnd();
            break;
        case State::dragDecreasing:
            UpdateDragDecreasing(now);
            break;
        case State::disabled:
        case State::fail:
            break;
    }
}

void Rope::FollowHook() {
    // A dragged object may be gone before the rope lets go: the line then holds its last end.
    if (movingTarget)
        staticTarget = movingTarget->position() + offset;
    else if (!movingTarget.id().IsNull())
        movingTarget = nullptr;
    // Position comes before aim, since the aim depends on where the rope stands.
    transform().SetPosition(HookPlaceholder->position());
    transform().LookAt(target());
}

void Rope::UpdateIncreasing(float now) {
    t = Mathf::Clamp01((now - startTime) / increasingTime);
    SetRopeExpandProgress(t);
    if (t >= 1.0f)
        state = State::straightening;
}

void Rope::UpdateStraightening(float now) {
    // startTime is still that of the shot, so the reveal time is taken off: shot at 10 s with
    // times of 0.5 and 0.2 s, the rope is half straight at 10.6 s.
    t = Mathf::Clamp01((now - startTime - increasingTime) / straighteningTime);
    // Point by point: the line keeps its buffer while it straightens.
    const std::vector<CPoint>& curve = maker.Curve();
    // Each step starts from the untouched curve, so the shrinking does not add up: at t 0.25 a
    // radius of 2 becomes 1.5.
    for (size_t i = 0; i < curve.size(); ++i)
        lr->SetPosition(static_cast<int>(i), curve[i].decreaseR(t).ToVector3());
    if (t < 1.0f)
        return;
    if (failShoot) {
        // The shrinking is timed from now: timed from the shot it would be over before it showed.
        state = State::dragDecreasing;
        startTime = now;
    } else {
        state = State::decreasing;
    }
    // At t 1 every point lies on the axis, so two ends draw the same line.
    lr->SetPositionCount(2);
    lr->SetPosition(0, Vector3::zero());
    SetHoldingEnd();
}

void Rope::SetHoldingEnd() {
    // The end is a world position while the renderer takes local ones.
    lr->SetPosition(1, transform().InverseTransformPoint(target()));
}

void Rope::UpdateDragDecreasing(float now) {
    t = Mathf::Clamp01((now - startTime) / dragDecreasingTime);
    SetRopeExpandProgress(1.0f - t);
    if (t >= 1.0f)
        Disable();
}

}  // namespace RopeNamespace
