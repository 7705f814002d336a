#include "game/character/ik/RealFixedJoint.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Object.h"

namespace Game::GlobalComponent {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

// The solved reach stops this short of the straight arm, so that the elbow keeps a bend to turn about.
constexpr float kReachMargin = 0.1f;
// Shorter than this a bone has no direction to aim.
constexpr float kShortestBone = 1e-4f;

// As stored, bit for bit: a signed zero or a NaN is a value the solve would read differently.
bool SameBits(float a, float b) {
    return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
}
bool SameBits(const Vector3& a, const Vector3& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z);
}
bool SameBits(const Quaternion& a, const Quaternion& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}

// A bone's local rotation is stored normalized: restoring the animated rotation gives it back unchanged
// only when normalizing leaves it as it is.
bool RestoresUnchanged(const Quaternion& local) {
    return SameBits(local.normalized(), local);
}

void AddEulerAngles(Transform& bone, const Vector3& offset) {
    // Reading the angles back loses the roll at straight up or down: with nothing to add, touch nothing.
    if (offset == Vector3::zero())
        return;
    bone.SetEulerAngles(bone.eulerAngles() + offset);
}

}  // namespace

RealFixedJoint::RealFixedJoint(const RealFixedJoint& other)
    : Behaviour(other),
      Forearm(other.Forearm),
      Hand(other.Hand),
      Target(other.Target),
      RooTransform(other.RooTransform),
      OfsetRotation(other.OfsetRotation),
      ForearmOfsetRotation(other.ForearmOfsetRotation),
      HandOfsetRotation(other.HandOfsetRotation),
      Transition(other.Transition),
      elbowAngle(other.elbowAngle) {}

void RealFixedJoint::Start() {
    const engine::Ref<engine::GameObject> start = engine::GameObject::Create("JointStart");
    armIK = engine::MakeRef(start->transform());
    armRotation = engine::MakeRef(engine::GameObject::Create("JointEnd", armIK)->transform());
    if (!Forearm || !Hand) {
        engine::Log::Warning("RealFixedJoint on '" + gameObject().name() +
                             "' has no forearm or hand: the arm is left to the animation.");
        return;
    }
    upperArmLength = Vector3::Distance(transform().position(), Forearm->position());
    forearmLength = Vector3::Distance(Forearm->position(), Hand->position());
    armLength = upperArmLength + forearmLength;
    if (upperArmLength < kShortestBone || forearmLength < kShortestBone) {
        engine::Log::Warning("RealFixedJoint on '" + gameObject().name() +
                             "' has a bone without length: the arm is left to the animation.");
        return;
    }
    m_ready = true;
}

void RealFixedJoint::LateUpdate() {
    if (CanSolve() && SolveRepeats())
        return;
    SolveArm();
}

void RealFixedJoint::SolveArm() {
    if (!CanSolve())
        return;
    RestoreUnwrittenPose();
    Solve();
}

void RealFixedJoint::OnDestroy() {
    if (armIK)
        engine::Object::Destroy(engine::MakeRef(armIK->gameObject()));
}

bool RealFixedJoint::CanSolve() const {
    return m_ready && Forearm && Hand && Target && armIK && armRotation;
}

