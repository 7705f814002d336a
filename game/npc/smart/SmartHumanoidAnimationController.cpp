#include "game/npc/smart/SmartHumanoidAnimationController.h"

#include <algorithm>
#include <cstring>

#include "engine/anim/AnimatorHash.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ray.h"
#include "engine/core/Time.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Physics.h"
#include "game/character/attack/MeleeAttackState.h"
#include "game/character/attack/RangedAttackState.h"
#include "game/character/targeting/TargetManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/root/BaseNPC.h"
#include "game/weapons/explosions/Explosion.h"
#include "game/npc/status/BaseStatusNPC.h"

namespace Game::Enemy {

using Character::CharacterController::MeleeAttackState;
using Character::CharacterController::RangedAttackState;
using engine::Mathf;
using engine::Ref;
using engine::Vector3;
using engine::anim::StringToHash;
using engine::physics::Physics;

namespace {

constexpr const char* kRobotTag = "Robot";
constexpr float kDampTime = 0.1f;

}  // namespace

SmartHumanoidAnimationController::SmartHumanoidAnimationController() = default;

SmartHumanoidAnimationController::SmartHumanoidAnimationController(const SmartHumanoidAnimationController& other)
    : Behaviour(other),
      AutoTurnThresholdAngle(other.AutoTurnThresholdAngle),
      AutoTurnSpeed(other.AutoTurnSpeed),
      StationaryTurnSpeed(other.StationaryTurnSpeed),
      MovingTurnSpeed(other.MovingTurnSpeed),
      MoveSpeedMultiplier(other.MoveSpeedMultiplier),
      GroundLayerMask(other.GroundLayerMask),
      GroundStickyEffect(other.GroundStickyEffect),
      ZeroFrictionMaterial(other.ZeroFrictionMaterial),
      HighFrictionMaterial(other.HighFrictionMaterial),
      GravityMultiplier(other.GravityMultiplier),
      LookAtWeights(other.LookAtWeights),
      SmashPrefab(other.SmashPrefab) {}

void SmartHumanoidAnimationController::Awake() {
    hash.forward = StringToHash("Forward");
    hash.turn = StringToHash("Turn");
    hash.onGround = StringToHash("OnGround");
    hash.strafe = StringToHash("Strafe");
    hash.strafeDir = StringToHash("StrafeDir");
    hash.isMoving = StringToHash("IsMoving");
    hash.doMelee = StringToHash("DoMelee");
    hash.melee = StringToHash("Melee");
    hash.meleeWeaponType = StringToHash("MeleeWeaponType");
    hash.rangedWeaponType = StringToHash("RangedWeaponType");
    hash.rangedWeaponShoot = StringToHash("RangedWeaponShoot");
    hash.rangedWeaponRecharge = StringToHash("RangedWeaponRecharge");
    hash.forceGet = StringToHash("ForceGet");
    hash.startInCar = StringToHash("StartInCar");
    hash.deadInCar = StringToHash("DeadInCar");
    hash.vehicleType = StringToHash("VehicleType");
}

void SmartHumanoidAnimationController::Init(const Ref<BaseNPC>& controlledNPC) {
    if (!controlledNPC)
        return;
    animator = controlledNPC->NPCAnimator;
    rigidbody = controlledNPC->NPCRigidbody;
    mainCollider = controlledNPC->RootModel ? controlledNPC->RootModel->GetComponent<engine::physics::Collider>()
                                            : Ref<engine::physics::Collider>();
    // A body whose capsule sits on its root rather than on its model grips with that.
    if (!mainCollider && controlledNPC->StatusNpc)
        mainCollider = controlledNPC->StatusNpc->MainCollider;
    root = engine::MakeRef(controlledNPC->transform());
    // The tag is the body's: the same controller template drives robots and humans.
    isRobot = controlledNPC->gameObject().CompareTag(kRobotTag);
    hash.doSmash = isRobot ? StringToHash("DoSmash") : 0;
    onGround = false;
}

void SmartHumanoidAnimationController::DeInit() {
    if (rigidbody)
        rigidbody->useGravity = true;
    if (animator) {
        // The quiet controller that follows may not drive the animator: the body stops where it stands
        // rather than walking on in the last frame's stride.
        animator->SetFloat(hash.forward, 0.0f);
        animator->SetFloat(hash.turn, 0.0f);
        animator->SetFloat(hash.strafeDir, 0.0f);
        animator->SetBool(hash.isMoving, false);
        animator->SetBool(hash.strafe, false);
        animator->SetBool(hash.doMelee, false);
        animator->SetBool(hash.rangedWeaponShoot, false);
        animator->SetBool(hash.rangedWeaponRecharge, false);
        animator->SetApplyRootMotion(true);
    }
    if (mainCollider)
        mainCollider->sharedMaterial = nullptr;
    animator = nullptr;
    rigidbody = nullptr;
    mainCollider = nullptr;
    root = nullptr;
    isRobot = false;
}

bool SmartHumanoidAnimationController::CantMove() const {
    return animator && animator->GetBool(hash.forceGet);
}

void SmartHumanoidAnimationController::StartInCar(Game::Vehicle::VehicleType vehicleType, bool force,
                                                  bool driverDead) {
    if (!animator)
        return;
    animator->SetInteger(hash.vehicleType, static_cast<int32_t>(vehicleType));
    animator->SetBool(hash.forceGet, force);
    animator->SetBool(hash.deadInCar, driverDead);
    animator->SetTrigger(hash.startInCar);
}

// Each step below looks its handles up once: nothing inside a step runs code that could let the body go.
void SmartHumanoidAnimationController::Move(const Input& newInput) {
    if (!animator || !root)
        return;
    input = newInput;
    lookPos = input.LookPos;
    const engine::physics::Rigidbody* const physical = rigidbody.Get();
    velocity = physical ? physical->velocity() : Vector3::zero();
    ConvertMoveInput();
    TurnTowardsLookPoint();
    ApplyExtraTurnRotation();
    CheckGround();
    SetFriction();
    if (onGround)
        HandleGroundedVelocities();
    else
        HandleAirborneVelocities();
    UpdateAnimator();
    ApplyRootMotion();
    LookAt();
    if (engine::physics::Rigidbody* const moved = rigidbody.Get())
        moved->SetVelocity(velocity);
}

void SmartHumanoidAnimationController::ConvertMoveInput() {
    const Vector3 local = root->InverseTransformDirection(input.CamMove);
    turnAmount = Mathf::Atan2(local.x, local.z);
    forwardAmount = local.z;
    strafeAmount = local.x;
    if (input.AttackState.Aim) {
        forwardAmount = input.InputMove.y;
        strafeAmount = input.InputMove.x;
    }
}

void SmartHumanoidAnimationController::TurnTowardsLookPoint() {
    if (Mathf::Abs(forwardAmount) >= 0.01f)
        return;
    const engine::Transform& body = *root;
    const Vector3 local = body.InverseTransformDirection(lookPos - body.position());
    const float angle = Mathf::Atan2(local.x, local.z) * Mathf::Rad2Deg;
    if (Mathf::Abs(angle) > AutoTurnThresholdAngle)
        turnAmount += angle * AutoTurnSpeed * 0.001f;
}

void SmartHumanoidAnimationController::ApplyExtraTurnRotation() {
    const float rate = Mathf::Lerp(StationaryTurnSpeed, MovingTurnSpeed, forwardAmount);
    engine::Transform& body = *root;
    body.SetLocalRotation(body.localRotation() * TurnAboutVertical(turnAmount * rate * engine::Time::deltaTime()));
    // The body holds the pose the physics step writes back: it turns with the root.
    if (engine::physics::Rigidbody* const physical = rigidbody.Get())
        physical->SetRotation(body.rotation());
}

void SmartHumanoidAnimationController::CheckGround() {
    const bool wasOnGround = onGround;
    // Rising this fast the body keeps its ground state, and nothing below it is asked about.
    if (velocity.y < GroundCheckVerticalVelocity) {
        const engine::Transform& body = *root;
        const engine::Ray ray(body.position() + Vector3::up() * 0.1f, Vector3::down());
        // The ground is the nearest solid hit: triggers are left out of the probe, not read past.
        engine::physics::RaycastHit hit;
        onGround = Physics::Raycast(ray, hit, 0.5f, GroundLayerMask, engine::physics::QueryTriggerInteraction::Ignore);
        engine::physics::Rigidbody* const physical = rigidbody.Get();
        if (physical)
            physical->useGravity = !onGround;
        if (onGround && physical && velocity.y <= 0.0f &&
            !Physics::Raycast(body.position(), body.forward(), 0.4f, GroundLayerMask)) {
            // Placed now: a move left pending for the next physics step would undo a teleport made
            // in between.
            physical->SetPosition(
                Vector3::MoveTowards(body.position(), hit.point, engine::Time::deltaTime() * GroundStickyEffect));
            physical->SetRotation(UprightRotation());
        }
    }
    if (!wasOnGround && onGround && OnFallImpactCallback)
        OnFallImpactCallback(Mathf::Abs(velocity.y));
}

const engine::Quaternion& SmartHumanoidAnimationController::UprightRotation() {
    const engine::Quaternion rotation = root->rotation();
    // Made from the same bits, the same rotation comes out.
    if (!uprightKnown || std::memcmp(&rotation, &uprightOf, sizeof(rotation)) != 0) {
        upright = TurnAboutVertical(Heading(rotation));
        uprightOf = rotation;
        uprightKnown = true;
    }
    return upright;
}

// Euler(0, degrees, 0), product for product, without the sine and cosine of the two zero angles: they
// are 0 and 1 exactly. The body turns by this every frame.
engine::Quaternion SmartHumanoidAnimationController::TurnAboutVertical(float degrees) {
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    constexpr engine::Quaternion kNone{0.0f, 0.0f, 0.0f, 1.0f};
    const engine::Quaternion yaw{0.0f, Mathf::Sin(half), 0.0f, Mathf::Cos(half)};
    return yaw * kNone * kNone;
}

// The yaw of eulerAngles(), step for step, without the pitch and roll it also works out: the upright
// rotation is made from this one angle for every body held to the ground.
float SmartHumanoidAnimationController::Heading(const engine::Quaternion& rotation) {
    const engine::Quaternion q = rotation.normalized();
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float cosPitch = Mathf::Sqrt(m10 * m10 + m11 * m11);
    float yaw = 0.0f;
    if (cosPitch > 1e-5f) {
        const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        yaw = Mathf::Atan2(m02, m22);
    } else {
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        yaw = Mathf::Atan2(-m20, m00);
    }
    return Mathf::Repeat(yaw * Mathf::Rad2Deg, 360.0f);
}

void SmartHumanoidAnimationController::SetFriction() {
    engine::physics::Collider* const collider = mainCollider.Get();
    if (!collider)
        return;
    const bool standing = input.CamMove.magnitude() < Mathf::Epsilon;
    collider->sharedMaterial = onGround && standing ? HighFrictionMaterial : ZeroFrictionMaterial;
}

void SmartHumanoidAnimationController::HandleGroundedVelocities() {
    velocity.y = 0.0f;
    if (input.CamMove.magnitude() < Mathf::Epsilon) {
        velocity.x = 0.0f;
        velocity.z = 0.0f;
    }
}

void SmartHumanoidAnimationController::HandleAirborneVelocities() {
    const Vector3 air(input.CamMove.x * AirSpeed, velocity.y, input.CamMove.z * AirSpeed);
    velocity = Vector3::Lerp(velocity, air, engine::Time::deltaTime() * AirControl);
    engine::physics::Rigidbody* const physical = rigidbody.Get();
    if (!physical)
        return;
    physical->useGravity = true;
    // An acceleration: a heavy body falls as fast as a light one.
    physical->AddForce(Physics::gravity() * (GravityMultiplier - 1.0f), engine::physics::ForceMode::Acceleration);
}

void SmartHumanoidAnimationController::UpdateAnimator() {
    const float delta = engine::Time::deltaTime();
    engine::anim::Animator& anim = *animator;
    const Character::CharacterController::AttackState& attack = input.AttackState;
    // The animator hands its root motion to nobody: ApplyRootMotion takes it to the NPC's root, wherever
    // on the body the animator sits.
    anim.SetApplyRootMotion(false);
    anim.SetBool(hash.strafe, attack.Aim);
    anim.SetFloat(hash.strafeDir, strafeAmount);
    anim.SetFloat(hash.forward, forwardAmount, kDampTime, delta);
    anim.SetBool(hash.isMoving,
                 Mathf::Abs(strafeAmount) >= 0.1f || forwardAmount > 0.1f || forwardAmount < -0.1f);
    if (!attack.Aim)
        anim.SetFloat(hash.turn, turnAmount, kDampTime, delta);
    anim.SetBool(hash.onGround, onGround);
    anim.SetSpeed(AnimSpeedMultiplier);
    anim.SetBool(hash.doMelee, false);
    if (isRobot)
        anim.SetBool(hash.doSmash, false);
    if (attack.MeleeAttackState == MeleeAttackState::None) {
        anim.SetInteger(hash.rangedWeaponType, static_cast<int32_t>(attack.RangedWeaponType));
        anim.SetBool(hash.rangedWeaponShoot, attack.RangedAttackState == RangedAttackState::Shoot);
        anim.SetBool(hash.rangedWeaponRecharge, attack.RangedAttackState == RangedAttackState::Recharge);
        return;
    }
    if (isRobot && SmashPrefab && !HasRobotInFront()) {
        // Without the blow's flag: "Melee" still holds its last value, and a blow it names would cut the
        // smash off before its clip reaches the smash's event.
        anim.SetBool(hash.doSmash, true);
        return;
    }
    anim.SetBool(hash.doMelee, true);
    anim.SetInteger(hash.melee, static_cast<int32_t>(attack.MeleeAttackState));
    anim.SetInteger(hash.meleeWeaponType, static_cast<int32_t>(attack.MeleeWeaponType));
}

// The stride of the animator's last step, used only on the ground.
void SmartHumanoidAnimationController::ApplyRootMotion() {
    if (!onGround)
        return;
    engine::Transform& body = *root;
    const engine::anim::Animator& anim = *animator;
    body.SetRotation(body.rotation() * anim.deltaRotation());
    if (engine::physics::Rigidbody* const physical = rigidbody.Get())
        physical->SetRotation(body.rotation());
    if (anim.updateDeltaTime() <= 0.0f)
        return;
    const Vector3 stride = anim.velocity() * MoveSpeedMultiplier;
    velocity = Vector3(stride.x, 0.0f, stride.z);
}

// The look-at goals hold for the animator's next pass, which runs after this frame step.
void SmartHumanoidAnimationController::LookAt() {
    engine::anim::Animator& anim = *animator;
    anim.SetLookAtWeight(LookAtWeights.weight, LookAtWeights.bodyWeight, LookAtWeights.headWeight,
                         LookAtWeights.eyesWeight, LookAtWeights.clampWeight);
    if (const engine::Transform* const target = LookTarget.Get())
        lookPos = target->position();
    anim.SetLookAtPosition(lookPos);
}

bool SmartHumanoidAnimationController::HasRobotInFront() const {
    const auto* targeting = Character::CharacterController::TargetManager::Instance();
    const int mask = targeting ? targeting->ShootingLayerMask : Physics::kDefaultRaycastLayers;
    engine::physics::RaycastHit hit;
    const Vector3 origin = transform().position() + transform().up() * 3.0f;
    if (!Physics::Raycast(origin, transform().forward(), hit, 5.0f, mask) || !hit.collider)
        return false;
    const engine::GameObject& object = hit.collider->gameObject();
    return object.CompareTag("Player") || object.CompareTag(kRobotTag);
}

void SmartHumanoidAnimationController::Smash(const Ref<HitEntity>& owner,
                                             const std::vector<Ref<engine::GameObject>>& ignored) {
    if (!SmashPrefab)
        return;
    const Ref<engine::GameObject> instance = GlobalComponent::PoolManager::Instance().TryGetFromPool(
        SmashPrefab, transform().position() + transform().forward(), transform().rotation());
    // The pool may have none to give: the blow is then lost, not the game.
    if (!instance)
        return;
    if (const Ref<Effects::Explosion> explosion = instance->GetComponent<Effects::Explosion>())
        explosion->Init(owner, explosion->MaxDamage, explosion->ExplosionRange, ignored);
}

}  // namespace Game::Enemy
