#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace content::ui {

// The weapon choice on the game screen, under `game` (the scene's "UI/Canvas/Game"): "WeaponChoice" with a
// "WeaponsButton" at the top right that opens "ChooseWeapon", a row of one button for each of the player's
// eleven slots (fists, melee, additional, main, heavy, the three launchers', the special weapons', a second
// additional and the plasma launcher's). A slot button takes its weapon in hand and closes the row. The
// virtual buttons "Weapon1" to "Weapon11" (the keys 1 to 9, 0 and P) work
// the slot buttons, open or closed, and "Reload" reloads the gun in hand. The scene's weapon manager is
// given the row as its panel, when there is one.
engine::Ref<engine::GameObject> BuildWeaponChoice(const engine::Ref<engine::Transform>& game);

inline constexpr int kWeaponSlotButtons = 11;

}  // namespace content::ui
