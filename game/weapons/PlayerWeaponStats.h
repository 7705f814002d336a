#pragma once

namespace Game::Character::Stats {
class CharacterStat;
}

namespace Game::Weapons {

// The player's upgraded weapon stats, each a multiplier, from the player's stats manager; 1, the value of
// a body without upgrades, while there is none.
struct PlayerWeaponStats {
    static float MeleeWeaponDamage();
    static float MeleeWeaponAttackSpeed();
    static float ScatterBullets();
    static float ExplosionDamageMult();
    static float ExplosionForceMult();
    // What the player's stamina weapons spend; none without a stats manager.
    static Character::Stats::CharacterStat* Stamina();
    // The stamina of the current player body (it changes with the body); none without one.
    static Character::Stats::CharacterStat* CurrentPlayerStamina();
};

}  // namespace Game::Weapons
