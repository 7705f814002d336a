#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/vehicles/DrivableVehicle.h"

namespace game_test {

// The vehicle standing on that spot (within 1.5 m), such as a car in its bay.
inline engine::Ref<Game::Vehicle::DrivableVehicle> CarAt(const engine::Vector3& spot) {
    for (const auto& car : engine::Object::FindObjectsOfType<Game::Vehicle::DrivableVehicle>()) {
        if (engine::Vector3::Distance(car->transform().position(), spot) < 1.5f)
            return car;
    }
    return nullptr;
}

inline Game::Character::PlayerInteractionsManager& Interactions() {
    return Game::Character::PlayerInteractionsManager::Instance();
}

}  // namespace game_test
