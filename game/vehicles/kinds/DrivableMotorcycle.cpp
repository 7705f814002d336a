/*
 * Holds a motorbike's roll while it is ridden and lets it topple once the rider is gone. The lock
 * lives in roll: Drive sets it, ReleaseBody and DropRider clear it, and two calls around each
 * physics step apply it, BeforeStep from FixedUpdate and AfterStep from the HoldRoll routine. Hard
 * contacts, damage to the seat and the rope all end in DropRider, which needs an NPC rider to be
 * present. Pool callbacks on the motorbike and on its rider release the body when either goes
 * back.
 */
#include "game/vehicles/kinds/DrivableMotorcycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "game/character/body/WaterSensor.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/core/pool/PoolManager.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/BikeTrigger.h"
#include "game/vehicles/controllers/MotorcycleController.h"
#include "game/vehicles/controllers/VehicleController.h"
#include "game/vehicles/drivers/DummyDriver.h"

namespace Game::Vehicle {

using engine::Ref;
using engine::Vector3;
using GlobalComponent::PoolManager;

DrivableMotorcycle::DrivableMotorcycle(const DrivableMotorcycle& other)
    : DrivableVehicle(other), DriverStatPoint(other.DriverStatPoint), BikeTrigger(other.BikeTrigger) {}

void DrivableMotorcycle::Awake() {
    DrivableVehicle::Awake();
    bikeAnimator = GetComponent<engine::anim::Animator>();
}

// Replaces the base Init without calling it, so a step added to DrivableVehicle::Init does not
// reach the motorbike.
void DrivableMotorcycle::Init() {
    if (const Ref<VehicleStatus> status = GetVehicleStatus())
        status->Initialization(true);
    ChangeBodyColor(BodyRenderers);
    const Ref<DrivableMotorcycle> self(this);
    // Bound to the return itself, so the lock is cleared whoever sends the motorbike back, and its
    // next use starts unlocked.
    PoolManager::Instance().AddBeforeReturnEvent(
        engine::MakeRef(gameObject()),
        GlobalComponent::PoolEventProcessor::PoolEvent::Lambda([self](const Ref<engine::GameObject>&) {
            if (self)
                self->ReleaseBody();
        }));
    ApplyCenterOfMass(VehiclePoints.CenterOfMass);
}

void DrivableMotorcycle::ReleaseBody() {
    if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
        body->ResetInertiaTensor();
    // Outside the check above: the lock is the motorbike's own state and must go even without a
    // body.
    ConstraintsSetup(false);
}

bool DrivableMotorcycle::IsAbleToEnter() {
    // The flag alone does not bar entry: the sensor is asked again, so a motorbike that has left
    // the water can be entered. Without a sensor it can be entered too.
    if (DeepInWater)
        return !(WaterSensor && WaterSensor->InWater());
    return true;
}

void DrivableMotorcycle::Drive(const Ref<Character::CharacterController::Player>& driver) {
    DrivableVehicle::Drive(driver);
    if (!controller)
        return;
    ApplyCenterOfMass(VehiclePoints.CenterOfMass);
    // Reached only with a controller, so a drive that failed to get one does not lock the roll.
    ConstraintsSetup(true);
    if (BikeTrigger) {
        BikeTrigger->SetEnabled(true);
        BikeTrigger->Init();
    }
}

void DrivableMotorcycle::GetOut() {
    DrivableVehicle::GetOut();
    if (BikeTrigger)
        BikeTrigger->SetEnabled(false);
}

void DrivableMotorcycle::SteerStabilization(float steer) {
    const Vector3 euler = transform().eulerAngles();
    // Half the steer angle, to the opposite sign: a steer of 20 aims at a roll of -10, and a frame
    // of 0.02 s covers 0.3 of the way, from 0 to -3. LerpAngle takes the short way round, so a
    // roll read as 358 moves 12 degrees to -10 instead of sweeping almost a full turn.
    const float roll = engine::Mathf::LerpAngle(euler.z, steer * -0.5f, engine::Time::deltaTime() * 15.0f);
    transform().SetEulerAngles(Vector3(euler.x, euler.y, roll));
}

void DrivableMotorcycle::StopVehicle() {
    for (const Ref<engine::physics::WheelCollider>& wheel :
         gameObject().GetComponentsInChildren<engine::physics::WheelCollider>(true)) {
        // The drive goes as the brake comes, so the motor does not push against it. The brake
        // torque stays on the wheels until something else sets it.
        wheel->motorTorque = 0.0f;
        wheel->brakeTorque = StopBrakeTorque;
    }
    if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
        body->SetVelocity(Vector3::zero());
}

void DrivableMotorcycle::OnContact(const engine::physics::Collision& collision) {
    DrivableVehicle::OnContact(collision);
    if (collision.contacts.empty())
        return;
    const Vector3 normal = collision.contacts.front().normal;
    // Only the speed along the normal counts: a relative velocity of (6, 0, 8) against a normal of
    // (1, 0, 0) gives 6, enough for a fall, while sliding along a wall gives close to 0.
    const float impact = Vector3::Dot(collision.relativeVelocity, normal);
    // Passed on before the threshold below, so this controller hears of weak contacts too.
    if (const Ref<MotorcycleController> moto = controller.As<MotorcycleController>())
        moto->DropFromSpeed(impact);
    // An impact of exactly SpeedForDrop keeps the rider on.
    if (impact <= SpeedForDrop || !NpcRides())
        return;
    // Whoever drives the vehicle that hit the motorbike knocked its rider off.
    Ref<HitEntity> disturber;
    if (collision.collider) {
        const engine::GameObject& other = collision.collider->gameObject();
        // The collider may sit above or below the object with the status, so the children are
        // searched first, then the parents. A wall has no vehicle: the disturber stays null and
        // the rider falls all the same.
        Ref<VehicleStatus> status = other.GetComponentInChildren<VehicleStatus>(true);
        if (!status)
            status = other.GetComponentInParent<VehicleStatus>(true);
        const Ref<DrivableVehicle> hitter = status ? status->gameObject().GetComponentInParent<DrivableVehicle>(true) : nullptr;
        disturber = hitter ? hitter->CurrentDriver : nullptr;
    }
    DropRider(disturber, normal, !DummyDriver->DriverDead);
}

// DropRider and its callers use DummyDriver unchecked, so this must be true before they go on.
bool DrivableMotorcycle::NpcRides() const {
    return DummyDriver && DummyDriver->DriverOnVehicle();
}

void DrivableMotorcycle::DropRider(const Ref<HitEntity>& disturber, const Vector3& direction, bool canWakeUp) {
    // The type is written in full because the member of the same name hides it here.
    const Ref<Game::Vehicle::DummyDriver> rider = DummyDriver;
    rider->DropRagdoll(disturber, direction, canWakeUp, false, 0.0f);
    ConstraintsSetup(false);
    if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
        body->ResetInertiaTensor();
}

// Damage of any size knocks the rider off; its amount only scales the push. Without an owner there
// is no direction to push in, so nothing happens.
void DrivableMotorcycle::OnDriverStatusDamageEvent(float damage, const Ref<HitEntity>& owner) {
    if (!NpcRides() || !owner)
        return;
    const Vector3 rider = DummyDriver->transform().position();
    const Vector3 away = -(owner->transform().position() - rider).normalized();
    // The direction has length 1 before scaling, so 100 damage gives a push of 0.3.
    DropRider(owner, away * (damage * DamageForDropMultipler), !DummyDriver->DriverDead);
}

// The traffic seats a rider; a hit on the rider's seat knocks it off, and a rider gone back to its pool
// leaves a parked motorbike free to roll over.
void DrivableMotorcycle::SetDummyDriver(const Ref<Game::Vehicle::DummyDriver>& driver) {
    DrivableVehicle::SetDummyDriver(driver);
    if (!driver || !driver->DriverStatus)
        return;
    const Ref<Enemy::DriverStatus> seat = driver->DriverStatus;
    const Ref<DrivableMotorcycle> self(this);
    // The token lets the callback below remove exactly this handler and leave other listeners
    // alone.
    const uint64_t token = seat->DamageEvent.Add([self](float damage, Ref<HitEntity> owner) {
        if (self)
            self->OnDriverStatusDamageEvent(damage, owner);
    });
    // Registered on the rider, not the motorbike: a rider reused elsewhere would otherwise still
    // report its damage here.
    PoolManager::Instance().AddBeforeReturnEvent(
        driver, GlobalComponent::PoolEventProcessor::PoolEvent::Lambda([self, seat, token](const Ref<engine::GameObject>&) {
            if (seat)
                seat->DamageEvent.Remove(token);
            // With a controller present someone is driving by now, and the roll lock must stay.
            if (self && !self->controller)
                self->ReleaseBody();
        }));
}

void DrivableMotorcycle::OnRopeDrag() {
    if (!NpcRides())
        return;
    // The rope's drag knocks the rider off for good.
    DropRider(Character::PlayerInteractionsManager::CurrentPlayer(), transform().up(), false);
}

bool DrivableMotorcycle::IsDoorBlockedOffset(int32_t blockedLayerMask, const Ref<engine::Transform>& driver,
                                             Vector3& offset, bool /*horizontalCheckOnly*/) {
    offset = Vector3::zero();
    const float height = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 1.2f;
    // The rays start at half the height, 0.6 above the motorbike's position with the default of
    // 1.2.
    const Vector3 origin = transform().position() + transform().up() * (height * 0.5f);
    const Vector3 right = transform().right();
    const auto& points = VehiclePoints.EnterFromPositions;
    // A missing point or driver gives a zero offset, the same as no shift.
    const auto toPoint = [&](size_t index) {
        return index < points.size() && points[index] && driver ? points[index]->position() - driver->position()
                                                                : Vector3::zero();
    };
    // Four outcomes: both sides free gives zero and false; only the left blocked gives point 0 and
    // false; only the right blocked gives point 1 and false; both blocked gives the way up, in
    // place of point 0, and true.
    const bool leftBlocked = engine::physics::Physics::Raycast(origin, -right, ExitLeftMinDistance, blockedLayerMask);
    if (leftBlocked)
        offset = toPoint(0);
    if (!engine::physics::Physics::Raycast(origin, right, ExitRightMinDistance, blockedLayerMask))
        return false;
    offset = leftBlocked ? Vector3::up() * ExitUpMinDistance : toPoint(1);
    return leftBlocked;
}

void DrivableMotorcycle::OnEnable() {
    DrivableVehicle::OnEnable();
    // Each activation starts the loop anew. Stopping all routines on the motorbike would also stop
    // this half of the roll lock.
    StartRoutine(HoldRoll());
}

void DrivableMotorcycle::FixedUpdate() {
    DrivableVehicle::FixedUpdate();
    // After the base class, so the lock sees the body as that update left it.
    if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
        roll.BeforeStep(*body);
}

engine::Routine DrivableMotorcycle::HoldRoll() {
    while (true) {
        // The wait comes first, so AfterStep follows a physics step. The body is fetched anew each
        // time, and a missing one skips that step without ending the loop.
        co_await engine::WaitForFixedUpdate();
        if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
            roll.AfterStep(*body);
    }
}

}  // namespace Game::Vehicle
