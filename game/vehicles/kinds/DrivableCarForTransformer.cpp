#include "game/vehicles/kinds/DrivableCarForTransformer.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "game/character/body/WaterSensor.h"
#include "game/character/damage/DamageType.h"
#include "game/character/damage/HitEntity.h"
#include "game/character/player/Player.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"

namespace Game::Vehicle {

void DrivableCarForTransformer::Init() {
    if (!VehicleControllerPrefab)
        throw std::runtime_error(gameObject().name() + " DrivableVehicle is missing VehicleControllerPrefab");
    // The status holds the robot's health while the car exists: a refill here would heal the robot.
    if (const engine::Ref<VehicleStatus> status = GetVehicleStatus())
        status->Initialization(false);
    ApplyCenterOfMass(VehiclePoints.CenterOfMass);
    ChangeBodyColor(BodyRenderers);
    if (WaterSensor)
        WaterSensor->Init();
}

void DrivableCarForTransformer::FixedUpdate() {
    const float halfHeight = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight * 0.5f : 0.0f;
    if (PlayerAtTheWheel() && transform().position().y + halfHeight < waterDepth) {
        const float step = engine::Time::fixedDeltaTime();
        CurrentDriver->OnHit(DamageType::Water, nullptr, step * DamagePerDrow, engine::Vector3::zero(),
                             engine::Vector3::zero(), 0.0f);
    }
    DrivableCar::FixedUpdate();
}

// The player's seat status sits on the player's body or below it.
bool DrivableCarForTransformer::PlayerAtTheWheel() const {
    return CurrentDriver &&
           CurrentDriver->gameObject().GetComponentInParent<Character::CharacterController::Player>(true);
}

}  // namespace Game::Vehicle
