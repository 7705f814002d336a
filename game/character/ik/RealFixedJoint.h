#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace Game::GlobalComponent {

// A two-bone arm solver on an upper-arm bone: after animation, each frame, it turns the upper arm and
// the forearm so that the hand reaches for Target, blended with the animated pose by Transition. It runs
// in the late pass, which the engine holds after every animator has written the frame's pose.
class RealFixedJoint : public engine::Behaviour {
    ENGINE_COMPONENT(RealFixedJoint)

public:
    RealFixedJoint() = default;
    // Designer values only: the work objects and the lengths belong to each arm.
    RealFixedJoint(const RealFixedJoint& other);

    engine::Ref<engine::Transform> Forearm;
    engine::Ref<engine::Transform> Hand;
    engine::Ref<engine::Transform> Target;
    // Turned to OfsetRotation while the arm is solved, so that the solve's "up" is the root's own.
    engine::Ref<engine::Transform> RooTransform;
    // Euler angles, degrees.
    engine::Vector3 OfsetRotation{90.0f, 0.0f, 0.0f};
    engine::Vector3 ForearmOfsetRotation{90.0f, 0.0f, 0.0f};
    // Added to this component's own bone (the upper arm), not to Hand.
    engine::Vector3 HandOfsetRotation{90.0f, 0.0f, 0.0f};
    // 0 the animated pose, 1 the solved one.
    float Transition = 0.1f;
    // Degrees the solved arm is swung about the shoulder-to-target axis.
    float elbowAngle = 0.0f;
    engine::Ref<engine::Transform> armIK;
    engine::Ref<engine::Transform> armRotation;
    // Metres, measured when the component starts.
    float upperArmLength = 0.0f;
    float forearmLength = 0.0f;
    float armLength = 0.0f;

    void Start() override;
    // Solves the arm, unless nothing it reads has changed since the last solve.
    void LateUpdate() override;
    void OnDestroy() override;
    // Solves the arm from its animated pose now, whether or not anything it reads has changed.
    void SolveArm();

    // What the work objects do to a bone, without moving them: armIK placed at `origin` and turned to
    // look at `tip`, armRotation set to the bone's rotation under it, then armIK turned to look at
    // `target`; the answer is armRotation's rotation. `facing` is armIK's rotation, kept by a look along
    // no length, and left as the second look leaves it.
    static engine::Quaternion CarriedRotation(const engine::Quaternion& bone, const engine::Vector3& origin,
                                              const engine::Vector3& tip, const engine::Vector3& target,
                                              engine::Quaternion& facing);

private:
    // The rotations the solve starts from and the point it reaches for, in the frame the root is turned to.
    struct Pose {
        engine::Quaternion upperArm;
        engine::Quaternion forearm;
        engine::Vector3 target;
    };

    // What the last solve read and how it left it. A bone that nobody has written since is restored to
    // its animated pose and solved again, so when the solve left everything it reads as it found it, and
    // nothing it reads has been written since, the next solve would write again, to the bit, what it
    // wrote last: the arm of a parked car's driver, which nothing animates, is solved until it settles and
    // is then left as it stands.
    struct LastSolve {
        bool repeats = false;
        // Which objects it read, by id: a handle set to another object is another solve.
        uint64_t forearm = 0;
        uint64_t hand = 0;
        uint64_t target = 0;
        uint64_t root = 0;
        // The own writes of the hand and of each transform above it below the root, in that order.
        std::vector<uint64_t> chainWrites;
        engine::Vector3 rootPosition;
        engine::Quaternion rootRotation;
        engine::Vector3 rootScale;
        // The world pose above the root and the target's, as versions.
        bool rootHasParent = false;
        uint64_t aboveRoot = 0;
        uint64_t targetPose = 0;
        engine::Vector3 ofsetRotation;
        engine::Vector3 forearmOfsetRotation;
        engine::Vector3 handOfsetRotation;
        float transition = 0.0f;
        float elbowAngle = 0.0f;
        float upperArmLength = 0.0f;
        float forearmLength = 0.0f;
        float armLength = 0.0f;
    };
    // What the solve writes and reads again next time besides the bones' animated rotations.
    struct SolveStart {
        engine::Quaternion rootLocal;
        engine::Vector3 upperArmLocal;
        engine::Quaternion facing;
    };

    bool CanSolve() const;
    bool SolveRepeats() const;
    void RememberSolve(const SolveStart& start);
    void RestoreUnwrittenPose();
    // Turns the root to OfsetRotation and answers the pose and target carried along with it.
    Pose TurnRoot();
    // Turns `bone` by the turn that makes the work objects, at the bone, look at `target` instead of `tip`.
    void Aim(engine::Transform& bone, const engine::Vector3& tip, const engine::Vector3& target);
    // The shoulder's angle in degrees; NaN when no triangle of the two bones reaches that distance.
    float ShoulderAngle(float distance) const;
    void Solve();

    bool m_ready = false;
    // The animated local rotations the last solve started from, and the write counts it left on the bones:
    // a bone that nobody has written since (an animator that steps only in physics steps, or none) starts
    // the next solve from its animated pose again instead of from the solved one.
    engine::Quaternion m_animatedUpperArm = engine::Quaternion::identity();
    engine::Quaternion m_animatedForearm = engine::Quaternion::identity();
    uint64_t m_upperArmWrites = 0;
    uint64_t m_forearmWrites = 0;
    bool m_solved = false;
    // armIK's rotation: the aim is computed, not posed on the work objects, every frame for every arm.
    engine::Quaternion m_facing = engine::Quaternion::identity();
    LastSolve m_last;
};

}  // namespace Game::GlobalComponent
