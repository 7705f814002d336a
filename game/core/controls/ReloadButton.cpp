/*
 * Shows or hides the button object and records the state for isActive.
 */
#include "game/core/controls/ReloadButton.h"

void ReloadButton::Activate() {
    Button->SetActive(true);
    m_isActive = true;
}

void ReloadButton::Deactivate() {
    Button->SetActive(false);
    m_isActive = false;
}
