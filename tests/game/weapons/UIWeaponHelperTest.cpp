/*
 * Drives the slot buttons of the weapon panel against a real weapon controller: which icon a
 * button shows, whether it can be clicked and what a click does for a filled, an empty and a
 * locked slot. The fixture arms the player and builds the manager with its panel, and each test
 * then adds buttons under that panel. A click either changes the weapon in hand and closes the
 * panel, or raises BuyWeaponSlot with the unlocking item and leaves both alone.
 */
#include "game/weapons/ui/UIWeaponHelper.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Texture.h"
#include "game/core/save/BaseProfile.h"
#include "game/progression/shop/GameItem.h"
#include "game/progression/shop/ShopManager.h"
#include "game/weapons/controller/WeaponManager.h"
#include "tests/game/weapons/WeaponFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using Game::Weapons::WeaponManager;
using Helper = Game::Weapons::UIWeaponHelper;

// The player with its fists and a pistol in slot 3, a panel of buttons for its slots, and a locked slot 4
// that the gems item 90 unlocks.
class UIWeaponHelper : public game_test::WeaponFixture {
protected:
    UIWeaponHelper() {
        controller = Arm(*player);
        unlock = GameObject::Create("SlotItem")->AddComponent<Game::Shop::GameItem>();
        unlock->ID = 90;
        // Arm lays the slots out as 0 fists, 1 melee, 2 main, 3 additional and 4 heavy, so index 4
        // is the last one.
        controller->WeaponSet.Slots[4].BuyToUnlock = unlock;
        const auto pistol = GunItem("Pistol", 11);
        // The item's Weapon is the component on the registered template, so the icon goes on the
        // template and not on one instance.
        pistol->Weapon->image = pistolIcon;
        controller->EquipWeapon(*pistol, 3, false);
        // Equipping with the fists in hand takes the pistol at once; without going back to slot 0,
        // the click on slot 3 would have nothing to change.
        controller->ChooseSlot(0);

        const auto managerObject = GameObject::Create("WeaponManager");
        manager = managerObject->AddComponent<WeaponManager>();
        panel = engine::MakeRef(engine::ui::RectTransform::Create("ChooseWeapon")->gameObject());
        manager->chooseWeaponPanel = panel;
    }

    static std::shared_ptr<engine::ui::Sprite> Icon(const char* name) {
        return engine::ui::Sprite::Create(name, std::make_shared<engine::ui::Texture>(1, 1));
    }

    Ref<Helper> Button(int slot) {
        const auto object =
            GameObject::Create("Slot" + std::to_string(slot), engine::MakeRef(panel->transform()));
        // Kept inactive while the components and fields are filled in, so that activation finds
        // the slot index, the icons and the sibling Button in place.
        object->SetActive(false);
        object->AddComponent<engine::ui::Image>();
        object->AddComponent<engine::ui::Button>();
        const auto helper = object->AddComponent<Helper>();
        helper->RelatedSlotIndex = slot;
        helper->WeaponIcon = GameObject::Create("Icon", engine::MakeRef(object->transform()))
                                 ->AddComponent<engine::ui::Image>();
        helper->EmptySlotIcon = emptyIcon;
        helper->LockedSlotSprite = lockIcon;
        object->SetActive(true);
        return helper;
    }

    std::shared_ptr<engine::ui::Sprite> pistolIcon = Icon("pistol");
    std::shared_ptr<engine::ui::Sprite> emptyIcon = Icon("empty");
    std::shared_ptr<engine::ui::Sprite> lockIcon = Icon("lock");
    Ref<Controller> controller;
    Ref<Game::Shop::GameItem> unlock;
    Ref<WeaponManager> manager;
    Ref<GameObject> panel;
};

TEST_F(UIWeaponHelper, AFilledSlotsButtonTakesItsWeaponInHandAndClosesThePanel) {
    const Ref<Helper> button = Button(3);
    EXPECT_EQ(button->WeaponIcon->sprite, pistolIcon);
    EXPECT_TRUE(button->Button->interactable());
    // Goes through the button's own event, which also proves that the helper listens to it; the
    // direct OnClick calls elsewhere skip that link.
    button->Button->onClick.Invoke();
    EXPECT_EQ(controller->GetCurrentSlot(), 3);
    EXPECT_EQ(controller->CurrentWeapon(), controller->WeaponSet.Slots[3].WeaponInstance);
    EXPECT_FALSE(panel->activeSelf());

    // A quest's lock keeps the weapon in hand, but the panel still closes.
    panel->SetActive(true);
    controller->LockWeponSet();
    Button(0)->OnClick();
    EXPECT_EQ(controller->GetCurrentSlot(), 3);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(UIWeaponHelper, AnEmptySlotCannotBeClickedAndALockedOneOffersItselfUntilBought) {
    const Ref<Helper> empty = Button(2);
    EXPECT_EQ(empty->WeaponIcon->sprite, emptyIcon);
    EXPECT_FALSE(empty->Button->interactable());

    const Ref<Helper> locked = Button(4);
    EXPECT_TRUE(locked->SlotIsLocked());
    EXPECT_EQ(locked->WeaponIcon->sprite, lockIcon);
    EXPECT_TRUE(locked->Button->interactable());
    std::vector<int> offered;
    std::function<void()> afterPurchase;
    // Takes the place of a shop: it keeps the item and the follow-up action, so the test decides
    // when the purchase is complete.
    locked->BuyWeaponSlot.Add([&](Ref<Game::Shop::GameItem> item, std::function<void()> action) {
        offered.push_back(item->ID);
        afterPurchase = std::move(action);
    });
    locked->OnClick();
    EXPECT_EQ(offered, std::vector<int>{90});
    EXPECT_EQ(controller->GetCurrentSlot(), 0);
    EXPECT_TRUE(panel->activeSelf());

    // Storing id 90 under this key is what unlocks the slot. It has to come before the action,
    // which refreshes the button: the slot is now open but holds nothing, so it looks like slot 2
    // above.
    BaseProfile::StoreArray(std::vector<int32_t>{90}, Game::Shop::ShopManager::BIKeysArrayName);
    afterPurchase();
    EXPECT_FALSE(locked->SlotIsLocked());
    EXPECT_EQ(locked->WeaponIcon->sprite, emptyIcon);
    EXPECT_FALSE(locked->Button->interactable());
}

}  // namespace
