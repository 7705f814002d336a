#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Weapons {
class WeaponController;
}

namespace Game::Items {
class GameItemAbility;
}

namespace Game::Shop {

class GameItemAmmo;
class GameItemWeapon;

// The weapons a game starts with: on its first frame each listed ammunition item that the bought-items
// table does not hold yet is given once (so a new game starts with a pack of each), each listed weapon
// item goes into its slot of the player's weapons, stored with the loadout, and the fists are taken in
// hand. One that lists ability items loads the superpower slots from the loadout, puts each listed item into
// its slot unless it is equipped already, and enables every equipped superpower. The first frame, because the pools
// that the slots take their instances from wake with the scene.
class StartLoadout : public engine::Behaviour {
    ENGINE_COMPONENT(StartLoadout)

public:
    struct Entry {
        int32_t SlotIndex = 0;
        engine::Ref<GameItemWeapon> Item;
    };

    engine::Ref<Weapons::WeaponController> WeaponController;
    std::vector<Entry> Weapons;
    std::vector<engine::Ref<GameItemAmmo>> Ammo;
    struct AbilityEntry {
        int32_t SlotIndex = 0;
        engine::Ref<Items::GameItemAbility> Item;
    };
    std::vector<AbilityEntry> Abilities;

    void Start() override;

private:
    void EquipAbilities() const;
};

}  // namespace Game::Shop
