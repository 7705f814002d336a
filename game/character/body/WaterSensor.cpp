/*
 * Tracks whether a body is in water by counting trigger entries and exits. The trigger callbacks
 * change only the count, the last volume and the surface height; InWater follows at the next
 * CheckSurface, run by Init and by each physics step. Leaving a volume does not touch waterHeight,
 * so the height means something only together with the flags.
 */
#include "game/character/body/WaterSensor.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/scenes/GameManager.h"

namespace Game::Character {

using engine::physics::Collider;

int32_t WaterSensor::WaterLayer() {
    // Looked up each time: the layer table is the game's, and tests name layers as they need.
    return engine::LayerMask::NameToLayer("Water");
}

void WaterSensor::Awake() {
    waterHeight = defaultSurfaceHeight;
    if (!sensorCollider)
        sensorCollider = gameObject().GetComponent<Collider>();
}

void WaterSensor::OnEnable() {
    if (DebugLog && Managers::GameManager::ShowDebugs)
        engine::Log::Debug("Сенсор воды проснулся.");
}

void WaterSensor::Init() {
    CheckSurface();
}

// The last volume is forgotten along with the count; otherwise entering that same volume again
// would be ignored and the body would stay dry.
void WaterSensor::Reset() {
    waterTriggersCount = 0;
    lastEnteredTrigger = nullptr;
    waterHeight = defaultSurfaceHeight;
    currSurfaceStatePack = {};
}

void WaterSensor::CheckSurface() {
    currSurfaceStatePack.InWater = waterTriggersCount > 0;
}

void WaterSensor::FixedUpdate() {
    CheckSurface();
}

void WaterSensor::OnTriggerEnter(Collider& other) {
    const engine::Ref<Collider> volume(other);
    // A repeated entry into the volume entered last must not count twice.
    if (other.gameObject().layer() != WaterLayer() || volume == lastEnteredTrigger)
        return;
    waterHeight = other.transform().position().y;
    lastEnteredTrigger = volume;
    ++waterTriggersCount;
    if (DebugLog)
        engine::Log::Debug("Вошел в триггер: " + std::to_string(waterTriggersCount) + " " +
                           other.gameObject().name());
}

void WaterSensor::OnTriggerExit(Collider& other) {
    if (other.gameObject().layer() != WaterLayer())
        return;
    // Clearing it lets the same volume count again when the body comes back.
    if (engine::Ref<Collider>(other) == lastEnteredTrigger)
        lastEnteredTrigger = nullptr;
    // An exit that arrives after Reset would otherwise make the count -1, and the next entry would
    // only bring it to 0, which is not in water.
    waterTriggersCount = std::max(waterTriggersCount - 1, 0);
    if (DebugLog && Managers::GameManager::ShowDebugs)
        engine::Log::Debug("Вышел из триггера: " + std::to_string(waterTriggersCount));
}

}  // namespace Game::Character
