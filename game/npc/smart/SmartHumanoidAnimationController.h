#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/attack/AttackState.h"
#include "game/vehicles/VehicleType.h"

class HitEntity;

namespace Game::Enemy {

class BaseNPC;

// Moves the body of a fighting NPC from the input record its controller builds each frame: turns it,
// keeps it on the ground or lets it fall, sets its velocity and friction, and feeds the animator the
// walking, strafing, shooting, reloading and melee parameters. On the ground the walk comes from the
// animation's root motion.
class SmartHumanoidAnimationController : public engine::Behaviour {
    ENGINE_COMPONENT(SmartHumanoidAnimationController)

public:

    // One frame of body control, copied whole.
    struct Input {
        // World-space; its length is the speed factor (1 run, 2.5 sprint, 0.5 walk, 0.01 to turn).
        engine::Vector3 CamMove;
        // x: strafe, y: forward; in place of CamMove while aiming.
        engine::Vector3 InputMove;
        engine::Vector3 LookPos;
        bool SmoothAimRotation = false;
        bool AimTurn = false;
        Character::CharacterController::AttackState AttackState;
    };

    static constexpr float MaxCheckGroundVerticalVelocity = 5.0f;
    // A body moving up at least this fast keeps its ground state.
    static constexpr float GroundCheckVerticalVelocity = 2.5f;
    static constexpr float AirSpeed = 6.0f;
    static constexpr float AirControl = 2.0f;
    static constexpr float AnimSpeedMultiplier = 1.0f;

    SmartHumanoidAnimationController();
    // Designer values only: the body belongs to the instance in use.
    SmartHumanoidAnimationController(const SmartHumanoidAnimationController& other);

    float AutoTurnThresholdAngle = 100.0f;
    float AutoTurnSpeed = 2.0f;
    float StationaryTurnSpeed = 180.0f;
    float MovingTurnSpeed = 360.0f;
    float MoveSpeedMultiplier = 1.0f;
    int GroundLayerMask = 0;
    float GroundStickyEffect = 1.0f;
    std::shared_ptr<engine::physics::PhysicMaterial> ZeroFrictionMaterial;
    std::shared_ptr<engine::physics::PhysicMaterial> HighFrictionMaterial;
    float GravityMultiplier = 2.0f;
    Character::CharacterController::AnimationController::LookAtWeights LookAtWeights;
    // The robot's ground smash, an explosion template; none: robots strike like everyone else.
    engine::Ref<engine::GameObject> SmashPrefab;

    // When set, the head looks at it instead of the look point.
    engine::Ref<engine::Transform> LookTarget;
    // Called with the vertical speed at the moment the body lands.
    std::function<void(float)> OnFallImpactCallback;

    void Init(const engine::Ref<BaseNPC>& controlledNPC);
    void DeInit();
    void Move(const Input& newInput);
    // The animator's "ForceGet": the body is being thrown out of a vehicle.
    bool CantMove() const;
    void StartInCar(Game::Vehicle::VehicleType vehicleType, bool force, bool driverDead);
    void Smash(const engine::Ref<HitEntity>& owner, const std::vector<engine::Ref<engine::GameObject>>& ignored);
    // A robot or the player within 5 m ahead, seen from 3 m up.
    bool HasRobotInFront() const;

    // The rotation's turn about the vertical in degrees, [0, 360): the y of its Euler angles, to the bit.
    static float Heading(const engine::Quaternion& rotation);
    // Quaternion::Euler(0, degrees, 0), to the bit.
    static engine::Quaternion TurnAboutVertical(float degrees);

    bool OnGround() const { return onGround; }
    const Input& LastInput() const { return input; }
    float TurnAmount() const { return turnAmount; }
    float ForwardAmount() const { return forwardAmount; }
    float StrafeAmount() const { return strafeAmount; }

    void Awake() override;

private:
    void ConvertMoveInput();
    void TurnTowardsLookPoint();
    void ApplyExtraTurnRotation();
    void CheckGround();
    // The root's rotation with only its turn about the vertical kept.
    const engine::Quaternion& UprightRotation();
    void SetFriction();
    void HandleGroundedVelocities();
    void HandleAirborneVelocities();
    void UpdateAnimator();
    void ApplyRootMotion();
    void LookAt();

    engine::Ref<engine::anim::Animator> animator;
    engine::Ref<engine::physics::Rigidbody> rigidbody;
    engine::Ref<engine::physics::Collider> mainCollider;
    engine::Ref<engine::Transform> root;
    Input input;
    engine::Vector3 velocity;
    engine::Vector3 lookPos;
    float turnAmount = 0.0f;
    float forwardAmount = 0.0f;
    float strafeAmount = 0.0f;
    bool onGround = false;
    bool isRobot = false;
    // The last upright rotation and the root rotation it was made from: a body standing still keeps
    // its rotation for many frames.
    engine::Quaternion upright;
    engine::Quaternion uprightOf;
    bool uprightKnown = false;

    struct Hashes {
        int32_t forward, turn, onGround, strafe, strafeDir, isMoving, doMelee, melee, meleeWeaponType, doSmash,
            rangedWeaponType, rangedWeaponShoot, rangedWeaponRecharge, forceGet, startInCar, deadInCar,
            vehicleType;
    };
    Hashes hash{};
};

}  // namespace Game::Enemy
