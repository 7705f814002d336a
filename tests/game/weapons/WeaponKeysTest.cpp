/*
 * Checks that named input buttons choose weapon slots and start a reload. A test presses a name
 * through VirtualInput, lets frames run so that the key component can react, and then reads the
 * outcome from the weapon controller, the pistol or the panel. Names are tied to slots through
 * UIWeaponHelper buttons on a panel that stays closed throughout. One player and one pistol serve
 * a whole test, so each reload case has to end its reload and its swimming before the next begins.
 */
#include "game/weapons/ui/WeaponKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/templates/Players.h"
#include "content/templates/Weapons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/input/VirtualInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/character/player/PlayerInteractionsManager.h"
#include "game/progression/shop/GameItemWeapon.h"
#include "game/weapons/controller/WeaponController.h"
#include "game/weapons/controller/WeaponManager.h"
#include "game/weapons/ranged/RangedWeapon.h"
#include "game/weapons/ui/UIWeaponHelper.h"
#include "tests/game/character/player/PlayerFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::input::VirtualInput;
using Game::Weapons::RangedWeapon;
using Keys = Game::Weapons::WeaponKeys;

// The robot on the ground with the pistol in slot 2 and the fists in hand, a closed weapon panel with a
// button for slots 0, 2 and 3 (3 empty), and the keys of those buttons and of the reload.
class WeaponKeys : public game_test::PlayerFixture {
protected:
    WeaponKeys() {
        AddGround(0.0f);
        GameObject::Create("PlayerInteractionsManager")->AddComponent<Game::Character::PlayerInteractionsManager>();
        body = AddPlayer(content::kPlayerRobotTemplate, Vector3::zero());
        weapons = body->WeaponController();
        const auto pistol = GameObject::Create("PistolItem")->AddComponent<Game::Shop::GameItemWeapon>();
        pistol->ID = 7;
        pistol->Weapon = engine::Templates::Get(content::kPistolTemplate)->GetComponent<RangedWeapon>();
        weapons->EquipWeapon(*pistol, 2, false);
        // Starting with the fists in hand gives the first press of Weapon3 a visible change to
        // make.
        weapons->ChooseSlot(0);

        panel = engine::MakeRef(engine::ui::RectTransform::Create("ChooseWeapon")->gameObject());
        panel->SetActive(false);
        GameObject::Create("WeaponManager")->AddComponent<Game::Weapons::WeaponManager>()->chooseWeaponPanel = panel;
        keys = GameObject::Create("WeaponKeys")->AddComponent<Keys>();
        // A name carries the slot index plus one, so slots 0, 2 and 3 answer to Weapon1, Weapon3
        // and Weapon4. Positions in Slots differ from both: Slots[1] is the key of slot 2.
        for (const int slot : {0, 2, 3})
            keys->Slots.push_back({"Weapon" + std::to_string(slot + 1), Button(slot)});
        Seconds(0.5f);
    }

    // The button becomes a child of the panel, so the panel must exist before this is called, and
    // a closed panel keeps the button inactive too.
    Ref<Game::Weapons::UIWeaponHelper> Button(int slot) {
        const auto object = GameObject::Create("Slot" + std::to_string(slot), engine::MakeRef(panel->transform()));
        object->AddComponent<engine::ui::Button>();
        const auto helper = object->AddComponent<Game::Weapons::UIWeaponHelper>();
        helper->RelatedSlotIndex = slot;
        return helper;
    }

public:
    // The name is held down for two frames and released for one, so a second press of the same
    // name starts from a released button.
    void Press(const char* name) {
        VirtualInput::SetButtonDown(name);
        Frames(2);
        VirtualInput::SetButtonUp(name);
        Frames(1);
    }

    // Public, like the fields below, because the reload cases reach them through a WeaponKeys&,
    // and C++ bars the derived test class from protected members reached that way.
    Ref<RangedWeapon> Pistol() const { return weapons->WeaponSet.Slots[2].WeaponInstance.As<RangedWeapon>(); }