bool RealFixedJoint::SolveRepeats() const {
    const LastSolve& last = m_last;
    if (!last.repeats || Forearm.id().Packed() != last.forearm || Hand.id().Packed() != last.hand ||
        Target.id().Packed() != last.target || RooTransform.id().Packed() != last.root)
        return false;
    if (!SameBits(OfsetRotation, last.ofsetRotation) ||
        !SameBits(ForearmOfsetRotation, last.forearmOfsetRotation) ||
        !SameBits(HandOfsetRotation, last.handOfsetRotation) || !SameBits(Transition, last.transition) ||
        !SameBits(elbowAngle, last.elbowAngle) || !SameBits(upperArmLength, last.upperArmLength) ||
        !SameBits(forearmLength, last.forearmLength) || !SameBits(armLength, last.armLength))
        return false;
    // The world above the root and the target first: a car that moves moves both.
    const Transform* const found = RooTransform.Get();
    if (found == nullptr)
        return false;
    const Transform& root = *found;
    const Transform* above = root.parent().Get();
    if ((above != nullptr) != last.rootHasParent ||
        (above != nullptr && above->poseVersion() != last.aboveRoot) ||
        Target->poseVersion() != last.targetPose)
        return false;
    // The root by its bits: the other arm on it turns it and back at every solve of its own.
    if (!SameBits(root.localPosition(), last.rootPosition) ||
        !SameBits(root.localRotation(), last.rootRotation) || !SameBits(root.localScale(), last.rootScale))
        return false;
    size_t i = 0;
    for (const Transform* at = Hand.Get(); at != &root; at = at->parent().Get()) {
        if (at == nullptr || i == last.chainWrites.size() || at->writeVersion() != last.chainWrites[i])
            return false;
        ++i;
    }
    return i == last.chainWrites.size();
}

void RealFixedJoint::RememberSolve(const SolveStart& start) {
    LastSolve& last = m_last;
    last.repeats = false;
    if (!RooTransform || Target->IsChildOf(*RooTransform))
        return;
    // The solve must have left the root, the upper arm's position and the facing as it found them, and
    // the restore must give back the animated rotations it started from.
    const Transform& root = *RooTransform;
    if (!SameBits(root.localRotation(), start.rootLocal) ||
        !SameBits(transform().localPosition(), start.upperArmLocal) || !SameBits(m_facing, start.facing) ||
        !RestoresUnchanged(m_animatedUpperArm) || !RestoresUnchanged(m_animatedForearm))
        return;
    // The hand under the forearm under the upper arm under the root: the chain read holds every bone.
    last.chainWrites.clear();
    bool forearmFound = false;
    bool upperArmFound = false;
    for (const Transform* at = Hand.Get(); at != &root; at = at->parent().Get()) {
        if (at == nullptr)
            return;
        forearmFound = forearmFound || at == Forearm.Get();
        upperArmFound = upperArmFound || at == &transform();
        last.chainWrites.push_back(at->writeVersion());
    }
    if (!forearmFound || !upperArmFound)
        return;
    last.rootPosition = root.localPosition();
    last.rootRotation = root.localRotation();
    last.rootScale = root.localScale();
    const Transform* above = root.parent().Get();
    last.rootHasParent = above != nullptr;
    last.aboveRoot = above != nullptr ? above->poseVersion() : 0;
    last.targetPose = Target->poseVersion();
    last.forearm = Forearm.id().Packed();
    last.hand = Hand.id().Packed();
    last.target = Target.id().Packed();
    last.root = RooTransform.id().Packed();
    last.ofsetRotation = OfsetRotation;
    last.forearmOfsetRotation = ForearmOfsetRotation;
    last.handOfsetRotation = HandOfsetRotation;
    last.transition = Transition;
    last.elbowAngle = elbowAngle;
    last.upperArmLength = upperArmLength;
    last.forearmLength = forearmLength;
    last.armLength = armLength;
    last.repeats = true;
}

void RealFixedJoint::RestoreUnwrittenPose() {
    if (!m_solved)
        return;
    if (transform().writeVersion() == m_upperArmWrites)
        transform().SetLocalRotation(m_animatedUpperArm);
    if (Forearm->writeVersion() == m_forearmWrites)
        Forearm->SetLocalRotation(m_animatedForearm);
}

