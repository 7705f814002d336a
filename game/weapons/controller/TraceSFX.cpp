/*
 * Keeps one shared instance within reach of static callers, on top of the base class's emitter
 * handling.
 */
#include "game/weapons/controller/TraceSFX.h"

namespace Game::Weapons {

engine::Ref<TraceSFX> TraceSFX::instance;
const engine::StaticResetRegistrar TraceSFX::s_reset{&TraceSFX::ResetStatics};

void TraceSFX::ResetStatics() {
    instance = nullptr;
}

TraceSFX* TraceSFX::Instance() {
    return instance ? instance.Get() : nullptr;
}

void TraceSFX::Awake() {
    GunSFX::Awake();
    instance = engine::Ref<TraceSFX>(this);
}

void TraceSFX::OnDestroy() {
    // A later instance may have taken over and must stay registered.
    if (instance.Get() == this)
        instance = nullptr;
}

}  // namespace Game::Weapons
