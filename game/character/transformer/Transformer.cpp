/*
 * Swaps a body between robot and pooled car through two timed coroutines, and plays its collision
 * sounds. Transform is the gate: it applies the cool-down, checks for room, reserves a car and
 * starts RobotToCar or CarToRobot. The sequence sets transformating at once and clears it at its
 * end; FixedUpdate reads that flag and currentForm to grow the box. Init has to run first, as it
 * finds the components the rest uses. DeInit and ForcedResetToRobotForm cut a sequence short, so
 * they give back both the reserved car and the one in use.
 */
#include "game/character/transformer/Transformer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "game/camera/effects/EffectManager.h"
#include "game/camera/effects/Type.h"
#include "game/camera/modes/CameraMode.h"
#include "game/camera/modes/CameraManager.h"
#include "game/character/abilities/ScanningAbility.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/animation/DontGoThroughThings.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/core/input/InputManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/PointSoundManager.h"
#include "game/npc/controllers/BaseControllerNPC.h"
#include "game/npc/root/BaseNPC.h"
#include "game/ui/screen/FadeOutText.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/VehicleStatus.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Ref;
using engine::Vector3;
using Game::Character::CharacterController::Player;
using Game::Character::CharacterController::PlayerManager;
using Game::GlobalComponent::PointSoundManager;
using Game::GlobalComponent::PoolManager;
using Game::GlobalComponent::TypeOfSound;
using Game::Vehicle::DrivableVehicle;
using Game::Vehicle::VehicleStatus;

namespace {

// Metres the space box for the car is lifted off the ground, so the ground under it never counts.
constexpr float kSpaceBoxLift = 0.3f;
// The light-body hit sound's cool-down falls at this rate, per second, down to its floor.
constexpr float kHitTimerRate = 2.0f;
constexpr float kHitTimerFloor = -1.0f;
// Falling by 2 a second from 1, the timer passes zero after half a second: the shortest gap
// between two soft hits.
constexpr float kHitTimerReset = 1.0f;

// Turns the exception that Instance may throw into null, so that RobotToCar skips its camera step
// instead of being broken off halfway.
Game::Character::CameraManager* FindCameraManager() {
    try {
        return &Game::Character::CameraManager::Instance();
    } catch (const std::runtime_error&) {
        return nullptr;
    }
}

}  // namespace

// Copies the settings and the form; the car, the reserved car, the routine, transformating and
// inited keep their defaults. A copy therefore starts idle and has no claim on a car that the
// source will return to the pool.
Transformer::Transformer(const Transformer& other)
    : Behaviour(other),
      DebugLog(other.DebugLog),
      currentForm(other.currentForm),
      robotModel(other.robotModel),
      transformationModel(other.transformationModel),
      timeToTPose(other.timeToTPose),
      timeToTransformation(other.timeToTransformation),
      carPrefab(other.carPrefab),
      carOffset(other.carOffset),
      transformationCollider(other.transformationCollider),
      isPlayer(other.isPlayer),
      animationDirection(other.animationDirection),
      SpaceCheckMask(other.SpaceCheckMask),
      MoveJoystick(other.MoveJoystick),
      NotEnoughSpaceText(other.NotEnoughSpaceText),
      NoFreeCarText(other.NoFreeCarText),
      transformationTryCD(other.transformationTryCD) {}

// Set-up ------------------------------------------------------------------------------------------------

void Transformer::Start() {
    terrainLayerNumber = engine::LayerMask::NameToLayer("Terrain");
    characterLayerNumber = engine::LayerMask::NameToLayer("Character");
    smallDynamicLayerNumber = engine::LayerMask::NameToLayer("SmallDynamic");
    // Holds the Terrain bit, which both space checks take out of their mask; layer 8, for example,
    // gives 256. Shifting by a negative layer number would be undefined, so the mask is then 0 and
    // removes nothing.
    bigDynamicLayer = terrainLayerNumber >= 0 ? 1 << terrainLayerNumber : 0;
    Init(TransformerForm::Robot);
}

