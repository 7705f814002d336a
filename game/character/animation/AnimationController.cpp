/*
 * Turns a character's input into rigidbody motion, a body state and animator parameters. Move is
 * the core step: it copies the input, settles the state, converts the input to body axes, checks
 * the ground, applies ground or air rules to a working velocity, feeds the animator and writes the
 * velocity back. OnAnimatorMove and OnAnimatorIK then use the state, input and look point that
 * Move left behind. The order inside Move matters, since later stages read animState, animOnGround
 * and velocity as set by earlier ones. Initialization should come first; without it, Move does the
 * component part itself.
 */
#include "game/character/animation/AnimationController.h"

#include <cmath>
#include <limits>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/render/Camera.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/body/Human.h"
#include "game/character/body/SurfaceSensor.h"
#include "game/character/player/Player.h"
#include "game/character/moves/ClimbingSensors.h"
#include "game/character/targeting/TargetManager.h"
#include "game/progression/stats/StatsManager.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/explosions/Explosion.h"

namespace Game::Character::CharacterController {

using engine::Mathf;
using engine::Quaternion;
using engine::Ref;
using engine::Time;
using engine::Vector3;
using engine::physics::Physics;
using engine::physics::RigidbodyConstraints;

namespace {

// The smallest positive float, so a test such as magnitude() < kEpsilon holds for an exactly zero
// vector and not for a very weak input.
constexpr float kEpsilon = std::numeric_limits<float>::denorm_min();
// The snap onto the ground looks this far ahead for ground that rises in front.
constexpr float kSnapProbeLength = 0.7f;
// A body further than this from the sensed ground height, up or down, is pulled back at the faster
// snap speed in GroundCheck.
constexpr float kSnapHeightGap = 0.2f;
// Units per second. It is twice the centre's rate because the centre lies at half the height.
// Going from 1.8 to 1.08 takes 0.72 / 4 = 0.18 s, while the centre goes from 0.9 to 0.54 in 0.36 /
// 2 = 0.18 s, so the foot of the capsule stays put.
constexpr float kCapsuleHeightRate = 4.0f;
constexpr float kCapsuleCenterRate = 2.0f;
constexpr float kForwardDampTime = 0.1f;
constexpr float kTurnDampTime = 0.1f;
// Share of the remaining aim angle turned per second: with a step of 0.02 s, 0.02 * 10 = 0.2 of
// the angle is covered, so 30 degrees off target turns by 6.
constexpr float kSmoothAimRate = 10.0f;
constexpr float kRobotProbeLength = 4.0f;
// FixedUpdate calls between two samples of the fall velocity that is handed to the landing
// callback.
constexpr float kFallSampleSteps = 5.0f;

// Drops pitch and roll and keeps the heading, so a tilted body is set upright: Euler angles (20,
// 90, 5) become (0, 90, 0).
Quaternion YawOnly(const Quaternion& rotation) {
    return Quaternion::Euler(0.0f, rotation.eulerAngles().y, 0.0f);
}

}  // namespace

// Copies the designer's settings and references. Fields missing from this list, such as the cached
// components, the state and the timers, start from their own defaults in the copy. A new designer
// field has to be added here too, or copies will silently lose its value.
AnimationController::AnimationController(const AnimationController& other)
    : Behaviour(other),
      jumpPower(other.jumpPower),
      airSpeed(other.airSpeed),
      airControl(other.airControl),
      gravityMultiplier(other.gravityMultiplier),
      useGravityMults(other.useGravityMults),
      jumpGravityMultiplier(other.jumpGravityMultiplier),
      fallGravityMultiplier(other.fallGravityMultiplier),
      MaxFallSpeed(other.MaxFallSpeed),
      jumpToFallSpeed(other.jumpToFallSpeed),
      moveToSprintMultiplier(other.moveToSprintMultiplier),
      moveSpeedMultiplier(other.moveSpeedMultiplier),
      animSpeedMultiplier(other.animSpeedMultiplier),
      advancedSettings(other.advancedSettings),
      ObstaclesLayerMask(other.ObstaclesLayerMask),
      useIKLook(other.useIKLook),
      useSuperheroLandings(other.useSuperheroLandings),
      SmashPrefab(other.SmashPrefab),
      SmashOffset(other.SmashOffset),
      CharacterModel(other.CharacterModel),
      MainAnimator(other.MainAnimator),
      SurfaceSensor(other.SurfaceSensor),
      defAnimState(other.defAnimState),
      MaxHigh(other.MaxHigh),
      OverHighDamagePerTic(other.OverHighDamagePerTic),
      KeepFlyingAfterRagdoll(other.KeepFlyingAfterRagdoll),
      ClimbingSpeed(other.ClimbingSpeed),
      maxGlideAngle(other.maxGlideAngle),
      ClimbingForwardSpeed(other.ClimbingForwardSpeed),
      JumpOffTheWallForce(other.JumpOffTheWallForce),
      climbDotParameter(other.climbDotParameter),
      EnableClimbWalls(other.EnableClimbWalls),
      rope(other.rope),
      useRope(other.useRope),
      UseRopeWhileFlying(other.UseRopeWhileFlying),
      ShootRopeButtons(other.ShootRopeButtons),
      SprintButton(other.SprintButton),
      WallsLayerMask(other.WallsLayerMask),
      DragLayerMask(other.DragLayerMask),
      DoNotShootThroughThisLayerMask(other.DoNotShootThroughThisLayerMask),
      maxRopeXZDistance(other.maxRopeXZDistance),
      ropeStartForce(other.ropeStartForce),
      ropeForce(other.ropeForce),
      flyStartDelay(other.flyStartDelay),
      dragDelay(other.dragDelay),
      ropeExpandTime(other.ropeExpandTime),
      ropeStraighteningTime(other.ropeStraighteningTime),
      dragVerticalSpeedComponent(other.dragVerticalSpeedComponent),
      targetOffset(other.targetOffset),
      cooldownTime(other.cooldownTime),
      StaminaCost(other.StaminaCost),
      UseSuperFly(other.UseSuperFly),
      FlyInputs(other.FlyInputs),
      FlyInputsCD(other.FlyInputsCD),
      MaxAngleNearTheGround(other.MaxAngleNearTheGround),
      SuperFlyDefaultSpeed(other.SuperFlyDefaultSpeed),
      SuperFlySpeed(other.SuperFlySpeed),
      SuperFlyBackwardsSpeed(other.SuperFlyBackwardsSpeed),
      SuperFlyStrafeSpeed(other.SuperFlyStrafeSpeed),
      SuperFlyDefaultSprintSpeed(other.SuperFlyDefaultSprintSpeed),
      SuperFlySprintSpeed(other.SuperFlySprintSpeed),
      RDExpInvulOnFly(other.RDExpInvulOnFly),
      RDCollInvulOnFly(other.RDCollInvulOnFly),
      FlyRotationLerpMult(other.FlyRotationLerpMult),
      fallToGlideSpeed(other.fallToGlideSpeed),
      MinHeightForGlide(other.MinHeightForGlide),
      superheroAirSpeed(other.superheroAirSpeed),
      superheroFastAirSpeed(other.superheroFastAirSpeed) {}

// Makes these methods callable by name. The strings are the lookup keys, so a renamed method must
// keep its string here unless its callers change as well.
void AnimationController::Awake() {
    RegisterOperation("Smash", &AnimationController::Smash);
    RegisterOperation("ClimbStart", &AnimationController::ClimbStart);
    RegisterOperation("ClimbEnd", &AnimationController::ClimbEnd);
    RegisterOperation("StartTweak", &AnimationController::StartTweak);
    RegisterOperation("ExitAnimEnd", &AnimationController::ExitAnimEnd);
}

// ---------------------------------------------------------------------------------------------------
// Set-up

void AnimationController::Initialization() {
    // The components come first because SetUpAnimator ends in UpdatePlayerStats, which needs the
    // player and isPlayer found by ComponentInitialize.
    ComponentInitialize();
    SetUpAnimator();
    // A body may be set up before the scene's camera exists (tests, previews): it then looks without one.
    const Ref<Game::Character::CameraManager> cameras =
        engine::Object::FindObjectOfType<Game::Character::CameraManager>();
    cameraManager = cameras;
    if (cameras && cameras->SceneCamera) {
        cameraTransform = Ref<engine::Transform>(cameras->SceneCamera->transform());
    } else if (const Ref<engine::render::Camera> main = engine::render::Camera::main()) {
        // The camera manager may take up its scene camera after the body is set up; the scene's main
        // camera is that camera, and flight follows its look up and down.
        cameraTransform = Ref<engine::Transform>(main->transform());
    }
}

// Finds the components without merging a child's animator into the body's own. Move falls back on
// this when nothing has initialised the body yet.
void AnimationController::InicializeWithoutDestroyChildAnimator() {
    ComponentInitialize();
}

// Caches the components the other methods work on. It takes the capsule's present height as the
// standing height, so it must run while the capsule is at full size: run during a crouch, it would
// make the crouched height the new standard.
void AnimationController::ComponentInitialize() {
    rbody = GetComponent<engine::physics::Rigidbody>();
    if (rbody) {
        defaultDrag = rbody->drag;
    }
    coll = GetComponent<engine::physics::Collider>();
    weaponController = GetComponent<Weapons::WeaponController>();
    human = GetComponentInParent<Human>();
    // The player may sit on the body or above it.
    player = GetComponentInParent<Player>();
    isPlayer = static_cast<bool>(player);
    // A reference set beforehand wins; the search among the children fills in a missing one.
    if (!SurfaceSensor) {
        SurfaceSensor = GetComponentInChildren<Character::SurfaceSensor>();
    }
    if (!MainAnimator) {
        MainAnimator = GetComponentInChildren<engine::anim::Animator>();
    }
    capsule = coll ? coll.As<engine::physics::CapsuleCollider>() : Ref<engine::physics::CapsuleCollider>();
    if (capsule) {
        originalHeight = capsule->height;
        // Centring the capsule at half its height puts its lower end at the body's origin, the
        // point the ground snap places on the surface.
        capsule->center = Vector3(0.0f, originalHeight * half, 0.0f);
    } else {
        // Without a capsule the body still moves, but ScaleCapsule and
        // PreventStandingInLowHeadroom return at once.
        engine::Log::Error("The collider of '" + gameObject().Path() + "' cannot be used as a capsule.");
    }
    GenerateAnimatorHashes();
    climbingSensors = GetComponentInChildren<ClimbingSensors>();
    initialized = true;
}

void AnimationController::SetUpAnimator() {
    // A body whose only animator sits on its model keeps that one: handing its avatar to nobody and
    // destroying it would leave the body without an animator.
    const Ref<engine::anim::Animator> own = GetComponent<engine::anim::Animator>();
    // The body's own animator takes over the avatar of the first child animator that has one, and
    // that child animator is destroyed so that two animators do not drive the same skeleton. The
    // search includes the body itself, hence the comparison with MainAnimator.
    if (own) {
        MainAnimator = own;
        for (const Ref<engine::anim::Animator>& child : GetComponentsInChildren<engine::anim::Animator>()) {
            if (child != MainAnimator && child->avatar()) {
                MainAnimator->SetAvatar(child->avatar());
                engine::Object::Destroy(child);
                break;
            }
        }
    }
    UpdatePlayerStats();
}

// Hashes the parameter names once, so the per-step calls avoid string lookups. Each string must
// match the parameter's name in the animator, including its case.
void AnimationController::GenerateAnimatorHashes() {
    using engine::anim::StringToHash;
    forwardHash = StringToHash("Forward");
    turnHash = StringToHash("Turn");
    crouchHash = StringToHash("Crouch");
    onGroundHash = StringToHash("OnGround");
    jumpHash = StringToHash("Jump");
    jumpLegHash = StringToHash("JumpLeg");
    strafeHash = StringToHash("Strafe");
    strafeDirHash = StringToHash("StrafeDir");
    sprintHash = StringToHash("Sprint");
    resetHash = StringToHash("Reset");
    dieHash = StringToHash("Die");
    climbLowHash = StringToHash("ClimbLow");
    climbMediumHash = StringToHash("ClimbMedium");
    getInHash = StringToHash("GetIn");
    getOutHash = StringToHash("GetOut");
    vehicleTypeHash = StringToHash("VehicleType");
    leftFromVehicleHash = StringToHash("CharacterLeftFromVehicle");
    jumpOutHash = StringToHash("JumpOut");
    forceGetHash = StringToHash("ForceGet");
    deadInCarHash = StringToHash("DeadInCar");
    startInCarHash = StringToHash("StartInCar");
    shootRopeFlyHash = StringToHash("ShootRopeFly");
    shootRopeDragHash = StringToHash("ShootRopeDrag");
    ropeFailHash = StringToHash("RopeFail");
    doMeleeHash = StringToHash("DoMelee");
    meleeHash = StringToHash("Melee");
    meleeWeaponTypeHash = StringToHash("MeleeWeaponType");
    meleeWeaponAttackSpeedHash = StringToHash("MeleeWeaponAttackSpeed");
    rangedWeaponTypeHash = StringToHash("RangedWeaponType");
    rangedWeaponShootHash = StringToHash("RangedWeaponShoot");
    rangedWeaponRechargeHash = StringToHash("RangedWeaponRecharge");
    isMovingHash = StringToHash("IsMoving");
    nearWallHash = StringToHash("NearWall");
    isOnWaterHash = StringToHash("IsOnWater");
    flyingHash = StringToHash("Flying");
    glidingHash = StringToHash("Gliding");
    isFlyingHash = StringToHash("IsFlying");
    useSuperheroLandingsHash = StringToHash("UseSuperheroLandings");
    groundedSpeedMultiplierHash = StringToHash("GroundedSpeedMultiplier");
}

// Derives the player's attack speed and flight speeds from the stats. The results are computed
// from the default speeds and not from the last result, so repeated calls do not compound. With a
// default of 20 and a stat of 1.5, flight speed is 30, and strafing and flying backwards get half
// of that.
void AnimationController::UpdatePlayerStats() {
    // Only the player's body has stats; other bodies keep their designer values.
    if (!isPlayer) {
        return;
    }
    // This body's own stats: each form of the player has its stats.
    const Stats::StatsManager* stats = player ? &player->stats : nullptr;
    if (stats != nullptr) {
        meleeWeaponAttackSpeedMultipler = stats->GetPlayerStat(Stats::StatsList::MeleeWeaponAttackSpeed);
        const float flySpeed = stats->GetPlayerStat(Stats::StatsList::SuperFlySpeedMult);
        SuperFlySpeed = SuperFlyDefaultSpeed * flySpeed;
        SuperFlyStrafeSpeed = SuperFlySpeed * half;
        SuperFlyBackwardsSpeed = SuperFlySpeed * half;
        SuperFlySprintSpeed = SuperFlyDefaultSprintSpeed * flySpeed;
    }
}

// ---------------------------------------------------------------------------------------------------
// The physics step

void AnimationController::FixedUpdate() {
    // Counts physics steps for the fall sampling in GroundCheck, which sets the count back to zero
    // after taking a sample.
    FUCounts += 1.0f;
    if (UseSuperFly) {
        AutoResetButtonsState(FlyInputs, FlyInputsCDstart, FlyInputsCD);
    }
}

// Runs one full control step. Returns without touching the body when there is no animator, so the
// stages below may dereference MainAnimator freely.
void AnimationController::Move(const Input& controllerInput) {
    if (!MainAnimator) {
        return;
    }
    if (!initialized) {
        InicializeWithoutDestroyChildAnimator();
    }
    // A private copy, because ConvertMoveInput scales the move vectors in place.
    input = controllerInput;
    if (player) {
        playerSwims = player->IsSwiming;
        playerDrowns = player->IsDrowning;
        playerIsTransformer = player->IsTransformer;
    }
    // Flight is settled before the state, because UpdateAnimState picks the default state by
    // SuperFlying().
    StartStopSuperFly();
    UpdateAnimState();
    if (!SuperFlying()) {
        CheckObstacle();
    }
    lookPos = input.lookPos;
    // From here to the end of the step this is a working copy. The stages change it, and the
    // single SetVelocity at the end puts it on the body, so a velocity set directly on the
    // rigidbody in between would be overwritten.
    velocity = rbody ? rbody->velocity() : Vector3::zero();

    ConvertMoveInput();
    TurnTowardsCameraForward();
    ScaleCapsule();
    ApplyExtraTurnRotation();

    GroundCheck();
    SetFriction();

    // A swimmer enters this branch too, but ShouldStickToTheGround is false in water, so neither
    // the ground rules nor the air rules alter its velocity.
    if (animOnGround || IsSwimming()) {
        if (ShouldStickToTheGround() && !SuperFlying()) {
            HandleGroundedVelocities();
        }
    } else if (!SuperFlying()) {
        HandleAirborneVelocities();
    }

    // Wall climbing belongs to the player's body: only its template switches it on.
    if (EnableClimbWalls && !SuperFlying()) {
        CheckWallClimb();
    }
    // Likewise the rope: only the player's template switches it on.
    if ((useRope || (SuperFlying() && UseRopeWhileFlying)) && !(animState == AnimState::Fly && input.sprint)) {
        HandleRopeStage();
    }
    ropeFlying = ropeState == RopeShootState::FlyStarting || ropeState == RopeShootState::Flying;

    UpdateAnimator();
    if (rbody) {
        rbody->SetVelocity(velocity);
    }
}

// Chooses the body state from the input. The default state first follows flight on or off, so a
// body in Move that has just taken off goes to Fly in this same call.
void AnimationController::UpdateAnimState() {
    if (defAnimState == AnimState::Fly && !SuperFlying()) {
        defAnimState = AnimState::Move;
    } else if (defAnimState == AnimState::Move && SuperFlying()) {
        defAnimState = AnimState::Fly;
    }
    const bool aim = input.AttackState && input.AttackState->Aim;
    switch (animState) {
        case AnimState::Move:
        case AnimState::MoveAim:
        case AnimState::Crouch:
        case AnimState::Fly:
        case AnimState::FlyAim: {
            const bool flying = animState == AnimState::Fly || animState == AnimState::FlyAim;
            // The order is the priority: dying beats crouching, crouching beats aiming, and with
            // none of them the body returns to the default state. A crouch request is ignored
            // while in a flying state.
            if (input.die) {
                animState = AnimState::Death;
            } else if (input.crouch && !flying) {
                animState = AnimState::Crouch;
            } else if (aim) {
                animState = flying ? AnimState::FlyAim : AnimState::MoveAim;
            } else {
                animState = defAnimState;
            }
            break;
        }
        // Death is held until a reset is asked for; a crouch, aim or move input does not end it.
        case AnimState::Death:
            if (input.reset) {
                animState = defAnimState;
            }
            break;
        // Here a jump ends by taking off into flight. Otherwise GroundCheck ends it on landing, or
        // HandleAirborneVelocities does once the player falls fast enough.
        case AnimState::Jump:
            if (SuperFlying()) {
                animState = AnimState::Fly;
            }
            break;
        // These states run their course without being changed by the input here.
        case AnimState::Obstacle:
        case AnimState::WallClimb:
        case AnimState::GetInOutVehicle:
            break;
    }
}

// Turns the input into forward, strafe and turn amounts. Without sprint both move vectors are
// scaled first, and that scaled camMove also feeds the jump and air speeds later in the step.
void AnimationController::ConvertMoveInput() {
    if (!input.sprint) {
        input.camMove *= moveToSprintMultiplier;
        input.inputMove *= moveToSprintMultiplier;
    }
    const bool aim = input.AttackState && input.AttackState->Aim;
    // When aiming or in unhurried flight the body faces elsewhere than it moves, so the raw axes
    // are used as strafe and forward, with no turn.
    if (aim || (SuperFlying() && !input.sprint)) {
        turnAmount = 0.0f;
        strafeAmount = input.inputMove.x;
        forwardAmount = input.inputMove.y;
        return;
    }
    const Vector3 local = transform().InverseTransformDirection(input.camMove);
    forwardAmount = local.z;
    // The turn is the angle in radians from the body's forward to the wanted direction. A move
    // straight to the right gives forward 0, strafe 1 and turn about 1.57; no input gives 0.
    turnAmount = Mathf::Atan2(local.x, local.z);
    strafeAmount = local.x;
}

// Lets a body with next to no forward movement turn after the look point once it is off by more
// than the threshold in degrees. The angle becomes a small turn amount: 100 degrees with an
// autoTurnSpeed of 2 adds 100 * 2 * 0.001 = 0.2. It must run before ApplyExtraTurnRotation, which
// does the turning.
void AnimationController::TurnTowardsCameraForward() {
    if (Mathf::Abs(forwardAmount) >= 0.01f) {
        return;
    }
    const Vector3 look = transform().InverseTransformDirection(lookPos - transform().position());
    const float angle = Mathf::Atan2(look.x, look.z) * Mathf::Rad2Deg;
    if (Mathf::Abs(angle) > advancedSettings.autoTurnThresholdAngle) {
        turnAmount += angle * advancedSettings.autoTurnSpeed * 0.001f;
    }
}

// Target height as a share of the standing height. It runs before this step's GroundCheck, so the
// crouch case relies on the ground result of the step before.
float AnimationController::CapsuleHeightFactor() const {
    if (animState == AnimState::Crouch && animOnGround) {
        return advancedSettings.crouchHeightFactor;
    }
    if (animState == AnimState::Fly || animState == AnimState::FlyAim) {
        return advancedSettings.FlyHeightFactor;
    }
    return 1.0f;
}

// Eases height and centre towards the target over several steps. The centre is aimed at half the
// target height, so the capsule shrinks from the top and keeps its foot on the ground.
void AnimationController::ScaleCapsule() {
    if (!capsule) {
        return;
    }
    const float target = originalHeight * CapsuleHeightFactor();
    const float step = Time::deltaTime();
    if (Mathf::Abs(capsule->height - target) > 0.01f) {
        capsule->height = Mathf::MoveTowards(capsule->height, target, kCapsuleHeightRate * step);
    }
    const Vector3 centre(0.0f, target * half, 0.0f);
    if (capsule->center != centre) {
        capsule->center = Vector3::MoveTowards(capsule->center, centre, kCapsuleCenterRate * step);
    }
}

// The aiming states are left out because they take their heading from the look point; for MoveAim,
// OnAnimatorMove does that turn.
bool AnimationController::CanRotate() const {
    return animState == AnimState::Move || animState == AnimState::Crouch || animState == AnimState::Fly;
}

void AnimationController::ApplyExtraTurnRotation() {
    if (!CanRotate()) {
        return;
    }
    // Degrees per second, blended by forward speed. Between 180 standing and 360 moving, a forward
    // amount of 0.5 gives 270; a turn amount of 1.57 over 0.02 s then rotates the body by about
    // 8.5 degrees.
    const float rate =
        Mathf::Lerp(advancedSettings.stationaryTurnSpeed, advancedSettings.movingTurnSpeed, forwardAmount);
    transform().Rotate(Vector3(0.0f, rate * turnAmount * Time::deltaTime(), 0.0f));
}

// True when the ground may set the body's height and vertical speed. Jumps, climbs, flight, an
// active rope and water each need a vertical motion that the snap and the zeroed velocity.y would
// cancel.
bool AnimationController::ShouldStickToTheGround() const {
    return animState != AnimState::Jump && animState != AnimState::WallClimb && animState != AnimState::Fly &&
           animState != AnimState::FlyAim && !ropeActive && !IsSwimming();
}

// Decides whether the body stands on ground, holds it there, and reports landings. An obstacle
// move keeps the previous result.
void AnimationController::GroundCheck() {
    if (animState == AnimState::Obstacle) {
        return;
    }
    const bool wasOnGround = animOnGround;
    if (IsSwimming() && !ropeActive) {
        if (rbody) {
            rbody->useGravity = false;
        }
        animState = AnimState::Move;
    }
    bool probe = true;
    // Below half the jump speed the ground counts again. With a jumpPower of 12, a jump leaves the
    // ground unchecked until its upward speed drops under 6, so the sensor cannot end it on the
    // very steps that start it.
    if (velocity.y < jumpPower * half) {
        animOnGround = false;
        if (rbody) {
            rbody->useGravity = !SuperFlying() && !IsSwimming();
        }
    } else if (!SuperFlying()) {
        // Still rising from a jump: the ground below does not count yet.
        probe = false;
    } else {
        // A climbing flight is still probed, so it can report ground beneath it.
        animOnGround = false;
    }

    if (probe) {
        animOnGround = SurfaceSensor && SurfaceSensor->AboveGround();
        if (animOnGround) {
            if (ShouldStickToTheGround() && !SuperFlying() && rbody) {
                const Vector3 body = transform().position();
                const Vector3 target(body.x, SurfaceSensor->CurrGroundSurfaceHeight(), body.z);
                const bool groundAhead = Physics::Raycast(body, transform().forward(), kSnapProbeLength,
                                                          advancedSettings.GroundLayerMask);
                // The snap waits while the body moves upwards or something on the ground layers
                // rises just ahead, since pulling it down then would work against stepping up.
                if (velocity.y <= 0.0f && !groundAhead) {
                    // The snap speed follows the forward speed, at least 0.1, and a gap above 0.2
                    // raises it to groundStickyEffect. With an effect of 5 and a 0.02 s step, a
                    // body walking at 3 moves up to 3 * 0.02 * 5 = 0.3, a standing one 0.01, and
                    // one with a large gap 0.5.
                    float snapSpeed =
                        Mathf::Max(Vector3::Dot(velocity, rbody->rotation() * Vector3::forward()), 0.1f);
                    if (Mathf::Abs(target.y - rbody->position().y) > kSnapHeightGap) {
                        snapSpeed = Mathf::Max(snapSpeed, advancedSettings.groundStickyEffect);
                    }
                    rbody->SetPosition(Vector3::MoveTowards(
                        rbody->position(), target,
                        snapSpeed * Time::deltaTime() * advancedSettings.groundStickyEffect));
                    rbody->SetRotation(YawOnly(transform().rotation()));
                    if (isPlayer) {
                        transform().SetRotation(YawOnly(transform().rotation()));
                    }
                }
                SetGliding(false);
                // The snap now holds the height; gravity would keep adding downward speed between
                // steps.
                rbody->useGravity = false;
            }
            // Touching ground ends the jump state. Without this, ShouldStickToTheGround would stay
            // false and the body would not return to the ground rules.
            if (animState == AnimState::Jump) {
                animState = defAnimState;
            }
        }
    }
    if (!animOnGround) {
        // Renewed on each airborne step, so it ends up as the last moment in the air, from which
        // CanJump measures its delay.
        lastAirTime = Time::time();
    }
    // Runs on the step that changes from air to ground. The callback gets the earlier sampled
    // velocity, because contact may already have stopped the body by now. Sideways speed is then
    // dropped, so the landing does not slide on.
    if (!wasOnGround && animOnGround && !SuperFlying() && OnFallImpactCallback) {
        OnFallImpactCallback(prevFallVelocity);
        velocity.x = 0.0f;
        velocity.z = 0.0f;
    }
    if (FUCounts >= kFallSampleSteps) {
        // Sampled after the landing test, so the callback above sees a value from an earlier call.
        // The sample is in the body's own axes, not the world's.
        prevFallVelocity = transform().InverseTransformVector(velocity);
        FUCounts = 0.0f;
    }
}

// Gives grip to a body that stands on the ground without move input, so it does not creep down a
// slope. Otherwise contact friction is removed, which keeps it from braking the velocity set by
// Move.
void AnimationController::SetFriction() {
    if (!coll) {
        return;
    }
    if (animOnGround && !SuperFlying() && input.camMove.magnitude() < kEpsilon) {
        coll->sharedMaterial = advancedSettings.highFrictionMaterial;
        return;
    }
    coll->sharedMaterial = advancedSettings.zeroFrictionMaterial;
    if (rbody) {
        // Adds the two tilt locks to whatever constraints are already set, without clearing
        // others.
        rbody->constraints = rbody->constraints | RigidbodyConstraints::FreezeRotationX |
                             RigidbodyConstraints::FreezeRotationZ;
    }
}

bool AnimationController::CanJump() const {
    // Ground contact must have lasted longer than the delay: with 0.25 s and a last airborne
    // moment at 10.0, a jump is possible after 10.25. This stops a held jump button from bouncing
    // the body on touchdown.
    if (Time::time() <= lastAirTime + advancedSettings.jumpRepeatDelayTime) {
        return false;
    }
    if (!MainAnimator || !MainAnimator->GetCurrentAnimatorStateInfo(BaseLayer).IsName("Grounded")) {
        return false;
    }
    return animState == AnimState::Move || animState == AnimState::Jump ||
           animState == AnimState::WallClimb || animState == AnimState::GetInOutVehicle;
}

// Removes vertical speed, stops the body when there is no input, and starts a jump. The jump
// replaces the whole velocity: sideways speed comes from the input and airSpeed, not from the
// speed the body had while running.
void AnimationController::HandleGroundedVelocities() {
    velocity.y = 0.0f;
    if (input.camMove.magnitude() < kEpsilon) {
        velocity.x = 0.0f;
        velocity.z = 0.0f;
    }
    if (input.jump && CanJump()) {
        JumpEvent.Invoke();
        // Cleared by hand because GroundCheck has already run in this step; the animator then sees
        // the take-off at once.
        animOnGround = false;
        animState = AnimState::Jump;
        velocity = Vector3(input.camMove.x * airSpeed, jumpPower, input.camMove.z * airSpeed);
    }
    if (CharacterModel) {
        CharacterModel->transform().SetLocalRotation(Quaternion::identity());
    }
}

// Applies gravity scaling and air steering. The extra fall handling at the end is the player's;
// other bodies get the gravity part and, without the gravity multipliers, the steering.
void AnimationController::HandleAirborneVelocities() {
    const bool gravity = !ropeActive && animState != AnimState::WallClimb;
    if (rbody) {
        rbody->useGravity = gravity;
    }
    // With the multipliers on, the state picks between fall and jump gravity and the input does
    // not steer. With them off, the horizontal velocity is eased towards the input direction while
    // velocity.y is kept as it is.
    if (useGravityMults) {
        gravityMultiplier = animState == AnimState::Move ? fallGravityMultiplier : jumpGravityMultiplier;
    } else {
        const Vector3 target(input.camMove.x * airSpeed, velocity.y, input.camMove.z * airSpeed);
        velocity = Vector3::Lerp(velocity, target, Time::deltaTime() * airControl);
    }
    if (gravity && rbody) {
        const Vector3 g = Physics::gravity();
        const Ref<engine::physics::Rigidbody> main = human ? human->MainRigidbody() : rbody;
        const Ref<engine::physics::Rigidbody> pushed = main ? main : rbody;
        // Engine gravity already pulls with g, so this force adds just the difference. With a
        // multiplier of 2 and a mass of 80 it adds 80 * 9.81, about 785, downwards, for 2g in
        // total. A multiplier of 1 adds nothing.
        pushed->AddForce((g * gravityMultiplier - g) * pushed->mass, engine::physics::ForceMode::Force);
    }
    if (isPlayer && rbody) {
        velocity += rbody->rotation() * Vector3::forward() * 0.1f;
        // Falling faster than jumpToFallSpeed turns the jump into an ordinary fall, which makes
        // the next step use the fall multiplier. The speed limits here are positive numbers
        // compared with a negative velocity.y.
        if (rbody->velocity().y < -jumpToFallSpeed && animState == AnimState::Jump) {
            animState = AnimState::Move;
        }
        SetGliding(rbody->velocity().y < -fallToGlideSpeed && EnoughHeightForGlide());
        // Limits downward speed alone: with a MaxFallSpeed of 40, -55 becomes -40 and an upward 12
        // stays.
        velocity.y = Mathf::Max(velocity.y, -MaxFallSpeed);
    }
}

// ---------------------------------------------------------------------------------------------------
// Animator parameters

void AnimationController::UpdateAnimator() {
    engine::anim::Animator& animator = *MainAnimator;
    if (!animator.isInitialized()) {
        return;
    }
    const float step = Time::deltaTime();
    const bool aim = input.AttackState && input.AttackState->Aim;
    animator.SetBool(flyingHash, ropeFlying);
    // Decides whether the clip or the physics moves the body: OnAnimatorMove returns when this is
    // off, except on a wall. A falling or jumping body therefore keeps the velocity computed by
    // Move.
    animator.SetApplyRootMotion(animOnGround || SuperFlying() || IsSwimming());
    animator.SetBool(nearWallHash, hasWallFlag);
    animator.SetBool(glidingHash, isGliding);
    animator.SetBool(useSuperheroLandingsHash, useSuperheroLandings);
    animator.SetBool(strafeHash, aim);
    animator.SetFloat(strafeDirHash, strafeAmount);
    animator.SetFloat(forwardHash, forwardAmount, kForwardDampTime, step);
    animator.SetBool(isOnWaterHash, IsSwimming());
    animator.SetBool(sprintHash, input.sprint);
    animator.SetBool(isFlyingHash, SuperFlying());
    if (IsTransformer()) {
        if (IsDrowning()) {
            // Must come after the general water flag above, which it overrides: a drowning
            // transformer is shown on the ground set of animations, at the underwater speed
            // multiplier.
            animator.SetBool(isOnWaterHash, false);
            animator.SetFloat(groundedSpeedMultiplierHash, advancedSettings.UnderWaterSpeedMult);
        } else {
            animator.SetFloat(groundedSpeedMultiplierHash, advancedSettings.DefaultSpeedMult);
        }
    }
    // Any strafe counts as moving, but forward movement within 0.1 of zero does not.
    animator.SetBool(isMovingHash, strafeAmount != 0.0f || forwardAmount < -0.1f || forwardAmount > 0.1f);
    if (!aim) {
        animator.SetFloat(turnHash, static_cast<float>(turnAnimMult) * turnAmount, kTurnDampTime, step);
        animator.SetBool(crouchHash, animState == AnimState::Crouch);
    }
    // Each trigger clears its opposite, so a stale one cannot fire later. If both are asked for in
    // one step, dying wins because its block runs last.
    if (input.reset) {
        animator.SetTrigger(resetHash);
        animator.ResetTrigger(dieHash);
    }
    if (input.die) {
        animator.SetTrigger(dieHash);
        animator.ResetTrigger(resetHash);
    }
    animator.SetBool(onGroundHash, animOnGround);
    if (!animOnGround && !IsSwimming()) {
        animator.SetFloat(jumpHash, velocity.y);
    }
    // A one-shot request: it is passed on once and cleared, so the climb clip does not start again
    // on the next step.
    if (climbTrigger) {
        animator.SetTrigger(climbTriggerHash);
        climbTrigger = false;
    }
    const float normalized = animator.GetCurrentAnimatorStateInfo(BaseLayer).normalizedTime;
    // Keeps the fractional part of the clip time to tell which half of the run cycle is playing. A
    // time of 3.4 with an offset of 0.2 gives 3.6 - 3 = 0.6, the second half, so the jump leg
    // value is -forwardAmount.
    const float cycle = normalized + advancedSettings.runCycleLegOffset -
                        std::floor(normalized + advancedSettings.runCycleLegOffset);
    if (animOnGround) {
        animator.SetFloat(jumpLegHash, cycle < half ? forwardAmount : -forwardAmount);
    }
    // The speed is changed while there is move input; without input the animator keeps the speed
    // it last had.
    if (animSpeedMultiplier >= 1.0f && input.camMove.magnitude() > 0.0f) {
        animator.SetSpeed(animOnGround && !SuperFlying() ? animSpeedMultiplier : 1.0f);
    }
    UpdateAttackParameters();
}

void AnimationController::UpdateAttackParameters() {
    engine::anim::Animator& animator = *MainAnimator;
    // Both defaults are restored at every call, so the smash below must ask again each step to
    // hold its flag and keep the look-at off.
    useIKLook = true;
    animator.SetBool("DoSmash", false);
    if (!input.AttackState) {
        return;
    }
    const CharacterController::AttackState& attack = *input.AttackState;
    TargetManager* targets = TargetManager::Instance();
    if (attack.MeleeAttackState == MeleeAttackState::None) {
        // Ending an attack takes two steps: the first clears the melee flag, and a later one
        // without an attack shows the crosshair again.
        if (meleePerformed) {
            animator.SetBool(doMeleeHash, false);
            meleePerformed = false;
        } else if (targets != nullptr) {
            targets->HideCrosshair = false;
        }
    } else {
        // A body without a smash prefab, or one facing a tagged target close ahead, makes an
        // ordinary melee attack. Otherwise it smashes, with the look-at switched off meanwhile.
        if (!SmashPrefab || HasRobotInFront()) {
            meleePerformed = true;
            animator.SetBool(doMeleeHash, true);
            animator.SetFloat(meleeWeaponAttackSpeedHash, meleeWeaponAttackSpeedMultipler);
            // The enum numbers themselves go to the animator here and below, so reordering those
            // enums would select other animations.
            animator.SetInteger(meleeHash, static_cast<int32_t>(attack.MeleeAttackState));
            animator.SetInteger(meleeWeaponTypeHash, static_cast<int32_t>(attack.MeleeWeaponType));
        } else {
            useIKLook = false;
            animator.SetBool(doMeleeHash, false);
            animator.SetBool("DoSmash", true);
        }
        if (targets != nullptr) {
            targets->HideCrosshair = true;
        }
    }
    animator.SetBool(rangedWeaponShootHash, attack.RangedAttackState == RangedAttackState::Shoot);
    animator.SetInteger(rangedWeaponTypeHash, static_cast<int32_t>(attack.RangedWeaponType));
    animator.SetBool(rangedWeaponRechargeHash, attack.RangedAttackState == RangedAttackState::Recharge);
}

// Casts a ray forward and judges the first thing struck, so a wall in between hides a target. The
// start is raised by the length of the shoot offset, whatever direction that offset has.
bool AnimationController::HasRobotInFront() const {
    const float raise = human ? human->NPCShootVectorOffset().magnitude() : 0.0f;
    const TargetManager* targets = TargetManager::Instance();
    const int mask = targets != nullptr ? targets->ShootingLayerMask : Physics::kDefaultRaycastLayers;
    engine::physics::RaycastHit hit;
    if (!Physics::Raycast(transform().position() + Vector3::up() * raise, transform().forward(), hit,
                          kRobotProbeLength, mask)) {
        return false;
    }
    const engine::GameObject& struck = hit.collider->gameObject();
    return struck.CompareTag("Player") || struck.CompareTag("Robot");
}

// Sets off the blast at SmashOffset measured along the body's own axes, so an offset of (0, 0, 2)
// lands two units ahead whichever way the body faces. Does nothing without a prefab or when no
// explosion is obtained.
void AnimationController::Smash() {
    if (!SmashPrefab) {
        return;
    }
    const engine::Transform& body = transform();
    const Vector3 point = body.position() + body.right() * SmashOffset.x + body.up() * SmashOffset.y +
                          body.forward() * SmashOffset.z;
    const Ref<Effects::Explosion> blast = Effects::Explosion::Take(SmashPrefab, point);
    if (!blast) {
        return;
    }
    blast->Init(Ref<HitEntity>(human), {Ref<engine::GameObject>(gameObject())});
}

// ---------------------------------------------------------------------------------------------------
// Root motion and look-at

void AnimationController::OnAnimatorMove() {
    if (!MainAnimator || !rbody || isGetinOutState) {
        return;
    }
    // A body on the wall is airborne, so the animator applies no root motion: the climb drives it here.
    if (animState == AnimState::WallClimb) {
        WallClimbRootMotion();
        return;
    }
    if (!MainAnimator->applyRootMotion()) {
        return;
    }
    if (animState == AnimState::Obstacle) {
        ObstacleRootMotion();
    }
    const engine::anim::Animator& animator = *MainAnimator;
    const Vector3 lookDelta = transform().InverseTransformDirection(lookPos - transform().position());
    if (animState == AnimState::MoveAim) {
        // Signed angle to the look point around the vertical. Without smoothing the body turns the
        // whole way in one call; with smoothing it covers a share and closes in over several
        // calls.
        float angle = Mathf::Atan2(lookDelta.x, lookDelta.z) * Mathf::Rad2Deg;
        if (input.smoothAimRotation) {
            angle *= Time::deltaTime() * kSmoothAimRate;
        }
        transform().Rotate(Vector3(0.0f, angle, 0.0f));
        rbody->SetRotation(transform().rotation());
    }
    if (!SuperFlying()) {
        // The body's own turns of this step stand, and the clip's turn is laid on top.
        rbody->SetRotation(transform().rotation() * animator.deltaRotation());
        const float step = animator.updateDeltaTime();
        // Dividing by the step turns displacement into speed: 0.06 units in 0.02 s is 3 per
        // second. A zero step is skipped to avoid the division, and the clip's vertical movement
        // is dropped so it cannot lift the body off the ground.
        if ((animOnGround || IsSwimming()) && step > 0.0f) {
            const Vector3 d = animator.deltaPosition() * moveSpeedMultiplier / step;
            rbody->SetVelocity(Vector3(d.x, 0.0f, d.z));
        }
    } else {
        SuperFlyMovement(lookDelta);
    }
    // Reloading keeps the aiming state but does not count as aiming.
    isAiming = (animState == AnimState::MoveAim || animState == AnimState::FlyAim) &&
               !(input.AttackState && input.AttackState->RangedAttackState == RangedAttackState::Recharge);
}

// Points the upper body at the look point, using the idle weights unless the character aims or can
// attack.
void AnimationController::OnAnimatorIK(int /*layerIndex*/) {
    if (!MainAnimator || !useIKLook || !input.AttackState) {
        return;
    }
    const CharacterController::AttackState& attack = *input.AttackState;
    LookAtWeights weights = advancedSettings.IdlelookAtWeights;
    engine::Vector2 offset;
    if (attack.Aim || attack.CanAttack) {
        weights = SuperFlying() ? advancedSettings.FlyAimlookAtWeights : advancedSettings.AimlookAtWeights;
        if (weaponController && weaponController->CurrentWeapon()) {
            offset = weaponController->CurrentWeapon()->AimOffset;
        }
    }
    MainAnimator->SetLookAtWeight(weights.weight, weights.bodyWeight, weights.headWeight, weights.eyesWeight,
                                  weights.clampWeight);
    // A set look target replaces the look point that Move took from the input, until the next Move
    // writes it again.
    if (lookTargetTransform) {
        lookPos = lookTargetTransform->position();
    }
    const float distance = Vector3::Distance(lookPos, transform().position());
    // The weapon's offset grows with distance, so it shifts the aim by the same angle near and
    // far: 0.1 moves the point 1 unit at a distance of 10 and 2 units at 20.
    MainAnimator->SetLookAtPosition(lookPos + transform().right() * offset.x * distance +
                                    Vector3::up() * offset.y * distance);
}

// ---------------------------------------------------------------------------------------------------
// Queries and reset

bool AnimationController::CanShootInCurrentState() const {
    if (ropeActive || animState == AnimState::WallClimb) {
        return false;
    }
    return SuperFlying() || IsSwimming() || animOnGround;
}

bool AnimationController::NeedSpeedCheckInCurrentState() const {
    return !SuperFlying() && !useSuperheroLandings && !useRope && animOnGround && isGetinOutState;
}

bool AnimationController::NeedCollisionCheckInCurrentState() const {
    if (ropeActive || isGliding) {
        return false;
    }
    // A superflying body is knocked down by collisions unless its flight makes it immune to them.
    return !(SuperFlying() && RDCollInvulOnFly);
}

// Forces a crouch when something is above the body. The sweep uses the standing height, not the
// capsule's present one, which may be shrunk. The forced state lasts until UpdateAnimState next
// runs and goes by the input again, so it has to be renewed while the ceiling is low.
void AnimationController::PreventStandingInLowHeadroom() {
    if (input.crouch || !capsule || !rbody) {
        return;
    }
    const float radius = capsule->radius * half;
    engine::physics::RaycastHit hit;
    if (Physics::SphereCast(rbody->position() + Vector3::up() * radius, radius, Vector3::up(), hit,
                            originalHeight - radius)) {
        animState = AnimState::Crouch;
    }
}

// Puts the body into a grounded resting state, then runs one Move so that the animator and the
// rigidbody take it over. The flags are cleared first because that Move reads them.
void AnimationController::Reset() {
    if (MainAnimator) {
        MainAnimator->StopPlayback();
    }
    if (input.AttackState) {
        input.AttackState->Aim = false;
    }
    input.crouch = false;
    input.die = false;
    input.jump = false;
    input.shootRope = false;
    animOnGround = true;
    animState = defAnimState;
    SetHasWall(false);
    forwardAmount = 0.0f;
    turnAmount = 0.0f;
    strafeAmount = 0.0f;
    velocity = Vector3::zero();
    prevFallVelocity = Vector3::zero();
    if (SurfaceSensor) {
        SurfaceSensor->SetAboveGround(true);
    }
    // Cleared before the Move below, whose UpdateAnimState can then turn a default state of Fly
    // back into Move.
    isSuperFlying = false;
    // At rest: the step's move and sprint are not made again, or the body would get up running.
    Input cleared = input;
    cleared.camMove = Vector3::zero();
    cleared.inputMove = Vector3::zero();
    cleared.sprint = false;
    Move(cleared);
}

}  // namespace Game::Character::CharacterController
