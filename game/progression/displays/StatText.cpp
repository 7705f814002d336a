/*
 * Writes the current value into a text component as a whole number; without one, Awake logs an
 * error and disables the component.
 */
#include "game/progression/displays/StatText.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Game::Character::Stats {

void StatText::Awake() {
    if (!text)
        text = GetComponent<engine::ui::Text>();
    if (!text) {
        engine::Log::Error("Can't find Text");
        SetEnabled(false);
    }
    CharacterStatDisplay::Awake();
}

void StatText::UpdateDisplayValue() {
    // Halves round away from zero: 99.5 shows as 100, while 0.4 shows as 0.
    if (text)
        text->SetText(std::to_string(static_cast<long long>(std::lround(current))));
}

void StatText::OnChanged(float /*amount*/) {}

}  // namespace Game::Character::Stats
