#include "game/core/ThirdPersonInput.h"

#include "engine/core/Mathf.h"
#include "game/camera/CursorLocking.h"

namespace Game::Character::Input {

void ThirdPersonInput::UpdateInput(Inputs& inputs) {
    Apply(inputs, Read());
}

void ThirdPersonInput::Apply(Inputs& inputs, const Readings& readings) {
    SetInput(inputs, InputType::Rotate, readings.look);
    // The pointer stands in for resting look axes only while it is locked to the window (never on touch).
    if (readings.look.sqrMagnitude() < engine::Mathf::Epsilon && readings.pointerLocked)
        SetInput(inputs, InputType::Rotate, readings.pointer);
    SetInput(inputs, InputType::Reset, readings.reset);
    padFilter.AddSample(readings.move);
    SetInput(inputs, InputType::Move, padFilter.GetValue());
    for (size_t i = 0; i < ButtonSlots.size(); ++i)
        SetInput(inputs, ButtonSlots[i].first, readings.buttons[i]);
}

ThirdPersonInput::Readings ThirdPersonInput::Read() {
    // The control reads belong to the controls facade; until it is part of the game only the pointer
    // lock is known and every stick and button reads at rest.
    Readings readings;
    readings.pointerLocked = Utils::CursorLocking::IsLocked;
    return readings;
}

}  // namespace Game::Character::Input
