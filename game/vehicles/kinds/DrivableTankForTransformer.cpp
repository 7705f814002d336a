/*
 * Sets up the robot's tank form without refilling its health, and drains the player's body while
 * the player drives it in deep water. Init does its own setup and does not call the base version,
 * so a setup step added to the base class has to be repeated here. The player found by Init is the
 * one FixedUpdate damages.
 */
#include "game/vehicles/kinds/DrivableTankForTransformer.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/core/Vector3.h"
#include "game/character/body/WaterSensor.h"
#include "game/character/damage/DamageType.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/npc/status/DriverStatus.h"
#include "game/vehicles/VehicleSpecific.h"
#include "game/vehicles/VehicleStatus.h"

namespace PalmoraGame::Vehicle {

using engine::Ref;

void DrivableTankForTransformer::Init() {
    if (!VehicleControllerPrefab)
        throw std::runtime_error(gameObject().name() + " DrivableVehicle is missing VehicleControllerPrefab");
    // The status holds the robot's health while the tank exists: a refill here would heal the robot.
    if (const Ref<Game::Vehicle::VehicleStatus> status = GetVehicleStatus())
        status->Initialization(false);
    ApplyCenterOfMass(VehiclePoints.CenterOfMass);
    ChangeBodyColor(BodyRenderers);
    if (WaterSensor)
        WaterSensor->Init();
    player = Game::Character::PlayerInteractionsManager::CurrentPlayer().As<Game::Character::CharacterController::Player>();
}

void DrivableTankForTransformer::FixedUpdate() {
    // Half the height is added to the origin: with a MaxHeight of 3 the origin has to sink below
    // -7.5 for the middle of the tank to pass -6. With no prefab the origin itself is compared.
    const float halfHeight = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight * 0.5f : 0.0f;
    if (PlayerAtTheWheel() && player && transform().position().y + halfHeight < waterDepth) {
        const float step = engine::Time::fixedDeltaTime();
        // Scaled by the step so that the rate does not depend on it: a step of 0.02 seconds takes
        // 1 point, which adds up to 50 a second.
        player->OnHit(DamageType::Water, nullptr, step * DamagePerDrow, engine::Vector3::zero(),
                      engine::Vector3::zero(), 0.0f);
    }
    DrivableTank::FixedUpdate();
}

// A driver that is not a DriverStatus counts as no player, so the water then does no harm through
// this class.
bool DrivableTankForTransformer::PlayerAtTheWheel() const {
    const Ref<Game::Enemy::DriverStatus> seat = CurrentDriver.As<Game::Enemy::DriverStatus>();
    return seat && seat->IsPlayer();
}

}  // namespace PalmoraGame::Vehicle
