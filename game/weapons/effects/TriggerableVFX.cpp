/*
 * Plays and stops particle systems, with Start and OnDestroy calling the virtual hooks that attach
 * and detach the trigger.
 */
#include "game/weapons/effects/TriggerableVFX.h"

#include "engine/core/Log.h"
#include "game/core/scenes/GameManager.h"

void TriggerableVFX::Start() {
    // Systems that were already playing are stopped before a trigger can start them.
    StopVFX();
    SetTriggerEvent();
}

void TriggerableVFX::OnDestroy() {
    StopVFX();
    UnsetTriggerEvent();
}

void TriggerableVFX::StartVFX() {
    if (ShowDebug && Game::Managers::GameManager::ShowDebugs)
        engine::Log::Debug("We are starting..");
    for (const auto& system : ParticleSystems) {
        if (system)
            system->Play();
    }
}

void TriggerableVFX::StopVFX() {
    if (ShowDebug && Game::Managers::GameManager::ShowDebugs)
        engine::Log::Debug("Stop this shit!");
    for (const auto& system : ParticleSystems) {
        if (system)
            system->Stop();
    }
}
