#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/character/damage/DamageType.h"
#include "game/weapons/areas/EffectGrowingArea.h"

class HitEntity;

// A growing area that hits every damageable body inside it on a fixed clock, whatever the body's layer.
class DamageOverTimeArea : public EffectGrowingArea {
    ENGINE_COMPONENT(DamageOverTimeArea)

public:
    DamageOverTimeArea() = default;
    DamageOverTimeArea(const DamageOverTimeArea& other);

    bool DebugLog_DoTArea = false;
    // Seconds between two ticks of hits.
    float TicPeriod = 1.0f;
    float DamagePerTic = 100.0f;
    ::DamageType DamageType = ::DamageType::Instant;

    const std::vector<engine::Ref<HitEntity>>& AffectedHitEntities() const { return affectedHitEntities; }

    void FixedUpdate() override;
    using EffectGrowingArea::Activate;
    void Activate() override;
    void Deactivate() override;
    void StartEffect() override {}
    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;

    using EffectArea::SetIgnorable;
    void SetIgnorable(std::vector<engine::Ref<HitEntity>> ignorableObjects) {
        ignoreHitEntities = std::move(ignorableObjects);
    }
    void UpdateAffectedHitEntities();
    void UpdateAffectedHitEntities(const std::vector<engine::Ref<HitEntity>>& entities, bool remove);
    void UpdateAffectedHitEntities(const engine::Ref<HitEntity>& entity, bool remove);
    // One tick: every listed body that is alive in the scene takes its hit; the dead leave the list.
    void HitThemAll();

private:
    std::vector<engine::Ref<HitEntity>> affectedHitEntities;
    std::vector<engine::Ref<HitEntity>> ignoreHitEntities;
    float lastTicTime = 0.0f;
};
