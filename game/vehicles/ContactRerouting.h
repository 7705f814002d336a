#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Vehicle {

class DrivableVehicle;

// Hands the contacts of colliders on other objects to their vehicle.
class ContactRerouting : public engine::Behaviour {
    ENGINE_COMPONENT(ContactRerouting)

public:
    ContactRerouting() = default;
    ContactRerouting(const ContactRerouting&) = default;

    engine::Ref<DrivableVehicle> Reciever;

    void OnCollisionEnter(const engine::physics::Collision& collision) override;
};

}  // namespace Game::Vehicle
