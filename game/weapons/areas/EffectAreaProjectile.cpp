/*
 * Turns a projectile's strike into an explosion and a pooled area that outlives the projectile.
 * onHit does both and then ends the flight through DeInit, which schedules the area's return to
 * the pool and lets go of it.
 */
#include "game/weapons/areas/EffectAreaProjectile.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"

namespace Game::Weapons {

using GlobalComponent::PoolManager;

void EffectAreaProjectile::onHit() {
    if (!Flying())
        return;
    SetOffExplosion(currentOwner, ExplosionDamage, 0.0f, true);
    // Must come before DeInit, which hands effectArea to the delayed return; an area left later
    // would not be scheduled.
    LeaveArea();
    DeInit();
}

void EffectAreaProjectile::LeaveArea() {
    if (!AreaEffectPrefab)
        return;
    effectArea = PoolManager::Instance().TryGetFromPool(AreaEffectPrefab);
    if (!effectArea)
        return;
    // Upright where it struck: the areas are volumes standing on the ground.
    effectArea->transform().SetPositionAndRotation(transform().position(), engine::Quaternion::identity());
    effectAreaScript = effectArea->GetComponent<::EffectArea>();
    if (!effectAreaScript) {
        engine::Log::Error(effectArea->name() + " EffectAreaProjectile's AreaEffectPrefab has no EffectArea");
        // An object without the script can't be activated, so it goes back at once, and clearing
        // the reference keeps DeInit from returning it again.
        PoolManager::Instance().ReturnToPool(effectArea);
        effectArea = nullptr;
        return;
    }
    effectAreaScript->Activate(currentOwner);
}

void EffectAreaProjectile::DeInit() {
    if (effectArea) {
        const float duration = effectAreaScript ? effectAreaScript->EffectDuration : 0.0f;
        // An area lasting 3 seconds goes back after 8 with the default delay of 5.
        PoolManager::Instance().ReturnToPoolWithDelay(effectArea, duration + ReturnToPoolDelay);
        effectArea = nullptr;
        effectAreaScript = nullptr;
    }
    BallisticProjectile::DeInit();
}

}  // namespace Game::Weapons
