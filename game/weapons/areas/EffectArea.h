#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "game/weapons/effects/BaseFX.h"

class HitEntity;

// A trigger volume that keeps track of the colliders of chosen layers inside it while it is active: for
// its duration after an activation, or, without a duration, exactly while its object is enabled. It starts
// and stops its visual effect with it.
class EffectArea : public engine::Behaviour {
    ENGINE_COMPONENT(EffectArea)

public:
    EffectArea() = default;
    // Designer values: what is inside belongs to each copy.
    EffectArea(const EffectArea& other);

    bool DebugLog = false;
    // The object's own collider when unset.
    engine::Ref<engine::physics::Collider> TriggerCollider;
    // Seconds an activation lasts; below 0.001 the area is active while its object is enabled.
    float EffectDuration = 0.0f;
    int AffectedLayers = 0;
    engine::Ref<BaseFX> VisualEffects;

    bool IsActive() const { return effectIsActive; }
    const std::vector<engine::Ref<engine::physics::Collider>>& AffectedColliders() const { return affectedColliders; }
    const engine::Ref<HitEntity>& AreaInitiator() const { return areaInitiator; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    virtual void Activate();
    // The initiator is credited with the area's hits.
    virtual void Activate(const engine::Ref<HitEntity>& initiator);
    virtual void Deactivate();
    virtual void StartEffect();
    virtual void StopEffect() {}
    void OnTriggerEnter(engine::physics::Collider& other) override;
    void OnTriggerExit(engine::physics::Collider& other) override;
    // What lies inside the trigger's shape now, on the affected layers.
    virtual std::vector<engine::Ref<engine::physics::Collider>> CheckTrigger(
        const engine::Ref<engine::physics::Collider>& sensorCollider) const;

    void SetIgnorable(std::vector<engine::Ref<engine::physics::Collider>> ignorableObjects) {
        ignoreColliders = std::move(ignorableObjects);
    }
    void UpdateAffectedColliders(const engine::Ref<engine::physics::Collider>& incCollider, bool remove);
    void UpdateAffectedColliders(const std::vector<engine::Ref<engine::physics::Collider>>& incColliders, bool remove);

protected:
    bool Affects(const engine::physics::Collider& collider) const;

    std::vector<engine::Ref<engine::physics::Collider>> affectedColliders;
    bool effectIsActive = false;
    std::vector<engine::Ref<engine::physics::Collider>> ignoreColliders;
    float activationTime = 0.0f;
    engine::Ref<HitEntity> areaInitiator;
};
