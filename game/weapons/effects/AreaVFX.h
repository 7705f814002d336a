#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/weapons/effects/BaseFX.h"

// The look of an area: its particle systems are scaled with the area's radius, which follows the area's
// sphere trigger when it has one and otherwise grows on its own clock.
class AreaVFX : public BaseFX {
    ENGINE_COMPONENT(AreaVFX)

public:
    AreaVFX() = default;
    // Designer values; the systems found on the objects belong to each copy.
    AreaVFX(const AreaVFX& other);

    bool DebugLog_AreaVFX = false;
    // Objects whose particle systems are scaled.
    std::vector<engine::Ref<engine::GameObject>> GameObjects;
    // Scale per unit of radius on each axis; 0 keeps that axis at 1.
    engine::Vector3 ScaleMultiplier{1.0f, 1.0f, 1.0f};
    // When set, the radius follows this collider.
    engine::Ref<engine::physics::SphereCollider> SampleCollider;
    float MinRadius = 1.0f;
    float MaxRadius = 1.0f;
    // Units per second, without a sample collider.
    float GrowPerSecond = 0.0f;
    bool StartFromMin = true;

    float CurrentRadius() const { return currRadius; }
    float DefaultRadius() const { return defaultRadius; }

    void Start() override;
    void FixedUpdate() override;
    void StartEffect() override;
    void ActivateFX() override;
    void DeactivateFX() override;

    void SetAreaRadius(float radius);
    void AutoChangeSize();
    void StopParticleSystems();
    void StopAndClearParticleSystems();

private:
    std::vector<engine::Ref<engine::render::ParticleSystem>> particleSystems;
    float defaultRadius = 1.0f;
    float currRadius = 1.0f;
};
