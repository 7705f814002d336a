#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/SphereCollider.h"
#include "game/weapons/areas/EffectArea.h"

// An area whose sphere trigger grows or shrinks at a constant rate while it is active, from its default
// radius at each activation until the first step that takes it outside its range.
class EffectGrowingArea : public EffectArea {
    ENGINE_COMPONENT(EffectGrowingArea)

public:
    EffectGrowingArea() = default;
    EffectGrowingArea(const EffectGrowingArea& other);

    bool DebugLog_EGArea = false;
    float MinRadius = 1.0f;
    float MaxRadius = 1.0f;
    // Units per second; negative shrinks, 0 keeps the size.
    float GrowPerSecond = 0.0f;
    // The default radius is MinRadius, else MaxRadius.
    bool StartFromMin = true;

    float CurrentRadius() const { return currRadius; }
    float DefaultRadius() const { return defaultRadius; }

    void Awake() override;
    void FixedUpdate() override;
    using EffectArea::Activate;
    void Activate() override;
    void SetAreaRadius(float radius);

protected:
    float defaultRadius = 1.0f;
    float currRadius = 1.0f;
    engine::Ref<engine::physics::SphereCollider> sphereTriggerCollider;
};
