#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/physics/Collider.h"
#include "game/character/attack/AttackState.h"
#include "game/character/factions/Relations.h"
#include "game/core/input/InputFilter.h"
#include "game/core/scheduling/SlowUpdateProc.h"
#include "game/npc/ActionType.h"
#include "game/npc/controllers/BaseControllerNPC.h"
#include "game/npc/smart/ActionState.h"
#include "game/npc/smart/SmartHumanoidAnimationController.h"
#include "game/npc/smart/SmartHumanoidCollisionTrigger.h"
#include "game/npc/talking/TalkingObject.h"
#include "game/weapons/WeaponArchetype.h"

class HitEntity;

namespace Game::Enemy {

class BaseStatusNPC;
class SmartHumanoidWeaponController;

// The fighting brain of a humanoid NPC, one of its pooled controllers. It keeps three lists of possible
// targets (personal enemies first, then what its sensor sees, then vehicles and their drivers), picks the
// nearest valid one every 0.5 s, and each frame chases, strafes and attacks it, runs from it, runs to
// where it was last seen, or wanders and finally gives the NPC back to its quiet controller. It drives the
// body only through the animation controller's input record and attacks through the weapon controller.
class SmartHumanoidController : public BaseControllerNPC {
    ENGINE_COMPONENT(SmartHumanoidController)

public:
    using AttackState = Character::CharacterController::AttackState;
    using HumanoidSensorType = SmartHumanoidCollisionTrigger::HumanoidSensorType;

    static constexpr float TargetHeightOffset = 1.4f;
    static constexpr float LerpMult = 2.0f;
    static constexpr float RunOutSpeedCounter = 2.5f;
    static constexpr float TargetCornersError = 1.0f;
    static constexpr float AimDelay = 2.0f;
    static constexpr float StrafeTime = 1.0f;
    static constexpr float BackToTargetSearchingTime = 5.0f;
    static constexpr float BackToDummyTime = 3.0f;
    static constexpr float EvadeTime = 1.0f;
    static constexpr float RunOutEvadeTime = 5.0f;
    static constexpr float AirAttackDistanceCounter = 3.0f;
    static constexpr float SlowUpdatePeriod = 0.5f;
    // A Neutral NPC flees at or below this share of its health.
    static constexpr float NeutralRunOutHealth = 0.3f;
    // Metres above the NPC beyond which a target counts as high.
    static constexpr float HighTargetHeight = 5.0f;
    static constexpr float SearchRadius = 5.0f;

    SmartHumanoidController();
    // Designer values only: targets, timers and the controlled body belong to the instance in use.
    SmartHumanoidController(const SmartHumanoidController& other);

    bool DebugLog = false;
    ActionType NPCActionType = ActionType::Neutral;
    float WalkSpeed = 0.5f;
    float RunSpeed = 1.0f;
    float SprintDurationTime = 2.0f;
    float RangeAttackDistance = 15.0f;
    float MeleeWeaponDistance = 2.0f;
    float MeleeAttackDistance = 3.4f;
    bool IsFCKingManiac = false;
    bool VehiclesAsTargets = false;
    engine::Ref<SmartHumanoidAnimationController> AnimationController;
    engine::Ref<SmartHumanoidWeaponController> WeaponController;
    engine::Ref<engine::physics::Collider> AutoAimTrigger;
    engine::Ref<engine::nav::NavMeshAgent> NavMeshAgent;

    void Init(const engine::Ref<BaseNPC>& controlledNPC) override;
    void DeInit() override;
    void Tick() override;
    void FixedUpdate() override;

    void AddTarget(const engine::Ref<HitEntity>& newTarget, bool toSecondary);
    void AddPersonalTarget(const engine::Ref<HitEntity>& newTarget);
    void RemoveTarget(const engine::Ref<HitEntity>& oldTarget, bool fromSighnLine);
    // Arms the return to the quiet controller, once per controller life.
    void InitBackToDummyLogic();
    void ResetSearchTimer(engine::Ref<HitEntity> disturber);
    void AggroOnHitEvent(engine::Ref<HitEntity> disturber);
    void DropGunOnDeath();
    float FollowDistance() const { return attackDistance - 2.0f; }
    void SlowUpdate();
    engine::Ref<HitEntity> FindNearesEnemyTarget(float& minRange);

    void UpdateEnemyState(float minRangeToTarget);
    void UpdateEnemyLostState();
    void RunAwayFromTarget(const engine::Ref<HitEntity>& target);
    void SearchForTarget();
    void UpdateAttack(AttackState& attackState);
    void SwitchOnComfortWeapon(float rangeToClosestTarget);
    void ChangeWeaponType(Weapons::WeaponArchetype newWeaponArchetype, const std::function<void()>& actionIfSuccess);

