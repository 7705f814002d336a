#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Game::Shop {
class GameItemAmmo;
}

namespace Game::Weapons {

// The player's shared stock of one ammunition kind, on which every gun of that kind draws. What lasts is
// the bought amount of its item in the shop's coins table: the stock is loaded from it and written back to
// it only when asked (SaveAmmo); shots and reloads change it in memory.
class JointAmmoContainer : public engine::Behaviour {
    ENGINE_COMPONENT(JointAmmoContainer)

public:
    engine::Ref<Shop::GameItemAmmo> GameItemAmmo;
    // The stock in memory.
    int32_t ammoCount = 0;

    int32_t AmmoCount() const { return GetAmmoCount(); }
    void SetAmmoCount(int32_t count) { ammoCount = count; }
    virtual int32_t GetAmmoCount() const { return ammoCount; }

    // Loads the stock from the item's stored amount (0 when none is stored) and refreshes the player's
    // counter when the gun in hand draws on this stock.
    void UpdateAmmo();
    // Stores the stock as the item's bought amount.
    void SaveAmmo() const;
};

}  // namespace Game::Weapons
