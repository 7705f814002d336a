#pragma once

#include "game/weapons/combos/BaseComboEffect.h"

// A buff without an effect of its own: its visual effect is its whole content.
class EnrageCombo : public ComboManager::BaseComboEffect {
    ENGINE_COMPONENT(EnrageCombo)

public:
    EnrageCombo() = default;
    EnrageCombo(const EnrageCombo&) = default;
};
