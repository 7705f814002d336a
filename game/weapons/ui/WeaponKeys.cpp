/*
 * Polls the virtual buttons and passes a press on to the matching slot button or to the reload.
 * Reload acts on the current player only after CanReload agrees, and both reach the weapon in hand
 * through RangedInHand. Slot presses run the button's own UpdateImage and OnClick, so a key and a
 * click share one path.
 */
#include "game/weapons/ui/WeaponKeys.h"

#include "engine/input/VirtualInput.h"
#include "game/character/animation/AnimationController.h"
#include "game/character/player/Player.h"
#include "game/character/player/PlayerManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/controller/WeaponSlot.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "game/weapons/ui/UIWeaponHelper.h"

namespace Game::Weapons {

using Character::CharacterController::Player;
using Character::CharacterController::PlayerManager;
using engine::Ref;

namespace {

Ref<RangedWeapon> RangedInHand(Player& body) {
    const Ref<WeaponController>& weapons = body.WeaponController();
    const Ref<Weapon>& weapon = weapons ? weapons->CurrentWeapon() : Ref<Weapon>();
    // No controller, an empty hand and a weapon of another kind all give an empty reference, so
    // callers need a single check.
    return weapon ? weapon.As<RangedWeapon>() : Ref<RangedWeapon>();
}

}  // namespace

bool WeaponKeys::CanReload(Player& body) {
    const Ref<Character::CharacterController::AnimationController> animation = body.GetAnimationController();
    if (!body.isActiveAndEnabled() || body.IsSwiming || body.MoveToCar || !animation ||
        !animation->AnimOnGround())
        return false;
    const Ref<RangedWeapon> ranged = RangedInHand(body);
    if (!ranged || ranged->IsRecharging)
        return false;
    // The count includes the rounds in the cartridge, so the stock is the difference: 30 in all
    // with 12 loaded leaves 18, while 12 with 12 loaded leaves none.
    const bool stockLeft = ranged->AmmoCount() - ranged->ammoInCartridgeCount > 0 || !ranged->IsFiniteAmmo;
    return stockLeft && ranged->ammoInCartridgeCount < ranged->AmmoCartridgeCapacity;
}

void WeaponKeys::Reload() {
    PlayerManager* players = PlayerManager::Current();
    if (players == nullptr || !players->Player || !CanReload(*players->Player))
        return;
    // CanReload has already found a ranged weapon, so the result is not tested again.
    RangedInHand(*players->Player)->RechargeCall();
}

void WeaponKeys::Update() {
    if (engine::input::VirtualInput::GetButtonDown(ReloadButtonName))
        Reload();
    for (const SlotKey& slot : Slots) {
        if (!slot.Button || !engine::input::VirtualInput::GetButtonDown(slot.ButtonName))
            continue;
        // The panel may be closed, its buttons never shown: the button's own rule decides whether it could
        // be clicked (a filled slot, or a locked one to buy), and its look is refreshed as showing it would.
        slot.Button->UpdateImage();
        const WeaponSlot* related = slot.Button->RelatedSlot();
        if (related && (related->WeaponPrefab || slot.Button->SlotIsLocked()))
            slot.Button->OnClick();
    }
}

}  // namespace Game::Weapons
