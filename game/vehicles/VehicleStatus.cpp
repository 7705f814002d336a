#include "game/vehicles/VehicleStatus.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/pool/PoolManager.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Vehicle {

using engine::Ref;
using Character::CollisionSystem::IgnoreCollision;

VehicleStatus::VehicleStatus(const VehicleStatus& other)
    : HitEntity(other), IsArmored(other.IsArmored), AdditionalColliders(other.AdditionalColliders) {}

void VehicleStatus::Awake() {
    HitEntity::Awake();
    rootDrivableVehicle = gameObject().GetComponentInParent<DrivableVehicle>(true);
}

void VehicleStatus::Start() {
    Initialization(false);
}

Ref<HitEntity> VehicleStatus::GetVehicleDriver() const {
    return rootDrivableVehicle ? rootDrivableVehicle->CurrentDriver : Ref<HitEntity>();
}

void VehicleStatus::Initialization(bool setUpHealth) {
    HitEntity::Initialization(setUpHealth);
    if (!MainCollider)
        MainCollider = GetComponent<engine::physics::Collider>();
}

void VehicleStatus::SetCameraIgnoreCollision() {
    RemoveCameraIgnoreCollision();
    ignoreCollisionsInstance.push_back(gameObject().AddComponent<IgnoreCollision>());
    for (const Ref<engine::physics::Collider>& collider : AdditionalColliders) {
        if (collider)
            ignoreCollisionsInstance.push_back(collider->gameObject().AddComponent<IgnoreCollision>());
    }
    if (rootDrivableVehicle) {
        const Ref<VehicleStatus> self(this);
        GlobalComponent::PoolManager::Instance().AddBeforeReturnEvent(
            engine::MakeRef(rootDrivableVehicle->gameObject()),
            GlobalComponent::PoolEventProcessor::PoolEvent::Lambda(self, [self](const Ref<engine::GameObject>&) {
                self->RemoveCameraIgnoreCollision();
            }));
    }
}

void VehicleStatus::RemoveCameraIgnoreCollision() {
    for (const Ref<IgnoreCollision>& marker : ignoreCollisionsInstance) {
        if (marker) {
            marker->SetEnabled(false);
            engine::Object::Destroy(marker);
        }
    }
    ignoreCollisionsInstance.clear();
}

}  // namespace Game::Vehicle
