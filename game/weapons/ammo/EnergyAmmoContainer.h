#pragma once

#include "game/weapons/ammo/JointAmmoContainer.h"

namespace Game::Weapons {

// A stock that, for the player, is the current player body's stamina: writes change the count in memory,
// reads report the stamina.
class EnergyAmmoContainer : public JointAmmoContainer {
    ENGINE_COMPONENT(EnergyAmmoContainer)

public:
    bool IsPlayer = false;

    // The stamina is looked up on each read, so a change of body is seen at once; without a player body,
    // the count in memory.
    int32_t GetAmmoCount() const override;
};

}  // namespace Game::Weapons
