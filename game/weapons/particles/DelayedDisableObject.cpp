/*
 * Reloads a countdown at each enable and deactivates the object on the first update that finds it
 * at zero or below.
 */
#include "game/weapons/particles/DelayedDisableObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace Game::Particles {

void DelayedDisableObject::OnEnable() {
    delayTimer = Delay;
}

void DelayedDisableObject::Update() {
    if (delayTimer > 0.0f) {
        delayTimer -= engine::Time::deltaTime();
        return;
    }
    gameObject().SetActive(false);
}

}  // namespace Game::Particles
