#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

class HitEntity;

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Character {

// The player's way into, inside and out of vehicles, and the way to reach the current player body. So far
// the current body and the vehicles near it; getting in and out comes with vehicle entry.
class PlayerInteractionsManager : public engine::Behaviour {
    ENGINE_COMPONENT(PlayerInteractionsManager)

public:
    // The registered manager, else the first one in the scene (then kept). Throws "PlayerInteractionsManager
    // is not initialized" when the scene has none.
    static PlayerInteractionsManager& Instance();
    // The same manager, or null when the scene has none.
    static PlayerInteractionsManager* Current();
    // The current player body; null when there is no manager or no body.
    static engine::Ref<HitEntity> CurrentPlayer();

    // The current player body; it changes when the player switches forms.
    const engine::Ref<HitEntity>& Player() const { return player; }
    // Called by whoever makes a body the current one.
    void SetPlayer(const engine::Ref<HitEntity>& body) { player = body; }

    // Inside a vehicle.
    bool inVehicle = false;
    // The vehicle the player last drove or walked to; none before the first.
    engine::Ref<Vehicle::DrivableVehicle> LastVehicle;

    // A vehicle near the body, a candidate to get into; each is listed once.
    void NewNearestVehicle(const engine::Ref<Vehicle::DrivableVehicle>& vehicle);
    // A vehicle the body walks round on its way to a car. Vehicles cannot carve the navigation mesh yet,
    // so none is listed.
    void AddObstacle(const engine::Ref<Vehicle::DrivableVehicle>& vehicle);
    void RemoveObstacles() { vehiclesWithObstacles.clear(); }
    void ClearNearestVehicle() { nearestVehicles.clear(); }
    const std::vector<engine::Ref<Vehicle::DrivableVehicle>>& NearestVehicles() const {
        return nearestVehicles;
    }

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<PlayerInteractionsManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    engine::Ref<HitEntity> player;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> nearestVehicles;
    std::vector<engine::Ref<Vehicle::DrivableVehicle>> vehiclesWithObstacles;
};

}  // namespace Game::Character
