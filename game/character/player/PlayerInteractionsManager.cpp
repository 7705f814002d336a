#include "game/character/player/PlayerInteractionsManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/character/damage/HitEntity.h"
#include "game/vehicles/DrivableVehicle.h"

namespace Game::Character {

engine::Ref<PlayerInteractionsManager> PlayerInteractionsManager::instance;
const engine::StaticResetRegistrar PlayerInteractionsManager::s_reset{
    &PlayerInteractionsManager::ResetStatics};

void PlayerInteractionsManager::ResetStatics() {
    instance = nullptr;
}

PlayerInteractionsManager* PlayerInteractionsManager::Current() {
    if (!instance)
        instance = engine::Object::FindObjectOfType<PlayerInteractionsManager>();
    return instance.Get();
}

PlayerInteractionsManager& PlayerInteractionsManager::Instance() {
    PlayerInteractionsManager* manager = Current();
    if (manager == nullptr)
        throw std::runtime_error("PlayerInteractionsManager is not initialized");
    return *manager;
}

engine::Ref<HitEntity> PlayerInteractionsManager::CurrentPlayer() {
    const PlayerInteractionsManager* manager = Current();
    return manager ? manager->Player() : engine::Ref<HitEntity>();
}

void PlayerInteractionsManager::NewNearestVehicle(const engine::Ref<Vehicle::DrivableVehicle>& vehicle) {
    if (vehicle &&
        std::find(nearestVehicles.begin(), nearestVehicles.end(), vehicle) == nearestVehicles.end())
        nearestVehicles.push_back(vehicle);
}

void PlayerInteractionsManager::AddObstacle(const engine::Ref<Vehicle::DrivableVehicle>& /*vehicle*/) {}

void PlayerInteractionsManager::Awake() {
    if (!instance)
        instance = engine::Ref<PlayerInteractionsManager>(this);
}

void PlayerInteractionsManager::OnDestroy() {
    if (instance == engine::Ref<PlayerInteractionsManager>(this))
        instance = nullptr;
}

}  // namespace Game::Character
