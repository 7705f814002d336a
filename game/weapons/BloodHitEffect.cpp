/*
 * Keeps the latest blood effect reachable through a static reference and shows a hit by moving to
 * it. Without templates it fires its own emitters; otherwise it takes one object from the pool for
 * a randomly picked template and hands it back after a delay.
 */
#include "game/weapons/BloodHitEffect.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"

namespace Game::Character::Extras {

engine::Ref<BloodHitEffect> BloodHitEffect::instance;
const engine::StaticResetRegistrar BloodHitEffect::s_reset{&BloodHitEffect::ResetStatics};

void BloodHitEffect::ResetStatics() {
    instance = nullptr;
}

BloodHitEffect* BloodHitEffect::Instance() {
    return instance ? &*instance : nullptr;
}

void BloodHitEffect::Awake() {
    FindEmitters();
    instance = engine::Ref<BloodHitEffect>(this);
}

void BloodHitEffect::OnDestroy() {
    // A newer effect may have registered since, so only the one still registered clears the
    // reference.
    if (instance == engine::Ref<BloodHitEffect>(this))
        instance = nullptr;
}

void BloodHitEffect::Emit(const engine::Vector3& pos) {
    transform().SetPosition(pos);
    if (BloodSFXPrefabs.empty()) {
        EmitAll();
        return;
    }
    const int count = static_cast<int>(BloodSFXPrefabs.size());
    const auto& prefab = BloodSFXPrefabs[static_cast<size_t>(engine::Random::Range(0, count))];
    auto& pool = GlobalComponent::PoolManager::Instance();
    // With every splash out, this hit shows none.
    const auto blood = pool.TryGetFromPool(prefab, pos, engine::Quaternion::identity());
    // The return is booked at once, so nothing here has to remember the object.
    if (blood)
        pool.ReturnToPoolWithDelay(blood, DestructPrefabTime);
}

}  // namespace Game::Character::Extras