void Transformer::Init(TransformerForm form) {
    // Repeat calls must stop here: the code below saves the box's size and then zeroes it, so a
    // second pass would save zero as the car's size.
    if (inited)
        return;
    if (DebugLog)
        engine::Log::Info("Заинициэйтился");
    if (robotModel)
        robotModel->SetActive(true);
    currentForm = form;
    mainAnimator = GetComponent<engine::anim::Animator>();
    if (transformationModel) {
        transformAnimator = transformationModel->GetComponent<engine::anim::Animator>();
        transformationModel->SetActive(false);
    }
    mainController = GetComponent<Game::Character::CharacterController::AnimationController>();
    baseNpc = GetComponent<Game::Enemy::BaseNPC>();
    if (transformationCollider) {
        trColSize = transformationCollider->size;
        trColCenter = transformationCollider->center;
        transformationCollider->size = Vector3::zero();
        transformationCollider->gameObject().SetActive(false);
    }
    owner = GetComponent<HitEntity>();
    dontGoThroughThings = GetComponent<DontGoThroughThings>();
    rb = GetComponent<engine::physics::Rigidbody>();
    inited = true;
}

void Transformer::DeInit() {
    // The routine stops first, so that it cannot resume and use a car that has gone back to the
    // pool.
    if (routine)
        StopRoutine(routine);
    routine = {};
    // A stopped sequence never reaches the line that clears this; left true, it would block later
    // requests.
    transformating = false;
    ReleaseReservedCar();
    // A body that dies in its car form gets out at once; the car goes back to its pool without the
    // robot's health, so that it neither keeps draining the robot nor refills it.
    if (currentForm == TransformerForm::Car && car) {
        if (isPlayer)
            ExitCar();
        else
            transform().SetParent(nullptr);
        ReleaseCar();
        currentForm = TransformerForm::Robot;
    }
    if (transformationCollider)
        transformationCollider->gameObject().SetActive(false);
    if (transformationModel)
        transformationModel->SetActive(false);
    inited = false;
}

// Per frame and per step ---------------------------------------------------------------------------------

void Transformer::Update() {
    // Action is a held button: holding it through a whole sequence swaps the forms back and forth, once
    // a sequence and no faster than the cool-down.
    if (isPlayer && !transformating) {
        const auto& hub = Game::Character::Input::InputManager::Instance();
        if (hub.GetInput<bool>(Game::Character::Input::InputType::Action, false))
            Transform(nullptr, nullptr);
    }
    // No root motion moves the body while it transforms; otherwise the animation controller chooses.
    if (mainAnimator && transformating)
        mainAnimator->SetApplyRootMotion(false);
}

void Transformer::FixedUpdate() {
    if (hitTimer > kHitTimerFloor)
        hitTimer -= kHitTimerRate * engine::Time::fixedDeltaTime();
    // RobotToCar sets currentForm to Car only after its animation wait, and CarToRobot keeps it at
    // Car until its own wait ends, so the box grows on the way in only.
    if (!transformating || currentForm != TransformerForm::Robot || !transformationCollider)
        return;
    // With the default 3.54 seconds, t is 0.5 at 1.77 seconds after the start and the box has half
    // its full size. The clamp holds it at full size if the sequence ends a step late.
    const float t = std::clamp((engine::Time::time() - transformationStartTime) / timeToTransformation, 0.0f, 1.0f);
    transformationCollider->size = Vector3::Lerp(Vector3::zero(), trColSize, t);
    transformationCollider->center = Vector3::Lerp(Vector3::zero(), trColCenter, t);
}

// Requests ----------------------------------------------------------------------------------------------

