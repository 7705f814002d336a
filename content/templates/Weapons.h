#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game::Weapons {
class WeaponController;
}

namespace engine::anim {
class AnimatorState;
}

namespace content {

// The templates of the weapons a body can carry, each with a procedural model and clips of the engine's
// clip library:
// - "Pistol", "Shotgun", "Minigun" and "Laser": guns with a "Muzzle" node at the barrel's end (the laser
//   draws its beam with "LaserLine");
// - "Bat": a two-handed melee weapon whose blade carries its swings' damage trigger;
// - "LaserLine": the pooled line of a laser beam.
// "WeaponManager" is the scene's shot visuals: the flash light, the muzzle particles of each kind of shot
// and the bullet traces.
void RegisterWeaponTemplates();

// Gives a humanoid body its weapon controller: the fists (an object named "Fists" whose punches and kicks
// strike with triggers on the body's hands and feet) in slot 0, then a melee, an additional, a main and a
// heavy slot, three heavy slots for the launchers, a universal slot for the special weapons, a second
// additional slot (the player's shotgun beside its pistol) and a heavy slot for the plasma launcher, whose
// weapons the right hand holds ("WeaponHold" under "hand.R"). The fists are in hand.
engine::Ref<Game::Weapons::WeaponController> ArmHumanoid(engine::GameObject& body);

// Puts the melee weapons' hit behaviour on a strike state of a humanoid's animator: on entering the state
// the weapon in hand opens that strike's damage window. For HumanoidController's strike states.
void CarryMeleeHits(engine::anim::AnimatorState& strike);

inline constexpr std::string_view kPistolTemplate = "Pistol";
inline constexpr std::string_view kShotgunTemplate = "Shotgun";
inline constexpr std::string_view kMinigunTemplate = "Minigun";
inline constexpr std::string_view kLaserTemplate = "Laser";
inline constexpr std::string_view kBatTemplate = "Bat";
inline constexpr std::string_view kLaserLineTemplate = "LaserLine";
inline constexpr std::string_view kWeaponManagerTemplate = "WeaponManager";

}  // namespace content
