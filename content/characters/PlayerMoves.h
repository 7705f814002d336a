#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::Character::CharacterController {
class AnimationController;
}

namespace content {

// Gives the player's body what its moves need: the climbing sensors, the rope with its hook, and the
// designer values of wall climbing, vaulting, the rope and superfly. The abilities are switched on as the
// test ground wants them until the superpower slots switch them.
void AddPlayerMoves(engine::GameObject& body,
                    Game::Character::CharacterController::AnimationController& controller);

}  // namespace content
