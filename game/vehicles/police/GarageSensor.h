#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/physics/Collider.h"
#include "game/core/scheduling/SlowUpdateProc.h"

namespace Game::GlobalComponent {
class ControlableObjectRespawner;
}

namespace Game::Vehicle {

class VehicleSource;

// Watches the parking spot in front of the player's garage, a trigger volume. When the player chooses
// another main vehicle it has the garage's respawner put it on the spot as soon as the spot can be
// cleared: vehicles standing there without the player in them go back to their pools, and nothing else
// may stand there. A spawn that has to wait is retried every second and never lost: the respawner keeps
// the new template for its next respawn meanwhile.
class GarageSensor : public engine::Behaviour {
    ENGINE_COMPONENT(GarageSensor)

public:
    static constexpr float SlowUpdateTime = 1.0f;

    GarageSensor() = default;
    // The respawner is the designers'; what stands on the spot belongs to each sensor.
    GarageSensor(const GarageSensor& other) : Behaviour(other), GarageRespawner(other.GarageRespawner) {}

    // The last sensor created; none while the scene has none.
    static engine::Ref<GarageSensor> Instance() { return instance; }

    engine::Ref<GlobalComponent::ControlableObjectRespawner> GarageRespawner;

    void SpawnNewVehicle(const engine::Ref<engine::GameObject>& newVehiclePrefab);
    // Whether the spot is clear, clearing it of the vehicles that the player is not in on the way.
    bool CheckSpawnAvaible();

    bool SpawnRequested() const { return spawnRequest; }
    bool GarageOccupied() const { return garageOccupied; }
    const std::vector<engine::Ref<VehicleSource>>& EnteredVehicles() const { return enteredVehicles; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;
    void OnTriggerStay(engine::physics::Collider& other) override;

private:
    static void ResetStatics();
    void SlowUpdate();
    bool PlayerIsIn(const engine::GameObject& vehicle) const;

    static engine::Ref<GarageSensor> instance;
    static const engine::StaticResetRegistrar s_reset;

    std::vector<engine::Ref<VehicleSource>> enteredVehicles;
    std::vector<engine::Ref<VehicleSource>> toRemove;
    std::function<bool(const engine::Ref<VehicleSource>&)> toRemovePredicate;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
    bool garageOccupied = false;
    bool spawnRequest = false;
    engine::Ref<engine::GameObject> newVehicle;
};

}  // namespace Game::Vehicle
