#pragma once

namespace Game::Weapons {

// The player's upgraded weapon stats, each a multiplier. The stats manager is their source; until a scene
// has one they read 1, the value of a body without upgrades.
struct PlayerWeaponStats {
    static float MeleeWeaponDamage();
    static float MeleeWeaponAttackSpeed();
    static float ScatterBullets();
};

}  // namespace Game::Weapons
