#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Transform.h"
#include "game/core/scheduling/SlowUpdateProc.h"

namespace Game::Vehicle {
class DrivableVehicle;
}

namespace Game::Traffic {

class VehicleDriversWeight;

// The city's traffic: how many pedestrians, police cars and transformer cars are out, against their
// limits, and the spawning of the cars that chase the player. Until the road graph comes, cars spawn at
// the designers' spawn points: a police car while the player is wanted by the police, an enemy transformer
// car while fewer transformers than the limit are out; each comes with its autopilot (and a police car with
// its driver), and their pool callbacks free the counts they took, once each.
class TrafficManager : public engine::Behaviour {
    ENGINE_COMPONENT(TrafficManager)

public:
    // Seconds between two spawn cycles.
    static constexpr float SpawnCycleTime = 0.5f;

    TrafficManager() = default;
    // Designer values only: the counts belong to the manager that runs.
    TrafficManager(const TrafficManager& other);

    // Live pedestrians the city keeps at most.
    int32_t MaxPedestrians = 30;
    // Police cars per wanted star.
    int32_t CopsPerStar = 1;
    // Transformer cars out at once.
    int32_t MaxTransformers = 1;
    // Seconds after the scene starts before anything spawns: the other managers are set up by then.
    float StartDelay = 10.0f;
    // Seconds of pause after the police cap, or the transformer cap, was reached.
    float CopsSpawnCooldown = 1.0f;
    float TransformerSpawnCooldown = 30.0f;
    // Layers whose colliders make a spawn point occupied.
    int32_t CollisionDetectionLayes = 0;
    engine::Ref<engine::GameObject> AutopilotPrefab;
    engine::Ref<engine::GameObject> TransformerAutopilotPrefab;
    // Chooses the police driver of a police car.
    engine::Ref<Traffic::VehicleDriversWeight> VehicleDriversWeight;
    std::vector<engine::Ref<engine::GameObject>> CopVehiclesPrefab;
    std::vector<engine::Ref<engine::GameObject>> TransformerVehiclesPrefab;
    // Where the chasing cars come in, facing their way in.
    std::vector<engine::Ref<engine::Transform>> CopSpawnPoints;
    std::vector<engine::Ref<engine::Transform>> TransformerSpawnPoints;
    // A closed ring that transformer cars tour instead of chasing; they still stop for a still player.
    std::vector<engine::Ref<engine::Transform>> TransformerTour;

    // Throws "TrafficManager is not initialized" when none is registered.
    static TrafficManager& Instance();
    // None while the scene has no traffic manager: callers with nothing to count skip their counting.
    static engine::Ref<TrafficManager> TryInstance();

    // One live pedestrian more or less; freeing never takes a count below zero.
    void TakePedestrianSlot();
    void FreePedestrianSlot();
    void TakeCopVehicleSlot();
    void FreeCopVehicleSlot();
    void TakeTransformerVehicleSlot();
    void FreeTransformerVehicleSlot();

    int32_t PedestrianCount() const { return pedestrianCount; }
    int32_t CopVehicleCount() const { return copVehicleCount; }
    int32_t TransformerVehicleCount() const { return transformerVehicleCount; }

    // Wanted stars: one per 2000 of police standing below zero, and at least one while any crime is
    // held against the player.
    int32_t WantedStars();
    // Whether a police car may spawn now.
    bool CheckCopsSpawn();
    bool CheckTransformerSpawn() const;
    // One car at the first free spawn point of its kind; none when every point is occupied or no
    // template is set.
    engine::Ref<Vehicle::DrivableVehicle> SpawnCopVehicle();
    engine::Ref<Vehicle::DrivableVehicle> SpawnTransformerVehicle();
    bool Awaked() const { return awaked; }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    static void ResetStatics();
    void SetUp();
    static const engine::Ref<engine::GameObject>& PickTemplate(
        const std::vector<engine::Ref<engine::GameObject>>& templates);
    void SpawnCycle();
    engine::Ref<engine::Transform> FreeSpawnPoint(const std::vector<engine::Ref<engine::Transform>>& points,
                                                  const engine::GameObject& vehiclePrefab) const;
    engine::Ref<Vehicle::DrivableVehicle> TakeVehicle(const engine::Ref<engine::GameObject>& prefab,
                                                      const engine::Transform& at);
    engine::Ref<engine::GameObject> TakeDriverObject(const engine::Ref<engine::GameObject>& prefab,
                                                     Vehicle::DrivableVehicle& vehicle);
    void SeatCopDriver(const engine::Ref<Vehicle::DrivableVehicle>& vehicle, const engine::GameObject& prefab);
    void ReleaseWithVehicle(const engine::Ref<Vehicle::DrivableVehicle>& vehicle,
                            const engine::Ref<engine::GameObject>& driver);

    static engine::Ref<TrafficManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    int32_t pedestrianCount = 0;
    int32_t copVehicleCount = 0;
    int32_t transformerVehicleCount = 0;
    int32_t maxCopsVehicle = 0;
    float lastCopsSpawnTime = -1000.0f;
    float lastTransformerSpawnTime = -1000.0f;
    bool awaked = false;
    float startTime = 0.0f;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::Traffic
