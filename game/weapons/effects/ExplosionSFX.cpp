/*
 * Plays the sound and shows the picture of an explosion through a shared instance. The short Emit
 * forwards to the long one, which plays the sound first and then either bursts the emitters or
 * borrows an effect object from the pool. Awake gathers the emitters and registers the instance,
 * so it has to come before either is used.
 */
#include "game/weapons/effects/ExplosionSFX.h"

#include "engine/core/Transform.h"
#include "game/core/pool/PoolManager.h"
#include "game/core/sound/PointSoundManager.h"

namespace Game::Character::Extras {

engine::Ref<ExplosionSFX> ExplosionSFX::instance;
const engine::StaticResetRegistrar ExplosionSFX::s_reset{&ExplosionSFX::ResetStatics};

void ExplosionSFX::ResetStatics() {
    instance = nullptr;
}

ExplosionSFX* ExplosionSFX::Instance() {
    return instance ? &*instance : nullptr;
}

void ExplosionSFX::Awake() {
    emmiters = gameObject().GetComponentsInChildren<engine::render::ParticleEmitter>();
    instance = engine::Ref<ExplosionSFX>(this);
}

void ExplosionSFX::OnDestroy() {
    // An older effect that is destroyed late must leave a newer registration alone.
    if (instance == engine::Ref<ExplosionSFX>(this))
        instance = nullptr;
}

void ExplosionSFX::Emit(const engine::Vector3& pos, const engine::Ref<engine::GameObject>& prefub) {
    // The volume of 1 goes unused here, since PlaySound reads it for a custom clip alone.
    Emit(pos, prefub, nullptr, 1.0f);
}

void ExplosionSFX::Emit(const engine::Vector3& pos, const engine::Ref<engine::GameObject>& prefub,
                        const std::shared_ptr<engine::audio::AudioClip>& customSound, float customVolume) {
    ExplosionPrefab = prefub;
    // Comes before the pool is asked, so a blast that gets no effect object is still heard.
    PlaySound(pos, customSound, customVolume);
    if (!prefub) {
        transform().SetPosition(pos);
        for (const auto& emitter : emmiters) {
            if (emitter)
                emitter->Emit();
        }
        return;
    }
    auto& pool = GlobalComponent::PoolManager::Instance();
    // A pool at its limit costs the picture of one blast, never the blast itself.
    const auto effect = pool.TryGetFromPool(prefub);
    if (!effect)
        return;
    effect->transform().SetPosition(pos);
    pool.ReturnToPoolWithDelay(effect, PrefabDestructTime);
}

void ExplosionSFX::PlaySound(const engine::Vector3& pos,
                             const std::shared_ptr<engine::audio::AudioClip>& customSound,
                             float customVolume) const {
    GlobalComponent::PointSoundManager* sounds = GlobalComponent::PointSoundManager::Instance();
    // Without a sound manager the blast is silent and Emit carries on with the picture.
    if (!sounds)
        return;
    if (customSound)
        sounds->PlaySoundAtPoint(pos, customSound, customVolume);
    else
        sounds->PlaySoundAtPoint(pos, GlobalComponent::TypeOfSound::Explosion);
}

}  // namespace Game::Character::Extras
