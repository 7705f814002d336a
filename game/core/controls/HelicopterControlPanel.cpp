/*
 * Runs the helicopter's controls and its delayed get-out button, and registers the panel for
 * static access. Awake sets the instance and OnDestroy clears it; in between, OnOpen and OnClose
 * pass through SetControls.
 */
#include "game/core/controls/HelicopterControlPanel.h"

#include <stdexcept>

namespace Game::GlobalComponent {

engine::Ref<HelicopterControlPanel> HelicopterControlPanel::instance;
const engine::StaticResetRegistrar HelicopterControlPanel::s_reset{&HelicopterControlPanel::ResetStatics};

void HelicopterControlPanel::ResetStatics() { instance = nullptr; }

HelicopterControlPanel::HelicopterControlPanel() {
    RegisterOperation("ShowGetOutButton", &HelicopterControlPanel::ShowGetOutButton);
}

HelicopterControlPanel& HelicopterControlPanel::Instance() {
    if (!instance)
        throw std::runtime_error("HelicopterControlPanel is not initialized");
    return *instance;
}

void HelicopterControlPanel::Awake() { instance = engine::Ref<HelicopterControlPanel>(this); }

void HelicopterControlPanel::OnDestroy() {
    // A panel destroyed after another has registered must leave that registration alone.
    if (instance == engine::Ref<HelicopterControlPanel>(this))
        instance = nullptr;
}

void HelicopterControlPanel::OnOpen() {
    SetControls(true);
    // Restarts the delay: opened at 0 s and again at 3 s, the button shows at 8 s, not 5 s.
    CancelInvoke("ShowGetOutButton");
    Invoke("ShowGetOutButton", GetInAnimationLength);
}

void HelicopterControlPanel::OnClose() {
    // Without this, a panel closed after 3 s would still get its button shown at 5 s.
    CancelInvoke("ShowGetOutButton");
    SetControls(false);
}

// The aim pad stays off either way: the helicopter aims through the camera's crosshair.
void HelicopterControlPanel::SetControls(bool on) {
    if (AimJoystick)
        AimJoystick->SetEnabled(false);
    // Hidden on opening as well; ShowGetOutButton brings it back when the delay has run.
    if (GetOutButton)
        GetOutButton->SetActive(false);
    if (RotatePad)
        RotatePad->SetEnabled(on);
    if (MoveJoystick)
        MoveJoystick->SetEnabled(on);
}

void HelicopterControlPanel::ShowGetOutButton() {
    if (GetOutButton)
        GetOutButton->SetActive(true);
}

}  // namespace Game::GlobalComponent
