/*
 * Scales particle systems to an area's current radius. Start picks the starting radius and
 * collects the systems; each fixed step then checks the stop time and passes a new radius through
 * AutoChangeSize to SetAreaRadius. currRadius carries the size between steps, and defaultRadius is
 * what ActivateFX goes back to.
 */
#include "game/weapons/effects/AreaVFX.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/core/scenes/GameManager.h"

using engine::Vector3;

namespace {

float AxisScale(float multiplier, float radius) {
    // An axis with multiplier 2 at radius 3 gets scale 6; with multiplier 0 it stays at 1 instead
    // of being flattened.
    return multiplier == 0.0f ? 1.0f : multiplier * radius;
}

}  // namespace

// defaultRadius and currRadius start at 1 in a copy until its own Start sets them.
AreaVFX::AreaVFX(const AreaVFX& other)
    : BaseFX(other),
      DebugLog_AreaVFX(other.DebugLog_AreaVFX),
      GameObjects(other.GameObjects),
      ScaleMultiplier(other.ScaleMultiplier),
      SampleCollider(other.SampleCollider),
      MinRadius(other.MinRadius),
      MaxRadius(other.MaxRadius),
      GrowPerSecond(other.GrowPerSecond),
      StartFromMin(other.StartFromMin) {}

void AreaVFX::Start() {
    defaultRadius = SampleCollider ? SampleCollider->radius : (StartFromMin ? MinRadius : MaxRadius);
    currRadius = defaultRadius;
    particleSystems.clear();
    particleSystems.reserve(10);
    for (const auto& object : GameObjects) {
        if (!object)
            continue;
        if (const auto system = object->GetComponent<engine::render::ParticleSystem>())
            particleSystems.push_back(system);
    }
    if (DebugLog_AreaVFX && Game::Managers::GameManager::ShowDebugs)
        engine::Log::Debug("AreaVFX " + name() + " started");
    SetAreaRadius(currRadius);
    // Running without a stop time: it keeps following the area until it is started with a duration.
    effectIsActive = true;
}

void AreaVFX::SetAreaRadius(float radius) {
    const Vector3 scale(AxisScale(ScaleMultiplier.x, radius), AxisScale(ScaleMultiplier.y, radius),
                        AxisScale(ScaleMultiplier.z, radius));
    for (const auto& system : particleSystems) {
        if (system)
            system->transform().SetLocalScale(scale);
    }
}

void AreaVFX::AutoChangeSize() {
    float radius = currRadius;
    if (SampleCollider) {
        radius = SampleCollider->radius;
    } else {
        // The range is tested before the step, so growth ends one step past the limit: with
        // MaxRadius 5 and 10 units per second, a 0.02 s step takes 4.9 to 5.1, and the next call
        // returns here.
        if (GrowPerSecond == 0.0f || currRadius < MinRadius || currRadius > MaxRadius)
            return;
        radius = currRadius + GrowPerSecond * engine::Time::deltaTime();
    }
    currRadius = radius;
    SetAreaRadius(radius);
}

void AreaVFX::FixedUpdate() {
    if (!effectIsActive)
        return;
    // A stop in this step also skips the resize.
    if (StopWhenTimedOut())
        return;
    AutoChangeSize();
}

void AreaVFX::StartEffect() {
    StartTiming();
}

void AreaVFX::ActivateFX() {
    currRadius = defaultRadius;
    SetAreaRadius(currRadius);
}

void AreaVFX::DeactivateFX() {
    StopParticleSystems();
}

void AreaVFX::StopParticleSystems() {
    for (const auto& system : particleSystems) {
        if (system)
            system->Stop();
    }
}

void AreaVFX::StopAndClearParticleSystems() {
    for (const auto& system : particleSystems) {
        if (!system)
            continue;
        system->Stop();
        system->Clear();
    }
}
