#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/camera/modes/CameraMode.h"

namespace content {

// Fixes the order in which the camera's parts are created and run: every configuration before the camera
// manager, whose creation activates the first mode and reads its configuration; the manager after every
// other component in each pass, so that it places the camera once the bodies have moved.
void SetCameraExecutionOrders();

// The camera root "GameCamera" with the input hub ("CameraInput", third-person preset and the pointer
// lock), the camera collision ("CameraCollision" with its configuration), the camera effects
// ("CameraEffects") and the camera object ("Camera": the camera and its manager, following `target`).
// The camera modes are the siblings of the camera object: `addModes` puts them under the root before the
// manager starts and registers them, and answers the mode to start in.
engine::Ref<engine::GameObject> BuildGameCamera(
    const engine::Ref<engine::Transform>& target,
    const std::function<engine::Ref<Game::Character::Modes::CameraMode>(
        const engine::Ref<engine::Transform>& root)>& addModes = {});

// Puts the vehicle, fly, dead, shop and empty camera modes, each on an object of its own with its
// configuration, under the camera root, for `BuildGameCamera`'s `addModes`.
void AddGameCameraModes(const engine::Ref<engine::Transform>& root);

// The four third-person modes (the robot's and its big, giant and tank forms'), each on an object of its own
// under `root` with its configuration; answers the robot's, the mode the game starts in.
engine::Ref<Game::Character::Modes::CameraMode> AddThirdPersonModes(
    const engine::Ref<engine::Transform>& root);

}  // namespace content
