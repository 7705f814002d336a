#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ray.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/attack/AttackState.h"
#include "game/character/moves/Obstacle.h"
#include "game/vehicles/VehicleType.h"

namespace Game::Character {
class SurfaceSensor;
}

namespace Game::Weapons {
class WeaponController;
}

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character {
class CameraManager;
}

namespace RopeNamespace {
class Rope;
}

namespace Game::Character::CharacterController {

class Human;
class Player;
class ClimbingSensors;

// The movement and attack state machine of the humanoid and robot bodies. It reads no input itself:
// whoever drives the body fills an Input record and calls Move once per physics step. Move turns the
// body, sizes its capsule, decides whether it stands, sets its friction, builds its velocity on the
// ground or in the air and writes the animator's parameters; root motion then carries it on the
// ground, and the look-at pass turns the head and chest to the look point.
//
// The swimming, drowning and transformer flags and the player-only stages (superfly, wall climbing,
// the rope, the fall cap, the stat multipliers) belong to the player's body; a body without one reads
// those flags as false and skips those stages.
class AnimationController : public engine::Behaviour {
    ENGINE_COMPONENT(AnimationController)

public:
    enum class AnimState : int32_t {
        Move = 0,
        MoveAim = 1,
        Crouch = 2,
        Death = 3,
        Obstacle = 4,
        Jump = 5,
        WallClimb = 6,
        // No step enters it: vehicle animations run on their own flag.
        GetInOutVehicle = 7,
        Fly = 8,
        FlyAim = 9,
    };

    enum class RopeShootState : int32_t {
        // A wall was hit; waiting to launch.
        FlyStarting = 0,
        // A draggable object was hit; waiting to pull.
        DragStarting = 1,
        Flying = 2,
        Default = 3,
    };

    struct Input {
        // The wanted move in world space, built from the stick relative to the camera.
        engine::Vector3 camMove;
        // The raw stick: x sideways, y forwards.
        engine::Vector3 inputMove;
        engine::Vector3 lookPos;
        bool crouch = false;
        bool jump = false;
        bool die = false;
        bool reset = false;
        bool smoothAimRotation = false;
        bool aimTurn = false;
        bool sprint = false;
        bool shootRope = false;
        bool fly = false;
        // The body's attack this step, as its owner worked it out; nothing for a body that does not attack.
        std::optional<CharacterController::AttackState> AttackState;
    };

    struct LookAtWeights {
        float weight = 1.0f;
        float bodyWeight = 0.2f;
        float headWeight = 2.5f;
        float eyesWeight = 0.0f;
        float clampWeight = 0.5f;
    };

    struct AdvancedSettings {
        // Degrees per second per unit of turn amount, standing and at full forward.
        float stationaryTurnSpeed = 180.0f;
        float movingTurnSpeed = 360.0f;
        float headLookResponseSpeed = 2.0f;
        float crouchHeightFactor = 0.6f;
        float FlyHeightFactor = 1.2f;
        float crouchChangeSpeed = 4.0f;
        float autoTurnThresholdAngle = 100.0f;
        float autoTurnSpeed = 2.0f;
        std::shared_ptr<engine::physics::PhysicMaterial> zeroFrictionMaterial;
        std::shared_ptr<engine::physics::PhysicMaterial> highFrictionMaterial;
        float jumpRepeatDelayTime = 0.25f;
        float runCycleLegOffset = 0.2f;
        int GroundLayerMask = 0;
        float groundStickyEffect = 1.0f;
        float climbVelocityLow = 1.0f;
        float climbVelocityMedium = 1.0f;
        float climbVelocityHigh = 1.0f;
        float wallClimbDistanceLow = 0.6f;
        float wallClimbDistanceMedium = 0.6f;
        float wallClimbDistanceHigh = 0.6f;
        LookAtWeights IdlelookAtWeights;
        LookAtWeights AimlookAtWeights;
        LookAtWeights FlyAimlookAtWeights;
        float DefaultSpeedMult = 1.0f;
        float UnderWaterSpeedMult = 0.5f;
    };

    // Orders ray hits nearest first.
    struct RayHitComparer {
        bool operator()(const engine::physics::RaycastHit& a, const engine::physics::RaycastHit& b) const {
            return a.distance < b.distance;
        }
    };

