#pragma once

#include <string_view>
#include <vector>

#include "content/templates/Autopilots.h"
#include "engine/core/Templates.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/autopilot/Autopilot.h"
#include "tests/game/vehicles/VehicleFixture.h"

namespace game_test {

// Cars driven by the game's autopilot templates over the vehicle fixture's flat ground, chasing the
// fixture's player body, which gets a free rigid body without gravity: its velocity is what it is given.
class AutopilotFixture : public VehicleFixture {
protected:
    AutopilotFixture() {
        content::RegisterAutopilotTemplates();
        playerBody = player->gameObject().AddComponent<engine::physics::Rigidbody>();
        playerBody->useGravity = false;
    }

    // A car of the template at `position` facing +Z with an autopilot at its driver point, not yet started.
    engine::Ref<Game::Vehicle::Autopilot> PilotFor(const engine::Ref<Game::Vehicle::DrivableVehicle>& car,
                                                   std::string_view pilot = content::kAutopilotTemplate) {
        const auto seat = car->VehiclePoints.TrafficDriverPosition;
        const auto object =
            Pool().GetFromPool(engine::Templates::Get(pilot), seat->position(), seat->rotation());
        object->transform().SetParent(engine::MakeRef(car->transform()));
        return object->GetComponent<Game::Vehicle::Autopilot>();
    }

    // A chase started from rest: the chase's entry speed would carry the car past what it meets.
    engine::Ref<Game::Vehicle::Autopilot> ChasingCar(const engine::Vector3& position) {
        car = TakeCar(position);
        engine.RunFrames(2);
        const auto pilot = PilotFor(car);
        pilot->InitChase(car->MainRigidbody());
        car->MainRigidbody()->SetVelocity(engine::Vector3::zero());
        return pilot;
    }

    void PlacePlayer(const engine::Vector3& position, const engine::Vector3& velocity = engine::Vector3::zero()) {
        player->transform().SetPosition(position);
        playerBody->SetVelocity(velocity);
    }

    engine::Ref<engine::physics::Rigidbody> playerBody;
    engine::Ref<Game::Vehicle::DrivableVehicle> car;
};

}  // namespace game_test
