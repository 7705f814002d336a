// The fighting controller's per-frame decisions: engage, flee, follow, search, attack.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/character/attack/RangedAttackState.h"
#include "game/character/damage/HitEntity.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/smart/SmartHumanoidController.h"
#include "game/npc/status/BaseStatusNPC.h"
#include "game/npc/talking/TalkingObject.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/world/sectors/SectorManager.h"

namespace Game::Enemy {

using engine::Mathf;
using engine::Ref;
using engine::Vector3;
using Weapons::WeaponArchetype;
using Phrase = TalkingObject::PhraseType;

// Turns the current target, or the lack of one, into the flags, speed, path and attack state that
// ProceedMove reads at the end of the same frame. With a target, NPCActionType selects fighting or
// fleeing; without one, a wait is followed by a search, provided changeOnDummy is set. The order
// matters: attackEnemy is decided first, the weapon controller turns it into an attack state,
// UpdateAttack adjusts that state in place, and ProceedMove copies it into the body's input.
// Successful weapon switches also change attackDistance, which the engage test reads.
void SmartHumanoidController::Tick() {
    if (!IsInited())
        return;
    // While the body can't move the whole decision is skipped, so the wait and search logic below
    // stands still too.
    if (const SmartHumanoidAnimationController* const animation = AnimationController.Get();
        animation && animation->CantMove())
        return;
    transform().SetLocalPosition(Vector3::zero());
    transform().SetLocalRotation(engine::Quaternion::identity());
    // Both flags hold for one frame only; a branch below has to raise them again, otherwise the
    // NPC stands and holds its attack.
    attackEnemy = false;
    moveToDestination = false;
    if (DebugLog && enemyTarget)
        engine::Log::Info("Target: " + enemyTarget->gameObject().name());
    if (enemyTarget) {
        // Refilled on each frame with a target, so the 5 s wait before searching counts from the
        // moment the target is lost.
        BackToTargetSearching = BackToTargetSearchingTime;
        switch (NPCActionType) {
            case ActionType::Agressive:
                UpdateEnemyState(rangeToNearestTarget);
                break;
            case ActionType::Neutral:
                // With a maximum of 100, the NPC fights at 31 and flees at 30. Without a status it
                // flees as well.
                if (currentStatus && currentStatus->Health.Current > NeutralRunOutHealth * currentStatus->Health.Max)
                    UpdateEnemyState(rangeToNearestTarget);
                else
                    RunAwayFromTarget(enemyTarget);
                break;
            case ActionType::Coward:
                RunAwayFromTarget(enemyTarget);
                break;
        }
    } else {
        if (changeOnDummy && BackToTargetSearching <= 0.0f) {
            SearchForTarget();
            // The search may have handed the NPC back to its quiet controller: this one is de-initialised
            // and back in its pool, and does nothing more.
            if (!IsInited())
                return;
        } else if (BackToTargetSearching > 0.0f) {
            BackToTargetSearching -= engine::Time::deltaTime();
        }
        // Only a broken-off fight leads to a run to the last known position; a flight that lost
        // its target drops straight to None.
        if (currentActionState == ActionState::Enemy)
            UpdateEnemyLostState();
        else
            currentActionState = ActionState::None;
    }
    if (SmartHumanoidWeaponController* const weapons = WeaponController.Get())
        currentAttackState = weapons->UpdateAttackState(attackEnemy);
    UpdateAttack(currentAttackState);
    ProceedMove();
}

void SmartHumanoidController::UpdateEnemyState(float minRangeToTarget) {
    // The range arrives squared, while attackDistance and FollowDistance are plain metres.
    const float range = Mathf::Sqrt(minRangeToTarget);
    const Vector3 targetPosition = enemyTarget->transform().position();
    enemyTargetPosition = targetPosition;
    const float fullDistance = Vector3::Distance(rootTransform->position(), targetPosition);
    // Flattened to the NPC's own height, so the later arrival test and look direction ignore how
    // high the target was.
    enemyTargetPosition.y = rootTransform->position().y;
    bool highTarget = false;
    if (CalculatePathToPoint(targetPosition)) {
        SetNavMeshPath(path);
        moveToDestination = true;
    } else {
        moveToDestination = false;
        // Height counts only after the direct path has failed. The second attempt then aims for
        // the spot level with the NPC under the target.
        highTarget = targetPosition.y - rootTransform->position().y > HighTargetHeight;
        if (highTarget && CalculatePathToPoint(enemyTargetPosition)) {
            SetNavMeshPath(path);
            moveToDestination = true;
        }
    }
    // Must precede the archetype check below, which sets attackDistance for the weapon now in
    // hand.
    SwitchOnComfortWeapon(fullDistance);
    if (WeaponController && WeaponController->CurrentWeapon() &&
        WeaponController->CurrentArchetype() == WeaponArchetype::Ranged)
        attackDistance = highTarget ? RangeAttackDistance * AirAttackDistanceCounter : RangeAttackDistance;
    Phrase phrase = Phrase::Alarm;
    if (range < attackDistance && TargetInSightLine(*enemyTarget)) {
        // True when the agent's next corner lies within 1 m of its destination, meaning no bend is
        // left on the way.
        const bool straightWay =
            NavMeshAgent && (NavMeshAgent->steeringTarget() - NavMeshAgent->destination()).sqrMagnitude() <
                                TargetCornersError;
        attackEnemy = straightWay || highTarget;
        // FollowDistance is 2 m shorter than attackDistance: with a range of 15 the NPC attacks
        // while advancing from 15 to 13 and stands still below 13.
        if (range < FollowDistance() && (straightWay || highTarget))
            moveToDestination = false;
        phrase = Phrase::Attack;
    }
    Say(phrase);
    currentActionState = ActionState::Enemy;
}

void SmartHumanoidController::RunAwayFromTarget(const Ref<HitEntity>& target) {
    const float now = engine::Time::time();
    // Runs on the first frame of a flight only, because the state becomes RunOut below; otherwise
    // the sprint would restart each frame.
    if (currentActionState != ActionState::RunOut) {
        startRunTime = now;
        Say(Phrase::RunOut);
    }
    if (GlobalComponent::SectorManager::Instance().IsInActiveSector(rootTransform->position())) {
        // Hides the end of aiming from UpdateAttack, which would otherwise start holding the aim
        // during the flight.
        previousAim = false;
        moveToDestination = true;
        // By default the speed is 2.5 for the first 2 s and 1.0 afterwards.
        moveSpeed = now <= startRunTime + SprintDurationTime ? RunSpeed * RunOutSpeedCounter : RunSpeed;
        currentActionState = ActionState::RunOut;
        return;
    }
    // Outside the active sector the flight ends: the target is given up and the pace falls to a
    // walk.
    RemoveTarget(target, false);
    IsFCKingManiac = false;
    moveSpeed = WalkSpeed;
}

void SmartHumanoidController::UpdateEnemyLostState() {
    // The range is squared, but against 1.0 that still means one metre. No path is computed here;
    // the agent goes on with the one it has.
    if (RangeToPoint(enemyTargetPosition) > 1.0f) {
        moveToDestination = true;
        moveSpeed = RunSpeed;
        return;
    }
    currentActionState = ActionState::None;
}

void SmartHumanoidController::SearchForTarget() {
    const float now = engine::Time::time();
    // Zero stands for a search not yet begun, which is why it is restored before the handover.
    if (SearchingStartTime == 0.0f)
        SearchingStartTime = now;
    if (now - SearchingStartTime >= BackToDummyTime) {
        SearchingStartTime = 0.0f;
        // Hands the NPC back: this controller is de-initialised and returned to its pool on the way.
        const Ref<BaseNPC> npc = CurrentControlledNpc;
        npc->ChangeController(npc->QuietControllerType);
        return;
    }
    // A new point is drawn on each searching frame from a 10 by 10 m square around the controller;
    // if no path reaches it, the NPC doesn't move that frame.
    const Vector3 point = transform().position() + Vector3(engine::Random::Range(-SearchRadius, SearchRadius), 0.0f,
                                                           engine::Random::Range(-SearchRadius, SearchRadius));
    if (CalculatePathToPoint(point)) {
        SetNavMeshPath(path);
        moveToDestination = true;
    }
}

void SmartHumanoidController::UpdateAttack(AttackState& attackState) {
    const float now = engine::Time::time();
    // Catches the frame where aiming ends and keeps the aim up for 2 s: dropped at t=10, it is
    // held until t=12.
    if (!attackState.Aim && previousAim) {
        smoothAim = true;
        lastAimTime = now;
    }
    // Stores the weapon's own value before the hold overrides it; stored afterwards, the held aim
    // would look like a fresh one and renew itself endlessly.
    previousAim = attackState.Aim;
    if (smoothAim) {
        if (now >= lastAimTime + AimDelay)
            smoothAim = false;
        else
            attackState.Aim = true;
    }
    // Each frame with a friend in the line of fire renews the full second of side-stepping that
    // ProceedMove counts down.
    if (attackState.RangedAttackState == Character::CharacterController::RangedAttackState::ShootInFriendly)
        strafeTimer = StrafeTime;
    if (!WeaponController)
        return;
    if (!WeaponController->CheckCurrentWeaponAmmoExist()) {
        ChangeWeaponType(WeaponArchetype::Melee, [this] {
            previousAim = false;
            attackDistance = MeleeAttackDistance;
        });
    }
    if (attackState.CanAttack)
        WeaponController->Attack(enemyTarget);
}

void SmartHumanoidController::SwitchOnComfortWeapon(float range) {
    if (!WeaponController)
        return;
    const bool hasWeapon = static_cast<bool>(WeaponController->CurrentWeapon());
    const WeaponArchetype current = WeaponController->CurrentArchetype();
    // Strict bounds: 10 m calls for a ranged weapon and 1.5 m for melee, while exactly 2 m or
    // anything from 15 m up keeps the current one.
    if (MeleeWeaponDistance < range && range < RangeAttackDistance && (!hasWeapon || current != WeaponArchetype::Ranged)) {
        ChangeWeaponType(WeaponArchetype::Ranged, [this] { attackDistance = RangeAttackDistance; });
    } else if (range < MeleeWeaponDistance && (!hasWeapon || current != WeaponArchetype::Melee)) {
        ChangeWeaponType(WeaponArchetype::Melee, [this] {
            previousAim = false;
            attackDistance = MeleeAttackDistance;
        });
    }
}

void SmartHumanoidController::ChangeWeaponType(WeaponArchetype newWeaponArchetype,
                                               const std::function<void()>& actionIfSuccess) {
    // The callback runs only after a successful switch, so a refused one leaves attackDistance
    // matching the weapon still held.
    if (WeaponController && WeaponController->ActivateWeaponByType(newWeaponArchetype) && actionIfSuccess)
        actionIfSuccess();
}

}  // namespace Game::Enemy