    bool TargetInSightLine(const HitEntity& target) const;
    // Squared distance from the NPC's root.
    float RangeToPoint(const engine::Vector3& point) const;
    bool CalculatePathToPoint(const engine::Vector3& toPoint);
    void SetNavMeshPath(const engine::nav::NavMeshPath& newPath);

    void ProceedMove();
    engine::Vector3 SmoothVelocityVector(const engine::Vector3& v);
    engine::Vector3 CalculateMoveVectorWithObstaclesAvoid(engine::Vector3 currentMoveVector, bool resetEvade,
                                                          float evadeTime);
    void UpdateSensorInfo(HumanoidSensorType sensorType);
    void DropSensorStatus();

    const engine::Ref<HitEntity>& EnemyTarget() const { return enemyTarget; }
    float RangeToNearestTarget() const { return rangeToNearestTarget; }
    ActionState CurrentActionState() const { return currentActionState; }
    bool AttackEnemy() const { return attackEnemy; }
    bool MoveToDestination() const { return moveToDestination; }
    float MoveSpeed() const { return moveSpeed; }
    float AttackDistance() const { return attackDistance; }
    float BackToTargetSearchingLeft() const { return BackToTargetSearching; }
    bool ChangeOnDummy() const { return changeOnDummy; }
    const SmartHumanoidAnimationController::Input& LastInput() const { return input; }
    const std::vector<engine::Ref<HitEntity>>& PersonalTargets() const { return personalTargets; }
    const std::vector<engine::Ref<HitEntity>>& TargetsInSight() const { return targetInSightSensor; }
    const std::vector<engine::Ref<HitEntity>>& SecondaryTargets() const { return secondaryTargetInSightSensor; }
    bool FrontBlocked() const { return frontBlocked; }
    float EvadeTimerLeft() const { return evadeTimer; }

private:
    using Predicate = std::function<bool(const engine::Ref<HitEntity>&)>;

    // One pass of the target choice over a list; `offerPlayer` re-offers the player's current body.
    engine::Ref<HitEntity> NearestOf(const std::vector<engine::Ref<HitEntity>>& list,
                                     std::vector<engine::Ref<HitEntity>>& scratch, const Predicate& filter,
                                     const std::function<void(const engine::Ref<HitEntity>&)>& offerPlayer,
                                     float& minRange);
    void RemoveFromAllLists(const engine::Ref<HitEntity>& target);
    Relations RelationTo(const HitEntity& target) const;
    void Say(TalkingObject::PhraseType phrase) const;

    std::vector<engine::Ref<HitEntity>> personalTargets;
    std::vector<engine::Ref<HitEntity>> targetInSightSensor;
    std::vector<engine::Ref<HitEntity>> secondaryTargetInSightSensor;
    std::vector<engine::Ref<HitEntity>> personalTargetsToAttack;
    std::vector<engine::Ref<HitEntity>> targetsToAttack;
    std::vector<engine::Ref<HitEntity>> secondaryTargetsToAttack;
    Predicate personaltargetsToAttackPredicate;
    Predicate targetsToAttackPredicate;
    engine::Ref<BaseStatusNPC> currentStatus;
    engine::Ref<engine::Transform> rootTransform;
    ActionState currentActionState = ActionState::None;
    engine::Ref<HitEntity> enemyTarget;
    float rangeToNearestTarget = std::numeric_limits<float>::infinity();
    bool attackEnemy = false;
    bool moveToDestination = false;
    engine::Vector3 enemyTargetPosition;
    float attackDistance = 3.4f;
    float moveSpeed = 1.0f;
    float startRunTime = 0.0f;
    bool previousAim = false;
    bool smoothAim = false;
    float lastAimTime = 0.0f;
    AttackState currentAttackState;
    float strafeTimer = 0.0f;
    float BackToTargetSearching = 0.0f;
    bool changeOnDummy = false;
    float SearchingStartTime = 0.0f;
    int bigDynamicLM = 0;
    engine::nav::NavMeshPath path;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    // The temper of the template: a flight that gives up drops the maniac flag for this life only.
    bool templateIsManiac = false;

    Character::Input::InputFilter velocityFilter{10, 1.0f};
    float smoothedSpeed = 0.0f;
    SmartHumanoidAnimationController::Input input;
    bool frontBlocked = false;
    bool rightBlocked = false;
    bool leftBlocked = false;
    engine::Vector3 stashedMoveVector;
    float evadeTimer = 0.0f;
};

}  // namespace Game::Enemy
