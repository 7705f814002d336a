/*
 * Switches a list of objects on at start and off at stop, whether stopped by hand or by BaseFX
 * when the time is up.
 */
#include "game/weapons/effects/BaseGameObjectsVFX.h"

void BaseGameObjectsVFX::SetObjectsActive(bool active) const {
    for (const auto& object : GameObjects) {
        if (object)
            object->SetActive(active);
    }
}

void BaseGameObjectsVFX::StartEffect() {
    ActivateFX();
    StartTiming();
}

void BaseGameObjectsVFX::StopEffect() {
    DeactivateFX();
    // Zero lets a stackable restart count from now.
    timeToStop = 0.0f;
    effectIsActive = false;
}

void BaseGameObjectsVFX::ActivateFX() {
    SetObjectsActive(true);
}

void BaseGameObjectsVFX::DeactivateFX() {
    SetObjectsActive(false);
}
