/*
 * Bursts spark emitters at a given point through one shared instance, the one whose Awake ran
 * last. Emit moves this object itself, so emitters on its children travel along.
 */
#include "game/weapons/effects/SparksSFX.h"

#include "engine/core/Transform.h"

namespace Game::Character::Extras {

engine::Ref<SparksSFX> SparksSFX::instance;
const engine::StaticResetRegistrar SparksSFX::s_reset{&SparksSFX::ResetStatics};

void SparksSFX::ResetStatics() {
    instance = nullptr;
}

SparksSFX* SparksSFX::Instance() {
    return instance ? &*instance : nullptr;
}

void SparksSFX::Awake() {
    emmiters = gameObject().GetComponentsInChildren<engine::render::ParticleEmitter>();
    instance = engine::Ref<SparksSFX>(this);
}

void SparksSFX::OnDestroy() {
    // Keeps a newer instance registered when an older one goes.
    if (instance == engine::Ref<SparksSFX>(this))
        instance = nullptr;
}

void SparksSFX::Emit(const engine::Vector3& pos) {
    transform().SetPosition(pos);
    for (const auto& emitter : emmiters) {
        if (emitter)
            emitter->Emit();
    }
}

}  // namespace Game::Character::Extras