    static constexpr float MaxmaxHeightObstacle = 3.0f;
    static constexpr float ExitTimeMultipler = 0.7f;
    static constexpr int BaseLayer = 0;
    static constexpr float half = 0.5f;

    AnimationController() = default;
    // Designer values only: links, hashes and step state belong to each body.
    AnimationController(const AnimationController& other);

    // m/s; half of it is the rising speed above which the ground check leaves the body airborne.
    float jumpPower = 12.0f;
    float airSpeed = 6.0f;
    // Per second.
    float airControl = 2.0f;
    float gravityMultiplier = 1.0f;
    bool useGravityMults = false;
    float jumpGravityMultiplier = 1.0f;
    float fallGravityMultiplier = 1.0f;
    float MaxFallSpeed = 110.0f;
    float jumpToFallSpeed = 3.0f;
    float moveToSprintMultiplier = 0.8f;
    float moveSpeedMultiplier = 1.0f;
    float animSpeedMultiplier = 1.0f;
    AdvancedSettings advancedSettings;
    int ObstaclesLayerMask = 0;
    bool useIKLook = true;
    bool useSuperheroLandings = false;
    // The ground smash's effect; without one every melee attack is an ordinary one.
    engine::Ref<engine::GameObject> SmashPrefab;
    // In the body's right, up and forward axes.
    engine::Vector3 SmashOffset{0.0f, 0.0f, 1.0f};
    engine::Ref<engine::GameObject> CharacterModel;
    engine::Ref<engine::anim::Animator> MainAnimator;
    engine::Ref<Character::SurfaceSensor> SurfaceSensor;
    AnimState defAnimState = AnimState::Move;
    // Called on landing with the body's local velocity sampled at most 5 physics steps before.
    std::function<void(const engine::Vector3&)> OnFallImpactCallback;
    engine::Event<void()> JumpEvent;
    engine::Event<void()> StartSuperFlyEvent;
    engine::Event<void()> StopSuperFlyEvent;
    // Kept for the stages that read them.
    float MaxHigh = 100.0f;
    float OverHighDamagePerTic = 25.0f;
    bool KeepFlyingAfterRagdoll = true;
    float ClimbingSpeed = 2.0f;
    float maxGlideAngle = 45.0f;

    // Set-up.
    void Initialization();
    void InicializeWithoutDestroyChildAnimator();
    void SetAnimator(const engine::Ref<engine::anim::Animator>& animator) { MainAnimator = animator; }

    // Per physics step.
    void Move(const Input& controllerInput);
    void Reset();
    void UpdatePlayerStats();
    // Smash effect of the ground-smash clip.
    void Smash();
    void PreventStandingInLowHeadroom();

    // Queries.
    AnimState CurAnimState() const { return animState; }
    bool IsAming() const { return isAiming; }
    bool IsWallClimbing() const { return animState == AnimState::WallClimb; }
    bool IsRopeFlying() const { return ropeActive; }
    bool CanStartSuperFly() const { return animState != AnimState::WallClimb && !ropeActive; }
    bool IsGettingInOrOut() const { return isGetinOutState; }
    bool IsGliding() const { return isGliding; }
    void SetIsGliding(bool value) { isGliding = value; }
    bool hasWall() const { return hasWallFlag; }
    // Turning on asks the camera for its wall-climb configuration, turning off for the default one.
    void SetHasWall(bool value);
    bool CanShootInCurrentState() const;
    bool NeedSpeedCheckInCurrentState() const;
    bool NeedCollisionCheckInCurrentState() const;
    float GetForwardAmount() const { return forwardAmount; }
    float GetStrafeAmount() const { return strafeAmount; }
    float GetSpeed() const { return moveToSprintMultiplier; }
    engine::Vector2 SpeedMults() const { return {moveSpeedMultiplier, animSpeedMultiplier}; }
    void SetSpeedMults(const engine::Vector2& value) {
        moveSpeedMultiplier = value.x;
        animSpeedMultiplier = value.y;
    }
    float AirSpeed() const { return airSpeed; }
    void SetAirSpeed(float value) { airSpeed = value; }
    const engine::Ref<engine::Transform>& lookTarget() const { return lookTargetTransform; }
    void SetLookTarget(const engine::Ref<engine::Transform>& value) { lookTargetTransform = value; }
    bool CanJump() const;
    bool ShouldStickToTheGround() const;
    bool CanRotate() const;
    bool AnimOnGround() const { return animOnGround; }
    const engine::Vector3& Velocity() const { return velocity; }
    bool IsPlayer() const { return isPlayer; }

