/*
 * Switches the mech's controls on and off as its panel opens and closes, and publishes the panel
 * through a static instance set in Awake. Opening enables the three character controls and
 * schedules the get-out button; closing hides that button and both turn buttons.
 */
#include "game/core/controls/MechControlPanel.h"

#include <stdexcept>

#include "game/core/controls/CharacterControlPanel.h"

namespace Game::GlobalComponent {

engine::Ref<MechControlPanel> MechControlPanel::instance;
const engine::StaticResetRegistrar MechControlPanel::s_reset{&MechControlPanel::ResetStatics};

void MechControlPanel::ResetStatics() { instance = nullptr; }

// The name must match the one OnOpen passes to Invoke.
MechControlPanel::MechControlPanel() { RegisterOperation("ShowGetOutButton", &MechControlPanel::ShowGetOutButton); }

MechControlPanel& MechControlPanel::Instance() {
    if (!instance)
        throw std::runtime_error("MechControlPanel is not initialized");
    return *instance;
}

void MechControlPanel::Awake() { instance = engine::Ref<MechControlPanel>(this); }

void MechControlPanel::OnDestroy() {
    // Only the current instance clears the reference, so destroying an older panel leaves its
    // replacement reachable.
    if (instance == engine::Ref<MechControlPanel>(this))
        instance = nullptr;
}

// OnClose hides both buttons again, so this is needed after each opening for a mech that turns
// this way.
void MechControlPanel::EnableToSideRotationButtons() {
    RotateLeft->SetActive(true);
    RotateRight->SetActive(true);
}

void MechControlPanel::OnOpen() {
    CharacterControls::Open(*AimJoystick, *RotatePad, *MoveJoystick);
    Invoke("ShowGetOutButton", GetInAnimationLength);
}

void MechControlPanel::OnClose() {
    CharacterControls::Close(*AimJoystick, *RotatePad, *MoveJoystick);
    GetOutButton->SetActive(false);
    RotateRight->SetActive(false);
    RotateLeft->SetActive(false);
}

void MechControlPanel::ShowGetOutButton() { GetOutButton->SetActive(true); }

}  // namespace Game::GlobalComponent
