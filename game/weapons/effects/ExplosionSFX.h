#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Vector3.h"
#include "engine/render/ParticleEmitter.h"

namespace engine::audio {
class AudioClip;
}

namespace Game::Character::Extras {

// The picture and sound of explosions: a sound at the blast point, and either a pooled effect object given
// by the caller, kept for PrefabDestructTime, or a burst of the emitters.
class ExplosionSFX : public engine::Behaviour {
    ENGINE_COMPONENT(ExplosionSFX)

public:
    // The latest effect created; null when the scene has none.
    static ExplosionSFX* Instance();

    // Seconds of game time a pooled effect object stays.
    float PrefabDestructTime = 3.0f;
    std::vector<engine::Ref<engine::render::ParticleEmitter>> emmiters;
    // The template of the last explosion asked for, none included.
    engine::Ref<engine::GameObject> ExplosionPrefab;

    void Awake() override;
    void OnDestroy() override;
    void Emit(const engine::Vector3& pos, const engine::Ref<engine::GameObject>& prefub);
    // Without a clip the sound is one of the Explosion kind.
    void Emit(const engine::Vector3& pos, const engine::Ref<engine::GameObject>& prefub,
              const std::shared_ptr<engine::audio::AudioClip>& customSound, float customVolume);

private:
    static void ResetStatics();
    void PlaySound(const engine::Vector3& pos, const std::shared_ptr<engine::audio::AudioClip>& customSound,
                   float customVolume) const;

    static engine::Ref<ExplosionSFX> instance;
    static const engine::StaticResetRegistrar s_reset;
};

}  // namespace Game::Character::Extras
