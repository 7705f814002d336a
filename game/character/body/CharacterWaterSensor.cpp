/*
 * Measures how deep the watched body stands and turns that into drowning calls and a splash
 * effect. FixedUpdate refreshes the surface height on every step, while SlowUpdate acts on it once
 * per CheckPeriod. Awake has to come before the first FixedUpdate, because it creates the throttle
 * that is dereferenced there.
 */
#include "game/character/body/CharacterWaterSensor.h"

#include "engine/core/Transform.h"
#include "game/character/damage/HitEntity.h"

namespace Game::Character {

void CharacterWaterSensor::Awake() {
    WaterSensor::Awake();
    if (WaterEffect)
        WaterEffect->Stop();
    slowUpdateProc.emplace([this] { SlowUpdate(); }, CheckPeriod);
}

void CharacterWaterSensor::Init(const engine::Ref<HitEntity>& hitEntity) {
    WaterSensor::Init();
    currentHitEntity = hitEntity;
}

void CharacterWaterSensor::FixedUpdate() {
    WaterSensor::CheckSurface();
    slowUpdateProc->ProceedOnFixedUpdate();
}

void CharacterWaterSensor::SlowUpdate() {
    HitEntity* body = currentHitEntity.Get();
    if (body == nullptr)
        return;
    const float bodyHeight = body->transform().position().y;
    // With the default depth of 1.6, a body at height 10 starts drowning when the surface reaches
    // 11.6.
    if (waterHeight >= bodyHeight + DepthForDrowning)
        body->Drowning(waterHeight - DepthForDrowning, static_cast<float>(DrowningDamageMult));
    else
        body->IsInWater = false;
    if (!WaterEffect)
        return;
    if (waterHeight >= bodyHeight + SplashDepth) {
        const engine::Vector3 position = transform().position();
        WaterEffect->transform().SetPosition({position.x, waterHeight, position.z});
        if (!WaterEffect->isPlaying())
            WaterEffect->Play();
    } else {
        WaterEffect->Stop();
    }
}

}  // namespace Game::Character
