#include "game/world/traffic/TrafficManager.h"

#include <stdexcept>

namespace Game::Traffic {
namespace {

void Free(int32_t& count) {
    if (count > 0)
        --count;
}

}  // namespace

engine::Ref<TrafficManager> TrafficManager::instance;
const engine::StaticResetRegistrar TrafficManager::s_reset{&TrafficManager::ResetStatics};

void TrafficManager::ResetStatics() {
    instance = nullptr;
}

TrafficManager::TrafficManager(const TrafficManager& other)
    : Behaviour(other),
      MaxPedestrians(other.MaxPedestrians),
      CopsPerStar(other.CopsPerStar),
      MaxTransformers(other.MaxTransformers) {}

TrafficManager& TrafficManager::Instance() {
    if (!instance)
        throw std::runtime_error("TrafficManager is not initialized");
    return *instance;
}

engine::Ref<TrafficManager> TrafficManager::TryInstance() {
    return instance;
}

void TrafficManager::Awake() {
    if (!instance)
        instance = engine::Ref<TrafficManager>(this);
}

void TrafficManager::OnDestroy() {
    if (instance == engine::Ref<TrafficManager>(this))
        instance = nullptr;
}

void TrafficManager::TakePedestrianSlot() {
    ++pedestrianCount;
}

void TrafficManager::FreePedestrianSlot() {
    Free(pedestrianCount);
}

void TrafficManager::TakeCopVehicleSlot() {
    ++copVehicleCount;
}

void TrafficManager::FreeCopVehicleSlot() {
    Free(copVehicleCount);
}

void TrafficManager::TakeTransformerVehicleSlot() {
    ++transformerVehicleCount;
}

void TrafficManager::FreeTransformerVehicleSlot() {
    Free(transformerVehicleCount);
}

}  // namespace Game::Traffic
