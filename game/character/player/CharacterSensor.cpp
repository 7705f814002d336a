/*
 * Resolves a collider staying in the volume to a vehicle and hands it to the current interactions
 * manager; without either, the contact is ignored.
 */
#include "game/character/player/CharacterSensor.h"

#include "engine/core/GameObject.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Character {

using engine::Ref;

void CharacterSensor::OnTriggerStay(engine::physics::Collider& other) {
    const Ref<Vehicle::DrivableVehicle> vehicle = vehicles.Find(other);
    if (!vehicle)
        return;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Current();
    if (interactions == nullptr)
        return;
    // Looked up on each contact. With no player found, the vehicle still counts as a candidate to
    // enter, not as an obstacle.
    const Ref<CharacterController::Player> player = GetComponentInParent<CharacterController::Player>();
    if (player && player->MoveToCar)
        interactions->AddObstacle(vehicle);
    else
        interactions->NewNearestVehicle(vehicle);
}

}  // namespace Game::Character