void Transformer::Transform(const Ref<GameObject>& existingCar, const Ref<HitEntity>& target) {
    const float now = engine::Time::time();
    // At the default cool-down of 1 second, a request let through at 10.0 turns away those before
    // 11.0, without sound or text.
    if (now < transformationTryTime + transformationTryCD || transformating)
        return;
    // Stored before the space and pool checks, so a refused request starts the cool-down too; a
    // held Action button would otherwise repeat the Fail sound every frame.
    transformationTryTime = now;
    if (currentForm == TransformerForm::Car) {
        // existingCar and target count only here: a body whose currentForm is still Robot takes
        // the other branch, which ignores them.
        if (EnoughSpaceForRobot())
            StartRoutineNow(CarToRobot(existingCar, target));
    } else if (EnoughSpaceForCar()) {
        if (!ReserveCar()) {
            Refuse(NoFreeCarText);
            return;
        }
        StartRoutineNow(RobotToCar());
    }
    // Relies on a started coroutine running at once up to its first wait, by which time it has set
    // the flag. False here means that a space check failed and nothing was started.
    if (transformating) {
        PlaySound(TypeOfSound::TransformationMain);
        return;
    }
    Refuse(NotEnoughSpaceText);
}

void Transformer::Refuse(const Ref<FadeOutText>& text) {
    PlaySound(TypeOfSound::Fail);
    if (text)
        text->ShowText();
}

bool Transformer::ReserveCar() {
    if (!carPrefab)
        return true;
    reservedCar = PoolManager::Instance().TryGetFromPool(carPrefab);
    if (!reservedCar) {
        // Said once while the pool stays full, not at every refused request.
        if (!noFreeCarSaid)
            engine::Log::Warning("No car is free for the transformation: every " + carPrefab->name() +
                                 " is out; the robot stays a robot");
        noFreeCarSaid = true;
        return false;
    }
    noFreeCarSaid = false;
    // Kept out of the scene until RobotToCar has placed it.
    reservedCar->SetActive(false);
    // The player drives the car form: its controller is taken with the car, or the robot would end the
    // sequence in a car nobody drives. Its pool says once that it is full.
    if (!isPlayer)
        return true;
    const Ref<DrivableVehicle> vehicle = reservedCar->GetComponent<DrivableVehicle>();
    if (vehicle && !vehicle->ReserveController()) {
        ReleaseReservedCar();
        return false;
    }
    return true;
}

void Transformer::ReleaseReservedCar() {
    if (!reservedCar)
        return;
    reservedCar->SetActive(true);
    PoolManager::Instance().ReturnToPool(reservedCar);
    reservedCar = nullptr;
}

void Transformer::StartRoutineNow(engine::Routine sequence) {
    routine = StartRoutine(std::move(sequence));
}

// Space checks ------------------------------------------------------------------------------------------

bool Transformer::EnoughSpaceForCar() const {
    if (currentForm == TransformerForm::Car)
        return true;
    if (!transformationCollider)
        return true;
    const engine::Transform& box = transformationCollider->transform();
    // The centre is a point of the collider's object: it turns with the robot.
    Vector3 centre = box.TransformPoint(trColCenter) + Vector3::up() * kSpaceBoxLift;
    // Uses the saved size, not the collider's current one, which may be zero or part-grown. It is
    // scaled and halved because the overlap test takes half lengths in world units.
    const Vector3 scale = box.lossyScale();
    Vector3 halfExtents(scale.x * trColSize.x * 0.5f, scale.y * trColSize.y * 0.5f, scale.z * trColSize.z * 0.5f);
    const PlayerManager* manager = PlayerManager::Current();
    if (manager != nullptr && manager->CurrentFormIndex() == 0) {
        // In this form the box reaches 2 metres further forward while its back stays put: a box 4
        // long spans -2 to 2, then, moved by 1 with a half length of 3, -2 to 4.
        centre += box.forward();
        halfExtents += Vector3(0.0f, 0.0f, 1.0f);
    }
    const int mask = SpaceCheckMask & ~bigDynamicLayer;
    return engine::physics::Physics::OverlapBox(centre, halfExtents, box.rotation(), mask,
                                                engine::physics::QueryTriggerInteraction::Ignore)
        .empty();
}