    // Vaults and wall climbing.
    float ClimbingForwardSpeed = 3.0f;
    float JumpOffTheWallForce = 500.0f;
    float climbDotParameter = 0.5f;
    // Switched on and off by the wall-climb ability; only the player's body climbs.
    bool EnableClimbWalls = false;
    // Set by the get-in clip; read and cleared by the vehicle logic.
    bool tweakStart = false;

    bool CanClimb() const;
    // Called by the vault clips.
    void ClimbStart();
    void ClimbEnd();
    void CheckClimbSensors();
    void JumpOffTheWall();
    bool IsClimbAngle(const engine::Vector3& normal) const;
    const Obstacle& CurrentObstacle() const { return obstacle; }
    const engine::Vector3& CurrentWallNormal() const { return WallNormal; }
    bool IsTweening() const { return tweening; }
    RopeShootState CurrentRopeState() const { return ropeState; }

    // The rope line of the player's body.
    engine::Ref<RopeNamespace::Rope> rope;

    // The rope: switched on by the rope ability; only the player's body shoots it.
    bool useRope = false;
    bool UseRopeWhileFlying = false;
    std::vector<engine::Ref<engine::GameObject>> ShootRopeButtons;
    engine::Ref<engine::GameObject> SprintButton;
    int WallsLayerMask = 0;
    int DragLayerMask = 0;
    int DoNotShootThroughThisLayerMask = 0;
    // Horizontal reach of a shot, m.
    float maxRopeXZDistance = 100.0f;
    float ropeStartForce = 1000.0f;
    float ropeForce = 800.0f;
    float flyStartDelay = 0.4f;
    float dragDelay = 0.5f;
    float ropeExpandTime = 0.2f;
    float ropeStraighteningTime = 0.2f;
    float dragVerticalSpeedComponent = 5.0f;
    // The fly target lies this far below the hit point.
    engine::Vector3 targetOffset{0.0f, 1.0f, 0.0f};
    float cooldownTime = 1.0f;
    float StaminaCost = 0.0f;

    void ShootRope();
    bool RopeAnimationsFinished() const;
    void BeginRopeFlyStage();
    void BeginDragStage();
    void RopeFlyStart();
    void RopeFlying();
    void RopeFlyCancel();
    void RopeFlyFinish();
    void RopeFlyReshoot();
    void Drag();
    void Push(engine::physics::Rigidbody& r, float directionMultiplier, float upMultiplier,
              const engine::Vector3& offset) const;
    // A prop or a loose object: pulled towards the player and up at the rope's hit point.
    void PullLoose(engine::physics::Rigidbody& r) const;
    // The pull of a drag by the target's distance: strongest at 50 m, never pushing away.
    static float ForceScale(float distance);
    // How long a shot along `direction` is so that it reaches `horizontalReach` across the ground.
    static float RopeLength(const engine::Vector3& direction, float horizontalReach);
    engine::Vector3 targetDirection() const;
    float targetDistance() const;
    static bool LayerInLayerMask(int layer, int layerMask) { return (layerMask & (1 << layer)) != 0; }
    void HideShowButtons();
    void ActivateObjectWithDelay(const engine::Ref<engine::GameObject>& obj, float delay);
    const engine::physics::RaycastHit& RopeTarget() const { return ropeTarget; }
    bool FlyCameraEnabled() const { return flyCameraEnabled; }

    void OnCollisionEnter(const engine::physics::Collision& collision) override;
    void OnCollisionExit(const engine::physics::Collision& collision) override;

