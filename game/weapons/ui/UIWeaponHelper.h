#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace Game::Shop {
class GameItem;
}

namespace Game::Weapons {

class WeaponController;
struct WeaponSlot;

// One button of the weapon-choice panel, bound to a slot of the player's weapons: it shows the slot's
// weapon, an empty slot or a lock; a click takes the slot's weapon in hand and closes the panel, or, for a
// slot still to be bought, asks for the buy offer.
class UIWeaponHelper : public engine::Behaviour {
    ENGINE_COMPONENT(UIWeaponHelper)

public:
    using BuyOffer = void(engine::Ref<Shop::GameItem> slotItem, std::function<void()> afterPurchase);

    int32_t RelatedSlotIndex = 0;
    // Found on the same object when not set.
    engine::Ref<engine::ui::Button> Button;
    engine::Ref<engine::ui::Image> ButtonIcon;
    engine::Ref<engine::ui::Image> WeaponIcon;
    std::shared_ptr<engine::ui::Sprite> EmptySlotIcon;
    // The shop's picture of a locked slot.
    std::shared_ptr<engine::ui::Sprite> LockedSlotSprite;
    // Shown over empty slots, when set.
    engine::Ref<engine::GameObject> WaterMark;
    // Raised by a click on a locked slot, for the shop's dialog to offer the slot; the action refreshes the
    // button once the slot is bought.
    engine::Event<BuyOffer> BuyWeaponSlot;

    // The slot at RelatedSlotIndex of the player's weapons; null without a player or such a slot.
    WeaponSlot* RelatedSlot() const;
    // The slot has an unlock item the shop has not sold yet.
    bool SlotIsLocked() const;

    void Awake() override;
    void OnEnable() override;
    void OnClick();
    void UpdateImage();

private:
    engine::Ref<WeaponController> PlayerWeapons() const;
};

}  // namespace Game::Weapons
