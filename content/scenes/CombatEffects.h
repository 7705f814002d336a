#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/character/player/Player.h"

namespace content {

// The combat effects of the game scene:
// - the combo manager with its meter under `game` (the scene's "UI/Canvas/Game"): "ComboPanel" at the right
//   of the screen, below the weapon button, with "ComboText" ("X2 COMBO with FireEyes") over "ComboSlider",
//   the time left to keep the combo running; hidden until a special weapon's combo shows it;
// - the fire pit at (-30, 10), 3 m across (test-ground.md): a damage area on the Default layer whose sphere
//   trigger hurts bodies on the "Character" layer by 10 a second while they stand in it, with its flames;
// - the flight particles under the player's body, playing while it super-flies.
void AddCombosAndFirePit(const engine::Ref<engine::Transform>& game,
                         const engine::Ref<Game::Character::CharacterController::Player>& player);

inline constexpr float kFirePitX = -30.0f;
inline constexpr float kFirePitZ = 10.0f;
inline constexpr float kFirePitDamagePerTic = 10.0f;

}  // namespace content
