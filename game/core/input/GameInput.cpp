#include "game/core/input/GameInput.h"

#include <utility>

namespace Game::Character::Input {

void GameInput::SetInput(Inputs& inputs, InputType type, std::any value) {
    Input& slot = inputs.at(static_cast<size_t>(type));
    if (!slot.Enabled)
        return;
    slot.Value = std::move(value);
    slot.Valid = true;
}

}  // namespace Game::Character::Input
