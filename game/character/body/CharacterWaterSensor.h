#pragma once

#include <optional>

#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/character/body/WaterSensor.h"
#include "game/core/scheduling/SlowUpdateProc.h"

class HitEntity;

namespace Game::Character {

// A water sensor that drowns the body it reports to while the surface stands DepthForDrowning or more
// above the body's origin, checked every 0.25 s, and shows a splash at the surface.
class CharacterWaterSensor : public WaterSensor {
    ENGINE_COMPONENT(CharacterWaterSensor)

public:
    static constexpr float CheckPeriod = 0.25f;
    // How far the surface must stand above the body's origin for the splash.
    static constexpr float SplashDepth = 0.2f;

    CharacterWaterSensor() = default;
    // The throttle belongs to each copy.
    CharacterWaterSensor(const CharacterWaterSensor& other)
        : WaterSensor(other),
          WaterEffect(other.WaterEffect),
          DepthForDrowning(other.DepthForDrowning),
          DrowningDamageMult(other.DrowningDamageMult) {}

    // May be none.
    engine::Ref<engine::render::ParticleSystem> WaterEffect;
    float DepthForDrowning = 1.6f;
    // The multiplier handed to the body's drowning.
    int DrowningDamageMult = 1;

    // Starts watching the depth of `hitEntity`.
    void Init(const engine::Ref<HitEntity>& hitEntity);
    using WaterSensor::Init;

    void Awake() override;
    void FixedUpdate() override;

private:
    void SlowUpdate();

    engine::Ref<HitEntity> currentHitEntity;
    std::optional<GlobalComponent::SlowUpdateProc> slowUpdateProc;
};

}  // namespace Game::Character
