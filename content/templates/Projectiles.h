#pragma once

#include <string_view>

namespace Game::Weapons {
class WeaponController;
}

namespace content {

// The projectile weapons and their shots, each launcher with a "Muzzle" node at its barrel's end:
// - "RocketLauncher" fires "Rocket", a ballistic rocket that flies straight and bursts in a
//   "RocketExplosion";
// - "GrenadeLauncher" lobs "Grenade", a ballistic grenade that falls under gravity and bursts in a
//   "GrenadeExplosion";
// - "HomingLauncher" fires "HomingMissile", which rises to a point above and ahead of the launcher, then
//   homes on the body under the crosshair (or the point there) and bursts in a "RocketExplosion".
// - "PlasmaLauncher" lobs "PlasmaBall", an area projectile that falls under gravity, bursts in a small
//   "GrenadeExplosion" and leaves a "PlasmaPool" where it struck: a damage area on the Default layer that
//   spreads from 1 m to 2.5 m across its 10 s and burns bodies on the "Character" layer by 10 a second
//   (energy) while they stand in it, its shooter too.
// The rocket and the missile leave a "RocketSmoke" trail that lingers after them.
void RegisterProjectileTemplates();

// The weapon items of the projectile weapons, by identifier.
inline constexpr int kGrenadeLauncherItemId = 1101;
inline constexpr int kRocketLauncherItemId = 1102;
inline constexpr int kHomingLauncherItemId = 1103;
inline constexpr int kPlasmaLauncherItemId = 1104;

// Items of the four launchers under "ProjectileItems", and the player's loadout of them on the scene's first
// frame: the grenade launcher in slot 5, the rocket launcher in slot 6 and the homing launcher in slot 7
// (keys 6, 7 and 8), the plasma launcher in slot 10 (key P), stored with the loadout.
void AddProjectileWeapons(Game::Weapons::WeaponController& weapons);

inline constexpr std::string_view kRocketTemplate = "Rocket";
inline constexpr std::string_view kGrenadeTemplate = "Grenade";
inline constexpr std::string_view kHomingMissileTemplate = "HomingMissile";
inline constexpr std::string_view kRocketSmokeTemplate = "RocketSmoke";
inline constexpr std::string_view kRocketLauncherTemplate = "RocketLauncher";
inline constexpr std::string_view kGrenadeLauncherTemplate = "GrenadeLauncher";
inline constexpr std::string_view kHomingLauncherTemplate = "HomingLauncher";
inline constexpr std::string_view kPlasmaBallTemplate = "PlasmaBall";
inline constexpr std::string_view kPlasmaPoolTemplate = "PlasmaPool";
inline constexpr std::string_view kPlasmaLauncherTemplate = "PlasmaLauncher";
inline constexpr float kPlasmaPoolDuration = 10.0f;
inline constexpr float kPlasmaPoolDamagePerTic = 10.0f;

}  // namespace content
