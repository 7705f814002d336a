/*
 * Turns the present state of one weapon slot into a button's look and its click. Nothing about the
 * slot is cached: PlayerWeapons fetches the controller on each call, RelatedSlot and SlotIsLocked
 * build on it, and UpdateImage and OnClick ask them afresh. Enabling the button redraws it, and so
 * does a finished purchase.
 */
#include "game/weapons/ui/UIWeaponHelper.h"

#include <exception>

#include "game/character/damage/HitEntity.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/progression/shop/GameItem.h"
#include "game/progression/shop/ShopManager.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/controller/WeaponManager.h"

namespace Game::Weapons {

using engine::Ref;

Ref<WeaponController> UIWeaponHelper::PlayerWeapons() const {
    Ref<HitEntity> body;
    try {
        body = Character::PlayerInteractionsManager::Instance().Player();
    } catch (const std::exception&) {
        // A scene without a player shows every slot empty.
        return nullptr;
    }
    return body ? body->gameObject().GetComponent<WeaponController>() : Ref<WeaponController>();
}

WeaponSlot* UIWeaponHelper::RelatedSlot() const {
    const Ref<WeaponController> weapons = PlayerWeapons();
    // The index is checked before the cast to size_t, where a negative one would turn into a huge
    // offset.
    if (!weapons || !weapons->WeaponSet.Contains(RelatedSlotIndex))
        return nullptr;
    return &weapons->WeaponSet.Slots[static_cast<size_t>(RelatedSlotIndex)];
}

bool UIWeaponHelper::SlotIsLocked() const {
    const WeaponSlot* slot = RelatedSlot();
    // A missing slot and a slot without an unlock item both count as not locked.
    return slot && slot->BuyToUnlock && !Shop::ShopManager::BoughtAlredy(*slot->BuyToUnlock);
}

void UIWeaponHelper::Awake() {
    if (!Button)
        Button = GetComponent<engine::ui::Button>();
    if (!ButtonIcon)
        ButtonIcon = GetComponent<engine::ui::Image>();
    if (Button)
        Button->onClick.AddListener(Ref<UIWeaponHelper>(this), &UIWeaponHelper::OnClick);
}

void UIWeaponHelper::OnEnable() {
    UpdateImage();
}

void UIWeaponHelper::UpdateImage() {
    const WeaponSlot* slot = RelatedSlot();
    const bool empty = !slot || !slot->WeaponPrefab;
    const bool locked = SlotIsLocked();
    // A locked slot stays clickable even without a weapon, because the click is what asks for the
    // buy offer.
    if (Button)
        Button->SetInteractable(!empty || locked);
    if (WeaponIcon) {
        if (empty)
            WeaponIcon->sprite = locked ? LockedSlotSprite : EmptySlotIcon;
        else
            WeaponIcon->sprite = slot->WeaponPrefab->image;
    }
    if (WaterMark)
        WaterMark->SetActive(empty);
}

void UIWeaponHelper::OnClick() {
    if (SlotIsLocked()) {
        const Ref<UIWeaponHelper> self(this);
        // RelatedSlot() is not null here, as SlotIsLocked has just found the slot. The callback
        // may run when the button is already gone, so it tests its reference first.
        BuyWeaponSlot.Invoke(RelatedSlot()->BuyToUnlock, [self] {
            if (self)
                self->UpdateImage();
        });
        return;
    }
    if (const Ref<WeaponController> weapons = PlayerWeapons())
        weapons->ChooseSlot(RelatedSlotIndex);
    if (WeaponManager* manager = WeaponManager::Instance())
        manager->CloseWeaponPanel();
}

}  // namespace Game::Weapons
