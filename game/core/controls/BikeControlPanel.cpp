/*
 * Switches the sticks and the button axis together with the panel, and brings in the get-out
 * button by a delayed call.
 */
#include "game/core/controls/BikeControlPanel.h"

namespace Game::GlobalComponent {

// OnOpen schedules the method by this name, so the two strings must stay the same.
BikeControlPanel::BikeControlPanel() { RegisterOperation("ShowGetOutButton", &BikeControlPanel::ShowGetOutButton); }

void BikeControlPanel::OnOpen() {
    for (const engine::Ref<Joystick>& joystick : Joysticks)
        joystick->SetEnabled(true);
    ButtonManager->SetEnabled(true);
    Invoke("ShowGetOutButton", GetInAnimationLength);
}

void BikeControlPanel::OnClose() {
    for (const engine::Ref<Joystick>& joystick : Joysticks)
        joystick->SetEnabled(false);
    ButtonManager->SetEnabled(false);
    GetOutButton->SetActive(false);
}

void BikeControlPanel::ShowGetOutButton() { GetOutButton->SetActive(true); }

}  // namespace Game::GlobalComponent
