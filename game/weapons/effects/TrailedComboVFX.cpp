/*
 * Adds trail objects to a combo effect, switching them on after the particles start and off after
 * they are told to stop.
 */
#include "game/weapons/effects/TrailedComboVFX.h"

#include "engine/core/GameObject.h"

void TrailedComboVFX::SetTrailsActive(bool active) const {
    for (const auto& trail : Trails) {
        if (trail)
            trail->gameObject().SetActive(active);
    }
}

void TrailedComboVFX::ActivateFX() {
    BaseComboVFX::ActivateFX();
    SetTrailsActive(true);
}

void TrailedComboVFX::DeactivateFX() {
    BaseParticlesVFX::DeactivateFX();
    SetTrailsActive(false);
}
