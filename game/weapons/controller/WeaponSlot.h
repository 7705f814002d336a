#pragma once

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/progression/shop/GameItem.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponSlotTypes.h"

namespace Game::Weapons {

// One place for a weapon on a body: the template equipped there and the instance that hangs under the
// placeholder.
struct WeaponSlot {
    WeaponSlot() = default;
    WeaponSlot(WeaponSlotTypes type, engine::Ref<Weapon> prefab, engine::Ref<Weapon> instance = {},
               engine::Ref<engine::GameObject> placeholder = {}, engine::Ref<Shop::GameItem> buyToUnlock = {})
        : WeaponSlotType(type),
          WeaponPrefab(std::move(prefab)),
          WeaponInstance(std::move(instance)),
          Placeholder(std::move(placeholder)),
          BuyToUnlock(std::move(buyToUnlock)) {}

    WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::None;
    // Null: the slot is empty.
    engine::Ref<Weapon> WeaponPrefab;
    engine::Ref<Weapon> WeaponInstance;
    engine::Ref<engine::GameObject> Placeholder;
    // Null: always available.
    engine::Ref<Shop::GameItem> BuyToUnlock;

    // No unlock item, or the shop has it bought.
    bool Available() const;
};

}  // namespace Game::Weapons
