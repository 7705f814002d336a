#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/character/animation/AnimationController.h"

namespace content {

// Seconds and metres of the ground probe a moving humanoid needs: the sensor looks this far below its
// offset, so a body counts as standing only within a hand's breadth of the ground and a jump is not
// cut short by the ground it left.
inline constexpr float kMoverSensorOffset = 0.25f;
inline constexpr float kMoverSensorRay = 0.4f;

// Gives a humanoid body (rigid body, capsule, the rig under `animated` with its animator) the humanoid
// controller in the physics step and an animation controller on the game's ground layers with the
// zero- and high-friction materials. The caller drives it by calling Move each physics step.
engine::Ref<Game::Character::CharacterController::AnimationController> AddHumanoidMovement(
    engine::GameObject& body, engine::anim::Animator& animator);

// The layers the movement treats as ground to stand on and snap to.
int HumanoidGroundLayers();

}  // namespace content
