/*
 * Reports the player's stamina as an ammunition count, cut to whole points (37.9 reads as 37), and
 * ammoCount for anyone else.
 */
#include "game/weapons/ammo/EnergyAmmoContainer.h"

#include "game/progression/stats/CharacterStat.h"
#include "game/weapons/PlayerWeaponStats.h"

namespace Game::Weapons {

int32_t EnergyAmmoContainer::GetAmmoCount() const {
    if (!IsPlayer)
        return ammoCount;
    const Character::Stats::CharacterStat* stamina = PlayerWeaponStats::CurrentPlayerStamina();
    return stamina ? static_cast<int32_t>(stamina->Current) : ammoCount;
}

}  // namespace Game::Weapons
