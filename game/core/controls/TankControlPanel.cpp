/*
 * Enables the tank's joysticks and button manager while its panel is open and disables them on
 * closing, when the get-out button is hidden too. Awake makes the newest panel the one Instance
 * returns, and the registered static reset clears that reference.
 */
#include "game/core/controls/TankControlPanel.h"

#include <stdexcept>

namespace Game::GlobalComponent {

engine::Ref<TankControlPanel> TankControlPanel::instance;
const engine::StaticResetRegistrar TankControlPanel::s_reset{&TankControlPanel::ResetStatics};

void TankControlPanel::ResetStatics() { instance = nullptr; }

// Ties the name used by Invoke in OnOpen to the private method; the two strings have to stay
// identical.
TankControlPanel::TankControlPanel() { RegisterOperation("ShowGetOutButton", &TankControlPanel::ShowGetOutButton); }

TankControlPanel& TankControlPanel::Instance() {
    if (!instance)
        throw std::runtime_error("TankControlPanel is not initialized");
    return *instance;
}

void TankControlPanel::Awake() { instance = engine::Ref<TankControlPanel>(this); }

void TankControlPanel::OnDestroy() {
    // Compared first so that a panel destroyed late does not wipe out a newer one's registration.
    if (instance == engine::Ref<TankControlPanel>(this))
        instance = nullptr;
}

void TankControlPanel::OnOpen() {
    for (const engine::Ref<Joystick>& joystick : Joysticks)
        joystick->SetEnabled(true);
    ButtonManager->SetEnabled(true);
    if (GetOutButton->activeInHierarchy())
        Invoke("ShowGetOutButton", GetInAnimationLength);
}

void TankControlPanel::OnClose() {
    for (const engine::Ref<Joystick>& joystick : Joysticks)
        joystick->SetEnabled(false);
    ButtonManager->SetEnabled(false);
    GetOutButton->SetActive(false);
}

void TankControlPanel::ShowGetOutButton() { GetOutButton->SetActive(true); }

}  // namespace Game::GlobalComponent
