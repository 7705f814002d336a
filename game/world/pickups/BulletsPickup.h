#pragma once

#include "game/weapons/AmmoTypes.h"
#include "game/world/pickups/PickUp.h"

namespace Game::GlobalComponent {

// A pack of ammunition of one type.
class BulletsPickup : public PickUp {
    ENGINE_COMPONENT(BulletsPickup)

public:
    BulletsPickup() = default;
    BulletsPickup(const BulletsPickup&) = default;

    Weapons::AmmoTypes BulletType = Weapons::AmmoTypes::mm9;
};

}  // namespace Game::GlobalComponent
