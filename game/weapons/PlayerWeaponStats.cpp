#include "game/weapons/PlayerWeaponStats.h"

namespace Game::Weapons {

float PlayerWeaponStats::MeleeWeaponDamage() {
    return 1.0f;
}

float PlayerWeaponStats::MeleeWeaponAttackSpeed() {
    return 1.0f;
}

float PlayerWeaponStats::ScatterBullets() {
    return 1.0f;
}

}  // namespace Game::Weapons