    Ref<Player> body;
    Ref<Game::Weapons::WeaponController> weapons;
    Ref<GameObject> panel;
    Ref<Keys> keys;
};

TEST_F(WeaponKeys, ASlotKeyWorksItsButtonWithThePanelClosedButAnEmptySlotsKeyDoesNothing) {
    ASSERT_TRUE(Pistol());
    Press("Weapon3");
    EXPECT_EQ(weapons->CurrentWeapon(), Ref<Game::Weapons::Weapon>(Pistol()));
    EXPECT_EQ(weapons->GetCurrentSlot(), 2);
    Press("Weapon4");
    EXPECT_EQ(weapons->CurrentWeapon(), Ref<Game::Weapons::Weapon>(Pistol())) << "slot 3 is empty";
    EXPECT_EQ(weapons->GetCurrentSlot(), 2);
    Press("Weapon1");
    EXPECT_EQ(weapons->CurrentWeapon()->gameObject().name(), "Fists");
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(WeaponKeys, KeysRenamedBetweenFramesAnswerToTheirNewNamesOnly) {
    ASSERT_TRUE(Pistol());
    Press("Weapon1");
    Press("Weapon3");
    // The two names are swapped, so a name remembered from the earlier presses would pick the
    // wrong slot: Weapon3 must now give slot 0 and Weapon1 slot 2.
    keys->Slots[0].ButtonName = "Weapon3";
    keys->Slots[1].ButtonName = "Weapon1";
    Press("Weapon3");
    EXPECT_EQ(weapons->CurrentWeapon()->gameObject().name(), "Fists");
    Press("Weapon1");
    EXPECT_EQ(weapons->GetCurrentSlot(), 2);
    keys->ReloadButtonName = "Recharge";
    // With 5 rounds loaded and 60 in stock a reload is possible, so the old name's failure can
    // only come from the renaming.
    Pistol()->ammoInCartridgeCount = 5;
    Pistol()->AmmoOutOfCartridgeCount = 60;
    Press("Reload");
    EXPECT_FALSE(Pistol()->IsRecharging);
    Press("Recharge");
    EXPECT_TRUE(Pistol()->IsRecharging);
}

TEST_F(WeaponKeys, TheReloadKeyReloadsOnlyWhenTheReloadButtonWouldShow) {
    struct Case {
        const char* name;
        std::function<void(WeaponKeys&)> setUp;
        bool reloads;
    };
    // The inner lambda copies the three values, as it runs long after this call has returned.
    const auto shots = [](int loaded, int stock, bool finite) {
        return [=](WeaponKeys& t) {
            t.Pistol()->ammoInCartridgeCount = loaded;
            t.Pistol()->AmmoOutOfCartridgeCount = stock;
            t.Pistol()->IsFiniteAmmo = finite;
        };
    };
    const Case cases[] = {
        {"a part-empty magazine with stock", shots(5, 60, true), true},
        {"a full magazine", shots(12, 60, true), false},
        {"no stock left", shots(5, 0, true), false},
        {"endless ammunition", shots(5, 0, false), true},
        {"while swimming",
         [&](WeaponKeys& t) {
             shots(5, 60, true)(t);
             t.body->IsSwiming = true;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        weapons->ChooseSlot(2);
        c.setUp(*this);
        Press("Reload");
        EXPECT_EQ(Pistol()->IsRecharging, c.reloads);
        // Long enough for a started reload to finish; otherwise the next case would begin with
        // IsRecharging already true.
        Seconds(1.5f);
        EXPECT_FALSE(Pistol()->IsRecharging);
        body->IsSwiming = false;
    }
    weapons->ChooseSlot(0);
    Press("Reload");
    EXPECT_EQ(weapons->CurrentWeapon()->gameObject().name(), "Fists") << "the fists have nothing to reload";
}

}  // namespace
