#pragma once

#include "content/templates/Drivers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/core/Vector3.h"
#include "game/character/factions/FactionsManager.h"
#include "game/character/player/PlayerManager.h"
#include "game/npc/root/BaseNPC.h"
#include "game/npc/status/HumanoidStatusNPC.h"
#include "game/vehicles/DrivableVehicle.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/drivers/VehicleDriverSpawner.h"
#include "game/world/traffic/TrafficManager.h"
#include "tests/game/vehicles/VehicleFixture.h"

namespace game_test {

// The cars with the game's NPC drivers, the traffic's counts and the sides' relations (civilians stand with
// the police, so an attack on one is a crime).
class DriverFixture : public VehicleFixture {
protected:
    DriverFixture() {
        content::RegisterDriverTemplates();
        factions = MakeFactions({{Faction::Civilian, Faction::Police, Relations::Friendly}});
        engine::GameObject::Create("PlayerManager")->AddComponent<Game::Character::CharacterController::PlayerManager>();
        traffic = engine::GameObject::Create("TrafficManager")->AddComponent<Game::Traffic::TrafficManager>();
        engine.RunFrames(1);
    }

    // A taxi from its pool facing +Z, with a driver seated as the traffic seats one.
    engine::Ref<Game::Vehicle::DummyDriver> SeatedTaxi(const engine::Vector3& at = {0.0f, 0.0f, 0.0f}) {
        car = TakeCar(at, content::kTaxiTemplate);
        engine.RunFor(0.5f);
        return Game::Vehicle::VehicleDriverSpawner::SeatDriver(engine::Templates::Get(content::kCarDriverTemplate),
                                                               car);
    }

    static bool InUse(const engine::Component& component) {
        return static_cast<bool>(Pool().PrefabOf(engine::MakeRef(component.gameObject())));
    }

    float PoliceStanding() const { return factions->GetPlayerRelationsValue(Faction::Police); }

    // The driver's point `index` of the car, in the world.
    engine::Vector3 Point(size_t index) const { return car->VehiclePoints.EnterFromPositions[index]->position(); }

    engine::Ref<FactionsManager> factions;
    engine::Ref<Game::Traffic::TrafficManager> traffic;
    engine::Ref<Game::Vehicle::DrivableVehicle> car;
};

}  // namespace game_test
