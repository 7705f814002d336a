// The fighting controller's movement: the body's input record from this frame's decisions, with the
// direction smoothing and the evasion of what the contact sensors report.

#include "engine/core/Time.h"
#include "engine/core/Vector2.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/character/damage/HitEntity.h"
#include "game/npc/smart/SmartHumanoidController.h"

namespace Game::Enemy {

using engine::Mathf;
using engine::Vector3;

namespace {

// The side-step while a friend blocks the shot: strafe to the body's right, no forward input.
constexpr Vector3 kStrafeInput{1.0f, 0.0f, 0.0f};

}  // namespace

// The handles are looked up once: nothing before the body's move runs code that could let them go.
void SmartHumanoidController::ProceedMove() {
    if (!IsInited())
        return;
    const engine::Transform* const root = rootTransform.Get();
    SmartHumanoidAnimationController* const animation = AnimationController.Get();
    // Leaving here also skips DropSensorStatus, so reported contacts wait for the next frame that
    // completes the move. A missing animation controller doesn't stop the calculation.
    if (!root || (animation && animation->CantMove()))
        return;
    engine::nav::NavMeshAgent* const agent = NavMeshAgent.Get();
    const HitEntity* const target = enemyTarget.Get();
    const Vector3 up = Vector3::up();
    const Vector3 rootPosition = root->position();
    Vector3 direction = Vector3::zero();
    Vector3 sideInput = Vector3::zero();
    float forwardTarget = 0.0f;
    // Fallback gaze straight ahead, 1.4 m above the root, kept when the NPC should move but has
    // neither a path nor a target to flee.
    Vector3 lookPoint = rootPosition + root->forward() + up * TargetHeightOffset;
    if (moveToDestination) {
        if (agent && agent->hasPath()) {
            direction = SmoothVelocityVector((agent->steeringTarget() - rootPosition).normalized());
            // Evasion is left out during an attack, so the approach keeps to the path.
            if (!attackEnemy)
                direction = CalculateMoveVectorWithObstaclesAvoid(direction, true, EvadeTime);
            forwardTarget = moveSpeed;
            lookPoint = rootPosition + direction + up * TargetHeightOffset;
        }
        // Flight replaces the path direction with the line directly away from the target, so it
        // works without a path, and it holds an evasion for 5 s instead of 1 s.
        if (currentActionState == ActionState::RunOut && target) {
            direction = SmoothVelocityVector((rootPosition - target->transform().position()).normalized());
            direction = CalculateMoveVectorWithObstaclesAvoid(direction, true, RunOutEvadeTime);
            forwardTarget = moveSpeed;
            lookPoint = rootPosition + direction + up * TargetHeightOffset;
        }
    } else {
        if (agent && agent->isActiveAndEnabled() && agent->isOnNavMesh())
            agent->SetIsStopped(true);
        lookPoint = enemyTargetPosition + up * TargetHeightOffset;
        if (target) {
            direction = (enemyTargetPosition - rootPosition).normalized();
            // A tiny speed instead of zero keeps CamMove pointing at the target although the body
            // hardly moves.
            moveSpeed = 0.01f;
        }
    }
    if (moveToDestination && agent && agent->isActiveAndEnabled())
        agent->SetIsStopped(false);
    // Overrides whatever was chosen above: the body faces the target, steps sideways and eases its
    // forward input towards zero.
    if (strafeTimer > 0.0f) {
        direction = (enemyTargetPosition - rootPosition).normalized();
        sideInput = Vector3(kStrafeInput.x, 0.0f, kStrafeInput.z);
        forwardTarget = kStrafeInput.y;
        strafeTimer -= engine::Time::deltaTime();
    }
    // Closes a share of the gap each frame: at a 0.02 s step the share is 0.04, so from 0 towards
    // 1 the speed goes 0.04, then 0.078.
    smoothedSpeed = Mathf::Lerp(smoothedSpeed, forwardTarget, engine::Time::deltaTime() * LerpMult);
    input.CamMove = direction * moveSpeed;
    // The forward amount travels in y and the sideways amount in x.
    input.InputMove = Vector3(sideInput.x, smoothedSpeed, sideInput.z);
    input.LookPos = lookPoint;
    input.SmoothAimRotation = true;
    input.AimTurn = true;
    input.AttackState = currentAttackState;
    if (animation)
        animation->Move(input);
    // Contacts count for one move only, so they are cleared after the evasion has read them; a
    // sensor still touching has to report again.
    DropSensorStatus();
}

Vector3 SmartHumanoidController::SmoothVelocityVector(const Vector3& v) {
    // Only the ground plane is filtered: the sample's y holds the world's z, and height is dropped
    // from the result.
    velocityFilter.AddSample(engine::Vector2(v.x, v.z));
    const engine::Vector2 filtered = velocityFilter.GetValue();
    return Vector3(filtered.x, 0.0f, filtered.y).normalized();
}

Vector3 SmartHumanoidController::CalculateMoveVectorWithObstaclesAvoid(Vector3 current, bool resetEvade,
                                                                       float evadeTime) {
    // While an evasion lasts, the stored direction wins over the new one, which keeps the NPC from
    // turning straight back into the obstacle.
    if (evadeTimer > 0.0f) {
        if (stashedMoveVector == Vector3::zero())
            stashedMoveVector = current;
        else
            current = stashedMoveVector;
        if (resetEvade) {
            evadeTimer -= engine::Time::deltaTime();
            // A zero vector means nothing is stored, so clearing it lets the next frame follow the
            // requested direction again.
            if (evadeTimer <= 0.0f)
                stashedMoveVector = Vector3::zero();
        }
    }
    if (frontBlocked) {
        const Vector3 right = rootTransform->right().normalized();
        Vector3 candidate = current + right;
        // Right is the default, also when both sides are blocked; left is taken only if right
        // alone is blocked.
        if (!leftBlocked && rightBlocked)
            candidate = current - right;
        // Heading (0,0,1) with right (1,0,0) gives about (0.71,0,0.71), a 45 degree turn. Further
        // front contact starts from the stored direction, so the turn adds up and the timer
        // restarts.
        current = candidate.normalized();
        evadeTimer = evadeTime;
        stashedMoveVector = current;
    }
    return current;
}

void SmartHumanoidController::UpdateSensorInfo(HumanoidSensorType sensorType) {
    // Flags are only raised here, so reports from several sensors add up until DropSensorStatus.
    switch (sensorType) {
        case HumanoidSensorType::Left:
            leftBlocked = true;
            break;
        case HumanoidSensorType::Right:
            rightBlocked = true;
            break;
        case HumanoidSensorType::Front:
            frontBlocked = true;
            break;
    }
}

void SmartHumanoidController::DropSensorStatus() {
    leftBlocked = false;
    frontBlocked = false;
    rightBlocked = false;
}

}  // namespace Game::Enemy
