/*
 * Registers the latest sparks effect as the shared instance and shows a hit with the object's own
 * emitters.
 */
#include "game/weapons/SparksHitEffect.h"

#include "engine/core/Transform.h"

namespace Game::Character::Extras {

engine::Ref<SparksHitEffect> SparksHitEffect::instance;
const engine::StaticResetRegistrar SparksHitEffect::s_reset{&SparksHitEffect::ResetStatics};

void SparksHitEffect::ResetStatics() {
    instance = nullptr;
}

SparksHitEffect* SparksHitEffect::Instance() {
    return instance ? &*instance : nullptr;
}

void SparksHitEffect::Awake() {
    FindEmitters();
    instance = engine::Ref<SparksHitEffect>(this);
}

void SparksHitEffect::OnDestroy() {
    // A newer effect that took over the reference in Awake keeps it when this one goes.
    if (instance == engine::Ref<SparksHitEffect>(this))
        instance = nullptr;
}

void SparksHitEffect::Emit(const engine::Vector3& pos) {
    // The move comes first, so that the emitters fire from the hit point.
    transform().SetPosition(pos);
    EmitAll();
}

}  // namespace Game::Character::Extras
