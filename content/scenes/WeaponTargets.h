#pragma once

namespace Game::Weapons {
class WeaponController;
}

namespace content {

// The test ground's weapon targets: a standing humanoid at (0, 20) facing the start point and a box at
// (3, 20) that sparks where it is hit; and the scene's shot visuals.
void AddWeaponTargets();

// The weapon items of the test ground's catalogue, by identifier.
inline constexpr int kBatItemId = 1001;
inline constexpr int kPistolItemId = 1002;
inline constexpr int kLaserItemId = 1003;
inline constexpr int kMinigunItemId = 1004;
inline constexpr int kShotgunItemId = 1006;
// The ammunition items: one pack of each kind the test ground's guns take.
inline constexpr int kMm9AmmoItemId = 1101;
inline constexpr int kCal12AmmoItemId = 1102;
inline constexpr int kMm762AmmoItemId = 1103;
inline constexpr int kBatteryAmmoItemId = 1104;
// The super kick, an active superpower the start loadout puts into the first active slot.
inline constexpr int kSuperKickItemId = 1201;

// The catalogue of the weapons the player can carry and of their ammunition, the shared ammunition stocks,
// and the player's loadout as the scene's first frame gives it: the bat in the melee slot (1), the pistol
// in the additional slot (2), the laser, fed by the body's stamina, in the main slot (3), the minigun in
// the heavy slot (4), the fire eyes in the universal slot (8; the projectile weapons fill the
// launchers' slots 5 to 7) and the shotgun in the second additional slot (9), stored with the loadout; the fists (slot 0) in hand. A game whose store holds
// no stock of a kind is given one pack. The super kick goes into the first active superpower slot; the
// catalogue also holds the taxi's transformer form, which scanning a taxi gives.
void AddPlayerWeapons(Game::Weapons::WeaponController& weapons);

}  // namespace content
