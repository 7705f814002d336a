#pragma once

#include "game/world/pickups/PickUp.h"
#include "game/world/pickups/PickUpManager.h"

namespace Game::GlobalComponent {

// Heals the player and refills stamina by a share of their maxima.
class HealthPickup : public PickUp {
    ENGINE_COMPONENT(HealthPickup)

public:
    HealthPickup() = default;
    HealthPickup(const HealthPickup&) = default;

    PickUpManager::HealthPackType HealthPackType = PickUpManager::HealthPackType::Small;
};

}  // namespace Game::GlobalComponent
