#include "game/vehicles/kinds/DrivableCar.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/CarSpecific.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/controllers/SteeringWheels.h"
#include "game/vehicles/controllers/VehicleController.h"

namespace Game::Vehicle {

using engine::Ref;
using engine::Vector3;
using engine::physics::WheelCollider;
using GlobalComponent::PoolManager;

DrivableCar::DrivableCar(const DrivableCar& other)
    : DrivableVehicle(other), HasEnterAnim(other.HasEnterAnim), HasExitAnim(other.HasExitAnim) {}

void DrivableCar::Awake() {
    DrivableVehicle::Awake();
    steeringWheels = GetComponent<SteeringWheels>();
    if (!steeringWheels)
        engine::Log::Warning("Drivable car without steeringWheels");
    wheels = gameObject().GetComponentsInChildren<WheelCollider>(true);
}

void DrivableCar::CheckLocationOnGround() {
    OnGround = false;
    for (const Ref<WheelCollider>& handle : wheels) {
        // Resolved once: every car asks at every physics step, parked or not.
        const WheelCollider* const wheel = handle.Get();
        if (wheel != nullptr && wheel->isGrounded()) {
            OnGround = true;
            return;
        }
    }
}

// Each wheel's travel, as a share of its suspension, weighs its lever about the anchor across the car: the
// side that hangs lower is pulled back down. The push acts only against the roll's present motion: at the
// drivers' strength a push along it overshoots the wheels' one-step lag and rocks the car further each time.
void DrivableCar::ApplyStabilization(float force) {
    if (!OnGround)
        return;
    // Each handle is resolved once: every driven car asks this at every physics step.
    const Ref<engine::physics::Rigidbody> found = MainRigidbody();
    engine::physics::Rigidbody* const body = found.Get();
    if (body == nullptr)
        return;
    const engine::Transform& frame = body->transform();
    const engine::Transform* const centre = VehiclePoints.CenterOfMass.Get();
    const Vector3 anchor = centre != nullptr ? centre->position() : frame.position();
    const Vector3 right = frame.right();
    float sum = 0.0f;
    for (const Ref<WheelCollider>& handle : wheels) {
        const WheelCollider* const wheel = handle.Get();
        // A wheel without suspension has no travel to weigh.
        if (wheel == nullptr || wheel->suspensionDistance <= 0.0f)
            continue;
        const Vector3 pose = wheel->GetWorldPosition();
        const Vector3 at = wheel->transform().position();
        const float travel = Vector3::Distance(pose, at);
        const float lever = Vector3::Dot(anchor - at, right);
        sum += travel / wheel->suspensionDistance * lever;
    }
    const float rollRate = Vector3::Dot(body->angularVelocity(), frame.forward());
    if (sum * rollRate > 0.0f)
        return;
    body->AddRelativeTorque(Vector3(0.0f, 0.0f, sum * force));
}

void DrivableCar::OnRopeDrag() {
    for (const Ref<WheelCollider>& wheel : wheels)
        if (wheel)
            wheel->brakeTorque = 0.0f;
}

bool DrivableCar::IsAbleToEnter() {
    return !whileDoorOpenLock && DrivableVehicle::IsAbleToEnter() && !DeepInWater;
}

void DrivableCar::Drive(const Ref<Character::CharacterController::Player>& driver) {
    ReturnDoorPart();
    DrivableVehicle::Drive(driver);
}

void DrivableCar::DeInit() {
    ReturnDoorPart();
    DrivableVehicle::DeInit();
}

// A copy: the part's own callback clears the field while it goes.
void DrivableCar::ReturnDoorPart() {
    if (const Ref<VehicleSpecific> part = vehicleSpecific)
        PoolManager::Instance().ReturnToPool(part);
}

void DrivableCar::OpenVehicleDoor(VehicleDoor door, bool isGettingIn) {
    if (controller || vehicleSpecific || !VehicleSpecificPrefab)
        return;
    PoolManager& pool = PoolManager::Instance();
    // At the pool's limit the door opens unseen: the entry goes on without its animation.
    const Ref<VehicleSpecific> part = pool.TryGetFromPool(VehicleSpecificPrefab);
    if (!part)
        return;
    vehicleSpecific = part;
    whileDoorOpenLock = true;
    const Ref<DrivableCar> self(this);
    pool.AddBeforeReturnEvent(part, GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(
                                        self, [self, part](const Ref<engine::GameObject>&) {
                                            if (self->vehicleSpecific != part)
                                                return;
                                            self->vehicleSpecific = nullptr;
                                            self->whileDoorOpenLock = false;
                                            if (self->SimpleModel && !self->controller)
                                                self->SimpleModel->SetActive(true);
                                        }));
    if (SimpleModel)
        SimpleModel->SetActive(false);
    engine::Transform& at = part->transform();
    at.SetParent(engine::MakeRef(transform()));
    at.SetLocalPosition(Vector3::zero());
    at.SetLocalRotation(engine::Quaternion::identity());
    const Ref<CarSpecific> car = part.As<CarSpecific>();
    if (car && car->CarAnimator) {
        car->CarAnimator->SetBool(CarSpecific::EnterInCarAnimatorBool, isGettingIn);
        car->CarAnimator->SetTrigger(door == VehicleDoor::RightDoor ? CarSpecific::RightDoorOpenTrigger
                                                                    : CarSpecific::LeftDoorOpenTrigger);
    }
    StartRoutine(ReturnToPoolVehicleSpecific(car ? car->GetOutAnimationTime : 1.0f, part));
}

engine::Routine DrivableCar::ReturnToPoolVehicleSpecific(float time, Ref<VehicleSpecific> part) {
    co_await engine::WaitForSeconds(time * 0.5f);
    if (vehicleSpecific == part)
        whileDoorOpenLock = false;
    co_await engine::WaitForSeconds(time * 0.5f);
    if (vehicleSpecific == part)
        PoolManager::Instance().ReturnToPool(part);
}

}  // namespace Game::Vehicle
