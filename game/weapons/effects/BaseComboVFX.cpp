/*
 * Activation plays the base's systems, then emits one particle per one-shot system.
 */
#include "game/weapons/effects/BaseComboVFX.h"

void BaseComboVFX::ActivateFX() {
    BaseParticlesVFX::ActivateFX();
    for (const auto& system : OneshotParticles) {
        if (system)
            system->Emit(1);
    }
}
