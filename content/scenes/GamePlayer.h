#pragma once

#include "content/ui/GameScreen.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/character/player/Player.h"

namespace content {

// The player in the game scene, in two halves around the camera and the game screen, which need the body
// and are needed by the player manager:
// - AddPlayerBody: the interactions manager and the default body, the transformer robot, at the start
//   point (0, -10) facing +Z; the camera follows it;
// - AddPlayerManagers: the body's health and stamina shown by the game screen's bars, the minimap
//   centred on it, the danger warning, the transformer's large forms waiting inactive, the player manager
//   (which initialises the body) and the body-switch tool on its development key.
engine::Ref<Game::Character::CharacterController::Player> AddPlayerBody();
void AddPlayerManagers(const engine::Ref<Game::Character::CharacterController::Player>& body,
                       const ui::GameScreen& screen, const engine::Ref<engine::Transform>& game);

}  // namespace content
