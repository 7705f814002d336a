#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Game::Weapons {
class Weapon;
}

namespace Game::Enemy {

class BaseNPC;
class SmartHumanoidWeaponController;

// A fighting NPC's weapon kit, a pooled object: the weapons hang under two holders that move into the
// NPC's hands while the kit is in use. A reused kit comes back with the ammunition of its first use.
class WeaponForSmartHumanoidNPC : public engine::Behaviour {
    ENGINE_COMPONENT(WeaponForSmartHumanoidNPC)

public:
    WeaponForSmartHumanoidNPC() = default;
    // Designer values only: the collected weapons belong to the instance.
    WeaponForSmartHumanoidNPC(const WeaponForSmartHumanoidNPC& other)
        : Behaviour(other),
          RightHandWeaponPlaceholder(other.RightHandWeaponPlaceholder),
          LeftHandWeaponPlaceholder(other.LeftHandWeaponPlaceholder) {}

    engine::Ref<engine::GameObject> RightHandWeaponPlaceholder;
    engine::Ref<engine::GameObject> LeftHandWeaponPlaceholder;

    void Init(const engine::Ref<BaseNPC>& controlledNPC,
              const engine::Ref<SmartHumanoidWeaponController>& parentWeaponController);
    void DeInit();
    void WeaponsInitialize();
    // Re-parents keeping the local pose, so a holder sits in a hand as it sat in the kit.
    static void MovePlaceholder(const engine::Ref<engine::GameObject>& placeHolder,
                                const engine::Ref<engine::Transform>& toTransform);

    const std::vector<engine::Ref<Weapons::Weapon>>& WeaponsInCase() const { return weaponsInCase; }

private:
    std::vector<engine::Ref<Weapons::Weapon>> weaponsInCase;
    std::vector<int32_t> weaponsStartAmmo;
    bool collected = false;
    engine::Ref<SmartHumanoidWeaponController> currentWeaponController;
};

}  // namespace Game::Enemy
