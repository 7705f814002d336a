#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"

namespace Game::Traffic {

// The city's traffic: how many pedestrians, police cars and transformer cars are out, against their
// limits. The spawning of vehicles builds on these counts; so far the manager keeps the counts that the
// drivers, the autopilots and their pool callbacks take and free.
class TrafficManager : public engine::Behaviour {
    ENGINE_COMPONENT(TrafficManager)

public:
    TrafficManager() = default;
    // Designer values only: the counts belong to the manager that runs.
    TrafficManager(const TrafficManager& other);

    // Live pedestrians the city keeps at most.
    int32_t MaxPedestrians = 30;
    // Police cars per wanted star.
    int32_t CopsPerStar = 1;
    // Transformer cars out at once.
    int32_t MaxTransformers = 1;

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

    void Awake() override;
    void OnDestroy() override;

private:
    static void ResetStatics();

    static engine::Ref<TrafficManager> instance;
    static const engine::StaticResetRegistrar s_reset;

    int32_t pedestrianCount = 0;
    int32_t copVehicleCount = 0;
    int32_t transformerVehicleCount = 0;
};

}  // namespace Game::Traffic