bool Transformer::EnoughSpaceForRobot() const {
    // Also passes for a car just handed to Transform while car is still empty: CarToRobot stores
    // it later, so there is nothing to measure from yet.
    if (currentForm == TransformerForm::Robot || !transform().parent() || !car)
        return true;
    float radius = 0.5f;
    float height = 2.0f;
    if (owner) {
        if (const auto capsule = BodyCollider().As<engine::physics::CapsuleCollider>()) {
            radius = capsule->radius;
            height = capsule->height;
        }
    }
    // The box is half as wide as the capsule and leaves out its lowest 0.5. Height 2 and radius
    // 0.5 give half extents of 0.25, 0.75 and 0.25 and a centre 1.25 up, so it spans 0.5 to 2.0
    // above the robot's spot; anything lower does not block.
    const Vector3 halfExtents(0.5f * radius, 0.5f * (height - 0.5f), 0.5f * radius);
    const engine::Transform& carTransform = car->transform();
    // The same spot and heading that PlaceBodyBesideCar uses; change one and the other must
    // follow, or the check would test a place where the robot does not land.
    const Vector3 centre = carTransform.position() - CarOffsetInBodyAxes() + Vector3::up() * (halfExtents.y + 0.5f);
    const int mask = SpaceCheckMask & ~bigDynamicLayer;
    const auto blocking = engine::physics::Physics::OverlapBox(centre, halfExtents, CarHeading(), mask,
                                                               engine::physics::QueryTriggerInteraction::Ignore);
    // The car is still there while the check runs; it goes the moment the robot comes out.
    return std::none_of(blocking.begin(), blocking.end(), [&carTransform](const Ref<engine::physics::Collider>& other) {
        return other && !other->transform().IsChildOf(carTransform);
    });
}

// The car's axes, not the body's: the body rides the car with whatever turn the entry gave it.
Vector3 Transformer::CarOffsetInBodyAxes() const {
    // For a car facing world +x, an offset of (0, 0, 2) becomes (2, 0, 0). The body's own axes
    // serve only while there is no car.
    const engine::Transform& axes = car ? car->transform() : transform();
    return axes.right() * carOffset.x + axes.up() * carOffset.y + axes.forward() * carOffset.z;
}

Quaternion Transformer::CarHeading() const {
    if (!car)
        return transform().rotation();
    Vector3 forward = car->transform().forward();
    // Only the horizontal direction is kept, so the robot stands upright even when the car is
    // tilted on a slope.
    forward.y = 0.0f;
    // A car pointing straight up or down has almost no horizontal part left to make a direction
    // from, so the body keeps its own rotation.
    if (forward.sqrMagnitude() < 1e-6f)
        return transform().rotation();
    return Quaternion::LookRotation(forward.normalized(), Vector3::up());
}

// The sequences ------------------------------------------------------------------------------------------

