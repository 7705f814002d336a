/*
 * Passes values from outside callers into the shared hub's slots; a value for a disabled slot is
 * dropped, and an accepted one marks its slot valid.
 */
#include "game/core/input/CustomInput.h"

#include "game/core/input/InputManager.h"

namespace Game::Character::Input {

void CustomInput::OnZoom(float delta) {
    SetInput(InputManager::Instance().inputs, InputType::Zoom, delta);
}

void CustomInput::OnPan(const engine::Vector2& position) {
    SetInput(InputManager::Instance().inputs, InputType::Pan, position);
}

void CustomInput::OnWaypoint(const engine::Vector3& point) {
    SetInput(InputManager::Instance().inputs, InputType::WaypointPos, point);
}

}  // namespace Game::Character::Input
