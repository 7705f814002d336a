/*
 * Collects the weapons of a kit once, lends them to a controller and moves their holders to the
 * NPC's hands. Init and DeInit form a pair around each use, while the collected list and the
 * starting ammunition stay with the kit between uses.
 */
#include "game/npc/weapons/WeaponForSmartHumanoidNPC.h"

#include "game/npc/root/BaseNPC.h"
#include "game/npc/root/SpecificNPCLinks.h"
#include "game/npc/weapons/SmartHumanoidWeaponController.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/ranged/RangedWeapon.h"

namespace Game::Enemy {

using engine::Ref;
using Weapons::RangedWeapon;

void WeaponForSmartHumanoidNPC::Init(const Ref<BaseNPC>& controlledNPC,
                                     const Ref<SmartHumanoidWeaponController>& parentWeaponController) {
    // Must come before the holders move: the weapons are searched for among this object's
    // children, and holders already in the NPC's hands would be missed.
    WeaponsInitialize();
    if (controlledNPC && controlledNPC->SpecificNpcLinks) {
        const SpecificNPCLinks& links = *controlledNPC->SpecificNpcLinks;
        // A hand that is not set leaves its holder where it was.
        if (links.RightHand)
            MovePlaceholder(RightHandWeaponPlaceholder, engine::MakeRef(links.RightHand->transform()));
        if (links.LeftHand)
            MovePlaceholder(LeftHandWeaponPlaceholder, engine::MakeRef(links.LeftHand->transform()));
    }
    currentWeaponController = parentWeaponController;
    if (parentWeaponController) {
        for (const Ref<Weapons::Weapon>& weapon : weaponsInCase)
            parentWeaponController->Weapons.push_back(weapon);
    }
}

void WeaponForSmartHumanoidNPC::DeInit() {
    if (currentWeaponController)
        currentWeaponController->Weapons.clear();
    currentWeaponController = nullptr;
    // The holders come back under the kit here; otherwise they would stay attached to the NPC that
    // used it last.
    MovePlaceholder(RightHandWeaponPlaceholder, engine::MakeRef(transform()));
    MovePlaceholder(LeftHandWeaponPlaceholder, engine::MakeRef(transform()));
}

void WeaponForSmartHumanoidNPC::WeaponsInitialize() {
    if (collected) {
        // Both lists share their indices. A gun that started with 90 spare rounds and has 12 left
        // gets 90 again; the rounds in its cartridge are not touched here.
        for (size_t i = 0; i < weaponsInCase.size(); ++i) {
            if (const Ref<RangedWeapon> ranged = weaponsInCase[i].As<RangedWeapon>())
                ranged->AmmoOutOfCartridgeCount = weaponsStartAmmo[i];
        }
        return;
    }
    collected = true;
    weaponsInCase = gameObject().GetComponentsInChildren<Weapons::Weapon>(false);
    weaponsStartAmmo.clear();
    for (const Ref<Weapons::Weapon>& weapon : weaponsInCase) {
        const Ref<RangedWeapon> ranged = weapon.As<RangedWeapon>();
        // Other weapons get a 0 to keep the two lists aligned.
        weaponsStartAmmo.push_back(ranged ? ranged->AmmoOutOfCartridgeCount : 0);
        weapon->gameObject().SetActive(false);
    }
}

void WeaponForSmartHumanoidNPC::MovePlaceholder(const Ref<engine::GameObject>& placeHolder,
                                                const Ref<engine::Transform>& toTransform) {
    if (placeHolder && toTransform)
        placeHolder->transform().SetParent(toTransform, false);
}

}  // namespace Game::Enemy