engine::Routine Transformer::RobotToCar() {
    // Set before the first wait: Transform reads it right after the start, and Update uses it to
    // ignore Action and hold root motion off.
    transformating = true;
    BlockUnblockRotation(true);
    if (isPlayer) {
        if (auto* manager = Game::Character::CharacterController::PlayerManager::Current();
            manager && manager->ScanningAbilityScript)
            manager->ScanningAbilityScript->InterruptScanning();
        SetLookIK(false);
        if (Game::Character::CameraManager* cameras = FindCameraManager()) {
            if (const auto mode = cameras->GetCurrentCameraMode())
                mode->SetCameraConfigMode("Default");
        }
        using namespace Game::Character::CameraEffects;
        if (EffectManager* effects = EffectManager::Instance()) {
            if (const auto shake = effects->Create(Type::SprintShake))
                shake->Stop();
        }
    }
    co_await engine::WaitForSeconds(timeToTPose);

    if (mainAnimator)
        mainAnimator->SetEnabled(false);
    transformationStartTime = engine::Time::time();
    if (transformationCollider) {
        // During the pose wait FixedUpdate already sizes the inactive box from an old start time,
        // often to full size. Zeroing it before it is switched on keeps it from appearing at once
        // as large as the car.
        transformationCollider->size = Vector3::zero();
        transformationCollider->gameObject().SetActive(true);
    }
    if (rb) {
        rb->SetVelocity(Vector3::zero());
        rb->isKinematic = true;
    }
    if (robotModel)
        robotModel->SetActive(false);
    SetModelPlaying(true, -animationDirection);
    co_await engine::WaitForSeconds(timeToTransformation);

    SetModelPlaying(false, -animationDirection);
    currentForm = TransformerForm::Car;
    if (transformationCollider)
        transformationCollider->gameObject().SetActive(false);
    if (isPlayer && mainController)
        mainController->ExitAnimEnd();
    // The car was taken before the sequence began; only a missing template leaves the robot without one.
    car = reservedCar;
    // The car now has one holder. Left in both fields, it would go back to the pool twice, through
    // ReleaseReservedCar and ReleaseCar.
    reservedCar = nullptr;
    if (car) {
        car->transform().SetPositionAndRotation(transform().position() + CarOffsetInBodyAxes(), transform().rotation());
        const Ref<DrivableVehicle> vehicle = car->GetComponent<DrivableVehicle>();
        if (vehicle)
            SetUpCarStatus(*vehicle);
        // Switched on only after SetUpCarStatus, so the car does not appear with a health of its
        // own.
        car->SetActive(true);
        if (vehicle) {
            if (const auto body = vehicle->MainRigidbody())
                body->SetVelocity(rb ? rb->velocity() : Vector3::zero());
        }
        transform().SetParent(Ref<engine::Transform>(car->transform()));
        if (isPlayer && vehicle)
            EnterCar(*vehicle);
    }
    BlockUnblockRotation(false);
    transformating = false;
    if (isPlayer && mainController)
        mainController->ExitAnimStart();
    else
        SetNpcControllerEnabled(false);
}

engine::Routine Transformer::CarToRobot(Ref<GameObject> existingCar, Ref<HitEntity> target) {
    // The parameters are taken by value because target is read after the wait; references could by
    // then point to objects that are gone.
    transformating = true;
    BlockUnblockRotation(true);
    if (existingCar) {
        // Init comes first because it sets currentForm itself; Car is then written over it, which
        // also keeps FixedUpdate off the box. If Start runs later, its own Init call changes
        // nothing.
        Init(TransformerForm::Robot);
        currentForm = TransformerForm::Car;
        car = existingCar;
    }
    if (rb)
        rb->isKinematic = true;
    if (isPlayer)
        SetLookIK(false);
    else
        SetNpcControllerEnabled(false);
    if (robotModel)
        robotModel->SetActive(false);
    SetModelPlaying(true, animationDirection);
    // The car is gone before the wait, so car is empty while currentForm still says Car; code that
    // needs the car must test both.
    LeaveCar();
    if (DebugLog)
        engine::Log::Info("Начал проигрывать трансформацию");
    co_await engine::WaitForSeconds(timeToTransformation);

    if (DebugLog)
        engine::Log::Info("Закончил проигрывать трансформацию");
    SetModelPlaying(false, animationDirection);
    if (robotModel)
        robotModel->SetActive(true);
    if (mainAnimator)
        mainAnimator->SetEnabled(true);
    currentForm = TransformerForm::Robot;
    if (rb)
        rb->isKinematic = false;
    if (isPlayer) {
        SetLookIK(true);
        if (mainController)
            mainController->ExitAnimEnd();
    } else {
        SetNpcControllerEnabled(true);
        // The smart controller's pursuit of the target comes with the smart NPCs.
        if (target && baseNpc)
            baseNpc->ChangeController(Game::Enemy::BaseNPC::NPCControllerType::Smart);
    }
    BlockUnblockRotation(false);
    transformating = false;
}

