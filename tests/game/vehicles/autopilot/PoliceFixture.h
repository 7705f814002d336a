/*
 * Sets up a scene in which a test decides where chasing cars appear. The constructor gives the
 * traffic manager its prefabs, one spawn point per kind and a driver, then runs a frame; after
 * that a test moves a spawn point and either asks the manager for a car or lets time pass until it
 * sends one. SpawnPolice does the first for police cars and keeps the result in the inherited
 * `car`.
 */
#pragma once

#include "content/templates/Autopilots.h"
#include "content/templates/Drivers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Templates.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/minimap/MiniMap.h"
#include "game/vehicles/drivers/DummyDriver.h"
#include "game/vehicles/drivers/VehicleDriversWeight.h"
#include "game/world/traffic/TrafficManager.h"
#include "tests/game/vehicles/autopilot/AutopilotFixture.h"

namespace game_test {

// The traffic manager of the game scene's ring road (the same templates and drivers), with one spawn point
// for each kind of chasing car that a test moves where it needs the car.
class PoliceFixture : public AutopilotFixture {
protected:
    PoliceFixture() {
        // Transformers start right at the hostile threshold; the police get no relation here, so a
        // test has to earn its wanted stars.
        MakeFactions({}, {{Faction::Transformer, PlayerRelations::HostileRelationsTreshold}});
        const auto object = engine::GameObject::Create("Traffic");
        traffic = object->AddComponent<Game::Traffic::TrafficManager>();
        traffic->AutopilotPrefab = engine::Templates::Get(content::kAutopilotTemplate);
        traffic->TransformerAutopilotPrefab = engine::Templates::Get(content::kTransformerAutopilotTemplate);
        traffic->CopVehiclesPrefab = {engine::Templates::Get(content::kPoliceCarTemplate)};
        traffic->TransformerVehiclesPrefab = {engine::Templates::Get(content::kEnemyTransformerCarTemplate)};
        copSpawn = engine::MakeRef(engine::GameObject::Create("Cop Spawn")->transform());
        transformerSpawn = engine::MakeRef(engine::GameObject::Create("Transformer Spawn")->transform());
        // With a single point in each list the manager has no choice of place, so moving that
        // point fixes where the next car appears.
        traffic->CopSpawnPoints = {copSpawn};
        traffic->TransformerSpawnPoints = {transformerSpawn};
        const auto drivers = object->AddComponent<Game::Traffic::VehicleDriversWeight>();
        drivers->DefaultDriver = engine::Templates::Get(content::kPoliceDriverTemplate)
                                     ->GetComponent<Game::Vehicle::DummyDriver>();
        traffic->VehicleDriversWeight = drivers;
        AddMiniMap();
        // Runs last, so that the components' first frame finds the prefabs, spawn points, driver
        // and map already set.
        engine.RunFrames(1);
    }

    // A police car at the point, facing +Z, its driver seated; at rest unless `moving`.
    engine::Ref<Game::Vehicle::Autopilot> SpawnPolice(const engine::Vector3& at, bool moving = false) {
        copSpawn->SetPositionAndRotation(at, engine::Quaternion::identity());
        car = traffic->SpawnCopVehicle();
        // The manager may give no car; `car` is then null as well, and the caller has to check the
        // result.
        if (!car)
            return nullptr;
        if (!moving)
            car->MainRigidbody()->SetVelocity(engine::Vector3::zero());
        return car->GetComponentInChildren<Game::Vehicle::Autopilot>(true);
    }

    // A police car marks itself on the map.
    static void AddMiniMap() {
        const auto world = engine::ui::RectTransform::Create("WorldSpace");
        const auto map = engine::GameObject::Create("MiniMap");
        // Inactive while the component is added, so that WorldSpace is already set when the map
        // wakes.
        map->SetActive(false);
        map->AddComponent<Game::MiniMap::MiniMap>()->WorldSpace = world;
        map->SetActive(true);
    }

    engine::Ref<Game::Vehicle::DummyDriver> DriverOf(const engine::Ref<Game::Vehicle::DrivableVehicle>& vehicle) const {
        return vehicle->GetComponentInChildren<Game::Vehicle::DummyDriver>(true);
    }

    engine::Ref<Game::Traffic::TrafficManager> traffic;
    // The same transforms the manager holds in its lists, not copies of their positions.
    engine::Ref<engine::Transform> copSpawn;
    engine::Ref<engine::Transform> transformerSpawn;
};

}  // namespace game_test
