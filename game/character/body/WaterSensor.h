#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/character/body/SurfaceStatePack.h"

namespace Game::Character {

// Counts the water volumes (trigger colliders on the "Water" layer, their origin at the surface) that the
// sensor's collider is inside and remembers the surface height of the last one entered.
class WaterSensor : public engine::Behaviour {
    ENGINE_COMPONENT(WaterSensor)

public:
    static constexpr float defaultSurfaceHeight = -1000.0f;

    WaterSensor() = default;
    WaterSensor(const WaterSensor&) = default;

    bool DebugLog = false;
    // The trigger collider that enters water volumes; the object's own collider when none is set.
    engine::Ref<engine::physics::Collider> sensorCollider;

    bool AboveWater() const { return currSurfaceStatePack.AboveWater; }
    bool InWater() const { return currSurfaceStatePack.InWater; }
    float CurrWaterSurfaceHeight() const { return waterHeight; }

    virtual void Init();
    // Forgets every volume: for bodies that are reused or reset.
    virtual void Reset();
    virtual void CheckSurface();

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;

protected:
    static int32_t WaterLayer();

    float waterHeight = defaultSurfaceHeight;
    SurfaceStatePack currSurfaceStatePack;
    int32_t waterTriggersCount = 0;
    engine::Ref<engine::physics::Collider> lastEnteredTrigger;
};

}  // namespace Game::Character