RealFixedJoint::Pose RealFixedJoint::TurnRoot() {
    const Transform& bone = transform();
    const Vector3 shoulder = bone.position();
    const Quaternion upperArm = bone.rotation();
    const Pose animated{upperArm, Forearm->rotation(), Target->position()};
    if (!RooTransform)
        return animated;
    RooTransform->SetEulerAngles(OfsetRotation);
    // The turn carries the arm about the root; the pose to blend from and a target outside the root go
    // with it, so that turning the root back afterwards leaves the hand on the target.
    const Quaternion turn = bone.rotation() * Quaternion::Inverse(upperArm);
    const bool targetTurned = Target->IsChildOf(*RooTransform);
    const Vector3 target =
        targetTurned ? Target->position() : bone.position() + turn * (animated.target - shoulder);
    return {bone.rotation(), turn * animated.forearm, target};
}

Quaternion RealFixedJoint::CarriedRotation(const Quaternion& bone, const Vector3& origin, const Vector3& tip,
                                           const Vector3& target, Quaternion& facing) {
    // The same steps as the transforms take: a look sets a root's rotation normalized, a child keeps
    // its rotation normalized in its parent's frame, and its world rotation is the parent's times it.
    const auto look = [&](const Vector3& at) {
        const Vector3 direction = at - origin;
        if (direction.sqrMagnitude() > 0.0f)
            facing = Quaternion::LookRotation(direction, Vector3::up()).normalized();
    };
    look(tip);
    const Quaternion carried = (Quaternion::Inverse(facing) * bone).normalized();
    look(target);
    return facing * carried;
}

void RealFixedJoint::Aim(Transform& bone, const Vector3& tip, const Vector3& target) {
    bone.SetRotation(CarriedRotation(bone.rotation(), bone.position(), tip, target, m_facing));
}

float RealFixedJoint::ShoulderAngle(float distance) const {
    const float u = upperArmLength;
    const float f = forearmLength;
    if (!(distance > 0.0f))
        return std::numeric_limits<float>::quiet_NaN();
    const float cosine = (distance * distance + u * u - f * f) / (2.0f * distance) / u;
    if (!(cosine >= -1.0f && cosine <= 1.0f))
        return std::numeric_limits<float>::quiet_NaN();
    return std::acos(cosine) * engine::Mathf::Rad2Deg;
}

void RealFixedJoint::Solve() {
    Transform& bone = transform();
    Transform& forearm = *Forearm;
    m_animatedUpperArm = bone.localRotation();
    m_animatedForearm = forearm.localRotation();
    const SolveStart start{RooTransform ? RooTransform->localRotation() : Quaternion::identity(),
                           bone.localPosition(), m_facing};
    const Quaternion rootRotation = RooTransform ? RooTransform->rotation() : Quaternion::identity();
    const Pose from = TurnRoot();
    const auto finish = [&] {
        if (RooTransform)
            RooTransform->SetRotation(rootRotation);
        m_upperArmWrites = bone.writeVersion();
        m_forearmWrites = forearm.writeVersion();
        m_solved = true;
        RememberSolve(start);
    };

    Aim(bone, forearm.position(), from.target);
    const float reach = std::min(Vector3::Distance(bone.position(), from.target), armLength - kReachMargin);
    const float shoulder = ShoulderAngle(reach);
    if (std::isnan(shoulder)) {
        // No triangle: the upper arm stays aimed straight at the target and the forearm keeps its pose.
        finish();
        return;
    }
    bone.RotateAround(bone.position(), bone.forward(), -shoulder);
    Aim(forearm, Hand->position(), from.target);
    bone.RotateAround(bone.position(), from.target - bone.position(), elbowAngle);

    Transition = std::clamp(Transition, 0.0f, 1.0f);
    bone.SetRotation(Quaternion::Slerp(from.upperArm, bone.rotation(), Transition));
    forearm.SetRotation(Quaternion::Slerp(from.forearm, forearm.rotation(), Transition));
    AddEulerAngles(forearm, ForearmOfsetRotation);
    AddEulerAngles(bone, HandOfsetRotation);
    finish();
}

}  // namespace Game::GlobalComponent
