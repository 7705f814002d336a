/*
 * Enables the look pad and move stick when the panel opens and disables them when it closes, which
 * registers and frees their axes. Awake publishes the panel for Instance.
 */
#include "game/core/controls/ParachuteControlPanel.h"

#include <stdexcept>

engine::Ref<ParachuteControlPanel> ParachuteControlPanel::instance;
const engine::StaticResetRegistrar ParachuteControlPanel::s_reset{&ParachuteControlPanel::ResetStatics};

void ParachuteControlPanel::ResetStatics() { instance = nullptr; }

ParachuteControlPanel& ParachuteControlPanel::Instance() {
    if (!instance)
        throw std::runtime_error("Parachute Panel is not initialized");
    return *instance;
}

void ParachuteControlPanel::Awake() { instance = engine::Ref<ParachuteControlPanel>(this); }

void ParachuteControlPanel::OnDestroy() {
    // A panel that has already been replaced as the instance must not clear its successor's
    // reference.
    if (instance == engine::Ref<ParachuteControlPanel>(this))
        instance = nullptr;
}

void ParachuteControlPanel::OnOpen() {
    RotatePad->SetEnabled(true);
    MoveJoystick->SetEnabled(true);
}

void ParachuteControlPanel::OnClose() {
    RotatePad->SetEnabled(false);
    MoveJoystick->SetEnabled(false);
}