void Transformer::PlaceBodyBesideCar() {
    if (!car)
        return;
    transform().SetPositionAndRotation(car->transform().position() - CarOffsetInBodyAxes(), CarHeading());
}

// The car takes the robot's health itself, its defence and its side.
void Transformer::SetUpCarStatus(DrivableVehicle& vehicle) {
    const Ref<VehicleStatus> status = vehicle.GetVehicleStatus();
    if (!status || !owner)
        return;
    // Defence and Faction are handed over once, at entry, whereas the health stays shared until
    // ReleaseCar.
    status->ShareHealth(owner);
    status->Defence.Set(owner->Defence);
    status->Faction = owner->Faction;
}

void Transformer::ReleaseCar() {
    if (!car)
        return;
    if (const Ref<DrivableVehicle> vehicle = car->GetComponent<DrivableVehicle>()) {
        if (const Ref<VehicleStatus> status = vehicle->GetVehicleStatus())
            status->OwnHealth(Game::Character::Stats::CharacterStat("Health", 100.0f, 0.0f, 100.0f));
    }
    PoolManager::Instance().ReturnToPool(car);
    car = nullptr;
}

// The body out of its car form, placed beside the car, and the car given back.
void Transformer::LeaveCar() {
    if (isPlayer) {
        if (mainController)
            mainController->ExitAnimStart();
        if (dontGoThroughThings)
            dontGoThroughThings->SetPrevPostion(transform().position());
        ExitCar();
    } else {
        transform().SetParent(nullptr);
    }
    // Has to precede ReleaseCar, which empties car: with no car PlaceBodyBesideCar does nothing,
    // and the body would stay where it rode.
    PlaceBodyBesideCar();
    ReleaseCar();
}

void Transformer::ResetToRobotForm() {
    // The instant way back, with no animation. It neither stops the routine nor clears
    // transformating, so it suits a body settled in its car form; a running sequence needs
    // ForcedResetToRobotForm.
    LeaveCar();
    if (mainAnimator)
        mainAnimator->SetEnabled(true);
    currentForm = TransformerForm::Robot;
    if (isPlayer && mainController)
        mainController->ExitAnimEnd();
    else if (!isPlayer)
        SetNpcControllerEnabled(true);
}

void Transformer::ForcedResetToRobotForm() {
    // Stopping the routine skips every step after its current wait, so the animator, box,
    // rigidbody and models are set by hand below.
    if (routine)
        StopRoutine(routine);
    routine = {};
    ReleaseReservedCar();
    if (mainAnimator)
        mainAnimator->SetEnabled(true);
    if (transformationCollider)
        transformationCollider->gameObject().SetActive(false);
    if (rb)
        rb->isKinematic = false;
    if (robotModel)
        robotModel->SetActive(true);
    SetModelPlaying(false, animationDirection);
    if (isPlayer) {
        SetLookIK(true);
        if (dontGoThroughThings)
            dontGoThroughThings->SetPrevPostion(transform().position());
        // Before the car form appears the player is not yet at the wheel, and after LeaveCar no
        // longer is; both cases fail this test, so the exit runs only for a car in use.
        if (currentForm == TransformerForm::Car && car)
            ExitCar();
    } else {
        SetNpcControllerEnabled(true);
        transform().SetParent(nullptr);
    }
    ReleaseCar();
    transformating = false;
    currentForm = TransformerForm::Robot;
}

// Pieces ------------------------------------------------------------------------------------------------

void Transformer::SetModelPlaying(bool playing, float speed) {
    if (transformationModel)
        transformationModel->SetActive(playing);
    if (!transformAnimator)
        return;
    // The parameter names must match those in the animator letter for letter, odd spelling
    // included.
    transformAnimator->SetFloat("SpeedMultipler", speed);
    transformAnimator->SetBool("Transformating", playing);
}