    // Superfly: switched on by the fly ability; only the player's body flies.
    bool UseSuperFly = false;
    // The two fly toggle controls.
    std::vector<engine::Ref<engine::GameObject>> FlyInputs;
    float FlyInputsCD = 1.0f;
    float FlyInputsCDstart = 0.0f;
    // Pitch cap near the ground or water, degrees.
    float MaxAngleNearTheGround = 5.0f;
    float SuperFlyDefaultSpeed = 10.0f;
    float SuperFlySpeed = 10.0f;
    float SuperFlyBackwardsSpeed = 5.0f;
    float SuperFlyStrafeSpeed = 5.0f;
    float SuperFlyDefaultSprintSpeed = 30.0f;
    float SuperFlySprintSpeed = 30.0f;
    bool RDExpInvulOnFly = false;
    bool RDCollInvulOnFly = false;
    float FlyRotationLerpMult = 10.0f;

    // Gliding.
    float fallToGlideSpeed = 10.0f;
    float MinHeightForGlide = 5.0f;
    float superheroAirSpeed = 5.0f;
    float superheroFastAirSpeed = 10.0f;

    bool IsSuperFlying() const { return isSuperFlying; }
    bool FlyNearWalls() const { return flyNearWalls; }
    void SetCapsuleToVertical();
    void SetCapsuleToHorizontal();
    // Flips every control between shown and hidden and answers now, once `CD` has passed since
    // `CDstartTime`; otherwise changes nothing and answers `CDstartTime`.
    static float SwitchButtonsState(const std::vector<engine::Ref<engine::GameObject>>& buttons, float CDstartTime,
                                    float CD);
    static void AutoResetButtonsState(const std::vector<engine::Ref<engine::GameObject>>& buttons,
                                      float CDstartTime, float CD);
    // The flying pitch near the ground or water: nose-down at most `maxAngle` degrees, nose-up untouched.
    // Euler pitches read 0 … 360, so nose-up ones lie just below 360.
    static float ClampFlyPitch(float pitch, float maxAngle);
    void ResetCollisionNormal();
    void SetGliding(bool setGliding);
    bool EnoughHeightForGlide() const;

    // Vehicle animations.
    void SetGetInTrigger(const Vehicle::DrivableVehicle& vehicle);
    void GetInOutVehicle(Vehicle::VehicleType vehicleType, bool isGettingIn, bool force, bool isLeft, bool jump,
                         bool jumpInAir);
    void StartInCar(Vehicle::VehicleType vehicleType, bool force, bool driverDead);
    void ExitAnimStart();
    void ExitAnimEnd();
    void ExitAnimEndDelay(float delay);
    void NotAnimatedGetInOutVehicle(bool on, const engine::Ref<engine::GameObject>& hidedObject);
    // Called by the get-in clip.
    void StartTweak();

    void Awake() override;
    void FixedUpdate() override;
    void OnAnimatorMove() override;
    void OnAnimatorIK(int layerIndex) override;
    void OnCollisionStay(const engine::physics::Collision& collision) override;

private:
    void ComponentInitialize();
    void SetUpAnimator();
    void GenerateAnimatorHashes();

    void UpdateAnimState();
    void ConvertMoveInput();
    void TurnTowardsCameraForward();
    void ScaleCapsule();
    void ApplyExtraTurnRotation();
    void GroundCheck();
    void SetFriction();
    void HandleGroundedVelocities();
    void HandleAirborneVelocities();
    void UpdateAnimator();
    void UpdateAttackParameters();
    bool HasRobotInFront() const;

    // Vaults and wall climbing.
    void CheckObstacle();
    void CheckWallClimb();
    void ObstacleRootMotion();
    void WallClimbRootMotion();
    void AttachToWall();
    void FinishOverTheEdge();
    void HandleRopeStage();
    engine::Ray RopeAimRay() const;
    void SpendRopeStamina() const;
    bool RopeCooledDown() const;
    void SetCameraMode(int modeType, bool fast);
    void ReturnCameraFromFly();
    void StartStopSuperFly();
    void SuperFlyMovement(const engine::Vector3& lookDelta);
    bool NearGroundOrWater() const;
    static bool IsStaticLayer(int layer);
    // The camera's current mode takes this configuration, when there is a camera.
    void SetCameraConfigMode(const char* modeName) const;
    float CurrentClipLength() const;

