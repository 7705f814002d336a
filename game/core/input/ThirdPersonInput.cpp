#include "game/core/input/ThirdPersonInput.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "game/camera/utilities/CursorLocking.h"
#include "game/core/controls/Controls.h"

namespace Game::Character::Input {
namespace {

// A fully held look axis moves the look as far in a second as this much pointer motion in one frame.
constexpr float kLookAxisRate = 0.6f;
// The pointer axes read a tenth per pixel of motion; at the presets' rotation speeds this turns the camera
// by about a fifth of a degree per pixel, so a sweep across the window turns it about once round.
constexpr float kPointerScale = 0.004f;

}  // namespace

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

ThirdPersonInput::Readings ThirdPersonInput::Read() const {
    using Game::GlobalComponent::Controls;
    Readings readings;
    // The look keys and stick give a rate; the camera turns by a per-frame amount, as the pointer's motion is.
    readings.look = engine::Vector2(Controls::GetAxis(horizontalR), Controls::GetAxis(verticalR)) *
                    (kLookAxisRate * engine::Time::deltaTime());
    readings.pointer = engine::Vector2(Controls::GetAxis(mouseX), Controls::GetAxis(mouseY)) * kPointerScale;
    readings.pointerLocked = Utils::CursorLocking::IsLocked;
    readings.move = engine::Vector2(Controls::GetAxis(horizontal), Controls::GetAxis(vertical));
    // Held, not went-down: a button counts in every frame it is down.
    readings.reset = Controls::GetButton(resetButton);
    for (size_t i = 0; i < ButtonSlots.size(); ++i)
        readings.buttons[i] = Controls::GetButton(buttons[i]);
    return readings;
}

}  // namespace Game::Character::Input
