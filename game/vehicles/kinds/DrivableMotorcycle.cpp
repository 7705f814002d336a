#include "game/vehicles/kinds/DrivableMotorcycle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/physics/WheelCollider.h"
#include "game/character/body/WaterSensor.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/vehicles/controllers/BikeTrigger.h"
#include "game/vehicles/controllers/MotorcycleController.h"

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

void DrivableMotorcycle::Init() {
    if (const Ref<VehicleStatus> status = GetVehicleStatus())
        status->Initialization(true);
    ChangeBodyColor(BodyRenderers);
    const Ref<DrivableMotorcycle> self(this);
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
    ConstraintsSetup(false);
}

bool DrivableMotorcycle::IsAbleToEnter() {
    if (DeepInWater)
        return !(WaterSensor && WaterSensor->InWater());
    return true;
}

void DrivableMotorcycle::Drive(const Ref<Character::CharacterController::Player>& driver) {
    DrivableVehicle::Drive(driver);
    ApplyCenterOfMass(VehiclePoints.CenterOfMass);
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
    const float roll = engine::Mathf::LerpAngle(euler.z, steer * -0.5f, engine::Time::deltaTime() * 15.0f);
    transform().SetEulerAngles(Vector3(euler.x, euler.y, roll));
}

void DrivableMotorcycle::StopVehicle() {
    for (const Ref<engine::physics::WheelCollider>& wheel :
         gameObject().GetComponentsInChildren<engine::physics::WheelCollider>(true)) {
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
    const float impact = Vector3::Dot(collision.relativeVelocity, collision.contacts.front().normal);
    if (const Ref<MotorcycleController> moto = controller.As<MotorcycleController>())
        moto->DropFromSpeed(impact);
}

bool DrivableMotorcycle::IsDoorBlockedOffset(int32_t blockedLayerMask, const Ref<engine::Transform>& driver,
                                             Vector3& offset, bool /*horizontalCheckOnly*/) {
    offset = Vector3::zero();
    const float height = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 1.2f;
    const Vector3 origin = transform().position() + transform().up() * (height * 0.5f);
    const Vector3 right = transform().right();
    const auto& points = VehiclePoints.EnterFromPositions;
    const auto toPoint = [&](size_t index) {
        return index < points.size() && points[index] && driver ? points[index]->position() - driver->position()
                                                                : Vector3::zero();
    };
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
    StartRoutine(HoldRoll());
}

void DrivableMotorcycle::FixedUpdate() {
    DrivableVehicle::FixedUpdate();
    if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
        roll.BeforeStep(*body);
}

engine::Routine DrivableMotorcycle::HoldRoll() {
    while (true) {
        co_await engine::WaitForFixedUpdate();
        if (const Ref<engine::physics::Rigidbody> body = MainRigidbody())
            roll.AfterStep(*body);
    }
}

}  // namespace Game::Vehicle