    // The player body's flags; false for a body without one.
    bool IsSwimming() const { return isPlayer && playerSwims; }
    bool IsDrowning() const { return isPlayer && playerDrowns; }
    bool IsTransformer() const { return isPlayer && playerIsTransformer; }
    // Only the player's fly ability sets the flag, so it needs no test of the body.
    bool SuperFlying() const { return isSuperFlying; }
    float CapsuleHeightFactor() const;

    // Links found at set-up.
    engine::Ref<engine::physics::Rigidbody> rbody;
    engine::Ref<engine::physics::Collider> coll;
    engine::Ref<engine::physics::CapsuleCollider> capsule;
    engine::Ref<Weapons::WeaponController> weaponController;
    engine::Ref<Human> human;
    // The player's body reports its swimming, drowning and transformer flags each step.
    engine::Ref<Player> player;
    bool isPlayer = false;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Ref<Game::Character::CameraManager> cameraManager;
    engine::Ref<ClimbingSensors> climbingSensors;
    float defaultDrag = 0.0f;
    float originalHeight = 0.0f;
    bool initialized = false;

    // Step state.
    Input input;
    float forwardAmount = 0.0f;
    float turnAmount = 0.0f;
    int32_t turnAnimMult = 1;
    float strafeAmount = 0.0f;
    engine::Vector3 lookPos;
    AnimState animState = AnimState::Move;
    engine::Vector3 velocity;
    bool animOnGround = false;
    float lastAirTime = 0.0f;
    engine::Vector3 prevFallVelocity;
    float FUCounts = 0.0f;
    bool isAiming = false;
    bool meleePerformed = false;
    bool climbTrigger = false;
    int32_t climbTriggerHash = 0;
    engine::Ref<engine::Transform> lookTargetTransform;
    float meleeWeaponAttackSpeedMultipler = 1.0f;

    // Vault and wall-climb state.
    Obstacle obstacle;
    engine::Vector3 obstacleVelocity;
    float climbVelocity = 0.0f;
    bool startClimbEvent = false;
    engine::Vector3 WallNormal;
    bool tweening = false;
    bool reverseTurn = false;
    RopeShootState ropeState = RopeShootState::Default;

    // What the player's stages own; they stay at rest on other bodies.
    bool playerSwims = false;
    bool playerDrowns = false;
    bool playerIsTransformer = false;
    bool isSuperFlying = false;
    bool ropeActive = false;
    bool ropeFlying = false;
    bool isGliding = false;
    bool hasWallFlag = false;
    bool isGetinOutState = false;

    // Rope state.
    // No shot yet: the first one is never held back by the cool-down, however early in the game.
    float cooldownStartTime = -std::numeric_limits<float>::infinity();
    engine::physics::RaycastHit ropeTarget;
    engine::Vector3 movingTargetOffset;
    float ropeStartTime = 0.0f;
    float activateTimer = 0.0f;
    bool flyCameraEnabled = false;

    // Superfly state.
    engine::Vector3 collisionNormal;
    bool flyNearWalls = false;
    bool resetNearWalls = false;

    // Animator parameter hashes.
    int32_t forwardHash = 0, turnHash = 0, crouchHash = 0, onGroundHash = 0, jumpHash = 0, jumpLegHash = 0;
    int32_t strafeHash = 0, strafeDirHash = 0, sprintHash = 0, resetHash = 0, dieHash = 0;
    int32_t climbLowHash = 0, climbMediumHash = 0;
    int32_t getInHash = 0, getOutHash = 0, vehicleTypeHash = 0, leftFromVehicleHash = 0, jumpOutHash = 0;
    int32_t forceGetHash = 0, deadInCarHash = 0, startInCarHash = 0;
    int32_t shootRopeFlyHash = 0, shootRopeDragHash = 0, ropeFailHash = 0;
    int32_t doMeleeHash = 0, meleeHash = 0, meleeWeaponTypeHash = 0, meleeWeaponAttackSpeedHash = 0;
    int32_t rangedWeaponTypeHash = 0, rangedWeaponShootHash = 0, rangedWeaponRechargeHash = 0;
    int32_t isMovingHash = 0, nearWallHash = 0, isOnWaterHash = 0, flyingHash = 0, glidingHash = 0;
    int32_t isFlyingHash = 0, useSuperheroLandingsHash = 0, groundedSpeedMultiplierHash = 0;
};

}  // namespace Game::Character::CharacterController
