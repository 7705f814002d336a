#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/Collider.h"
#include "game/character/player/VehicleAboveCollider.h"

namespace Game::Character {

// The player's proximity volume: reports the vehicles around the body to the vehicle-entry logic, as
// candidates to get into or, while the body walks to a car, as obstacles to walk round. Greetings of
// nearby people and the metro button join it with the people's voices and the metro.
class CharacterSensor : public engine::Behaviour {
    ENGINE_COMPONENT(CharacterSensor)

public:
    void OnTriggerStay(engine::physics::Collider& other) override;

private:
    VehicleAboveCollider vehicles;
};

}  // namespace Game::Character
