/*
 * Shows blood at a hit point through one shared instance. Awake gathers the emitters and registers
 * the object, OnDestroy withdraws it, and Emit chooses between a random pooled template and the
 * emitters' burst.
 */
#include "game/weapons/effects/BloodSFX.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"

namespace Game::Character::Extras {

engine::Ref<BloodSFX> BloodSFX::instance;
const engine::StaticResetRegistrar BloodSFX::s_reset{&BloodSFX::ResetStatics};

void BloodSFX::ResetStatics() {
    instance = nullptr;
}

BloodSFX* BloodSFX::Instance() {
    return instance ? &*instance : nullptr;
}

void BloodSFX::Awake() {
    // Replaces whatever list was set before.
    emmiters = gameObject().GetComponentsInChildren<engine::render::ParticleEmitter>();
    instance = engine::Ref<BloodSFX>(this);
}

void BloodSFX::OnDestroy() {
    // A newer effect may have taken the place already; destroying the older one must not clear it.
    if (instance == engine::Ref<BloodSFX>(this))
        instance = nullptr;
}

void BloodSFX::Emit(const engine::Vector3& pos) {
    transform().SetPosition(pos);
    if (BloodSFXPrefabs.empty()) {
        for (const auto& emitter : emmiters) {
            if (emitter)
                emitter->Emit();
        }
        return;
    }
    const int count = static_cast<int>(BloodSFXPrefabs.size());
    // With three templates the index must be 0, 1 or 2, so Range has to leave count out.
    const auto& prefab = BloodSFXPrefabs[static_cast<size_t>(engine::Random::Range(0, count))];
    auto& pool = GlobalComponent::PoolManager::Instance();
    // A pool at its limit means blood enough on screen: the hit goes on without another splash.
    const auto blood = pool.TryGetFromPool(prefab, pos, engine::Quaternion::identity());
    if (blood)
        pool.ReturnToPoolWithDelay(blood, DestructPrefabTime);
}

}  // namespace Game::Character::Extras
