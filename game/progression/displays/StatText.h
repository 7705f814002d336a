#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/progression/displays/CharacterStatDisplay.h"

namespace Game::Character::Stats {

// A stat shown as a whole number.
class StatText : public CharacterStatDisplay {
    ENGINE_COMPONENT(StatText)

public:
    StatText() = default;
    StatText(const StatText& other) = default;

    // The component's own text when not set.
    engine::Ref<engine::ui::Text> text;

    void UpdateDisplayValue() override;
    void OnChanged(float amount) override;
    void Awake() override;
};

}  // namespace Game::Character::Stats