void Transformer::SetNpcControllerEnabled(bool enabled) const {
    if (!baseNpc)
        return;
    if (const auto controller = baseNpc->CurrentController())
        controller->SetEnabled(enabled);
}

void Transformer::SetLookIK(bool on) const {
    if (mainController)
        mainController->useIKLook = on;
}

void Transformer::BlockUnblockRotation(bool block) const {
    if (!isPlayer)
        return;
    if (!MoveJoystick) {
        engine::Log::Error("Variable MoveJoystick is  not set!");
        // Leaves before the sprint button is reached, so without a joystick that button is not
        // switched either.
        return;
    }
    MoveJoystick->SetActive(!block);
    if (mainController && mainController->SprintButton)
        mainController->SprintButton->SetActive(!block);
}

// The robot's way into its car form: the player's one instant entry, at the wheel with the body riding
// inside and still.
void Transformer::EnterCar(DrivableVehicle& vehicle) {
    auto* interactions = Game::Character::PlayerInteractionsManager::Current();
    if (interactions == nullptr) {
        engine::Log::Error("The car form has no driver: the scene has no PlayerInteractionsManager");
        return;
    }
    interactions->InstantEnterVehicle(engine::MakeRef(vehicle), true);
}

// The player's one instant exit: the car stops being driven and the body is itself again, out of the car
// until it is placed.
void Transformer::ExitCar() {
    if (auto* interactions = Game::Character::PlayerInteractionsManager::Current())
        interactions->InstantExitVehicle(true);
    transform().SetParent(nullptr);
}

Ref<engine::physics::Collider> Transformer::BodyCollider() const {
    if (owner && owner->MainCollider)
        return owner->MainCollider;
    return GetComponent<engine::physics::CapsuleCollider>();
}

// Hit sounds --------------------------------------------------------------------------------------------

void Transformer::OnCollisionEnter(const engine::physics::Collision& collision) {
    HitSound(collision);
}

void Transformer::HitSound(const engine::physics::Collision& collision) {
    if (collision.contactCount() == 0 || !collision.gameObject)
        return;
    const int32_t layer = collision.gameObject->layer();
    if (layer == terrainLayerNumber)
        return;
    const engine::physics::ContactPoint& contact = collision.GetContact(0);
    // Only the speed into the surface counts: sliding along a wall at 20 while pressing into it at
    // 3 gives 3, which is not above 7 and stays silent.
    const float speed = std::fabs(Vector3::Dot(collision.relativeVelocity, contact.normal));
    if (speed <= relativeSpeedForHitSmallDynamic)
        return;
    PointSoundManager* sounds = PointSoundManager::Instance();
    if (sounds == nullptr)
        return;
    if (layer == characterLayerNumber) {
        sounds->PlaySoundAtPoint(contact.point, TypeOfSound::CarHitHuman);
        return;
    }
    if (layer != smallDynamicLayerNumber)
        return;
    // A small prop without a rigidbody sounds by speed alone: 12 gives CarHit, 30 or more
    // StrongCarHit. One with a rigidbody must be lighter than LightPropMass; heavier ones make no
    // sound here.
    if (!collision.rigidbody) {
        sounds->PlaySoundAtPoint(contact.point,
                                 speed < relativeSpeedForStrongHit ? TypeOfSound::CarHit : TypeOfSound::StrongCarHit);
    } else if (collision.rigidbody->mass < LightPropMass && hitTimer < 0.0f) {
        // Restarts the cool-down, so a heap of light props hit together makes one sound, not one
        // each.
        hitTimer = kHitTimerReset;
        sounds->PlaySoundAtPoint(contact.point, TypeOfSound::CarHitHuman);
    }
}

void Transformer::PlaySound(TypeOfSound sound) const {
    if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(transform().position(), sound);
}
